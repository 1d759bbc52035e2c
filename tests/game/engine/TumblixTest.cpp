/*
 * Exercises the Tumblix application through a FolderTumblix built on a temporary folder: its place
 * as the framework instance, the accelerometer filter that turns readings into gravity and tilt,
 * focus forwarding, frame rate, clearing, layer order, start-up stages and the profile write at
 * the end. The fixture installs a game front end first, then creates the app on the folder, then
 * points the database at the same folder; teardown deletes the current engine before the game
 * teardown. Tilt tests first let time pass with updateRunning so readings count, then repeat one
 * reading until the smoothing reaches it.
 */
#include "tumblix/engine/application/Tumblix.h"
#include "../../framework/FrameworkTestSupport.h"
#include "../LevelFileBytes.h"
#include "FolderTumblix.h"
#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "framework/LocationDelegate.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/GLFixture.h"
#include "texture/TextureManager.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/scores/Server.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/FixedScreen.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

#include <cmath>

using testing_support::TempFolder;

namespace {

// An engine that records what focus reaches it.
class FocusEngine : public framework::GameEngine {
public:
  FocusEngine() : GameEngine(Symbol::intern(L"focus")) {}
  // Every focus change that reaches this engine is appended to seen in order, so a test can count
  // and read what was forwarded.
  void focusChanged(bool focused) override { seen.push_back(focused); }
  std::vector<bool> seen;
};

class TumblixTest : public testing::Test {
protected:
  // The front end is installed before the app is made, and the database path is then set to the
  // same temporary folder the app uses.
  void SetUp() override {
    FrontEnd::install(&frontEnd);
    app = new FolderTumblix(folder);
    Database::current()->setPath(folder.wide());
  }
  void TearDown() override {
    // The current engine is deleted before the general game teardown runs.
    framework::GameEngine::deleteCurrent();
    gametest::tearDownGame();
  }

  // Makes a plain page with the given name and modal flag and registers it with the factory, so a
  // test can enter and exit it as the pause page is used below.
  GUI::Page *addPage(const wchar_t *name, bool modal) {
    auto *page = new GUI::Page;
    page->setName(Symbol::intern(name));
    page->setModal(modal);
    GUI::PageFactory::instance()->addPage(page);
    return page;
  }

  // Readings count once half a second has passed without a pause.
  void settle() { app->updateRunning(0.6f); }

  // The same reading until the smoothing has reached it.
  void hold(const math::Vector3 &reading) {
    // Eighty identical readings is the count these tests use for the filter's output to come
    // within the 1e-5 tolerance of the reading.
    for (int i = 0; i < 80; ++i)
      app->accelerationChanged(reading);
  }

