// The level-complete pages on a fake clock: the score card's stages and
// count, its coins, its base in either mode, its OK, and the overlay's title,
// high score and new record; a level that is gone reads as 0.

#include "FrontEndWorld.h"
#include "gamesupport/TestPages.h"

#include "gui/Label.h"
#include "gui/RichTextWidget.h"
#include "gui/SkeletonWidget.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/PageLevelCompleteOverlay.h"
#include "tumblix/gui/PageLevelCompleteStage1.h"
#include "tumblix/screen/GameScreens.h"
#include "video/RenderGroup.h"

#include <cmath>
#include <string>
#include <vector>

using enginetest::EngineTest;

using gametest::utf8;

namespace {

// One sound request as the watcher received it. Later tests read the pitch factor of each coin and
// check that the high-score sound is not queued.
struct Heard {
  std::string name;
  float frequency;
  bool queued;
};

// Keeps every request in the order it arrived. SetUp installs it as the game's sound watcher and
// TearDown removes it again, so nothing is reported to it once the fixture is gone.
class HeardSounds : public GameSoundWatcher {
public:
  void soundRequested(Symbol name, float frequency, bool queued) override {
    heard.push_back({utf8(name.toString()), frequency, queued});
  }
  std::vector<Heard> heard;
};

// The engine is active and the game screens are registered, and the two level-complete pages are
// fetched from the page factory by name. Each test then drives these pages directly with its own
// update steps, like a fake clock.
class LevelCompletePages : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The output of activation and screen registration is captured and then thrown away, which
    // keeps the test log short.
    testing::internal::CaptureStderr();
    engine->activate();
    screen::registerGameScreens();
    testing::internal::GetCapturedStderr();
    setGameSoundWatcher(&sounds);
    // The dynamic_cast gives null if the page registered under that name has a different type. The
    // assertions below then stop SetUp, and the test body is not run.
    stage1 = dynamic_cast<GUI::PageLevelCompleteStage1 *>(
        GUI::PageFactory::page(SYM(L"levelCompleteStage1")));
    overlay = dynamic_cast<GUI::PageLevelCompleteOverlay *>(
        GUI::PageFactory::page(SYM(L"levelCompleteOverlay")));
    ASSERT_NE(stage1, nullptr);
    ASSERT_NE(overlay, nullptr);
  }
  // Undoes SetUp in reverse order: it detaches the watcher first, then deactivates the engine.
  void TearDown() override {
    setGameSoundWatcher(nullptr);
    engine->deactivate();
    EngineTest::TearDown();
  }

  // Level 2 (past the tutorial) played to its end with the score; the par
  // time 0 takes the time bonus away.
  void finish(uint32_t score, uint32_t parTime = 99) {
    // Level 2 is selected and written before the restart, so the staged level is the one this
    // helper just wrote.
    profile().selectLevel(2);
    writeLevel(2);
    engine->restartLevel();
    ASSERT_NE(engine->staged(), nullptr);
    enginetest::StagedLevel *level = engine->staged();
    level->setParTime(parTime);
    level->addScore(score, 0, math::Vector3());
    // The points are the sum of the three rows. For example, finish(1000, 0) gives 1000 + 0 + a
    // ball bonus of 1000, which is the 2,000 the first test expects.
    level->points = level->score() + level->timeBonus() + level->bonusPoints();
    level->complete = true;
    // One short engine frame lets the engine act on the completed flag. The assertion checks that
    // it reached COMPLETE.
    engine->update(0.03f);
    ASSERT_EQ(engine->state(), uint32_t(Engine::COMPLETE));
  }
  // The total label's text in UTF-8, with thousands separators, such as "1,000".
  std::string total() const { return utf8(stage1->totalValue()->text().text()); }
  // Only the coin requests, kept in order, so index i is the coin of stage i + 1.
  std::vector<Heard> coins() const {
    std::vector<Heard> out;
    for (const Heard &h : sounds.heard)
      if (h.name == "coin")
        out.push_back(h);
    return out;
  }

  HeardSounds sounds;
  GUI::PageLevelCompleteStage1 *stage1 = nullptr;
  GUI::PageLevelCompleteOverlay *overlay = nullptr;
};

} // namespace

