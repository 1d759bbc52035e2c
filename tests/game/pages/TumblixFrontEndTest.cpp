// The application's start-up and end with the game's front end: the
// profile it loads and writes, the screens and pages it registers, the score
// client it asks, and the level given on the command line.

#include "FrontEndWorld.h"
#include "framework/CorvaneDatabase.h"
#include "gamesupport/LevelFileBytes.h"
#include "gui/PageFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/FrameworkTestSupport.h"
#include "support/GLFixture.h"
#include "texture/TextureManager.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/scores/Server.h"

namespace {

// Adds nothing to gametest::FrontEndTumblix; the tests use its app and folder members, and one
// test replaces app with a new object partway through.
class TumblixTest : public gametest::FrontEndTumblix {};

} // namespace

// Handling "tumblix --level 7" at system start-up must log exactly the three build versions and
// "Initialized system", and nothing about the level. It must still load the skeleton file, size
// the buffers and set the audio chunk size, and it must create no user profile yet.
TEST_F(TumblixTest, TheSystemInitialisationIgnoresTheArguments) {
  container::Vector<String> arguments;
  arguments.push(String(L"tumblix"));
  arguments.push(String(L"--level"));
  arguments.push(String(L"7"));
  // Stderr is captured only around handleArguments, so the expected vector holds just that call's
  // lines, and any extra line makes the comparison fail.
  testing::internal::CaptureStderr();
  app->handleArguments(arguments);
  std::string log = testing::internal::GetCapturedStderr();
  std::vector<std::string> lines = testing_support::logTexts(log);
  std::vector<std::string> expected = {"Build snapshot version: 5", "Build server version: 1",
                                       "Build saved game version: 2", "Initialized system"};
  EXPECT_EQ(lines, expected);
  CorvaneDatabase *database = corvaneDatabase();
  EXPECT_TRUE(database->loadMonolithicSkeletonFile());
  // These are lower bounds on reserved capacity, so reserving more still passes.
  EXPECT_GE(database->textureManager().readBuffer().capacity(), 800000u);
  EXPECT_GE(database->buffer().capacity(), 20000u);
  EXPECT_EQ(audio::Player::instance().chunkSize(), 2048);
  // The profile appears only in the later start-up stages; the next test expects it to exist once
  // finishLoad2 reports done.
  EXPECT_EQ(UserProfile::exists(), false);
}

// The application's start-up stages, one per frame, as far as its first screen.
static void runStartUp(Tumblix *app, std::string &log) {
  // finishLoad2 is checked before each finishLoad1, so if start-up has already finished, no stage
  // runs and the captured log is empty.
  testing::internal::CaptureStderr();
  while (!app->finishLoad2())
    app->finishLoad1();
  log = testing::internal::GetCapturedStderr();
}