  // One temporary folder per test, shared by the app and the database.
  TempFolder folder;
  GameFrontEnd frontEnd;
  // Reassigned whenever a test destroys the framework instance and makes a new one.
  FolderTumblix *app = nullptr;
};

// Compares each component within 1e-5.
void expectNear(const math::Vector3 &a, const math::Vector3 &b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

} // namespace

// A fresh app is both the Tumblix and the Framework instance, has focus and one accelerometer
// listener, and does not fix its frame rate until its first running update.
TEST_F(TumblixTest, IsTheFrameworkAndListensToTheAccelerometer) {
  EXPECT_EQ(Tumblix::instance(), app);
  EXPECT_EQ(Framework::instance(), app);
  EXPECT_FALSE(app->fixedRate());
  EXPECT_TRUE(app->usesAccelerometer());
  EXPECT_EQ(app->databaseLoadMask(), 111u);
  EXPECT_EQ(app->loadingScreenStyle().scaleMode, int32_t(LoadingScreenStyle::FILL));
  EXPECT_TRUE(app->hasFocus());
  EXPECT_EQ(framework::Accelerometer::instance().listenerCount(), 1u);
}

// The tilt filter.

TEST_F(TumblixTest, ReadingsWithinHalfASecondOfThePauseClosingAreIgnored) {
  // While the modal pause page is active, a running second does not count towards resumeTime,
  // which stays 0.
  GUI::Page *pause = addPage(L"pause", true);
  pause->enter();
  app->updateRunning(1.0f);
  EXPECT_EQ(app->resumeTime(), 0.0f);
  pause->exit();
  // Only 0.2 seconds have passed since the pause closed, so the next reading leaves both gravity
  // and the smoothed acceleration at zero.
  app->updateRunning(0.2f);
  app->accelerationChanged(math::Vector3(0.0f, 0.5f, -1.0f));
  expectNear(app->gravity(), math::Vector3());
  expectNear(app->smoothedAcceleration(), math::Vector3());

  // Now 0.6 seconds have passed, so the reading counts: gravity moves 0.3 of the way from zero
  // towards (0, 0.5, -1), giving (0, 0.15, -0.3).
  app->updateRunning(0.4f);
  app->accelerationChanged(math::Vector3(0.0f, 0.5f, -1.0f));
  expectNear(app->gravity(), math::Vector3(0.0f, 0.15f, -0.3f));
}

TEST_F(TumblixTest, WithoutAPausePageTheGameCountsAsResumed) {
  // With no pause page, two 0.3-second frames add up to a resume time of 0.6.
  app->updateRunning(0.3f);
  app->updateRunning(0.3f);
  EXPECT_FLOAT_EQ(app->resumeTime(), 0.6f);
}

TEST_F(TumblixTest, GravityIsTheSmoothedReadingTurnedByTheCalibration) {
  struct Case {
    float calibration;
    math::Vector3 gravity;
  };
  // About (-1, 0, 0) by minus the angle: the reading (0, 0, -1) turns
  // towards +y for a positive angle.
  const float half = std::sqrt(0.5f);
  // Calibration 90 turns (0, 0, -1) into (0, 1, 0), and -45 turns it into (0, -√0.5, -√0.5); each
  // result keeps length 1.
  const Case cases[] = {{0.0f, math::Vector3(0.0f, 0.0f, -1.0f)},
                        {90.0f, math::Vector3(0.0f, 1.0f, 0.0f)},
                        {-45.0f, math::Vector3(0.0f, -half, -half)}};
  // Settling first keeps the readings from being dropped as too soon after a resume.
  settle();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.calibration);
    // Changing the profile's calibration between cases changes the gravity that the next hold
    // produces.
    UserProfile::instance().m_calibrationAngle = c.calibration;
    hold(math::Vector3(0.0f, 0.0f, -1.0f));
    expectNear(app->gravity(), c.gravity);
  }
  UserProfile::instance().m_calibrationAngle = 0.0f;
  // With the calibration back at 0, a single reading leaves gravity equal to the smoothed value
  // rather than the raw reading, since one sample has not converged.
  app->accelerationChanged(math::Vector3(1.0f, 2.0f, 3.0f));
  expectNear(app->gravity(), app->smoothedAcceleration());
  // Resetting clears the filter, so gravity returns to zero.
  app->resetAcceleration();
  expectNear(app->gravity(), math::Vector3());
}

TEST_F(TumblixTest, TiltAngleIsTheReadingsTurnAboutX) {
  struct Case {
    math::Vector3 reading;
    float degrees;
  };
  // (0, 1, -1) gives -45 and (0, -1, -1) gives +45, so positive y means a negative angle; (0, 0,
  // 1), facing the other way, gives 180; a reading with only x has no turn about x and gives 0.
  const Case cases[] = {{math::Vector3(0.0f, 0.0f, -1.0f), 0.0f},
                        {math::Vector3(0.0f, 1.0f, -1.0f), -45.0f},
                        {math::Vector3(0.0f, -1.0f, -1.0f), 45.0f},
                        {math::Vector3(0.0f, 1.0f, 0.0f), -90.0f},
                        {math::Vector3(0.0f, 0.0f, 1.0f), 180.0f},
                        // Sideways only: nothing about x.
                        {math::Vector3(0.7f, 0.0f, 0.0f), 0.0f}};
  // Before any reading the angle is 0.
  EXPECT_EQ(app->tiltAngle(), 0.0f);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.degrees);
    // Each from level: what a reading before left would tip the edge cases.
    Framework::destroyInstance();
    app = new FolderTumblix(folder);
    settle();
    hold(c.reading);
    EXPECT_NEAR(app->tiltAngle(), c.degrees, 1e-3f);
  }
}

// Focus, frame work and drawing.

TEST_F(TumblixTest, FocusReachesTheEngineOnlyOnTheGameScreen) {
  // The engine is made current before any focus change, so the app has an engine to forward to.
  auto *engine = new FocusEngine;
  framework::GameEngine::setCurrent(engine);
  // Losing focus clears hasFocus even before any screen exists; nothing reaches the engine here,
  // as the final count of one shows.
  app->focusChanged(false);
  EXPECT_FALSE(app->hasFocus());
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  screens.addScreen(new screen::FixedScreen(L"home", {}));
  screens.addScreen(new screen::FixedScreen(L"game", {}));
  screens.switchScreen(SYM(L"home"));
  // On the home screen the change is kept from the engine.
  app->focusChanged(true);
  EXPECT_TRUE(engine->seen.empty());
  screens.switchScreen(SYM(L"game"));
  // On the game screen the change is forwarded, so seen holds exactly this false.
  app->focusChanged(false);
  ASSERT_EQ(engine->seen.size(), 1u);
  EXPECT_FALSE(engine->seen[0]);
}