// Timeline after enter: stage 1 starts at 0.5 s and its count takes 0.4 s; stage 2 starts at 1.0 s
// and stage 3 at 1.5 s.
TEST_F(LevelCompletePages, TheStagesComeHalfASecondApartAndTheTotalCountsInEased) {
  engine->setMode(Engine::SINGLE_LEVEL);
  finish(1000, 0);
  const Level *level = engine->level();
  ASSERT_EQ(level->timeBonus(), 0u);
  stage1->enter();
  EXPECT_EQ(stage1->stage(), 0);
  EXPECT_EQ(total(), "0");
  EXPECT_FALSE(stage1->scoreValue()->visible());
  EXPECT_FALSE(stage1->timeBonusValue()->visible());
  EXPECT_FALSE(stage1->ballBonusValue()->visible());
  // At 0.25 s the card is still at stage 0, because the score stage needs the full 0.5 s.
  stage1->update(0.25f);
  EXPECT_EQ(stage1->stage(), 0);
  // At 0.5 s the score's stage begins; its count starts from the base.
  stage1->update(0.25f);
  EXPECT_EQ(stage1->stage(), 1);
  EXPECT_EQ(total(), "0");
  EXPECT_TRUE(stage1->scoreValue()->visible());
  EXPECT_EQ(utf8(stage1->scoreValue()->text().text()), "1,000");
  // p = 0.25: 1000 (1 - cos(pi / 4)) / 2 = 146.4; p = 0.5: 500.
  stage1->update(0.1f);
  // Here 0.1 s of a 0.4 s count gives p = 0.25; after 0.2 s, p = 0.5.
  EXPECT_EQ(total(), "146");
  stage1->update(0.1f);
  EXPECT_EQ(total(), "500");
  // At 0.4 s into the stage the count has finished, but the next stage waits until 0.5 s.
  stage1->update(0.2f);
  EXPECT_EQ(total(), "1,000");
  EXPECT_EQ(stage1->stage(), 1);
  stage1->update(0.1f);
  EXPECT_EQ(stage1->stage(), 2);
  EXPECT_EQ(utf8(stage1->timeBonusValue()->text().text()), "0");
  stage1->update(0.5f);
  EXPECT_EQ(stage1->stage(), 3);
  // With no time bonus, the ball bonus of 1,000 takes the total from 1,000 to 2,000.
  EXPECT_EQ(utf8(stage1->ballBonusValue()->text().text()), "1,000");
  stage1->update(0.5f);
  EXPECT_EQ(total(), "2,000");
  // Nothing follows the ball bonus.
  stage1->update(5.0f);
  EXPECT_EQ(stage1->stage(), 3);
  EXPECT_EQ(total(), "2,000");
}

// After 0.2 s of the 0.4 s count, p = 0.5 and the eased factor is (1 - cos(pi/2)) / 2 = 0.5.
TEST_F(LevelCompletePages, AnExactHalfOfTheCountRoundsDown) {
  engine->setMode(Engine::SINGLE_LEVEL);
  finish(3, 0);
  stage1->enter();
  stage1->update(0.5f);
  ASSERT_EQ(stage1->stage(), 1);
  // Halfway through counting 0 to 3 shows 1.5, shown as 1.
  stage1->update(0.2f);
  EXPECT_EQ(total(), "1");
}

// However long the frame, each update moves at most one stage. Three 10 s updates reach stages 1
// to 3, and a fourth finishes the last count at the level's total.
TEST_F(LevelCompletePages, ALongFrameAdvancesOneStageAnUpdate) {
  engine->setMode(Engine::SINGLE_LEVEL);
  finish(700);
  const Level *level = engine->level();
  stage1->enter();
  for (int expected = 1; expected <= 3; ++expected) {
    stage1->update(10.0f);
    EXPECT_EQ(stage1->stage(), expected);
  }
  stage1->update(10.0f);
  EXPECT_EQ(total(), utf8(String::toStringWithSeparators(int(level->total()))));
  // One coin a stage, the pitch rising.
  const std::vector<Heard> heard = coins();
  ASSERT_EQ(heard.size(), 3u);
  // Each stage's coin is pitched higher than the one before: 1.0, 1.5, then 2.0.
  const float factors[] = {1.0f, 1.5f, 2.0f};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(heard[i].frequency, factors[i]);
    EXPECT_TRUE(heard[i].queued);
  }
}

