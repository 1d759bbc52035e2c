// The demo world drawn under a real GLES 1.1 context through the scene
// widget and read back at probe pixels: the island's dry part with its grass
// and sand layers, its submerged part with the coastline, the sea with its
// decal and surf, and the flowers the island scatters on dry ground.

#include "IslandMaker.h"
#include "framework/CorvaneDatabase.h"
#include "gui/Scene.h"
#include "support/BlueWaves.h"
#include "support/GLFixture.h"
#include "support/SceneTestSupport.h"
#include "terrain/Grid.h"
#include "water/Waves.h"
#include "world/SceneObjects.h"

#include <fstream>
#include <sstream>

using namespace scene_doubles;

namespace {

std::string sourceFile(const std::string &name) {
  std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class TerrainScene : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    installSceneObjects();
    folder.write("config/worlds.!", "[(name: demo: path: \"worlds/demo\")]");
    folder.write("worlds/demo/world.!", sourceFile("data/worlds/demo/world.!"));
    {
      // The island as terraingen writes it, into this tree.
      World maker(corvaneDatabase(), sym(L"demo"), String(L"worlds/demo"));
      terrain::Grid island(&maker);
      island.setName(sym(L"island"));
      terraingen::makeIsland(island, terraingen::IslandSettings());
      ASSERT_TRUE(island.writeDataFile());
      island.setName(Symbol());
    }
    WorldManager &worlds = corvaneDatabase()->worldManager();
    worlds.loadSource(folder.wide() + L"/config/worlds.!");
    worlds.selectWorld(sym(L"demo"));
    ASSERT_NE(worlds.currentWorld(), nullptr);
    // The sea and the island alone: the demo's sky, grid, posts and avatar
    // would stand between them and the probes.
    for (const wchar_t *name :
         {L"demoSky", L"demoLight", L"leftPost", L"rightPost", L"middlePanel", L"avatar"}) {
      // Obstacles are missing here: this tree defines none.
      if (game::Object3D **found = worlds.currentWorld()->objects().lookup(sym(name)))
        (*found)->setVisible(false);
    }
  }
  void TearDown() override {
    GUI::setSceneWorldFinder(nullptr);
    SceneTest::TearDown();
  }
  terrain::Grid *island() {
    World *world = corvaneDatabase()->worldManager().currentWorld();
    game::Object3D **found = world->objects().lookup(sym(L"island"));
    return found ? dynamic_cast<terrain::Grid *>(*found) : nullptr;
  }
  static void clear(video::OpenGLCanvas &canvas) {
    canvas.setClearColor(math::Color::black);
    canvas.clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
  }
  // The window and matrices reset, the scene's camera read from its text.
  video::OpenGLCanvas &sceneCanvas(GUI::Scene &scene, const wchar_t *camera) {
    video::OpenGLCanvas &canvas = gltest::canvas();
    gltest::resetWindow();
    canvas.resetMatrices();
    const String text = String(L"(viewport: [0 0 320 480] camera: (transform: ") + camera +
                        L") clipNear: 1 clipFar: 200))";
    scene.load(dictionaryOf(text.c_str()));
    return canvas;
  }
  // One frame of the scene over the clear black.
  static void drawScene(GUI::Scene &scene, video::OpenGLCanvas &canvas) {
    clear(canvas);
    scene.draw(canvas);
    canvas.flush();
    canvas.clearRenderList();
  }
  // Something drawn under the scene's camera, over what is there.
  template <typename Draw>
  static void underCamera(GUI::Scene &scene, video::OpenGLCanvas &canvas, Draw &&draw) {
    scene.camera().apply(canvas);
    draw();
    canvas.flush();
    scene.camera().release(canvas);
  }
};

// In front of the island, looking down on it: the example page's camera.
const wchar_t *const frontCamera = L"(translation: [0 6 14] axis: [1 0 0] angle: -20)";

void expectNear(const gltest::Rgba &p, const math::Color &c, const char *what) {
  EXPECT_NEAR(p.r, int(c.r * 255), 6) << what << " " << p.r << " " << p.g << " " << p.b;
  EXPECT_NEAR(p.g, int(c.g * 255), 6) << what << " " << p.r << " " << p.g << " " << p.b;
  EXPECT_NEAR(p.b, int(c.b * 255), 6) << what << " " << p.r << " " << p.g << " " << p.b;
}