TEST_F(TumblixTest, TheFrameRateIsHeldUnlessFreed) {
  // The first running update fixes the frame rate; after setFreeFrameRate(true) the next update
  // releases it.
  app->updateRunning(0.03f);
  EXPECT_TRUE(app->fixedRate());
  app->setFreeFrameRate(true);
  app->updateRunning(0.03f);
  EXPECT_FALSE(app->fixedRate());
}

// The GL canvas with its render state, counting clears instead of making them.
class ClearCounter : public video::OpenGLCanvas {
public:
  // Only records the count and the flags and does not call the base clear.
  void clear(int flags) override {
    ++clears;
    lastClearFlags = flags;
  }
  int clears = 0;
  int lastClearFlags = 0;
};

TEST_F(TumblixTest, PreRenderClearsOnlyTheColourAndOnlyWhenAsked) {
  ClearCounter canvas;
  // One preRender makes one clear with only the colour flag; once the render state's frame clear
  // is off, a second preRender leaves the count at 1.
  app->preRender(canvas);
  EXPECT_EQ(canvas.clears, 1);
  EXPECT_EQ(canvas.lastClearFlags, int(video::Canvas::CLEAR_COLOR));
  canvas.renderState().setFrameClear(false);
  app->preRender(canvas);
  EXPECT_EQ(canvas.clears, 1);
}

TEST_F(TumblixTest, TheGamesLayersGoAfterTheirNeighbours) {
  // createLayers makes exactly eleven layers, checked by index against this list.
  app->createLayers();
  const char *order[] = {"backgroundInput", "background",         "backgroundMenu",
                         "scene",           "foreground",         "foregroundMenuUnder",
                         "foregroundMenu",  "foregroundMenuOver", "foregroundHighest",
                         "cursor",          "videoCapture"};
  video::LayerManager &layers = video::LayerManager::instance();
  ASSERT_EQ(layers.layerCount(), 11u);
  // Names are compared as interned symbols built from the UTF-8 text.
  for (uint32_t i = 0; i < 11; ++i)
    EXPECT_EQ(layers.getLayerAt(i).name(), Symbol::intern(String::fromUtf8(order[i]).c_str()));
}

// Start-up and end.

TEST_F(TumblixTest, TheSystemInitialisationIgnoresTheArguments) {
  // A level argument is passed, yet only the three build lines and the initialisation line are
  // logged, and no profile exists afterwards.
  container::Vector<String> arguments;
  arguments.push(String(L"tumblix"));
  arguments.push(String(L"--level"));
  arguments.push(String(L"7"));
  testing::internal::CaptureStderr();
  app->handleArguments(arguments);
  std::string log = testing::internal::GetCapturedStderr();
  std::vector<std::string> lines = testing_support::logTexts(log);
  std::vector<std::string> expected = {"Build snapshot version: 3", "Build server version: 1",
                                       "Build saved game version: 2", "Initialized system"};
  EXPECT_EQ(lines, expected);
  // Initialisation also prepares the database: skeletons come from one file, both buffers reserve
  // at least the tested capacities, and the audio chunk size is 2048.
  CorvaneDatabase *database = corvaneDatabase();
  EXPECT_TRUE(database->loadMonolithicSkeletonFile());
  EXPECT_GE(database->textureManager().readBuffer().capacity(), 800000u);
  EXPECT_GE(database->buffer().capacity(), 20000u);
  EXPECT_EQ(audio::Player::instance().chunkSize(), 2048);
  EXPECT_EQ(UserProfile::exists(), false);
}

// The application's start-up stages, one per frame, as far as its first screen.
static void runStartUp(Tumblix *app, std::string &log) {
  // finishLoad1 runs one stage per call until finishLoad2 reports the load done; stderr is
  // captured throughout and returned in log.
  testing::internal::CaptureStderr();
  while (!app->finishLoad2())
    app->finishLoad1();
  log = testing::internal::GetCapturedStderr();
}

