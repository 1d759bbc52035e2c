// The options, calibration, help and tester options pages: what their
// buttons change in the profile, the application and the tester, and what
// the tester options show for the level in play.

#include "FrontEndWorld.h"
#include "gamesupport/FolderTumblix.h"
#include "gamesupport/TestPages.h"

#include "audio/Player.h"
#include "framework/Accelerometer.h"
#include "gui/CheckButton.h"
#include "gui/GeneralButton.h"
#include "gui/Label.h"
#include "gui/PageSound.h"
#include "platform/TiltKeys.h"
#include "support/ShellTestSupport.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/PageCalibration.h"
#include "tumblix/gui/PageHelp.h"
#include "tumblix/gui/PageOptionsHome.h"
#include "tumblix/gui/PageOptionsTester.h"
#include "tumblix/gui/PagePause.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/screen/GameScreens.h"

#include <cmath>
#include <string>
#include <vector>

using enginetest::EngineTest;

using gametest::utf8;

namespace {

// The sounds pages play, and whether the player was muted then.
class NotingSounds : public GUI::PageSoundPlayer {
public:
  void playSound(Symbol sound) override {
    (audio::Player::instance().muted() ? mutedPlays : plays).push_back(utf8(sound.toString()));
  }
  std::vector<std::string> plays, mutedPlays;
};

class OptionsPages : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    testing::internal::CaptureStderr();
    engine->activate();
    GUI::createMenuPages();
    screen::registerGameScreens();
    log = testing::internal::GetCapturedStderr();
  }
  void TearDown() override {
    GUI::trashMenuPages();
    engine->deactivate();
    EngineTest::TearDown();
  }
  template <typename P> P *page(const wchar_t *name) {
    return dynamic_cast<P *>(GUI::PageFactory::page(Symbol::intern(name)));
  }
  void switchTo(const wchar_t *screen) {
    testing::internal::CaptureStderr();
    screen::ScreenRegistry::instance().switchScreen(Symbol::intern(screen));
    // Past the pages' entries and exits.
    GUI::PageFactory::instance()->update(0.5f);
    log += testing::internal::GetCapturedStderr();
  }
  // Pressed as a touch would: quietly, its log kept.
  void press(GUI::Button *button) {
    testing::internal::CaptureStderr();
    button->click();
    log += testing::internal::GetCapturedStderr();
  }
  static bool shownPage(const GUI::Page *page) {
    return page->state() == GUI::Page::ENTER || page->state() == GUI::Page::ACTIVE;
  }
  std::string levelName(uint32_t level) {
    return utf8(LevelCatalogue::instance().levelName(level));
  }
  std::string log;
};

} // namespace

TEST_F(OptionsPages, TheTesterOptionsOverTheMenusShowNoLevelYetUnlockAllOpensEveryLevel) {
  switchTo(L"home");
  auto *tester = page<GUI::PageOptionsTester>(L"optionsTester");
  ASSERT_NE(tester, nullptr);
  EXPECT_TRUE(tester->modal());
  EXPECT_EQ(tester->layerName(), SYM(L"foregroundMenu"));
  tester->enter();
  ASSERT_EQ(tester->state(), uint32_t(GUI::Page::ACTIVE));
  EXPECT_EQ(utf8(tester->levelLabel()->text().text()), "Level: none");
  EXPECT_FLOAT_EQ(tester->levelLabel()->text().format().color.a, 0.7f);
  EXPECT_TRUE(tester->prevButton()->dimmed());
  EXPECT_TRUE(tester->nextButton()->dimmed());

  // A dimmed level button does nothing.
  const uint32_t starts = engine->levelStarts();
  press(tester->prevButton());
  EXPECT_EQ(profile().currentLevel(), 0u);
  EXPECT_EQ(engine->levelStarts(), starts);

  profile().setCampaignScore(1200);
  press(tester->unlockButton());
  EXPECT_EQ(profile().levelsUnlocked(), LevelCatalogue::instance().levelCount());
  EXPECT_EQ(profile().levelsUnlocked(), 70u);
  EXPECT_EQ(profile().campaignScore(), 0u);
  EXPECT_EQ(profile().currentLevel(), 0u);

  press(tester->okButton());
  EXPECT_EQ(tester->state(), uint32_t(GUI::Page::INACTIVE));
}

