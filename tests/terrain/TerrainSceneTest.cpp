// The demo world's island drawn under a real GLES 1.1 context through the
// scene widget: the dry part with its grass and sand layers, then the
// submerged part with the coastline, read back at probe pixels.

#include "IslandMaker.h"
#include "framework/CorvaneDatabase.h"
#include "gui/Scene.h"
#include "scene/SceneTestSupport.h"
#include "support/GLFixture.h"
#include "terrain/Grid.h"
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
};

void expectNear(const gltest::Rgba &p, const math::Color &c, const char *what) {
  EXPECT_NEAR(p.r, int(c.r * 255), 6) << what << " " << p.r << " " << p.g << " " << p.b;
  EXPECT_NEAR(p.g, int(c.g * 255), 6) << what << " " << p.r << " " << p.g << " " << p.b;
  EXPECT_NEAR(p.b, int(c.b * 255), 6) << what << " " << p.r << " " << p.g << " " << p.b;
}

// Pixels of the frame within 8 of the colour in every channel.
int countNear(const math::Color &c) {
  std::vector<unsigned char> pixels(320 * 480 * 4);
  glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  int count = 0;
  for (size_t k = 0; k < pixels.size(); k += 4)
    if (std::abs(pixels[k] - int(c.r * 255)) <= 8 &&
        std::abs(pixels[k + 1] - int(c.g * 255)) <= 8 &&
        std::abs(pixels[k + 2] - int(c.b * 255)) <= 8)
      ++count;
  return count;
}

} // namespace

TEST_F(TerrainScene, TheIslandShowsItsLayersDryAndItsSandAndCoastlineSubmerged) {
  terrain::Grid *grid = island();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rows(), 64u);
  ASSERT_NE(grid->coastline(), nullptr);
  const terraingen::IslandSettings look;

  video::OpenGLCanvas &canvas = gltest::canvas();
  gltest::resetWindow();
  canvas.resetMatrices();
  // High above the island's middle, looking straight down.
  GUI::Scene scene;
  scene.load(dictionaryOf(L"(viewport: [0 0 320 480] camera: (transform: (translation: [0 80 -30] "
                          L"axis: [1 0 0] angle: -90) clipNear: 1 clipFar: 200))"));
  clear(canvas);
  scene.draw(canvas);
  canvas.flush();
  canvas.clearRenderList();
  expectNear(gltest::glPixel(160, 240), look.grass, "grass on the hill");
  expectNear(gltest::glPixel(160, 20), math::Color::black, "the water off the shore");
  expectNear(gltest::glPixel(2, 2), math::Color::black, "beside the grid");
  EXPECT_GT(countNear(look.grass), 5000);
  EXPECT_GT(countNear(look.sand), 2000);
  EXPECT_GT(countNear(look.coast), 20);

  // The submerged part alone: sand (the grass is clear there) and the
  // coastline round a hole where the land stands.
  clear(canvas);
  scene.camera().apply(canvas);
  grid->drawSubmerged(canvas);
  canvas.flush();
  scene.camera().release(canvas);
  expectNear(gltest::glPixel(160, 20), look.sand, "sand under the water");
  expectNear(gltest::glPixel(160, 240), math::Color::black, "no land");
  EXPECT_GT(countNear(look.coast), 20);
  EXPECT_EQ(countNear(look.grass), 0);

  // And the dry part again by itself.
  clear(canvas);
  scene.camera().apply(canvas);
  grid->drawDry(canvas);
  canvas.flush();
  scene.camera().release(canvas);
  expectNear(gltest::glPixel(160, 240), look.grass, "grass drawn dry");
  expectNear(gltest::glPixel(160, 20), math::Color::black, "no sea floor");
}