TEST_F(TumblixTest, StartUpRunsOneStagePerFrameAndTheFirstScreenIsTheIntro) {
  // A GL canvas and the layers are set up before start-up begins.
  gltest::canvas();
  app->createLayers();
  testing::internal::CaptureStderr();
  std::vector<uint32_t> stages;
  // finishLoad2 is checked before each stage and the stage number is read after it, giving stages
  // 1 to 8 in order.
  while (!app->finishLoad2()) {
    app->finishLoad1();
    stages.push_back(app->startupStage());
  }
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(stages, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // The profile is loaded before the socket system is initialised.
  EXPECT_LT(log.find("Loaded user profile."), log.find("Initialized socket system"));
  EXPECT_EQ(app->fpsMeter().position().x, 290.0f);
  EXPECT_EQ(app->fpsMeter().position().y, 470.0f);
  EXPECT_TRUE(UserProfile::exists());
  EXPECT_NE(GUI::PageFactory::page(SYM(L"game")), nullptr);
  ASSERT_NE(Engine::instance(), nullptr);
  EXPECT_TRUE(Engine::instance()->isActive());
  EXPECT_TRUE(Server::addressLookupRequested());
  for (const wchar_t *name : {L"blank", L"game", L"home", L"homeIntro", L"levelComplete"})
    EXPECT_TRUE(screen::ScreenRegistry::instance().hasScreen(Symbol::intern(name)));
  // The preload step asked for the two skeletons the menus open with.
  EXPECT_NE(log.find("titleBackground"), std::string::npos) << log;
  EXPECT_NE(log.find("pageScores"), std::string::npos) << log;

  testing::internal::CaptureStderr();
  // finishLoad3 opens the first screen, homeIntro, with its two pages active and no level loaded.
  app->finishLoad3();
  testing::internal::GetCapturedStderr();
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  EXPECT_EQ(screens.currentScreenName(), SYM(L"homeIntro"));
  for (const wchar_t *name : {L"homeIntro", L"homeBackground"})
    EXPECT_EQ(GUI::PageFactory::page(Symbol::intern(name))->state(), uint32_t(GUI::Page::ACTIVE));
  EXPECT_EQ(Engine::instance()->level(), nullptr);

  // A new window size rebuilds the pages and comes back to the same screen.
  GUI::Page *before = GUI::PageFactory::page(SYM(L"homeIntro"));
  testing::internal::CaptureStderr();
  app->windowSizeChanged();
  testing::internal::GetCapturedStderr();
  GUI::Page *after = GUI::PageFactory::page(SYM(L"homeIntro"));
  EXPECT_NE(after, before);
  EXPECT_EQ(screens.currentScreenName(), SYM(L"homeIntro"));
  EXPECT_EQ(after->state(), uint32_t(GUI::Page::ACTIVE));
}

TEST_F(TumblixTest, TheLevelGivenAtStartIsPlayedAtOnceAlone) {
  struct Case {
    uint32_t level;
    uint32_t current;
    const char *logged;
  };
  // Level 0 starts and logs its begin; level 5 becomes the current level with no log check; 70 is
  // one past the last level, so it is logged and current stays at the 0 selected before the case.
  const Case cases[] = {
      {0, 0, "Level begin: 0"}, {5, 5, nullptr}, {70, 0, "No level 70: the game has 70 levels"}};
  gltest::canvas();
  app->createLayers();
  // Only level 0's file exists in the folder.
  folder.write("engineConfig/level00_0.bin", gametest::emptyLevelFile());
  std::string log;
  runStartUp(app, log);
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.level);
    // Each case resets the selection, the engine mode and the screen, so one case's start does not
    // carry into the next.
    UserProfile::instance().selectLevel(0);
    Engine::instance()->setMode(Engine::NO_MODE);
    screens.switchScreen(SYM(L"blank"));
    // The level is requested before finishLoad3, which then opens the game screen in single-level
    // mode instead of the intro.
    app->playLevelAtStart(c.level);
    testing::internal::CaptureStderr();
    app->finishLoad3();
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(screens.currentScreenName(), SYM(L"game"));
    EXPECT_EQ(GUI::PageFactory::page(SYM(L"game"))->state(), uint32_t(GUI::Page::ACTIVE));
    EXPECT_EQ(GUI::PageFactory::page(SYM(L"homeIntro"))->state(), uint32_t(GUI::Page::INACTIVE));
    EXPECT_EQ(UserProfile::instance().m_currentLevel, c.current);
    EXPECT_EQ(Engine::instance()->mode(), uint32_t(Engine::SINGLE_LEVEL));
    if (c.logged) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
  }
  // Given once, it is played once: the next resume opens the intro.
  screens.switchScreen(SYM(L"blank"));
  // A second finishLoad3 with no new request goes back to the intro.
  testing::internal::CaptureStderr();
  app->finishLoad3();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(screens.currentScreenName(), SYM(L"homeIntro"));
}

TEST_F(TumblixTest, OnlyARunningGameWritesTheProfileAtTheEnd) {
  // On the first pass the fixture's app is never set running; on the second a new app is made,
  // after the first was destroyed, and set running.
  for (bool running : {false, true}) {
    SCOPED_TRACE(running);
    if (running) {
      app = new FolderTumblix(folder);
      app->setState(FRAMEWORK_RUNNING);
    }
    // A current level of 3 gives the profile something to save.
    UserProfile::instance().m_currentLevel = 3;
    // end writes user.bin only for the running app, and in both cases leaves no profile and no
    // current engine.
    app->end();
    EXPECT_EQ(folder.exists("user.bin"), running);
    EXPECT_FALSE(UserProfile::exists());
    EXPECT_EQ(framework::GameEngine::current(), nullptr);
    // Destroyed on each pass, so the second pass can make a fresh app.
    Framework::destroyInstance();
  }
}