TEST_F(OptionsPages, InTheFirstLevelPrevStartsTheLastAndNextTheSecond) {
  for (uint32_t level : {0u, 1u, 69u})
    writeLevel(level);
  profile().unlockLevel(1);
  switchTo(L"game");
  engine->restartLevel();
  ASSERT_NE(engine->level(), nullptr) << log;
  auto *tester = page<GUI::PageOptionsTester>(L"optionsTester");
  tester->enter();
  EXPECT_EQ(utf8(tester->levelLabel()->text().text()), "Level: " + levelName(0));
  EXPECT_FLOAT_EQ(tester->levelLabel()->text().format().color.a, 1.0f);
  EXPECT_FALSE(tester->prevButton()->dimmed());
  EXPECT_FALSE(tester->nextButton()->dimmed());

  struct Step {
    GUI::Button *button;
    uint32_t level;
  };
  const Step steps[] = {
      {tester->prevButton(), 69}, {tester->nextButton(), 0}, {tester->nextButton(), 1}};
  for (const Step &step : steps) {
    SCOPED_TRACE(step.level);
    profile().setCampaignScore(800);
    const uint32_t starts = engine->levelStarts();
    press(step.button);
    EXPECT_EQ(profile().currentLevel(), step.level);
    EXPECT_EQ(engine->levelStarts(), starts + 1) << log;
    EXPECT_EQ(engine->state(), uint32_t(Engine::PLAYING));
    EXPECT_EQ(utf8(tester->levelLabel()->text().text()), "Level: " + levelName(step.level));
    // Test runs count towards no campaign; the level stepped to is open.
    EXPECT_EQ(profile().campaignScore(), 0u);
    EXPECT_GT(profile().levelsUnlocked(), step.level);
  }
  EXPECT_EQ(tester->state(), uint32_t(GUI::Page::ACTIVE));
}

// The tester options open over the pause card and leave it under them:
// each level Prev Level or Next Level starts, the card names, with the
// score recorded on it, so that OK shows the card of the level in play. A
// level that does not start leaves the level in play, and the card names
// that one.
TEST_F(OptionsPages, ThePauseCardUnderTheTesterOptionsNamesTheLevelTheyStart) {
  for (uint32_t level : {0u, 1u, 69u})
    writeLevel(level);
  profile().unlockLevel(1);
  profile().setLevelScore(0, 1200);
  profile().setLevelScore(1, 34567);
  profile().setLevelScore(69, 8);
  switchTo(L"game");
  engine->restartLevel();
  ASSERT_NE(engine->level(), nullptr) << log;
  auto *pause = page<GUI::PagePause>(L"pause");
  auto *tester = page<GUI::PageOptionsTester>(L"optionsTester");
  ASSERT_NE(pause, nullptr);
  pause->enter();
  tester->enter();
  EXPECT_EQ(utf8(pause->levelLabel()->text().text()), "Level 1");

  struct Step {
    GUI::Button *button;
    // The level in play after it, and the card's two lines.
    uint32_t level;
    const char *title;
    const char *score;
  };
  const Step steps[] = {
      {tester->prevButton(), 69, "Level 70", "High score: 8"},
      {tester->nextButton(), 0, "Level 1", "High score: 1,200"},
      {tester->nextButton(), 1, "Level 2", "High score: 34,567"},
      // Level 3 has no file: level 2 stays in play.
      {tester->nextButton(), 1, "Level 2", "High score: 34,567"},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.title);
    press(step.button);
    EXPECT_EQ(profile().currentLevel(), step.level) << log;
    EXPECT_TRUE(shownPage(pause));
    EXPECT_EQ(utf8(pause->levelLabel()->text().text()), step.title);
    EXPECT_EQ(utf8(pause->scoreLabel()->text().text()), step.score);
  }
  // The card of the level that did not start, then the options, gone: the
  // pause card names the level in play.
  if (GUI::Page *card = GUI::PageFactory::page(SYM(L"levelNotStarted")))
    card->exit();
  press(tester->okButton());
  GUI::PageFactory::instance()->update(0.5f);
  EXPECT_FALSE(shownPage(tester));
  EXPECT_TRUE(shownPage(pause));
  EXPECT_EQ(utf8(pause->levelLabel()->text().text()), "Level 2");
  EXPECT_EQ(utf8(pause->scoreLabel()->text().text()), "High score: 34,567");
}

TEST_F(OptionsPages, TheTesterChecksSwitchTheirFlagsAndAreReadBackOnEntry) {
  auto *tester = page<GUI::PageOptionsTester>(L"optionsTester");
  tester->enter();
  EXPECT_FALSE(tester->frameRateCheck()->isChecked());
  EXPECT_FALSE(tester->freeFrameRateCheck()->isChecked());
  EXPECT_FALSE(tester->testerCheck()->isChecked());

  press(tester->testerCheck());
  EXPECT_TRUE(frontEnd.tester().enabled);
  press(tester->frameRateCheck());
  EXPECT_TRUE(framework->showsFrameRate());
  press(tester->testerCheck());
  EXPECT_FALSE(frontEnd.tester().enabled);

  // Switched elsewhere, shown as they are at the next entry.
  tester->exit();
  frontEnd.tester().enabled = true;
  framework->setShowsFrameRate(false);
  tester->enter();
  EXPECT_TRUE(tester->testerCheck()->isChecked());
  EXPECT_FALSE(tester->frameRateCheck()->isChecked());
  frontEnd.tester().enabled = false;
}

