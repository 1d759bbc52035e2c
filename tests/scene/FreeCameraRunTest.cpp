// The demo world on the example scene page in a framework run: keys and a
// right-button drag pushed as SDL events fly the world's free controller
// "eye", and the scene drawn under a real GLES 1.1 context changes.

#include "support/ShellTestSupport.h"

#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/Scene.h"
#include "gui/SceneWorld.h"
#include "quip/ScriptFile.h"
#include "scene/CameraController.h"
#include "world/SceneObjects.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::string g_data = std::string(CORVANE_SOURCE_DIR) + "/data";

World *g_world = nullptr;

// The frame drawn through the scene widget, at a grid of probes.
std::vector<gltest::Rgba> probes(GUI::Scene &view) {
  video::OpenGLCanvas &canvas = gltest::canvas();
  canvas.clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
  view.draw(canvas);
  std::vector<gltest::Rgba> found;
  for (int y = 20; y < 480; y += 40)
    for (int x = 20; x < 320; x += 40)
      found.push_back(gltest::glPixel(x, y));
  return found;
}

int differences(const std::vector<gltest::Rgba> &a, const std::vector<gltest::Rgba> &b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i)
    n += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b ? 1 : 0;
  return n;
}

SDL_Event motion(int x, int y, int dx, int dy, Uint8 buttons) {
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.type = e.type;
  e.motion.state = buttons;
  e.motion.x = Uint16(x);
  e.motion.y = Uint16(y);
  e.motion.xrel = Sint16(dx);
  e.motion.yrel = Sint16(dy);
  return e;
}

// As the main loop runs them: a scene's world updates once a counted frame.
void frames(shelltest::Scene &scene, int count) {
  for (int i = 0; i < count; ++i) {
    shelltest::pump();
    scene.framework->update(1.0f / 30.0f);
    scene.framework->countFrame(33);
  }
}

TEST(FreeCameraRun, KeysAndARightDragFlyTheEyeOfTheDemoWorld) {
  installSceneObjects();
  shelltest::Scene scene;
  Database *database = Database::current();
  ASSERT_NE(database, nullptr);
  database->setPath(String::fromUtf8(g_data.c_str()));
  // The frame is drawn through a real context; the run's own window goes back after.
  video::Window *fake = video::Window::instance();
  gltest::canvas();

  shelltest::StderrCapture capture;
  World world(database, Symbol::intern(L"demo"), String(L"worlds/demo"));
  world.load();
  g_world = &world;
  GUI::setSceneWorldFinder([](Database &) -> GUI::SceneWorld * { return g_world; });
  quip::Array code = quip::loadScript(String::fromUtf8((g_data + "/examples/scene.!").c_str()));
  ASSERT_TRUE(GUI::PageFactory::instance()->loadPages(String(L"scene"), quip::Token(code, true)));
  capture.finish();
  GUI::Page *page = GUI::PageFactory::page(Symbol::intern(L"sceneDemo"));
  ASSERT_NE(page, nullptr);
  auto *view = dynamic_cast<GUI::Scene *>(page->findWidget(Symbol::intern(L"view")));
  ASSERT_NE(view, nullptr);
  video::CameraController **found = world.cameras().lookup(Symbol::intern(L"eye"));
  ASSERT_TRUE(found && *found);
  auto *eye = dynamic_cast<FreeCameraController *>(*found);
  ASSERT_NE(eye, nullptr);
  FreeCameraController::setLookAngles(0.0f, 0.0f);

  std::vector<gltest::Rgba> before = probes(*view);
  math::Vector3 start = eye->transform().translation;
  math::Vector3 forward = eye->transform().forward();
  // W held for five frames: three units forward each.
  shelltest::push(shelltest::keyEvent(true, SDLK_w, 'w'));
  frames(scene, 5);
  shelltest::push(shelltest::keyEvent(false, SDLK_w, 'w'));
  frames(scene, 2);
  math::Vector3 moved = eye->transform().translation - start;
  EXPECT_NEAR(moved.length(), 15.0f, 1e-3);
  EXPECT_NEAR(moved.dot(forward), 15.0f, 1e-3);
  std::vector<gltest::Rgba> walked = probes(*view);
  EXPECT_GT(differences(before, walked), 0);

  // A right-button drag inside the view turns it to the left.
  shelltest::push(shelltest::buttonEvent(true, SDL_BUTTON_RIGHT, 160, 240));
  shelltest::push(motion(110, 240, -50, 0, SDL_BUTTON(SDL_BUTTON_RIGHT)));
  shelltest::push(motion(60, 240, -50, 0, SDL_BUTTON(SDL_BUTTON_RIGHT)));
  shelltest::push(shelltest::buttonEvent(false, SDL_BUTTON_RIGHT, 60, 240));
  frames(scene, 2);
  EXPECT_NEAR(FreeCameraController::horizontalAngle(), 12.0f, 1e-4);
  EXPECT_EQ(framework::InputState::instance().grabMode(), 0);
  math::Vector3 turned = eye->transform().forward();
  EXPECT_LT(turned.x, -0.1f);
  EXPECT_GT(differences(walked, probes(*view)), 0);

  GUI::setSceneWorldFinder(nullptr);
  g_world = nullptr;
  FreeCameraController::setLookAngles(0.0f, 0.0f);
  GUI::PageFactory::destroyInstance();
  video::Window::setInstance(fake);
}

} // namespace
