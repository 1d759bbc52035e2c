// Fog, grids, clip planes and the sky box of a world drawn through a scene
// widget under a real GLES 1.1 context, read back at probe pixels.

#include "support/SceneTestSupport.h"

#include "gui/Scene.h"
#include "gui/SceneWorld.h"
#include "scene/Graph.h"
#include "scene/SkyBoxObject.h"
#include "support/GLFixture.h"
#include "surface/PixelBuffer.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "world/SceneObjects.h"

using namespace scene_doubles;

namespace {

World *g_shown = nullptr;

class SceneObjectsReadback : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    installSceneObjects();
    GUI::setSceneWorldFinder([](Database &) -> GUI::SceneWorld * { return g_shown; });
    g_shown = &world;
    canvas = &gltest::screenCanvas();
    canvas->clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
    view.setDatabase(Database::current());
    view.setViewport(math::Rectangle(320.0f, 480.0f, false));
    view.camera().setClipFar(200.0f);
    // A green texture for the sky box's faces.
    Database *database = Database::current();
    auto *pixels = new PixelBuffer;
    pixels->create(8, 8, PixelBuffer::RGB888);
    pixels->fill(0, 255, 0, 255);
    TextureManager::of(*database)->addTexture(
        new TextureSimple(database, sym(L"testGreen"), pixels));
  }
  void TearDown() override {
    GUI::setSceneWorldFinder(nullptr);
    g_shown = nullptr;
    canvas->resetMatrices();
    gltest::plainState();
    SceneTest::TearDown();
  }
  // The world read from the text, drawn through the scene widget.
  void show(const wchar_t *scene) {
    world.read(dictionaryOf(scene));
    canvas->clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
    view.draw(*canvas);
  }
  static bool isLine(const gltest::Rgba &p) { return p.g < 60 && p.r + p.b > 120; }

  video::OpenGLCanvas *canvas = nullptr;
  GUI::Scene view;
};

// A red grid on the ground (its z = 0 plane turned onto x-z), 4 apart.
#define GROUND_GRID                                                                                \
  L"(class: grid: unitSize: [4 4 4] extents: 10 color: [1 0 0 1]"                                  \
  L" transform: (axis: [1 0 0] angle: -90))"

} // namespace

TEST_F(SceneObjectsReadback, GridLinesLieOverTheSkyAndFadeIntoTheFogFarAway) {
  view.camera().setPosition(math::Vector3(0, 4, 0));
  view.camera().setRotation(math::Vector3(1, 0, 0), -15);
  show(L"(scene: (children: [(class: skyBox: skyBox: (left: testGreen: right: testGreen: front:"
       L" testGreen: back: testGreen: top: testGreen: bottom: testGreen:))"
       L" (class: fog: color: [0 0 1 1] start: 10 end: 60 children: [" GROUND_GRID L"])]))");
  // Above the horizon the sky box shows.
  gltest::expectRgb(160, 470, 0, 255, 0, 2);
  // Up the middle column runs the line x = 0: red near, fog blue far.
  int nearest = -1, farthest = -1;
  for (int y = 0; y < 480; ++y)
    if (isLine(gltest::glPixel(160, y))) {
      if (nearest < 0)
        nearest = y;
      farthest = y;
    }
  ASSERT_GE(nearest, 0) << "no grid line in the middle column";
  gltest::Rgba near = gltest::glPixel(160, nearest);
  gltest::Rgba far = gltest::glPixel(160, farthest);
  EXPECT_GT(near.r, 200) << near.r << " " << near.g << " " << near.b;
  EXPECT_LT(near.b, 30);
  EXPECT_GT(far.b, far.r) << far.r << " " << far.g << " " << far.b;
  // Below the horizon the sky box shows between the lines.
  int sky = 0, line = 0;
  for (int y = 0; y < 200; y += 4)
    for (int x = 0; x < 320; x += 4) {
      gltest::Rgba p = gltest::glPixel(x, y);
      sky += p.g > 200 && p.r < 30 ? 1 : 0;
      line += isLine(p) ? 1 : 0;
    }
  EXPECT_GT(sky, 0);
  EXPECT_GT(line, 0);
}

TEST_F(SceneObjectsReadback, AClipPlaneRemovesTheGridOnOneSide) {
  // Straight down from above: screen x is world x.
  view.camera().setPosition(math::Vector3(0, 40, 0));
  view.camera().setRotation(math::Vector3(1, 0, 0), -90);
  for (bool clipped : {false, true}) {
    SCOPED_TRACE(clipped);
    show(clipped ? L"(scene: (children: [(class: clipPlane: plane: [1 0 0 0] index: 1 children: "
                   L"[" GROUND_GRID L"])]))"
                 : L"(scene: (children: [" GROUND_GRID L"]))");
    int left = 0, right = 0;
    for (int x = 0; x < 320; ++x) {
      if (x > 150 && x < 170)
        continue;
      if (isLine(gltest::glPixel(x, 200)))
        (x < 160 ? left : right) += 1;
    }
    EXPECT_GT(right, 0);
    if (clipped) {
      EXPECT_EQ(left, 0);
    } else {
      EXPECT_GT(left, 0);
    }
  }
  EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE1));
}
