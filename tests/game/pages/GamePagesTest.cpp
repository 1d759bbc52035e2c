// The game's page lists, its buttons' click, and the pause and level-failed
// pages over a level in play: their labels, what their buttons do, and that
// they hold the level while shown.

#include "FrontEndWorld.h"
#include "gamesupport/TestPages.h"

#include "gui/Label.h"
#include "gui/PageSound.h"
#include "gui/SkeletonWidget.h"
#include "tumblix/gui/BallMeter.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/PageLevelCompleteStage1.h"
#include "tumblix/gui/PageLevelFailed.h"
#include "tumblix/gui/PagePause.h"
#include "tumblix/gui/PageTutorial.h"

#include <string>
#include <vector>

using enginetest::EngineTest;

using gametest::NotingSounds;
using gametest::utf8;

namespace {

// Each test starts with the engine active, the menu pages built and level 1 open, and TearDown
// undoes this in the reverse order: pages trashed, engine deactivated, then the world's own
// teardown.
class GamePages : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // What activation and page building print to stderr goes into log, not into the test output.
    testing::internal::CaptureStderr();
    engine->activate();
    GUI::createMenuPages();
    // Past the tutorial, which shows while only the first level is open.
    profile().unlockLevel(1);
    log = testing::internal::GetCapturedStderr();
  }
  void TearDown() override {
    // The pages go before the engine is deactivated, the reverse of SetUp's order.
    GUI::trashMenuPages();
    engine->deactivate();
    EngineTest::TearDown();
  }
  // A page registered under the name but of another type gives a null pointer here, since
  // dynamic_cast on a pointer yields null on a mismatch.
  template <typename P> P *page(const wchar_t *name) {
    return dynamic_cast<P *>(GUI::PageFactory::page(Symbol::intern(name)));
  }
  // A level in play, its pause page shown.
  GUI::PagePause *pausedLevel() {
    // The level's data is written before the restart that starts it; the pause page is then
    // entered directly, not through the engine.
    writeLevel(0);
    engine->restartLevel();
    auto *pause = page<GUI::PagePause>(L"pause");
    pause->enter();
    return pause;
  }
  // Holds SetUp's captured stderr.
  std::string log;
};

// Symbols become UTF-8 strings so that EXPECT_EQ compares the lists and prints any mismatch
// readably.
std::vector<std::string> names(const container::Vector<Symbol> &list) {
  std::vector<std::string> out;
  for (Symbol name : list)
    out.push_back(utf8(name.toString()));
  return out;
}

} // namespace

// A rebuild must give the same names in the same order and the same registry, yet new page
// objects; trashing the game pages twice must end with their list empty and pause unregistered.
TEST_F(GamePages, TheListsHoldTheBuiltPagesInTheTablesOrderAndARebuildAddsNoneTwice) {
  const std::vector<std::string> menu{"homeIntro",      "loadedSnapshot",
                                      "homeBackground", "home",
                                      "campaignStart",  "game",
                                      "optionsHome",    "calibration",
                                      "help",           "globalScoresRequest",
                                      "resetCampaign",  "campaignReset",
                                      "levelLocked",    "levelNotStarted",
                                      "savedScores",    "levelSelect",
                                      "levelLoading",   "campaignComplete",
                                      "optionsTester"};
  const std::vector<std::string> inGame{"tutorial",
                                        "ballIntro",
                                        "shakeIt",
                                        "bonusCharge",
                                        "levelCompleteOverlay",
                                        "levelCompleteStage1",
                                        "campaignScores",
                                        "levelFailed",
                                        "pause",
                                        "earnBall"};
  EXPECT_EQ(names(GUI::menuPageList()), menu);
  EXPECT_EQ(names(GUI::gamePageList()), inGame);
  GUI::PageFactory *factory = GUI::PageFactory::instance();
  const std::vector<std::string> registered = names(factory->pageNames());
  // Kept to show that the rebuild replaces the pause object rather than keeping the old one.
  GUI::Page *oldPause = factory->lookup(SYM(L"pause"));

  GUI::recreateMenuPages();
  GUI::recreateGamePages();
  EXPECT_EQ(names(GUI::menuPageList()), menu);
  EXPECT_EQ(names(GUI::gamePageList()), inGame);
  EXPECT_EQ(names(factory->pageNames()), registered);
  EXPECT_NE(factory->lookup(SYM(L"pause")), oldPause);
  // The modal ones are pause and level failed.
  EXPECT_TRUE(factory->lookup(SYM(L"pause"))->modal());
  EXPECT_TRUE(factory->lookup(SYM(L"levelFailed"))->modal());
  // Beyond pause and level failed, the tutorial, levelLocked, levelNotStarted, levelLoading and
  // globalScoresRequest are held modal here, while game, levelSelect and savedScores are not.
  EXPECT_TRUE(factory->lookup(SYM(L"tutorial"))->modal());
  EXPECT_FALSE(factory->lookup(SYM(L"game"))->modal());
  EXPECT_TRUE(factory->lookup(SYM(L"levelLocked"))->modal());
  EXPECT_TRUE(factory->lookup(SYM(L"levelNotStarted"))->modal());
  EXPECT_TRUE(factory->lookup(SYM(L"levelLoading"))->modal());
  EXPECT_FALSE(factory->lookup(SYM(L"levelSelect"))->modal());
  EXPECT_TRUE(factory->lookup(SYM(L"globalScoresRequest"))->modal());
  EXPECT_FALSE(factory->lookup(SYM(L"savedScores"))->modal());
  // None of the pages that show over play while it goes on is modal.
  for (const wchar_t *name : {L"ballIntro", L"shakeIt", L"bonusCharge", L"levelCompleteOverlay",
                              L"levelCompleteStage1", L"earnBall"})
    EXPECT_FALSE(factory->lookup(Symbol::intern(name))->modal());

  GUI::trashGamePages();
  // The second trash runs on already-emptied lists and must leave them as they are.
  GUI::trashGamePages();
  EXPECT_TRUE(GUI::gamePageList().isEmpty());
  EXPECT_FALSE(factory->contains(SYM(L"pause")));
}