// With par time 0, the time-bonus stage still opens. By stage 2 the score's coin and this row's
// coin have both been heard.
TEST_F(LevelCompletePages, ATimeBonusOfNothingStillShowsItsRowAndItsCoin) {
  engine->setMode(Engine::SINGLE_LEVEL);
  finish(400, 0);
  stage1->enter();
  stage1->update(0.5f);
  stage1->update(0.5f);
  ASSERT_EQ(stage1->stage(), 2);
  EXPECT_TRUE(stage1->timeBonusValue()->visible());
  EXPECT_EQ(utf8(stage1->timeBonusValue()->text().text()), "0");
  EXPECT_EQ(coins().size(), 2u);
}

// In campaign mode, completing the level adds its total to the campaign score. The card counts up
// from what the score was before. In every other mode it counts up from 0.
TEST_F(LevelCompletePages, TheCountRunsFromTheBaseOfTheModeToItsNewTotal) {
  struct Case {
    const char *what;
    uint32_t mode;
    uint32_t campaignBefore;
    bool restoredBelow; // the campaign score set below the level's total after it
  };
  const Case cases[] = {{"levels mode", Engine::SINGLE_LEVEL, 5000, false},
                        {"campaign", Engine::CAMPAIGN, 5000, false},
                        {"campaign restored below the total", Engine::CAMPAIGN, 0, true},
                        {"no mode", Engine::NO_MODE, 5000, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    engine->setMode(c.mode);
    profile().setCampaignScore(c.campaignBefore);
    finish(1234);
    const uint32_t levelTotal = engine->level()->total();
    if (c.restoredBelow)
      profile().setCampaignScore(levelTotal / 2);
    uint32_t base = 0;
    if (c.mode == Engine::CAMPAIGN && !c.restoredBelow) {
      EXPECT_EQ(profile().campaignScore(), c.campaignBefore + levelTotal);
      base = c.campaignBefore;
    }
    // The card is exited, settled with a zero-length update and entered again. This way it opens
    // fresh and reads its base again for each case.
    stage1->exit();
    stage1->update(0.0f);
    stage1->enter();
    EXPECT_EQ(total(), utf8(String::toStringWithSeparators(int(base))));
    // Four 0.5 s steps cover all three stages and the count of the last one.
    for (int i = 0; i < 4; ++i)
      stage1->update(0.5f);
    EXPECT_EQ(total(), utf8(String::toStringWithSeparators(int(base + levelTotal))));
  }
}

// Clicking OK at 0.6 s, part-way through the score's count, still leads on at once. Campaign mode
// goes to the campaign scores, levels mode goes to level select, and with no mode the screen stays
// on the card.
TEST_F(LevelCompletePages, OkLeadsOnByTheModeAndAtOnceWhileCounting) {
  struct Case {
    uint32_t mode;
    const wchar_t *screen;
  };
  const Case cases[] = {{Engine::CAMPAIGN, L"campaignScores"},
                        {Engine::SINGLE_LEVEL, L"levelSelect"},
                        {Engine::NO_MODE, L"levelComplete"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    engine->setMode(c.mode);
    finish(100);
    testing::internal::CaptureStderr();
    screen::ScreenRegistry::instance().switchScreen(SYM(L"levelComplete"));
    ASSERT_EQ(stage1->state(), uint32_t(GUI::Page::ENTER));
    // Still counting the score in.
    stage1->update(0.6f);
    ASSERT_EQ(stage1->stage(), 1);
    stage1->okButton()->click();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), Symbol::intern(c.screen));
    const bool left = c.mode != Engine::NO_MODE;
    // A page has left once it is exiting or inactive. With no mode, both pages stay up.
    EXPECT_EQ(stage1->state() == GUI::Page::EXIT || stage1->state() == GUI::Page::INACTIVE, left);
    EXPECT_EQ(overlay->state() == GUI::Page::EXIT || overlay->state() == GUI::Page::INACTIVE, left);
    // Going back to the game screen lets the next case's finish start from the game screen.
    screen::ScreenRegistry::instance().switchScreen(SYM(L"game"));
  }
}