TEST_F(TumblixTest, StartUpRunsOneStagePerFrameAndTheFirstScreenIsTheIntro) {
  gltest::canvas();
  app->createLayers();
  testing::internal::CaptureStderr();
  std::vector<uint32_t> stages;
  while (!app->finishLoad2()) {
    app->finishLoad1();
    // The stage is read after each frame, so {1, …, 8} means eight finishLoad1 calls, each moving
    // exactly one stage forward.
    stages.push_back(app->startupStage());
  }
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(stages, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // find gives npos for an absent line, so this passes only if the profile line is logged; it must
  // then come before the socket line whenever that line is present.
  EXPECT_LT(log.find("Loaded user profile."), log.find("Initialized socket system"));
  EXPECT_EQ(app->fpsMeter().position().x, 290.0f);
  EXPECT_EQ(app->fpsMeter().position().y, 470.0f);
  EXPECT_TRUE(UserProfile::exists());
  EXPECT_NE(GUI::PageFactory::page(SYM(L"game")), nullptr);
  // This is an ASSERT so that the dereferences below never run on a null engine.
  ASSERT_NE(Engine::instance(), nullptr);
  EXPECT_TRUE(Engine::instance()->isActive());
  EXPECT_TRUE(Server::addressLookupRequested());
  for (const wchar_t *name : {L"blank", L"game", L"home", L"homeIntro", L"levelComplete"})
    EXPECT_TRUE(screen::ScreenRegistry::instance().hasScreen(Symbol::intern(name)));
  // The preload step asked for the two skeletons the menus open with.
  EXPECT_NE(log.find("titleBackground"), std::string::npos) << log;
  EXPECT_NE(log.find("pageScores"), std::string::npos) << log;

  // finishLoad3's output is captured and dropped only to keep the test output quiet.
  testing::internal::CaptureStderr();
  app->finishLoad3();
  testing::internal::GetCapturedStderr();
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  EXPECT_EQ(screens.currentScreenName(), SYM(L"homeIntro"));
  for (const wchar_t *name : {L"homeIntro", L"homeBackground"})
    EXPECT_EQ(GUI::PageFactory::page(Symbol::intern(name))->state(), uint32_t(GUI::Page::ACTIVE));
  // No level was given, so the intro opens without loading one.
  EXPECT_EQ(Engine::instance()->level(), nullptr);

  // A new window size rebuilds the pages and comes back to the same screen.
  GUI::Page *before = GUI::PageFactory::page(SYM(L"homeIntro"));
  testing::internal::CaptureStderr();
  app->windowSizeChanged();
  testing::internal::GetCapturedStderr();
  GUI::Page *after = GUI::PageFactory::page(SYM(L"homeIntro"));
  // Only the addresses are compared; before is never dereferenced after the rebuild.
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
  // Levels 0 and 5 begin and become current. Level 70 is refused with the count 70, so the valid
  // levels run from 0 to 69, and the current level stays at the 0 set before each case; even so,
  // the game screen opens in SINGLE_LEVEL mode.
  const Case cases[] = {{0, 0, "Level begin: 0"},
                        {5, 5, "Level begin: 5"},
                        {70, 0, "No level 70: the game has 70 levels"}};
  gltest::canvas();
  app->createLayers();
  // Only the two cases expected to begin get a level file; the next test shows what a missing file
  // does.
  folder.write("engineConfig/level00_0.bin", gametest::emptyLevelFile());
  folder.write("engineConfig/level01_2.bin", gametest::emptyLevelFile(5));
  std::string log;
  runStartUp(app, log);
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.level);
    // Each case starts from level 0, no engine mode and the blank screen, so the switch to "game"
    // and the mode seen afterwards come from this case alone.
    UserProfile::instance().selectLevel(0);
    Engine::instance()->setMode(Engine::NO_MODE);
    screens.switchScreen(SYM(L"blank"));
    // The request is only stored here; finishLoad3 acts on it and consumes it.
    app->playLevelAtStart(c.level);
    testing::internal::CaptureStderr();
    app->finishLoad3();
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(screens.currentScreenName(), SYM(L"game"));
    EXPECT_EQ(GUI::PageFactory::page(SYM(L"game"))->state(), uint32_t(GUI::Page::ACTIVE));
    EXPECT_EQ(GUI::PageFactory::page(SYM(L"homeIntro"))->state(), uint32_t(GUI::Page::INACTIVE));
    EXPECT_EQ(UserProfile::instance().currentLevel(), c.current);
    EXPECT_EQ(Engine::instance()->mode(), uint32_t(Engine::SINGLE_LEVEL));
    if (c.logged) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
  }
  // Given once, it is played once: the next resume opens the intro.
  screens.switchScreen(SYM(L"blank"));
  testing::internal::CaptureStderr();
  app->finishLoad3();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(screens.currentScreenName(), SYM(L"homeIntro"));
}

// A level given whose file is missing: the player is back on the level
// list with the card saying so, and the run is refused: it quits with the
// status 1 and its end saves neither the game nor the profile.
TEST_F(TumblixTest, TheLevelGivenAtStartThatDoesNotStartRefusesTheRun) {
  // This is the same start-up as above, but no level file is written, so level 0's file is missing
  // under folder.path().
  gltest::canvas();
  app->createLayers();
  std::string log;
  runStartUp(app, log);
  app->playLevelAtStart(0);
  testing::internal::CaptureStderr();
  app->finishLoad3();
  log = testing::internal::GetCapturedStderr();
  // The message names the argument as "--level 0" but calls the level "level 1".
  EXPECT_NE(log.find("--level 0: level 1 did not start: its file is missing: " + folder.path() +
                     "/engineConfig/level00_0.bin; the program will end with status 1"),
            std::string::npos)
      << log;
  EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"levelSelect"));
  // The notice page is still entering, not yet ACTIVE, when finishLoad3 returns.
  EXPECT_EQ(GUI::PageFactory::page(SYM(L"levelNotStarted"))->state(), uint32_t(GUI::Page::ENTER));
  EXPECT_EQ(app->exitStatus(), 1);
  EXPECT_TRUE(app->quitRequested());
  // Marking the app running sends end() down the running path, which the next test shows writes
  // user.bin; even on that path a refused run must leave both files unwritten.
  app->setState(FRAMEWORK_RUNNING);
  testing::internal::CaptureStderr();
  app->end();
  log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(folder.exists("snapshot.bin")) << log;
  EXPECT_FALSE(folder.exists("user.bin")) << log;
}

// The first pass ends the fixture's app, which is not running. The second pass ends a new app
// marked running. Only the second may write user.bin, and both passes must leave no profile and no
// current engine.
TEST_F(TumblixTest, OnlyARunningGameWritesTheProfileAtTheEnd) {
  for (bool running : {false, true}) {
    SCOPED_TRACE(running);
    if (running) {
      // The first pass ended the fixture's app and destroyed the framework, so the second pass
      // needs a fresh app.
      app = new FolderTumblix(folder);
      app->setState(FRAMEWORK_RUNNING);
    }
    // Setting a level gives the profile something to write, so user.bin's absence in the first
    // pass comes from the state check and not from an empty profile.
    UserProfile::instance().setCurrentLevel(3);
    app->end();
    EXPECT_EQ(folder.exists("user.bin"), running);
    EXPECT_FALSE(UserProfile::exists());
    EXPECT_EQ(framework::GameEngine::current(), nullptr);
    Framework::destroyInstance();
  }
}
