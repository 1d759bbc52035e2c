// The level's block pass drawn on a real GLES 1.1 context under the level's
// camera, with the data tree's generated textures, and read back at the
// blocks' cells. Needs the generated texture file (tools/texpack
// data/textures.! data).

#include "gamesupport/LevelTestSupport.h"
#include "support/FrameworkTestSupport.h"

#include "support/GLFixture.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/blocks/BlockGrid.h"
#include "tumblix/engine/level/Level.h"

#include <cmath>
#include <cstdlib>
#include <utility>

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

namespace {

// How far from the point the lit pixels reach along a row (dx) or a column
// (dy): the distance from the point to the centre of the farthest pixel
// brighter than the threshold.
float litReach(const math::Vector2 &from, int dx, int dy, int threshold) {
  const int x = int(std::floor(from.x)), y = int(std::floor(from.y));
  float reach = -1.0f;
  for (int step = 0; step < 60; ++step) {
    const int px = x + dx * step, py = y + dy * step;
    const gltest::Rgba p = gltest::glPixel(px, py);
    if (p.r + p.g + p.b > threshold)
      reach = std::fabs(dx ? float(px) + 0.5f - from.x : float(py) + 0.5f - from.y);
  }
  return reach;
}

// Pixels of a world distance from the point along a row (dx) or a column
// (dy) under the level's camera.
float pixelsOf(const Level &level, const math::Vector3 &at, float distance, int dx, int dy) {
  const math::Vector2 a = level.camera().projectToPixel(at);
  const math::Vector2 b = level.camera().projectToPixel(
      at + math::Vector3(distance * float(dx), distance * float(dy), 0.0f));
  return std::fabs(dx ? b.x - a.x : b.y - a.y);
}

void viewFromAbove(Level &level) {
  level.camera().setPosition(math::Vector3(0.0f, 0.0f, 55.0f));
  level.refreshVisibleRectangle();
  level.refreshSpriteSize();
}

} // namespace

TEST_F(BlockFieldReadBack, TheBallLooksAsLargeAsTheBallIs) {
  video::OpenGLCanvas &canvas = gltest::clearedScreen();
  Level level(nullptr);
  viewFromAbove(level);
  const math::Vector3 at(1.0f, -2.0f, 0.0f);
  level.ball().setPosition(at);
  level.ball().setState(Ball::PLAYING);
  canvas.pushVertexDimensionOverride(true);
  level.camera().apply(canvas);
  level.ball().render(canvas);
  canvas.flush();
  const math::Vector2 centre = level.camera().projectToPixel(at);
  for (const auto &d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
    SCOPED_TRACE(testing::Message() << "towards " << d.first << "," << d.second);
    const float radius = pixelsOf(level, at, level.ball().atom().radius, d.first, d.second);
    ASSERT_GT(radius, 4.0f);
    const float reach = litReach(centre, d.first, d.second, 30);
    EXPECT_GE(reach, radius - 1.0f);
    EXPECT_LE(reach, radius + 1.0f);
  }
  level.camera().release(canvas);
  canvas.popVertexDimensionOverride();
}

TEST_F(BlockFieldReadBack, ABlockEndsAtItsCellEdge) {
  video::OpenGLCanvas &canvas = gltest::clearedScreen();
  Level level(nullptr);
  viewFromAbove(level);
  blocktest::placeBlock(level, Block::NORMAL, 3, 1, 1);
  blocktest::placeBlock(level, Block::UNBREAKABLE, 6, -2, -1);
  canvas.pushVertexDimensionOverride(true);
  level.camera().apply(canvas);
  level.renderBlocks(canvas);
  canvas.flush();
  for (const math::Vector3 &cell :
       {math::Vector3(3.0f, 3.0f, 0.0f), math::Vector3(-6.0f, -3.0f, 0.0f)}) {
    const math::Vector2 centre = level.camera().projectToPixel(cell);
    for (const auto &d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
      SCOPED_TRACE(testing::Message() << "cell " << cell.x << "," << cell.y << " towards "
                                      << d.first << "," << d.second);
      EXPECT_NEAR(litReach(centre, d.first, d.second, 30),
                  pixelsOf(level, cell, 1.5f, d.first, d.second), 1.0f);
    }
  }
  level.camera().release(canvas);
  canvas.popVertexDimensionOverride();
}