TEST_F(GamePages, EveryGameButtonPlaysClick) {
  NotingSounds sounds;
  // The player is a local, so it is unhooked before the test ends and the pointer never outlives
  // it.
  GUI::setPageSoundPlayer(&sounds);
  auto *pause = page<GUI::PagePause>(L"pause");
  auto *failed = page<GUI::PageLevelFailed>(L"levelFailed");
  auto *tutorial = page<GUI::PageTutorial>(L"tutorial");
  auto *card = page<GUI::PageLevelCompleteStage1>(L"levelCompleteStage1");
  const std::vector<GUI::GameButton *> buttons{
      pause->continueButton(), pause->restartButton(), pause->menuButton(), failed->replayButton(),
      failed->menuButton(),    tutorial->okButton(),   card->okButton()};
  // What the clicks print stays out of the output; the buttons act on an engine with no level.
  testing::internal::CaptureStderr();
  for (GUI::GameButton *button : buttons)
    button->click();
  testing::internal::GetCapturedStderr();
  GUI::setPageSoundPlayer(nullptr);
  // One "click" per button, seven in all, in the buttons' order.
  EXPECT_EQ(sounds.played, std::vector<std::string>(buttons.size(), "click"));
  EXPECT_EQ(pause->continueButton()->name(), SYM(L"continue"));
  EXPECT_EQ(failed->replayButton()->name(), SYM(L"replay"));
  EXPECT_EQ(tutorial->okButton()->name(), SYM(L"ok"));
  EXPECT_EQ(card->okButton()->name(), SYM(L"ok"));
}

// Levels are stored from zero and shown from one; scores are unsigned and grouped by threes with
// commas.
TEST_F(GamePages, ThePauseLabelsShowTheLevelCountedFromOneAndItsScoreWithSeparators) {
  struct Case {
    uint32_t level;
    uint32_t score;
    const char *levelText;
    const char *scoreText;
  };
  // For example, level 0 with 12345 must read "Level 1" and "High score: 12,345".
  const Case cases[] = {{0, 12345, "Level 1", "High score: 12,345"},
                        {9, 0, "Level 10", "High score: 0"},
                        {2, 1234567, "Level 3", "High score: 1,234,567"},
                        // A record past int's range stays a positive number.
                        {3, 2147483647u, "Level 4", "High score: 2,147,483,647"},
                        {4, 2147483648u, "Level 5", "High score: 2,147,483,648"},
                        {5, 4294967295u, "Level 6", "High score: 4,294,967,295"}};
  auto *pause = page<GUI::PagePause>(L"pause");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.levelText);
    profile().selectLevel(c.level);
    profile().setLevelScore(c.level, c.score);
    // Leaving and re-entering the page makes it read the newly selected level and score, and
    // restarts its card's animation at zero.
    pause->exit();
    pause->enter();
    EXPECT_EQ(utf8(pause->levelLabel()->text().text()), c.levelText);
    EXPECT_EQ(utf8(pause->scoreLabel()->text().text()), c.scoreText);
    EXPECT_EQ(pause->card()->animationTime(), 0.0f);
  }
  // The pause page's ball meter stands still.
  EXPECT_EQ(pause->ballMeter()->mode(), uint32_t(GUI::BallMeter::STATIC));
}

