// The level's block pass drawn on a real GLES 1.1 context under the level's
// camera, with the data tree's generated textures, and read back at the
// blocks' cells. Needs the generated texture file (tools/texpack
// data/textures.! data).

#include "LevelTestSupport.h"
#include "framework/FrameworkTestSupport.h"

#include "engine/Block.h"
#include "engine/BlockGrid.h"
#include "engine/Level.h"
#include "support/GLFixture.h"

#include <cstdlib>

namespace {

struct BlockFieldReadBack : testing_support::FrameworkTest {
  void SetUp() override {
    FrameworkTest::SetUp();
    gltest::resetWindow();
    testing_support::loadDataTree(CorvaneDatabase::LOAD_TEXTURES);
  }
};

} // namespace

TEST_F(BlockFieldReadBack, ABlockShowsItsColourAtItsCell) {
  video::OpenGLCanvas &canvas = gltest::clearedScreen();
  canvas.clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
  Level level(nullptr);
  level.camera().setPosition(math::Vector3(0.0f, 0.0f, 55.0f));
  level.refreshVisibleRectangle();
  level.refreshSpriteSize();
  blocktest::placeBlock(level, Block::NORMAL, 4, 0, 0);
  blocktest::placeBlock(level, Block::NORMAL, 0, 2, 1);
  canvas.pushVertexDimensionOverride(true);
  level.camera().apply(canvas);
  level.renderBlocks(canvas);
  canvas.flush();
  const struct {
    math::Vector3 world;
    uint8_t r, g, b;
  } probes[] = {
      // The middles of the red and the blue block, and an empty cell.
      {{0.0f, 0.0f, 0.0f}, 220, 50, 50},
      {{6.0f, 3.0f, 0.0f}, 60, 110, 230},
      {{-6.0f, -6.0f, 0.0f}, 0, 0, 0},
  };
  for (const auto &p : probes) {
    const math::Vector2 pixel = level.camera().projectToPixel(p.world);
    gltest::expectRgb(int(pixel.x), int(pixel.y), p.r, p.g, p.b, 12);
  }
  level.camera().release(canvas);
  canvas.popVertexDimensionOverride();
}

// The debug view outlines a block's cell and the ball's atom over their
// looks, at their physical size: the block's sides 1.5 from its centre, the
// ball's circle of radius 1.45. Off, neither outline is drawn.
TEST_F(BlockFieldReadBack, TheDebugViewOutlinesABlockAndTheBallAtTheirSize) {
  Level level(nullptr);
  level.camera().setPosition(math::Vector3(0.0f, 0.0f, 55.0f));
  level.refreshVisibleRectangle();
  level.refreshSpriteSize();
  blocktest::placeBlock(level, Block::UNBREAKABLE, 6, -2, 0);
  level.ball().setPosition(math::Vector3(6.0f, 0.0f, 0.0f));
  ASSERT_EQ(level.ball().getPosition(), math::Vector3(6.0f, 0.0f, 0.0f));
  ASSERT_FLOAT_EQ(level.ball().diameter(), 2.9f);
  // The outline's colour (0.3, 0.8, 1.0), blended over what lies below,
  // within a pixel of the point: the lines are a pixel wide with soft edges.
  // The block and the background below are grey or black.
  auto outlined = [&](const math::Vector3 &world) {
    const math::Vector2 pixel = level.camera().projectToPixel(world);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const gltest::Rgba p = gltest::glPixel(int(pixel.x) + dx, int(pixel.y) + dy);
        if (p.b - p.r > 60 && p.g - p.r > 40)
          return true;
      }
    return false;
  };
  const struct {
    math::Vector3 world;
    bool outline;
  } probes[] = {
      // The block's right and top sides; its middle and just inside its side.
      {{-4.5f, 0.0f, 0.0f}, true},
      {{-6.0f, 1.5f, 0.0f}, true},
      {{-6.0f, 0.0f, 0.0f}, false},
      {{-5.0f, 0.0f, 0.0f}, false},
      // The ball's circle left, right and above; its middle and beyond.
      {{4.55f, 0.0f, 0.0f}, true},
      {{7.45f, 0.0f, 0.0f}, true},
      {{6.0f, 1.45f, 0.0f}, true},
      {{6.0f, 0.0f, 0.0f}, false},
      {{7.0f, 0.0f, 0.0f}, false},
      {{8.0f, 0.0f, 0.0f}, false},
  };
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    Level::setGeometryDebug(on);
    video::OpenGLCanvas &canvas = gltest::clearedScreen();
    canvas.clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
    canvas.pushVertexDimensionOverride(true);
    level.camera().apply(canvas);
    level.renderBlocks(canvas);
    level.renderObjects(canvas);
    canvas.flush();
    for (const auto &p : probes)
      EXPECT_EQ(outlined(p.world), on && p.outline) << p.world.x << "," << p.world.y;
    level.camera().release(canvas);
    canvas.popVertexDimensionOverride();
  }
  Level::setGeometryDebug(false);
}
