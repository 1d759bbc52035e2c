// The campaign pages' logic over the game's engine: what the scores page
// tells its panel and names on its level button, where Menu, Replay and Next
// lead in the middle of a campaign and after its last level, the welcome
// page's Go!, and the reset question's two answers.

#include "FrontEndWorld.h"
#include "gamesupport/TestPages.h"

#include "gui/RadioButton.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/gui/ModeButtonAppearance.h"
#include "tumblix/gui/PageCampaignComplete.h"
#include "tumblix/gui/PageCampaignReset.h"
#include "tumblix/gui/PageCampaignScores.h"
#include "tumblix/gui/PageCampaignStart.h"
#include "tumblix/gui/PageResetCampaign.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/screen/GameScreens.h"

#include <string>

using enginetest::EngineTest;

using gametest::utf8;

namespace {

// Each test starts with the menu pages built, the engine active, the game screens registered,
// campaign mode set and level 1 unlocked, with the scores page held in scores.
class CampaignPages : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // What building the pages and registering the screens logs is captured here and dropped below,
    // so it stays out of the test output.
    testing::internal::CaptureStderr();
    GUI::createMenuPages();
    engine->activate();
    screen::registerGameScreens();
    // Next's loading page belongs to the level list; a stand-in of its name.
    if (!GUI::PageFactory::page(SYM(L"levelLoading")))
      loading = addPage(L"levelLoading", true);
    testing::internal::GetCapturedStderr();
    engine->setMode(Engine::CAMPAIGN);
    // Past the tutorial, which holds the first level while only it is open.
    profile().unlockLevel(1);
    scores = page<GUI::PageCampaignScores>(L"campaignScores");
    // A fatal failure in SetUp skips the test body, so the tests use scores without checking it
    // again.
    ASSERT_NE(scores, nullptr);
  }
  // Undoes SetUp in reverse order: the engine first, then the pages, then the base fixture.
  void TearDown() override {
    engine->deactivate();
    GUI::trashMenuPages();
    EngineTest::TearDown();
  }

  // Null when the page is not a P; a null lookup stays null through the dynamic_cast.
  template <typename P> P *page(const wchar_t *name) {
    return dynamic_cast<P *>(GUI::PageFactory::page(Symbol::intern(name)));
  }
  Symbol screenName() const { return screen::ScreenRegistry::instance().currentScreenName(); }
  // Each switch's log is swallowed like SetUp's.
  void switchTo(const wchar_t *name) {
    testing::internal::CaptureStderr();
    screen::ScreenRegistry::instance().switchScreen(Symbol::intern(name));
    testing::internal::GetCapturedStderr();
  }
  // The level completed in the campaign with the total, then its scores.
  void finishInCampaign(uint32_t level, uint32_t total) {
    // An ASSERT here ends only this helper, not the calling test, which goes on with whatever the
    // scores page's state is.
    complete(level, total);
    switchTo(L"campaignScores");
    ASSERT_EQ(scores->state(), uint32_t(GUI::Page::ACTIVE));
  }
  // Templated so that any button type with a click() can be pressed, its log dropped.
  template <typename B> void click(B *button) {
    testing::internal::CaptureStderr();
    button->click();
    testing::internal::GetCapturedStderr();
  }
  // Unsigned arithmetic: an empty catalogue would give 4294967295.
  uint32_t lastLevel() const { return LevelCatalogue::instance().levelCount() - 1; }

  GUI::PageCampaignScores *scores = nullptr;
  // Set only when SetUp had to add levelLoading itself.
  GUI::Page *loading = nullptr;
};

// Fields in the order expectPanel's braces give them: {mode, savedIndex, level}.
struct PanelCall {
  uint32_t mode, savedIndex, level;
};

// EXPECT rather than ASSERT, so that every field that differs is reported.
void expectPanel(const GUI::GlobalScores *panel, PanelCall call) {
  EXPECT_EQ(panel->mode(), call.mode);
  EXPECT_EQ(panel->savedIndex(), call.savedIndex);
  EXPECT_EQ(panel->level(), call.level);
}

} // namespace