// Pixels of the box (y up) within 8 of the colour in every channel.
int countNear(const math::Color &c, int x0 = 0, int y0 = 0, int x1 = 320, int y1 = 480) {
  std::vector<unsigned char> pixels(size_t((x1 - x0) * (y1 - y0) * 4));
  glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  int count = 0;
  for (size_t k = 0; k < pixels.size(); k += 4)
    if (std::abs(pixels[k] - int(c.r * 255)) <= 8 &&
        std::abs(pixels[k + 1] - int(c.g * 255)) <= 8 &&
        std::abs(pixels[k + 2] - int(c.b * 255)) <= 8)
      ++count;
  return count;
}

// The sea's pass, (0.1, 0.35, 0.6) at 0.7 over the clear black.
const math::Color sea(0.07f, 0.245f, 0.42f, 1.0f);

} // namespace

TEST_F(TerrainScene, TheIslandShowsItsLayersDryAndItsSandAndCoastlineSubmerged) {
  terrain::Grid *grid = island();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rows(), 64u);
  ASSERT_NE(grid->coastline(), nullptr);
  const terraingen::IslandSettings look;

  // High above the island's middle, looking straight down.
  GUI::Scene scene;
  video::OpenGLCanvas &canvas =
      sceneCanvas(scene, L"(translation: [0 80 -30] axis: [1 0 0] angle: -90)");
  drawScene(scene, canvas);
  expectNear(gltest::glPixel(160, 240), look.grass, "grass on the hill");
  expectNear(gltest::glPixel(160, 20), sea, "the sea off the shore");
  expectNear(gltest::glPixel(2, 2), sea, "the sea beside the grid");
  EXPECT_GT(countNear(look.grass), 5000);
  EXPECT_GT(countNear(look.sand), 2000);

  // The submerged part alone: sand (the grass is clear there) and the
  // coastline round a hole where the land stands.
  clear(canvas);
  underCamera(scene, canvas, [&] { grid->drawSubmerged(canvas); });
  expectNear(gltest::glPixel(160, 20), look.sand, "sand under the water");
  expectNear(gltest::glPixel(160, 240), math::Color::black, "no land");
  EXPECT_GT(countNear(look.coast), 20);
  EXPECT_EQ(countNear(look.grass), 0);

  // And the dry part again by itself.
  clear(canvas);
  underCamera(scene, canvas, [&] { grid->drawDry(canvas); });
  expectNear(gltest::glPixel(160, 240), look.grass, "grass drawn dry");
  expectNear(gltest::glPixel(160, 20), math::Color::black, "no sea floor");
}