TEST_F(GamePages, ThePauseHoldsTheLevelAndContinueLetsItGoOn) {
  GUI::PagePause *pause = pausedLevel();
  // The staged level's update count, which the paused engine must leave as it is.
  const int before = engine->staged()->updates;
  engine->update(0.03f);
  EXPECT_EQ(engine->staged()->updates, before);
  pause->continueButton()->click();
  // Continue closes the pause at once, with no exit time left, so the very next engine update
  // reaches the level.
  EXPECT_EQ(pause->state(), uint32_t(GUI::Page::INACTIVE));
  engine->update(0.03f);
  EXPECT_EQ(engine->staged()->updates, before + 1);
}

TEST_F(GamePages, RestartAndReplayLeaveANewLevelThatMoves) {
  struct Case {
    const char *what;
    bool failedFirst;
  };
  // Both buttons must leave a fresh level that is playing and takes its next update.
  for (const Case c : {Case{"restart from pause", false}, Case{"replay after failing", true}}) {
    SCOPED_TRACE(c.what);
    writeLevel(0);
    engine->restartLevel();
    GUI::Page *shown = nullptr;
    GUI::Button *again = nullptr;
    if (c.failedFirst) {
      // Marking the level failed makes the next engine update end it, which sends the engine to
      // FAILED.
      engine->staged()->failed = true;
      engine->update(0.03f);
      ASSERT_EQ(engine->state(), uint32_t(Engine::FAILED));
      auto *failed = page<GUI::PageLevelFailed>(L"levelFailed");
      // Entered by the engine, with its 2.5 s entry.
      EXPECT_EQ(failed->state(), uint32_t(GUI::Page::ENTER));
      shown = failed;
      again = failed->replayButton();
    } else {
      auto *pause = page<GUI::PagePause>(L"pause");
      pause->enter();
      shown = pause;
      again = pause->restartButton();
    }
    // The click must close the page, clear the failure and return the engine to playing.
    again->click();
    EXPECT_EQ(shown->state(), uint32_t(GUI::Page::INACTIVE));
    ASSERT_NE(engine->staged(), nullptr);
    EXPECT_FALSE(engine->staged()->failed);
    EXPECT_EQ(engine->state(), uint32_t(Engine::PLAYING));
    const int updates = engine->staged()->updates;
    engine->update(0.03f);
    EXPECT_EQ(engine->staged()->updates, updates + 1);
  }
}

TEST_F(GamePages, TheLevelFailedEntryLastsTwoAndAHalfSecondsWhileItsButtonsGrowIn) {
  auto *failed = page<GUI::PageLevelFailed>(L"levelFailed");
  failed->enter();
  failed->update(1.0f);
  EXPECT_EQ(failed->state(), uint32_t(GUI::Page::ENTER));
  // Before 1.5 s the replay button has not begun to grow.
  EXPECT_EQ(failed->replayButton()->animationState().scale.x, 0.0f);
  failed->update(1.0f);
  EXPECT_GT(failed->replayButton()->animationState().scale.x, 0.5f);
  failed->update(0.6f);
  EXPECT_EQ(failed->state(), uint32_t(GUI::Page::ACTIVE));
  // 1.1 is the size the menu button settles at once the page is active.
  EXPECT_FLOAT_EQ(failed->menuButton()->animationState().scale.x, 1.1f);
}

// The meter reads the level's balls while a level exists, and zero once it is left.
TEST_F(GamePages, TheBallMeterCountsNoBallsWithoutALevel) {
  writeLevel(0);
  engine->restartLevel();
  EXPECT_EQ(GUI::BallMeter::ballsLeft(), engine->level()->balls());
  engine->leaveLevel();
  EXPECT_EQ(GUI::BallMeter::ballsLeft(), 0u);
}
