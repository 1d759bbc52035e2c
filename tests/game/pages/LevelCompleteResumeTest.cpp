// A game ended on the level-complete card, at the start of its tally, while
// it counts and after it, resumes at the next start with the card adding the
// restored level up again: every row shown, the total the campaign's before
// the level plus the rows, OK leading on by the mode; the overlay's title and
// high score come back, and a new record already shown is not shown again.

#include "FrontEndWorld.h"
#include "LevelWriter.h"
#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "gamesupport/LevelFileBytes.h"
#include "gamesupport/SixBlockRoom.h"
#include "gamesupport/TestPages.h"
#include "gui/Label.h"
#include "gui/PageFactory.h"
#include "gui/RichTextWidget.h"
#include "particle/ParticleSystemFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/GLFixture.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/gui/PageLevelCompleteOverlay.h"
#include "tumblix/gui/PageLevelCompleteStage1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using gametest::utf8;

constexpr float frame = 1.0f / 30.0f;

std::string shown(uint32_t value) { return utf8(String::toStringWithSeparators(int(value))); }

// Counts the sounds the game asks for by name.
class CountedSounds : public GameSoundWatcher {
public:
  void soundRequested(Symbol name, float, bool) override {
    coins += name == SYM(L"coin") ? 1 : 0;
    highScores += name == SYM(L"highScore") ? 1 : 0;
  }
  int coins = 0;
  int highScores = 0;
};

class LevelCompleteResume : public testing::Test {
protected:
  void SetUp() override {
    gltest::canvas();
    FrontEnd::install(&frontEnd);
    folder.write("engineConfig/level00_0.bin", gametest::roomWithSixBlocksFile());
    setGameSoundWatcher(&sounds);
  }
  void TearDown() override {
    setGameSoundWatcher(nullptr);
    shutDown();
  }

  // A profile on file with two levels open, so that the first is played
  // past its tutorial, and a campaign's total before it.
  void saveProfile(uint32_t campaignScore) {
    UserProfile &profile = UserProfile::instance();
    profile.setLevelsUnlocked(2);
    profile.setCampaignScore(campaignScore);
    file::BufferBinary bytes;
    profile.writeTo(bytes);
    folder.write("user.bin", gametest::bytesOf(bytes));
    UserProfile::destroy();
  }
  // The application through its start-up, as the program's.
  void startUp() {
    app = new FolderTumblix(folder);
    log = gametest::startUp(*app, folder.wide());
  }
  // The end of a running game, which saves it.
  void endRun() { log = gametest::endRun(app); }
  void shutDown() { gametest::shutDown(app); }

  // The engine's frame, then the pages'.
  void frames(int count) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < count; ++i) {
      Engine::instance()->update(frame);
      GUI::PageFactory::instance()->update(frame);
    }
    testing::internal::GetCapturedStderr();
  }

  // The first level played in the mode with the score, then completed: the
  // engine moves on to the level-complete screen.
  Level *complete(uint32_t mode, uint32_t score) {
    testing::internal::CaptureStderr();
    Engine *engine = Engine::instance();
    engine->setMode(mode);
    screen::ScreenRegistry::instance().switchScreen(SYM(L"game"));
    engine->restartLevel();
    testing::internal::GetCapturedStderr();
    frames(95);
    Level *level = engine->level();
    if (!level)
      return nullptr;
    level->addScore(score, 0, math::Vector3());
    level->setState(Level::COMPLETE);
    // The engine waits 1.5 s before the card.
    screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
    for (int i = 0; i < 60 && screens.currentScreenName() != SYM(L"levelComplete"); ++i)
      frames(1);
    return level;
  }

  GUI::PageLevelCompleteStage1 *card() {
    return dynamic_cast<GUI::PageLevelCompleteStage1 *>(
        GUI::PageFactory::page(SYM(L"levelCompleteStage1")));
  }
  GUI::PageLevelCompleteOverlay *overlay() {
    return dynamic_cast<GUI::PageLevelCompleteOverlay *>(
        GUI::PageFactory::page(SYM(L"levelCompleteOverlay")));
  }

  testing_support::TempFolder folder;
  GameFrontEnd frontEnd;
  FolderTumblix *app = nullptr;
  CountedSounds sounds;
  std::string log;
};

} // namespace

