// Components drawn under a real GLES 1.1 context through a scene widget on
// the data tree's demo world, and read back at probe pixels.

#include "support/SceneTestSupport.h"

#include "framework/CorvaneDatabase.h"
#include "game/Component.h"
#include "game/ComponentFactory.h"
#include "game/TreeObject.h"
#include "gui/Scene.h"
#include "mesh/MeshBuilders.h"
#include "mesh/MeshDefinition.h"
#include "mesh/MeshManager.h"
#include "scene/Graph.h"
#include "support/GLFixture.h"
#include "world/SceneObjects.h"

#include <cmath>

using namespace scene_doubles;

namespace {

// "solid" of data/textures.!.
const gltest::Rgba green{40, 200, 90, 255};

bool near(const gltest::Rgba &p, const gltest::Rgba &c, int tolerance = 12) {
  return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
         std::abs(p.b - c.b) <= tolerance;
}

class ComponentReadBack : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    gltest::resetWindow();
    installSceneObjects();
    log = testing_support::loadDataTree(
        CorvaneDatabase::LOAD_TEXTURES | CorvaneDatabase::LOAD_BILLBOARDS |
        CorvaneDatabase::LOAD_OBSTACLES | CorvaneDatabase::LOAD_WORLDS);
    WorldManager &worlds = corvaneDatabase()->worldManager();
    worlds.selectWorld(sym(L"demo"));
    demo = worlds.currentWorld();
    // A box of red corners under "box".
    mesh::MeshDefinition *box =
        mesh::meshBuildBox(mesh::MESH_COLORS, math::Vector3(1, 1, 1), false);
    for (uint32_t i = 0; i < box->vertexCount(); ++i)
      box->color(i) = math::PackedColor(255, 0, 0, 255);
    corvaneDatabase()->meshManager().add(box);
    scene.setDatabase(corvaneDatabase());
    scene.setViewport(math::Rectangle(320, 480, false));
  }
  void TearDown() override {
    video::Canvas::instance()->resetMatrices();
    GUI::setSceneWorldFinder(nullptr);
    game::ComponentFactory::destroyInstance();
    SceneTest::TearDown();
  }
  // The scene widget's view on a cleared screen.
  void draw() {
    video::OpenGLCanvas &canvas = gltest::clearedScreen();
    scene.draw(canvas);
    canvas.flush();
  }
  // The colour drawn at a world point.
  gltest::Rgba at(const math::Vector3 &point) {
    math::Vector2 n = scene.camera().project(point);
    return gltest::glPixel(int(std::lround((n.x + 1) * 160)), int(std::lround((n.y + 1) * 240)));
  }
  // The run of green pixels through the middle of the window's middle row.
  int greenWidth() {
    int left = 160, right = 160;
    if (!near(gltest::glPixel(160, 240), green))
      return 0;
    while (left > 0 && near(gltest::glPixel(left - 1, 240), green))
      --left;
    while (right < 319 && near(gltest::glPixel(right + 1, 240), green))
      ++right;
    return right - left + 1;
  }
  void look(const math::Vector3 &from, float degreesAboutY) {
    scene.camera().setPosition(from);
    scene.camera().setRotation(math::Vector3(0, 1, 0), degreesAboutY);
  }

  std::string log;
  World *demo = nullptr;
  GUI::Scene scene;
};

TEST_F(ComponentReadBack, AMeshAndACameraFacingBillboardShowInTheDemoWorld) {
  EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
  ASSERT_NE(demo, nullptr);
  // High above the demo's own objects: a red box on the left, a green
  // picture on the right.
  game::Object3D *made = game::ObjectFactory::instance()->create(
      demo, dictionaryOf(L"(class: tree: name: probe: transform: (translation: [0 20 0]))"));
  auto *probe = static_cast<game::TreeObject *>(made);
  probe->readComponents(dictionaryOf(
      L"(components: [(class: mesh: meshName: box: transform: (translation: [-3 0 0]))"
      L" (class: billboard: name: picture: faceCamera: true: transform: (translation: [3 0 0])"
      L"  billboard: (texture: solid: size: [2 2]))])"));
  ASSERT_EQ(probe->componentCount(), 2u);
  demo->sceneGraph()->addChild(made);
  made->initialize();
  made->attach();

  look(math::Vector3(0, 20, 12), 0);
  draw();
  EXPECT_TRUE(near(at(math::Vector3(-3, 20, 1)), {255, 0, 0, 255}));
  EXPECT_TRUE(near(at(math::Vector3(3, 20, 0)), green));
  EXPECT_FALSE(near(at(math::Vector3(0, 20, 0)), green));
  EXPECT_FALSE(near(at(math::Vector3(0, 20, 0)), {255, 0, 0, 255}));

  // Straight at the picture, then from 60 degrees round: a picture facing
  // the camera keeps its width; one that does not is foreshortened.
  const math::Vector3 picture(3, 20, 0);
  const float turned = 60.0f, distance = 8.0f;
  const float radians = turned * 3.14159265f / 180.0f;
  const math::Vector3 side =
      picture + math::Vector3(std::sin(radians), 0, std::cos(radians)) * distance;
  look(picture + math::Vector3(0, 0, distance), 0);
  draw();
  int ahead = greenWidth();
  EXPECT_GT(ahead, 20);
  look(side, turned);
  draw();
  EXPECT_NEAR(greenWidth(), ahead, 2);
  auto *component = static_cast<game::BillboardComponent *>(probe->findComponent(sym(L"picture")));
  component->setFaceCamera(false);
  draw();
  EXPECT_LT(greenWidth(), ahead * 7 / 10);

  demo->sceneGraph()->removeChild(made);
  delete made;
}

} // namespace