TEST_F(OptionsPages, PostIsOnUnlessRefusedAndPressedStoresTheAnswerRemembered) {
  auto *options = page<GUI::PageOptionsHome>(L"optionsHome");
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->layerName(), SYM(L"background"));
  EXPECT_FALSE(options->modal());
  EXPECT_EQ(utf8(options->compiledLabel()->text().text()).rfind("Compiled: ", 0), 0u);
  // "Oct  8 2010 19:05:07"
  EXPECT_EQ(options->compiledLabel()->text().text().length(), 10u + 20u);

  const struct {
    uint32_t transient, saved;
    bool shown;
  } answers[] = {{0, 0, true}, {2, 0, true}, {1, 0, false}, {0, 2, true}, {0, 1, false}};
  for (const auto &a : answers) {
    SCOPED_TRACE(a.transient * 10 + a.saved);
    profile().setPostScoresTransient(a.transient);
    profile().setPostScoresSaved(uint8_t(a.saved));
    switchTo(L"options");
    EXPECT_EQ(options->state(), uint32_t(GUI::Page::ACTIVE));
    EXPECT_EQ(options->postCheck()->isChecked(), a.shown);
    switchTo(L"home");
  }

  // Never asked: on; pressed, refused and remembered, so never asked again.
  profile().setPostScoresTransient(0);
  profile().setPostScoresSaved(0);
  switchTo(L"options");
  ASSERT_TRUE(options->postCheck()->isChecked());
  press(options->postCheck());
  EXPECT_FALSE(options->postCheck()->isChecked());
  EXPECT_EQ(profile().postScoresSaved(), uint8_t(UserProfile::REFUSED));
  EXPECT_EQ(profile().postScoresPermission(), uint32_t(UserProfile::REFUSED));
  press(options->postCheck());
  EXPECT_EQ(profile().postScoresSaved(), uint8_t(UserProfile::ALLOWED));
}

TEST_F(OptionsPages, SoundOffMutesAtOnceAndSurvivesARestartOnPlaysOneClick) {
  NotingSounds sounds;
  GUI::setPageSoundPlayer(&sounds);
  audio::Player::instance().setMuted(false);
  auto *options = page<GUI::PageOptionsHome>(L"optionsHome");
  switchTo(L"options");
  ASSERT_TRUE(options->soundCheck()->isChecked());
  press(options->soundCheck());
  EXPECT_TRUE(audio::Player::instance().muted());
  EXPECT_FALSE(profile().soundEnabled());

  // Saved, then read by the next run, which starts with sound.
  ASSERT_TRUE(profile().save());
  UserProfile::destroy();
  audio::Player::instance().setMuted(false);
  profile().load();
  EXPECT_FALSE(profile().soundEnabled());
  EXPECT_TRUE(audio::Player::instance().muted());
  switchTo(L"home");
  switchTo(L"options");
  EXPECT_FALSE(options->soundCheck()->isChecked());

  sounds.plays.clear();
  press(options->soundCheck());
  GUI::setPageSoundPlayer(nullptr);
  EXPECT_FALSE(audio::Player::instance().muted());
  EXPECT_TRUE(profile().soundEnabled());
  EXPECT_EQ(sounds.plays, std::vector<std::string>{"click"});
}

TEST_F(OptionsPages, TheOptionsButtonsLeadToTheirScreensAndTheResetQuestion) {
  auto *options = page<GUI::PageOptionsHome>(L"optionsHome");
  GUI::Page *reset = GUI::PageFactory::page(SYM(L"resetCampaign"));
  if (!reset)
    reset = addPage(L"resetCampaign", true);
  const struct {
    GUI::Button *button;
    const char *screen;
  } steps[] = {{options->savedButton(), "savedScores"},
               {options->helpButton(), "help"},
               {options->calibrateButton(), "calibration"},
               {options->menuButton(), "home"}};
  for (const auto &step : steps) {
    SCOPED_TRACE(step.screen);
    switchTo(L"options");
    press(step.button);
    EXPECT_EQ(utf8(screen::ScreenRegistry::instance().currentScreenName().toString()), step.screen);
  }
  // Help and calibration lead back home.
  switchTo(L"help");
  press(page<GUI::PageHelp>(L"help")->menuButton());
  EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"home"));
  switchTo(L"calibration");
  press(page<GUI::PageCalibration>(L"calibration")->menuButton());
  EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"home"));

  // Reset asks over the options page.
  switchTo(L"options");
  press(options->resetButton());
  EXPECT_TRUE(reset->state() == GUI::Page::ENTER || reset->state() == GUI::Page::ACTIVE);
  EXPECT_EQ(options->state(), uint32_t(GUI::Page::ACTIVE));
  EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"options"));
}