TEST_F(LevelCompleteResume, ACardLeftAtAnyMomentOfItsTallyAddsTheRestoredLevelUpAgain) {
  struct Case {
    const char *what;
    uint32_t mode;
    // Frames of the card before the game ends.
    int framesShown;
    const wchar_t *okLeadsTo;
  };
  const Case cases[] = {
      {"just after the card opens", Engine::CAMPAIGN, 1, L"campaignScores"},
      {"while the score counts in", Engine::CAMPAIGN, 20, L"campaignScores"},
      {"after every stage", Engine::CAMPAIGN, 90, L"campaignScores"},
      {"after the new record showed", Engine::CAMPAIGN, 160, L"campaignScores"},
      {"after every stage, in levels mode", Engine::SINGLE_LEVEL, 90, L"levelSelect"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t before = 5000;
    saveProfile(before);
    startUp();
    Level *level = complete(c.mode, 1234);
    ASSERT_NE(level, nullptr) << log;
    ASSERT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"levelComplete"));
    frames(c.framesShown);
    const uint32_t score = level->score(), timeBonus = level->timeBonus(),
                   ballBonus = level->bonusPoints();
    ASSERT_GT(timeBonus, 0u);
    ASSERT_GT(ballBonus, 0u);
    const uint32_t base = c.mode == Engine::CAMPAIGN ? before : 0;
    const uint32_t sum = base + score + timeBonus + ballBonus;
    if (c.mode == Engine::CAMPAIGN) {
      ASSERT_EQ(UserProfile::instance().campaignScore(), sum);
    }
    const bool recordShown = overlay()->newRecordShown();
    endRun();

    startUp();
    ASSERT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"levelComplete")) << log;
    GUI::PageLevelCompleteStage1 *stage1 = card();
    ASSERT_TRUE(stage1->state() == GUI::Page::ENTER || stage1->state() == GUI::Page::ACTIVE);
    // Before any frame the card starts over from the base.
    EXPECT_FALSE(stage1->scoreValue()->visible());
    EXPECT_EQ(utf8(stage1->totalValue()->text().text()), shown(base));
    EXPECT_EQ(utf8(overlay()->title()->richText().text()), "Level 1 Complete!");
    EXPECT_EQ(overlay()->newRecordShown(), recordShown);
    const int coins = sounds.coins, highScores = sounds.highScores;
    frames(90);
    EXPECT_EQ(stage1->stage(), 3);
    EXPECT_EQ(sounds.coins, coins + 3);
    EXPECT_TRUE(stage1->scoreValue()->visible());
    EXPECT_TRUE(stage1->timeBonusValue()->visible());
    EXPECT_TRUE(stage1->ballBonusValue()->visible());
    EXPECT_EQ(utf8(stage1->scoreValue()->text().text()), shown(score));
    EXPECT_EQ(utf8(stage1->timeBonusValue()->text().text()), shown(timeBonus));
    EXPECT_EQ(utf8(stage1->ballBonusValue()->text().text()), shown(ballBonus));
    EXPECT_EQ(utf8(stage1->totalValue()->text().text()), shown(sum));
    // The record shows once, whether before the game ended or after.
    frames(90);
    EXPECT_EQ(sounds.highScores, highScores + (recordShown ? 0 : 1));
    EXPECT_EQ(utf8(overlay()->highScore()->text().text()), "High Score: " + shown(sum - base));

    testing::internal::CaptureStderr();
    stage1->okButton()->click();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), Symbol::intern(c.okLeadsTo));
    shutDown();
    std::filesystem::remove(folder.path("snapshot.bin"));
  }
}