TEST_F(CampaignPages, EachPageLiesOnItsLayerAndOnlyTheTwoResetPagesAreModal) {
  struct Case {
    const wchar_t *page, *layer;
    bool modal;
  };
  const Case cases[] = {{L"campaignStart", L"foregroundMenu", false},
                        {L"campaignScores", L"background", false},
                        {L"campaignComplete", L"background", false},
                        {L"resetCampaign", L"foreground", true},
                        {L"campaignReset", L"foreground", true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(utf8(String(c.page)));
    GUI::Page *p = GUI::PageFactory::page(Symbol::intern(c.page));
    // An ASSERT in the loop ends the whole test, not only this case.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->layerName(), Symbol::intern(c.layer));
    EXPECT_EQ(p->modal(), c.modal);
  }
}

TEST_F(CampaignPages, TheScoresPageNamesTheLevelAndSwitchesThePanelByTheRadioButtons) {
  struct Case {
    uint32_t level;
    const char *label;
  };
  // Labels count from one: level 0 reads "Level 1", level 4 reads "Level 5".
  for (const Case c : {Case{0, "Level 1 High Score"}, Case{4, "Level 5 High Score"}}) {
    SCOPED_TRACE(c.label);
    finishInCampaign(c.level, 100);
    // All three states of the level button's face carry the same label.
    for (int state = 0; state < 3; ++state)
      EXPECT_EQ(utf8(scores->levelFace(state)->label()), c.label);
    EXPECT_TRUE(scores->campaignMode()->activated());
    EXPECT_FALSE(scores->levelMode()->activated());
    // The campaign choice shows the panel in mode 1, the level choice in mode 3, both on the level
    // just finished.
    expectPanel(scores->scores(), {1, 0, c.level});

    // Activating one radio button deactivates the other.
    scores->levelMode()->click();
    EXPECT_TRUE(scores->levelMode()->activated());
    EXPECT_FALSE(scores->campaignMode()->activated());
    expectPanel(scores->scores(), {3, 0, c.level});
    scores->campaignMode()->click();
    expectPanel(scores->scores(), {1, 0, c.level});

    // Entering again selects the campaign whatever was chosen.
    scores->levelMode()->click();
    // Leaving for game and coming back re-enters the page, which selects the campaign again.
    switchTo(L"game");
    switchTo(L"campaignScores");
    EXPECT_TRUE(scores->campaignMode()->activated());
    expectPanel(scores->scores(), {1, 0, c.level});
    // Leaves the page, so that the next case's finishInCampaign enters it afresh.
    switchTo(L"game");
  }
}

TEST_F(CampaignPages, MenuAndNextAfterTheLastLevelArchiveTheCampaignOnce) {
  struct Case {
    const char *what;
    bool next;
    const wchar_t *screen;
  };
  const Case cases[] = {{"Next", true, L"campaignComplete"}, {"Menu", false, L"home"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The level's 700 is added to this 5000, so the archived campaign holds 5700.
    profile().setCampaignScore(5000);
    finishInCampaign(lastLevel(), 700);
    // The count before the click is the index the new archive takes.
    const uint32_t saved = profile().savedCampaignCount();
    click(c.next ? scores->nextButton() : scores->menuButton());
    EXPECT_EQ(profile().savedCampaignCount(), saved + 1);
    EXPECT_EQ(profile().savedCampaign(saved)->m_score, 5700u);
    EXPECT_EQ(screenName(), Symbol::intern(c.screen));
    EXPECT_EQ(profile().campaignScore(), 0u);
    EXPECT_FALSE(profile().campaignInProgress());
    EXPECT_EQ(profile().currentLevel(), 0u);
    // After the last level neither Next nor Menu starts a level's loading.
    if (loading) {
      EXPECT_EQ(loading->state(), uint32_t(GUI::Page::INACTIVE));
    }
    // Only Next passes through the closing page, whose OK then goes home.
    if (c.next) {
      // The closing page's OK goes home.
      auto *closing = page<GUI::PageCampaignComplete>(L"campaignComplete");
      ASSERT_NE(closing, nullptr);
      EXPECT_EQ(closing->state(), uint32_t(GUI::Page::ACTIVE));
      click(closing->okButton());
      EXPECT_EQ(screenName(), SYM(L"home"));
    }
    // Leaves the last screen so that the next case starts from game.
    switchTo(L"game");
  }
}

TEST_F(CampaignPages, MenuInTheMiddleKeepsTheCampaignAndNextLoadsTheFollowingLevel) {
  // Level 4 with 300: Menu keeps the campaign going at level 5 with 300, and nothing is archived.
  finishInCampaign(4, 300);
  click(scores->menuButton());
  EXPECT_EQ(screenName(), SYM(L"home"));
  EXPECT_EQ(profile().savedCampaignCount(), 0u);
  EXPECT_TRUE(profile().campaignInProgress());
  EXPECT_EQ(profile().campaignLevel(), 5u);
  EXPECT_EQ(profile().campaignScore(), 300u);

  switchTo(L"game");
  // Level 5 adds 200 to the kept 300, giving the 500 checked below.
  finishInCampaign(5, 200);
  GUI::Page *loadingPage = GUI::PageFactory::page(SYM(L"levelLoading"));
  ASSERT_NE(loadingPage, nullptr);
  click(scores->nextButton());
  EXPECT_EQ(profile().currentLevel(), 6u);
  // The loading page may or may not have finished its entrance within the click, so either state
  // passes.
  EXPECT_TRUE(loadingPage->state() == GUI::Page::ENTER ||
              loadingPage->state() == GUI::Page::ACTIVE);
  EXPECT_EQ(profile().savedCampaignCount(), 0u);
  EXPECT_EQ(profile().campaignScore(), 500u);
  // The level played is left for the next one.
  EXPECT_EQ(engine->level(), nullptr);
}

// Replay subtracts the level's 300 from the total, clamped at zero: 1000 gives 700 and 200 gives
// 0, then the same level 3 starts again.
TEST_F(CampaignPages, ReplayTakesTheLevelsTotalBackNeverBelowNothingAndStartsItAgain) {
  struct Row {
    uint32_t totalBefore; // the campaign total once the level's 300 are in
    uint32_t expected;
  };
  for (const Row r : {Row{1000, 700}, Row{200, 0}}) {
    SCOPED_TRACE(r.totalBefore);
    finishInCampaign(3, 300);
    // The campaign total as the case has it, the level's 300 counted.
    profile().setCampaignScore(r.totalBefore);
    // Counted just before the click, so the single extra start is Replay's alone.
    const uint32_t starts = engine->levelStarts();
    click(scores->replayButton());
    EXPECT_EQ(profile().campaignScore(), r.expected);
    EXPECT_EQ(screenName(), SYM(L"game"));
    EXPECT_EQ(engine->levelStarts(), starts + 1);
    EXPECT_EQ(profile().currentLevel(), 3u);
    EXPECT_NE(engine->level(), nullptr);
    // The scores page is leaving: exiting or already inactive.
    EXPECT_NE(scores->state(), uint32_t(GUI::Page::ACTIVE));
  }
}

TEST_F(CampaignPages, TheWelcomePageShowsTheWorldAndGoStartsTheLevelInPlay) {
  auto *start = page<GUI::PageCampaignStart>(L"campaignStart");
  ASSERT_NE(start, nullptr);
  writeLevel(0);
  switchTo(L"campaignStart");
  EXPECT_EQ(start->state(), uint32_t(GUI::Page::ACTIVE));
  // The welcome page's panel shows mode 0, savedIndex 0 and level 0.
  expectPanel(start->scores(), {0, 0, 0});
  EXPECT_EQ(start->goButton()->name(), SYM(L"play"));

  // Menu leaves for home; the page is entered again below for Go!.
  click(start->menuButton());
  EXPECT_EQ(screenName(), SYM(L"home"));

  switchTo(L"campaignStart");
  const uint32_t starts = engine->levelStarts();
  click(start->goButton());
  EXPECT_EQ(screenName(), SYM(L"game"));
  // Go! starts exactly one level and leaves the engine playing.
  EXPECT_EQ(engine->levelStarts(), starts + 1);
  EXPECT_EQ(engine->state(), uint32_t(Engine::PLAYING));
  EXPECT_NE(start->state(), uint32_t(GUI::Page::ACTIVE));
}

TEST_F(CampaignPages, ResetThenCancelChangesNothingAndOkArchivesOnlyAScoringCampaign) {
  auto *question = page<GUI::PageResetCampaign>(L"resetCampaign");
  auto *confirmed = page<GUI::PageCampaignReset>(L"campaignReset");
  ASSERT_NE(question, nullptr);
  ASSERT_NE(confirmed, nullptr);
  EXPECT_TRUE(question->modal());
  EXPECT_TRUE(confirmed->modal());

  // The finished level puts the campaign in progress at current level 2; the total is then set to
  // 900.
  complete(2, 400);
  profile().setCampaignScore(900);
  question->enter();
  // Half a second completes the question's entrance, which the ASSERT confirms before any button
  // is pressed.
  question->update(0.5f);
  ASSERT_EQ(question->state(), uint32_t(GUI::Page::ACTIVE));
  // Cancel only moves the question to its exit; the confirmation page stays inactive and the
  // profile stays as it was.
  click(question->cancelButton());
  EXPECT_EQ(question->state(), uint32_t(GUI::Page::EXIT));
  EXPECT_EQ(confirmed->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(profile().campaignScore(), 900u);
  EXPECT_TRUE(profile().campaignInProgress());
  EXPECT_EQ(profile().currentLevel(), 2u);
  EXPECT_EQ(profile().savedCampaignCount(), 0u);
  // Completes the exit so the loop below can enter the question again.
  question->update(0.3f);
  ASSERT_EQ(question->state(), uint32_t(GUI::Page::INACTIVE));

  struct Case {
    uint32_t total;
    uint32_t archived;
  };
  // A total of 0 archives nothing and a total of 900 archives one campaign; both reset the total,
  // the progress and the current level.
  for (const Case c : {Case{0, 0}, Case{900, 1}}) {
    SCOPED_TRACE(c.total);
    const uint32_t saved = profile().savedCampaignCount();
    profile().setCampaignScore(c.total);
    question->enter();
    question->update(0.5f);
    click(question->okButton());
    EXPECT_EQ(profile().savedCampaignCount(), saved + c.archived);
    EXPECT_EQ(profile().campaignScore(), 0u);
    EXPECT_FALSE(profile().campaignInProgress());
    EXPECT_EQ(profile().currentLevel(), 0u);
    EXPECT_EQ(question->state(), uint32_t(GUI::Page::EXIT));
    // OK hands over to the confirmation page, which starts entering while the question exits.
    EXPECT_EQ(confirmed->state(), uint32_t(GUI::Page::ENTER));
    question->update(0.3f);
    confirmed->update(0.4f);
    EXPECT_EQ(confirmed->state(), uint32_t(GUI::Page::ACTIVE));
    click(confirmed->okButton());
    EXPECT_EQ(confirmed->state(), uint32_t(GUI::Page::EXIT));
    // Completes the confirmation page's exit before the next case enters the question.
    confirmed->update(0.3f);
  }
}