TEST_F(LevelCompletePages, TheOverlayNamesTheLevelAndShowsANewRecordOnceAfterFourSeconds) {
  struct Case {
    const char *what;
    bool record;
  };
  for (const Case c : {Case{"a new record", true}, Case{"no new record", false}}) {
    SCOPED_TRACE(c.what);
    engine->setMode(Engine::SINGLE_LEVEL);
    // A stored score above what this play makes: no new record.
    profile().completeLevel(2);
    // A stored score of 10 is beaten by this play; 1,234,567 is not.
    profile().setLevelScore(2, c.record ? 10 : 1234567);
    finish(2000);
    ASSERT_EQ(engine->newRecord(), c.record);
    // Without a render group table there is no group to count, and the effect check at the end is
    // skipped.
    video::RenderGroup *group =
        video::RenderGroupTable::exists()
            ? video::RenderGroupTable::instance().find(SYM(L"foregroundMenu"))
            : nullptr;
    const uint32_t effects = group ? group->size() : 0;
    sounds.heard.clear();
    overlay->exit();
    overlay->update(0.0f);
    overlay->enter();
    EXPECT_EQ(overlay->state(), uint32_t(GUI::Page::ACTIVE));
    // Selected level 2 is shown as "Level 3".
    EXPECT_EQ(utf8(overlay->title()->richText().text()), "Level 3 Complete!");
    // With a new record, the stored score already equals this play's total when the overlay opens.
    const std::string before =
        c.record
            ? "High Score: " + utf8(String::toStringWithSeparators(int(engine->level()->total())))
            : "High Score: 1,234,567";
    EXPECT_EQ(utf8(overlay->highScore()->text().text()), before);
    // At exactly 4 s the record is not yet shown; it appears on the next update.
    overlay->update(4.0f);
    EXPECT_FALSE(overlay->newRecordShown());
    overlay->update(0.01f);
    EXPECT_EQ(overlay->newRecordShown(), c.record);
    // Three more seconds show that the record's sound plays only once. That sound is requested
    // unqueued, and one effect is added to the group.
    overlay->update(3.0f);
    int highScores = 0;
    for (const Heard &h : sounds.heard)
      highScores += h.name == "highScore" && !h.queued ? 1 : 0;
    EXPECT_EQ(highScores, c.record ? 1 : 0);
    if (group) {
      EXPECT_EQ(group->size(), effects + (c.record ? 1u : 0u));
    }
  }
}

// A stored record is shown as an unsigned number, so values above 2,147,483,647 still print as
// positive.
TEST_F(LevelCompletePages, TheOverlayShowsAnyRecordAsItsPositiveNumber) {
  struct Case {
    uint32_t record;
    const char *want;
  };
  const Case cases[] = {{0u, "High Score: 0"},
                        {2147483647u, "High Score: 2,147,483,647"},
                        {2147483648u, "High Score: 2,147,483,648"},
                        {4294967295u, "High Score: 4,294,967,295"}};
  // The overlay reads level 2's stored score on enter, so no level has to be played.
  profile().selectLevel(2);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.want);
    profile().setLevelScore(2, c.record);
    overlay->exit();
    overlay->update(0.0f);
    overlay->enter();
    EXPECT_EQ(utf8(overlay->highScore()->text().text()), c.want);
  }
}

TEST_F(LevelCompletePages, WithoutALevelEveryValueReadsNothing) {
  engine->setMode(Engine::CAMPAIGN);
  profile().setCampaignScore(900);
  finish(500);
  engine->leaveLevel();
  ASSERT_EQ(engine->level(), nullptr);
  stage1->enter();
  // The whole campaign score is the base: the level gone counts as 0.
  const std::string campaign = utf8(String::toStringWithSeparators(int(profile().campaignScore())));
  // Completing the level has already added its total to the 900.
  EXPECT_GT(profile().campaignScore(), 900u);
  EXPECT_EQ(total(), campaign);
  for (int i = 0; i < 5; ++i)
    stage1->update(0.5f);
  // With the level gone, every stage still opens, but each row and count adds 0, so the total
  // stays at the campaign score.
  EXPECT_EQ(stage1->stage(), 3);
  EXPECT_EQ(total(), campaign);
  EXPECT_EQ(utf8(stage1->scoreValue()->text().text()), "0");
  overlay->enter();
  // The overlay has to run past its 4 s mark with no level loaded.
  overlay->update(4.5f);
}
