#pragma once
// The game's pages over a level in play, drawn through the layers on a real
// GLES 1.1 context with the data tree's generated pictures, fonts and
// skeletons, pressed with SDL mouse events as the program gets them (SDL's y
// runs down, the pages' up), and read back. Needs the generated data
// (texpack, fontmake, skeletonc and levelwriter on data/).

#include "FrontEndWorld.h"

#include "support/GLFixture.h"
#include "support/ShellTestSupport.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/scores/Globe.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Layer.h"

namespace pagesreadback {

using gltest::Rgba;

class PagesReadBack : public testing_support::FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    video::Globe::destroy();
    gltest::resetWindow();
    gltest::canvas();
    shelltest::startSdl();
    framework->documents = folder.path();
    FrontEnd::install(&frontEnd);
    // Device points to page points (y up), as the program's shell turns them.
    framework::Shell::setInstance(new shelltest::TestShell);
    // Loaded as the program loads, so that the framework takes input.
    Database::current()->setPath(String(CORVANE_SOURCE_DIR) + L"/data");
    framework->mask = loadMask;
    testing::internal::CaptureStderr();
    framework->setState(FRAMEWORK_LOADING);
    for (int step = 0; step < 200 && framework->state() != FRAMEWORK_RUNNING; ++step)
      framework->update(1.0f / 30.0f);
    // The layer the game's application adds over the menus, for the score
    // card.
    auto *over = new video::Layer(SYM(L"foregroundMenuOver"));
    if (!video::LayerManager::instance().insertLayerAfter(over, SYM(L"foregroundMenu")))
      delete over;
    GUI::createMenuPages();
    screen::registerGameScreens();
    engine = new Engine;
    framework::GameEngine::setCurrent(engine);
    engine->activate();
    screen::ScreenRegistry::instance().switchScreen(SYM(L"game"));
    // Past the tutorial, which shows while only the first level is open.
    UserProfile::instance().unlockLevel(1);
    engine->restartLevel();
    log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(framework->state(), FRAMEWORK_RUNNING) << log;
  }
  void TearDown() override {
    engine->deactivate();
    GUI::trashMenuPages();
    framework::GameEngine::deleteCurrent();
    screen::ScreenRegistry::destroyInstance();
    UserProfile::destroy();
    LevelCatalogue::destroy();
    framework::Shell::destroyInstance();
    FrameworkTest::TearDown();
    LocationDelegate::destroyInstance();
    // The globe keeps the textures of this test's database: the next test
    // makes its own.
    video::Globe::destroy();
  }

  // The window takes the size and the pages are built for it again, as the
  // program does. Their log is the caller's to take.
  void rebuildFor(int width, int height) {
    gltest::window().setSize(math::Vector2i(width, height));
    screen::ScreenRegistry::instance().switchScreen(SYM(L"blank"));
    GUI::recreateMenuPages();
    GUI::recreateGamePages();
    GUI::PageFactory::instance()->reloadPageGroups();
    frontEnd.windowResized();
  }
  // The pending SDL events, then a frame of the framework: the input to
  // the layers, the pages' update.
  void frame(float dt) {
    shelltest::pump();
    framework->update(dt);
  }
  // The layers drawn over a black screen.
  void draw() {
    video::OpenGLCanvas &canvas = gltest::clearedScreen();
    canvas.setScreenProjection(320.0f, 480.0f);
    video::LayerManager::instance().render(canvas);
    canvas.flush();
  }
  // A press and its release at a page point (y up), as SDL gives them.
  static void press(float x, float y) {
    shelltest::push(shelltest::buttonEvent(true, SDL_BUTTON_LEFT, Uint16(x), Uint16(480 - y)));
  }
  static void release(float x, float y) {
    shelltest::push(shelltest::buttonEvent(false, SDL_BUTTON_LEFT, Uint16(x), Uint16(480 - y)));
  }
  template <typename P> P *page(const wchar_t *name) {
    return dynamic_cast<P *>(GUI::PageFactory::page(Symbol::intern(name)));
  }

  // What the framework's load reads of the data tree; a fixture that needs
  // more widens it before this SetUp.
  uint32_t loadMask = CorvaneDatabase::LOAD_TEXTURES | CorvaneDatabase::LOAD_BILLBOARDS |
                      CorvaneDatabase::LOAD_FONTS | CorvaneDatabase::LOAD_SKELETONS;
  GameFrontEnd frontEnd;
  Engine *engine = nullptr;
  std::string log;
};

inline bool near(int a, int b, int tolerance) { return a >= b - tolerance && a <= b + tolerance; }

} // namespace pagesreadback
