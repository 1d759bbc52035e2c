// The options, calibration, help and tester options pages: what their
// buttons change in the profile, the application and the tester, and what
// the tester options show for the level in play.

#include "EngineTestSupport.h"
#include "FolderTumblix.h"

#include "gui/CheckButton.h"
#include "gui/GameButton.h"
#include "gui/GamePages.h"
#include "gui/GeneralButton.h"
#include "gui/Label.h"
#include "gui/PageCalibration.h"
#include "gui/PageOptionsTester.h"
#include "gui/PlainButton.h"
#include "screen/GameScreens.h"

#include <string>

using enginetest::EngineTest;

namespace {

// Builds the std::string from the vector's data pointer, so the text runs only up to the first
// zero byte in the bytes.
std::string utf8(const String &text) {
  container::Vector<char> bytes;
  text.toUtf8(bytes);
  return bytes.data();
}

// Each test starts with the engine active, the menu pages built and the game screens registered.
// Anything written to stderr along the way is gathered in log rather than printed.
class OptionsPages : public EngineTest {
protected:
  // The base fixture is set up first, and the engine is activated before the pages are created.
  // Their stderr output is kept in log instead of cluttering the test output.
  void SetUp() override {
    EngineTest::SetUp();
    testing::internal::CaptureStderr();
    engine->activate();
    GUI::createMenuPages();
    screen::registerGameScreens();
    log = testing::internal::GetCapturedStderr();
  }
  // Tears down in the reverse order of SetUp: pages first, then the engine, then the base fixture.
  void TearDown() override {
    GUI::trashMenuPages();
    engine->deactivate();
    EngineTest::TearDown();
  }
  // The page registered under the interned name, or null when the page found is not a P.
  template <typename P> P *page(const wchar_t *name) {
    return dynamic_cast<P *>(GUI::PageFactory::page(Symbol::intern(name)));
  }
  // Any stderr output of the switch is appended to log, so a failed expectation can print it.
  void switchTo(const wchar_t *screen) {
    testing::internal::CaptureStderr();
    screen::ScreenRegistry::instance().switchScreen(Symbol::intern(screen));
    log += testing::internal::GetCapturedStderr();
  }
  // Pressed as a touch would: quietly, its log kept.
  void press(GUI::Button *button) {
    testing::internal::CaptureStderr();
    button->click();
    log += testing::internal::GetCapturedStderr();
  }
  std::string levelName(uint32_t level) {
    return utf8(LevelCatalogue::instance().levelName(level));
  }
  // The stderr output of setup, screen switches and presses, streamed into failure messages such
  // as the ones after restartLevel and the press steps.
  std::string log;
};

} // namespace

// Over the home screen no level is loaded, so the label reads "none" at alpha 0.7 and the level
// buttons are dimmed.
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

  // The score is made nonzero first, so the check that unlocking resets it to zero means
  // something.
  profile().setCampaignScore(1200);
  press(tester->unlockButton());
  EXPECT_EQ(profile().m_levelsUnlocked, LevelCatalogue::instance().levelCount());
  // Unlocking opens the whole catalogue, which holds seventy levels.
  EXPECT_EQ(profile().m_levelsUnlocked, 70u);
  EXPECT_EQ(profile().campaignScore(), 0u);
  EXPECT_EQ(profile().currentLevel(), 0u);

  press(tester->okButton());
  EXPECT_EQ(tester->state(), uint32_t(GUI::Page::INACTIVE));
}

TEST_F(OptionsPages, InTheFirstLevelPrevStartsTheLastAndNextTheSecond) {
  // Only the first, second and last level files are written, enough for prev from level 0 to wrap
  // round to 69 and for next from 69 to wrap back to 0.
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
    // Set again before every press, so each step shows on its own that the score is zeroed.
    profile().setCampaignScore(800);
    const uint32_t starts = engine->levelStarts();
    press(step.button);
    EXPECT_EQ(profile().currentLevel(), step.level);
    EXPECT_EQ(engine->levelStarts(), starts + 1) << log;
    EXPECT_EQ(engine->state(), uint32_t(Engine::PLAYING));
    EXPECT_EQ(utf8(tester->levelLabel()->text().text()), "Level: " + levelName(step.level));
    // Test runs count towards no campaign; the level stepped to is open.
    EXPECT_EQ(profile().campaignScore(), 0u);
    // Only level 1 was unlocked, so reaching 69 shows that stepping to a level opens it.
    EXPECT_GT(profile().m_levelsUnlocked, step.level);
  }
  EXPECT_EQ(tester->state(), uint32_t(GUI::Page::ACTIVE));
}

TEST_F(OptionsPages, TheTesterChecksSwitchTheirFlagsAndAreReadBackOnEntry) {
  auto *tester = page<GUI::PageOptionsTester>(L"optionsTester");
  tester->enter();
  EXPECT_FALSE(tester->frameRateCheck()->isChecked());
  EXPECT_FALSE(tester->freeFrameRateCheck()->isChecked());
  EXPECT_FALSE(tester->testerCheck()->isChecked());

  // Each press toggles its flag directly; pressing the tester check twice leaves it off again.
  press(tester->testerCheck());
  EXPECT_TRUE(frontEnd.tester().enabled);
  press(tester->frameRateCheck());
  EXPECT_TRUE(framework->showsFrameRate());
  press(tester->testerCheck());
  EXPECT_FALSE(frontEnd.tester().enabled);

  // Switched elsewhere, shown as they are at the next entry.
  tester->exit();
  // Changed behind the page's back, then read back on re-entry. The tester flag is cleared at the
  // end so it does not carry over into later tests.
  frontEnd.tester().enabled = true;
  framework->setShowsFrameRate(false);
  tester->enter();
  EXPECT_TRUE(tester->testerCheck()->isChecked());
  EXPECT_FALSE(tester->frameRateCheck()->isChecked());
  frontEnd.tester().enabled = false;
}

namespace {

// The application itself, for the tilt it smooths.
class CalibrationPage : public testing::Test {
protected:
  // The front end is installed before the application is built, and the database path points at
  // the temporary folder.
  void SetUp() override {
    FrontEnd::install(&frontEnd);
    app = new FolderTumblix(folder);
    Database::current()->setPath(folder.wide());
  }
  // A new application, level, whose smoothed reading is then the first
  // reading's (readings count once half a second has passed unpaused).
  void freshReading(const math::Vector3 &reading) {
    // The previous application is destroyed first, so only one instance exists. 0.6 seconds of
    // running passes the half second after which readings count.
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
    // Seeded with 99 so that each click is seen to overwrite the stored angle.
    profile.m_calibrationAngle = 99.0f;
    calibration.recenterButton()->click();
    EXPECT_NEAR(profile.calibrationAngle(), c.degrees, 0.01f);
  }
  // A nonzero angle, so that Use Default is seen to reset it to 0.
  profile.m_calibrationAngle = 12.0f;
  calibration.defaultButton()->click();
  EXPECT_EQ(profile.calibrationAngle(), 0.0f);
}