TEST_F(TerrainScene, TheSeaShowsItsDecalAndSurfAndFlowersStandOnDryGroundOnly) {
  World *world = corvaneDatabase()->worldManager().currentWorld();
  world->update(1.0f); // the surf fades in over its first 0.4 s
  GUI::Scene scene;
  video::OpenGLCanvas &canvas = sceneCanvas(scene, frontCamera);
  drawScene(scene, canvas);
  expectNear(gltest::glPixel(160, 80), sea, "the sea in front");
  expectNear(gltest::glPixel(70, 190), math::Color(0.55f, 0.8f, 0.85f, 1.0f), "the decal");
  EXPECT_GT(countNear(math::Color::white, 240, 0, 320, 80), 50) << "the surf";
  // The flowers' texture is missing here: its placeholder is magenta. They
  // stand on the island, none on the sea below its shore.
  const math::Color magenta(1.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_GT(countNear(magenta, 0, 240, 320, 480), 20);
  EXPECT_EQ(countNear(magenta, 0, 0, 320, 240), 0);
}

// A waves surface drawn over the demo world under the scene's own camera:
// it shows in front of the island, and its pixels move between two frames.
TEST_F(TerrainScene, AWavesSurfaceUnderTheScenesCameraShowsAndMoves) {
  GUI::Scene scene;
  video::OpenGLCanvas &canvas = sceneCanvas(scene, frontCamera);
  water::Waves waves;
  watertest::makeBlueWaves(waves);
  auto frame = [&](bool withWaves) {
    drawScene(scene, canvas);
    if (withWaves)
      underCamera(scene, canvas, [&] { waves.render(canvas); });
    std::vector<unsigned char> pixels(320 * 480 * 4);
    glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  };
  // The surface is partly clear (its Fresnel term): it shows as a bluer sea.
  const std::vector<unsigned char> sceneAlone = frame(false);
  const std::vector<unsigned char> first = frame(true);
  int bluer = 0;
  for (size_t k = 0; k < size_t(320 * 200 * 4); k += 4)
    bluer += first[k + 2] > sceneAlone[k + 2] + 40 ? 1 : 0;
  EXPECT_GT(bluer, 10000) << "the waves in front";
  waves.update(0.4f);
  const std::vector<unsigned char> second = frame(true);
  int changed = 0;
  for (size_t k = 0; k < first.size(); k += 4)
    changed += first[k] != second[k] || first[k + 2] != second[k + 2] ? 1 : 0;
  EXPECT_GT(changed, 500);
}

TEST_F(TerrainScene, KeysAreReadAndWrittenBackAsTheTablesSay) {
  World world(corvaneDatabase(), sym(L"keys"), String(L"worlds/demo"));
  terrain::Grid grid(&world);
  grid.read(dictionaryOf(
      L"(name: island: waterLevel: 0.5 scale: [1 2 1] useCoastline: false: "
      L"filterUnderwaterLight: true: underwaterLightMaxDepthG: 3 "
      L"layers: [(name: sand: renderPass: (lit: false:) textureScale: [2 1] minHeight: 0.5 "
      L"maxAngle: 0.25 heightGradient: (frames: [(position: 0 color: [1 0 0 1])])) ()])"));
  EXPECT_EQ(grid.rows(), 64u); // the data file read for the two layers
  EXPECT_FLOAT_EQ(grid.heightMap()->spacing().y, 2.0f);

  quip::Dictionary d;
  grid.write(d);
  auto number = [](const quip::Dictionary &in, const wchar_t *key) {
    const quip::Token *t = in.lookup(Symbol::intern(key));
    return t && t->isNumber() ? t->number() : -1000.0f;
  };
  EXPECT_EQ(d.lookup(sym(L"class"))->symbol(), sym(L"terrain"));
  EXPECT_FLOAT_EQ(number(d, L"waterLevel"), 0.5f);
  EXPECT_FLOAT_EQ(number(d, L"underwaterLightMaxDepthG"), 3.0f);
  EXPECT_EQ(d.lookup(sym(L"underwaterLightMaxDepthR")), nullptr);
  EXPECT_EQ(d.lookup(sym(L"useCoastline"))->symbol(), sym(L"false"));
  EXPECT_EQ(d.lookup(sym(L"filterUnderwaterLight"))->symbol(), sym(L"true"));
  math::Vector3 scale;
  ASSERT_TRUE(scale.fromToken(*d.lookup(sym(L"scale"))));
  EXPECT_EQ(scale, math::Vector3(1, 2, 1));
  EXPECT_EQ(d.lookup(sym(L"decorations")), nullptr);
  EXPECT_EQ(d.lookup(sym(L"surfLine")), nullptr);

  const quip::Array &layers = d.lookup(sym(L"layers"))->array();
  ASSERT_EQ(layers.count(), 2u);
  const quip::Dictionary &sand = layers[0].dictionary();
  EXPECT_EQ(sand.lookup(sym(L"name"))->symbol(), sym(L"sand"));
  EXPECT_NE(sand.lookup(sym(L"renderPass")), nullptr);
  EXPECT_NE(sand.lookup(sym(L"heightGradient")), nullptr);
  math::Vector2 textureScale;
  ASSERT_TRUE(textureScale.fromToken(*sand.lookup(sym(L"textureScale"))));
  EXPECT_EQ(textureScale.x, 2.0f);
  EXPECT_FLOAT_EQ(number(sand, L"minHeight"), 0.5f);
  EXPECT_FLOAT_EQ(number(sand, L"maxAngle"), 0.25f);
  EXPECT_EQ(sand.lookup(sym(L"maxHeight")), nullptr);
  EXPECT_EQ(sand.lookup(sym(L"minAngle")), nullptr);
  EXPECT_TRUE(layers[1].dictionary().isEmpty());
  EXPECT_EQ(grid.layer(0).heightGradient.count(), 1u);
  grid.setName(Symbol());
}