namespace {

// The application itself, for the tilt it smooths.
class CalibrationPage : public testing::Test {
protected:
  void SetUp() override {
    FrontEnd::install(&frontEnd);
    app = new FolderTumblix(folder);
    Database::current()->setPath(folder.wide());
  }
  // A new application, level, whose smoothed reading is then the first
  // reading's (readings count once half a second has passed unpaused).
  void freshReading(const math::Vector3 &reading) {
    Framework::destroyInstance();
    app = new FolderTumblix(folder);
    app->updateRunning(0.6f);
    app->accelerationChanged(reading);
  }
  void TearDown() override { gametest::tearDownGame(); }

  testing_support::TempFolder folder;
  GameFrontEnd frontEnd;
  FolderTumblix *app = nullptr;
};

} // namespace

TEST_F(CalibrationPage, ReCenterStoresThePresentTiltAndUseDefaultForgetsIt) {
  GUI::PageCalibration calibration;
  EXPECT_EQ(calibration.name(), SYM(L"calibration"));
  EXPECT_EQ(calibration.layerName(), SYM(L"background"));
  const struct {
    math::Vector3 reading;
    float degrees;
  } cases[] = {{{0.0f, 0.5f, -0.866f}, -30.0f}, {{0.0f, -0.5f, -0.866f}, 30.0f}, {{1, 0, 0}, 0}};
  UserProfile &profile = UserProfile::instance();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.degrees);
    freshReading(c.reading);
    profile.setCalibrationAngle(99.0f);
    calibration.recenterButton()->click();
    EXPECT_NEAR(profile.calibrationAngle(), c.degrees, 0.01f);
  }
  profile.setCalibrationAngle(12.0f);
  calibration.defaultButton()->click();
  EXPECT_EQ(profile.calibrationAngle(), 0.0f);
}

// The arrow keys stand in for the device's tilt on a desktop: Re-center with
// a key held takes that tilt as neutral, and up and down steer both ways
// from it, as on a phone held tipped.
TEST_F(CalibrationPage, ReCenterWithAnArrowKeyHeldKeepsUpAndDownSteering) {
  shelltest::startSdl();
  platform::setTiltKeysEnabled(true);
  framework::Accelerometer &accelerometer = framework::Accelerometer::instance();
  // Each reading through the accelerometer until the smoothing has it.
  auto settle = [&] {
    shelltest::pump();
    for (int i = 0; i < 80; ++i)
      accelerometer.read();
  };
  auto key = [&](bool down, SDLKey which) {
    shelltest::push(shelltest::keyEvent(down, which));
    settle();
  };
  auto expectGravity = [&](float y, float z) {
    EXPECT_NEAR(app->gravity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(app->gravity().y, y, 1e-3f);
    EXPECT_NEAR(app->gravity().z, z, 1e-3f);
  };
  GUI::PageCalibration calibration;
  UserProfile &profile = UserProfile::instance();
  app->updateRunning(0.6f);
  settle();
  EXPECT_NEAR(app->tiltAngle(), 0.0f, 0.01f);
  expectGravity(0.0f, -1.0f);

  const float s = 0.5f, c = std::sqrt(3.0f) / 2.0f;
  key(true, SDLK_UP);
  EXPECT_NEAR(app->tiltAngle(), -30.0f, 0.01f);
  calibration.recenterButton()->click();
  EXPECT_NEAR(profile.calibrationAngle(), -30.0f, 0.01f);
  // Held as re-centred: level, from the next readings on.
  settle();
  expectGravity(0.0f, -1.0f);
  key(false, SDLK_UP);
  expectGravity(-s, -c);
  key(true, SDLK_DOWN);
  expectGravity(-c, -s);
  key(false, SDLK_DOWN);
  key(true, SDLK_UP);
  expectGravity(0.0f, -1.0f);
  key(false, SDLK_UP);

  calibration.defaultButton()->click();
  platform::setTiltKeysEnabled(false);
  accelerometer.close();
}
