// A level whose file is missing or cut short, started by each way a player
// (or the tester) starts a level: the player is taken back to where the
// level was chosen (the level list in single-level play, else the home
// menu; from inside play, the page it was chosen on over the level in play)
// with a card naming the level as the player counts it and what was wrong
// with its file, whose OK closes it; nothing of a level that did not start
// stays behind, nothing of the level in play goes, and nothing the way
// changed of the player's state before the start (the current level, the
// levels open, the campaign's score and progress) either.

#include "FrontEndWorld.h"
#include "gamesupport/SixBlockRoom.h"

#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/TextBinary.h"
#include "gui/GeneralButton.h"
#include "gui/Label.h"
#include "gui/RichTextWidget.h"
#include "support/FakeWindow.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/LevelList.h"
#include "tumblix/gui/PageCampaignScores.h"
#include "tumblix/gui/PageCampaignStart.h"
#include "tumblix/gui/PageHome.h"
#include "tumblix/gui/PageLevelFailed.h"
#include "tumblix/gui/PageLevelLoading.h"
#include "tumblix/gui/PageLevelNotStarted.h"
#include "tumblix/gui/PageLevelSelect.h"
#include "tumblix/gui/PageOptionsTester.h"
#include "tumblix/gui/PagePause.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/screen/GameScreens.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using enginetest::EngineTest;
using gametest::utf8;

namespace {

// The level every case fails to start: the second, "Level 2" to the player.
constexpr uint32_t failing = 1;

class LevelNotStarted : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    testing::internal::CaptureStderr();
    GUI::createMenuPages();
    engine->activate();
    screen::registerGameScreens();
    testing::internal::GetCapturedStderr();
    // Past the tutorial, which holds the first level while only it is open.
    profile().unlockLevel(2);
    for (uint32_t level : {0u, failing, 2u})
      folder.write(levelFile(level), wholeOf(level));
    card = page<GUI::PageLevelNotStarted>(L"levelNotStarted");
    ASSERT_NE(card, nullptr);
  }
  void TearDown() override {
    engine->deactivate();
    GUI::trashMenuPages();
    EngineTest::TearDown();
  }

  // The six-block room as the level's own file: each level's has its own
  // level word, so that a saved game tells them apart.
  static std::string wholeOf(uint32_t level) {
    const std::string file = gametest::withLevelWord(gametest::roomWithSixBlocksFile(), level);
    EXPECT_FALSE(file.empty());
    return file;
  }

  template <typename P = GUI::Page> static P *page(const wchar_t *name) {
    return dynamic_cast<P *>(GUI::PageFactory::page(Symbol::intern(name)));
  }
  static bool shows(const wchar_t *name) {
    const GUI::Page *p = page(name);
    return p && (p->state() == GUI::Page::ENTER || p->state() == GUI::Page::ACTIVE);
  }
  static Symbol screenName() { return screen::ScreenRegistry::instance().currentScreenName(); }
  static void switchTo(const wchar_t *name) {
    screen::ScreenRegistry::instance().switchScreen(Symbol::intern(name));
  }
  // Every page's transitions run on for the seconds, a tenth at a time.
  static void run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.1f)
      GUI::PageFactory::instance()->update(0.1f);
  }
  // The level in play as a game resumed from its snapshot has it: its file
  // is read again only when it starts again.
  void playResumed(uint32_t level) {
    profile().selectLevel(level);
    switchTo(L"game");
    ASSERT_TRUE(engine->restartLevel());
    file::BufferBinary saved;
    engine->writeSnapshot(saved);
    saved.seek(0);
    Engine::Snapshot snapshot;
    ASSERT_TRUE(engine->readSnapshot(saved, snapshot)) << utf8(snapshot.refusal);
    engine->applySnapshot(snapshot);
    ASSERT_FALSE(engine->levelFileLoaded());
  }

  // The player's files as a stop would write them now.
  struct PlayerFiles {
    std::string user;
    std::string campaigns;
  };
  PlayerFiles playerFiles() {
    file::BufferBinary user, campaigns;
    profile().writeTo(user);
    profile().writeSavedCampaigns(campaigns);
    auto text = [](const file::BufferBinary &bytes) {
      return std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    };
    return {text(user), text(campaigns)};
  }
  // The saved game as a stop would write it now (snapshot.bin less its
  // version): the screen, the engine and its level, the pages shown.
  std::string savedGame() {
    file::BufferBinary bytes;
    file::write(screenName(), bytes);
    engine->writeSnapshot(bytes);
    GUI::PageFactory &pages = *GUI::PageFactory::instance();
    for (Symbol name : pages.openPagesAsStacked()) {
      file::write(name, bytes);
      pages.lookup(name)->serialize(bytes);
    }
    return std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size());
  }
  // The same player's state in words, for a failure's message.
  std::string progress() {
    const UserProfile &p = profile();
    return "level " + std::to_string(p.currentLevel()) + ", " + std::to_string(p.levelsUnlocked()) +
           " open, campaign score " + std::to_string(p.campaignScore()) +
           (p.localCampaign().m_posted ? " posted" : "") +
           (p.globalCampaign().m_stamp.known ? " answered" : "") +
           (p.campaignInProgress() ? ", in progress at level " : ", none at level ") +
           std::to_string(p.campaignLevel()) +
           (p.savedCampaignsDirty() ? ", finished campaigns changed" : "");
  }
  // Where two files first part.
  static std::string firstDifference(const std::string &a, const std::string &b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
      ++at;
    return "they part at byte " + std::to_string(at) + " of " + std::to_string(a.size()) + " and " +
           std::to_string(b.size());
  }
  // The level select with the level list at the level.
  void chooseOnTheList(uint32_t level) {
    engine->setMode(Engine::SINGLE_LEVEL);
    switchTo(L"levelSelect");
    page<GUI::PageLevelSelect>(L"levelSelect")->list()->rebuild(level);
  }
  // A level in play that fails, its card shown to the end of its entry.
  void failTheLevel() {
    ASSERT_NE(engine->staged(), nullptr);
    engine->staged()->failed = true;
    engine->update(0.03f);
    ASSERT_TRUE(shows(L"levelFailed"));
    run(3.0f);
    ASSERT_EQ(page(L"levelFailed")->state(), uint32_t(GUI::Page::ACTIVE));
  }
  // One step of the automatic tester.
  void testerStep() {
    frontEnd.tester().enabled = true;
    frontEnd.tester().update(0.03f);
    frontEnd.tester().enabled = false;
  }

  GUI::PageLevelNotStarted *card = nullptr;
  // A game saved in play before the way into another level began, which
  // waits (its level's file missing, say) for a start on the whole data
  // tree: the profile must still agree with it.
  std::unique_ptr<Engine::Snapshot> kept;
  // The pages and the level list fit a 320 x 480 window.
  testing_support::FakeWindow window;
  testing_support::WindowSwap windowSwap{&window};
};

// The loading page's wait, then its switch to play and the start.
void loadingRunsOut() {
  auto *loading =
      dynamic_cast<GUI::PageLevelLoading *>(GUI::PageFactory::page(SYM(L"levelLoading")));
  ASSERT_NE(loading, nullptr);
  for (int i = 0; i < 4; ++i)
    loading->update(5.0f);
}

} // namespace

TEST_F(LevelNotStarted, EveryWayIntoALevelLeadsBackWhereItWasChosenWithTheCard) {
  enum Kind { MISSING, CUT, KEPT_GAME_STAYS };
  struct Fault {
    const char *name;
    Kind kind;
    // What the card says after "could not be started: ", and the file.
    const char *what;
    const char *file = nullptr;
  };
  // A saved game kept at the start that cannot give way to the new one: its
  // level whole, the start would move the profile on from the kept game,
  // which the next start would then refuse.
  const Fault faults[] = {
      {"missing", MISSING, "its file is missing"},
      {"cut to 100 bytes", CUT, "its file is damaged"},
      {"whole, a kept game in the way", KEPT_GAME_STAYS,
       "the saved game kept at the start could not be moved aside (Operation not permitted)",
       "./snapshot.bin"},
  };
  const uint32_t last = LevelCatalogue::instance().levelCount() - 1;
  struct Way {
    const char *name;
    // Before the level's file is damaged: the player's way up to the press.
    std::function<void()> before;
    // The press that starts the level.
    std::function<void()> press;
    const wchar_t *backTo;
    // The level the press starts.
    uint32_t level = failing;
    // What else holds once the level did not start.
    std::function<void()> after = {};
    // From inside play (backTo is then "game"): the page the start was
    // chosen on, under the card, which OK leads back to.
    const wchar_t *chosenOn = nullptr;
  };
  const Way ways[] = {
      {"Play on the level list, a game saved in play of another level kept",
       [this] {
         profile().selectLevel(2);
         switchTo(L"game");
         ASSERT_TRUE(engine->restartLevel());
         file::BufferBinary saved;
         engine->writeSnapshot(saved);
         saved.seek(0);
         kept = std::make_unique<Engine::Snapshot>();
         ASSERT_TRUE(engine->readSnapshot(saved, *kept)) << utf8(kept->refusal);
         engine->leaveLevel();
         chooseOnTheList(failing);
       },
       [] {
         page<GUI::PageLevelSelect>(L"levelSelect")->playButton()->click();
         loadingRunsOut();
       },
       L"levelSelect", failing,
       [this] {
         // The list still shows the level the player chose.
         EXPECT_EQ(page<GUI::PageLevelSelect>(L"levelSelect")->list()->selected(), failing);
         String why;
         EXPECT_TRUE(Engine::agreesWithProfile(*kept, SYM(L"game"), why)) << utf8(why);
         kept.reset();
       }},
      {"Go on the campaign's welcome page",
       [this] {
         engine->setMode(Engine::CAMPAIGN);
         profile().selectLevel(failing);
         switchTo(L"campaignStart");
       },
       [] { page<GUI::PageCampaignStart>(L"campaignStart")->goButton()->click(); }, L"home"},
      {"Play going on with the campaign, the current level another",
       [this] {
         profile().selectLevel(failing);
         profile().beginCampaign();
         profile().setCampaignScore(400);
         profile().selectLevel(2);
         switchTo(L"home");
       },
       [] { page<GUI::PageHome>(L"home")->playButton()->click(); }, L"home"},
      {"Next on the campaign's scores",
       [this] {
         engine->setMode(Engine::CAMPAIGN);
         complete(failing - 1, 100);
         switchTo(L"campaignScores");
       },
       [] {
         page<GUI::PageCampaignScores>(L"campaignScores")->nextButton()->click();
         loadingRunsOut();
       },
       L"home"},
      {"Replay on the campaign's scores after the level scored",
       [this] {
         engine->setMode(Engine::CAMPAIGN);
         profile().selectLevel(failing);
         profile().beginCampaign();
         profile().setCampaignScore(1000);
         switchTo(L"game");
         complete(failing, 300);
         switchTo(L"campaignScores");
       },
       [] { page<GUI::PageCampaignScores>(L"campaignScores")->replayButton()->click(); }, L"home"},
      {"Restart on the pause card of a resumed game",
       [this] {
         engine->setMode(Engine::SINGLE_LEVEL);
         playResumed(failing);
         page(L"pause")->enter();
       },
       [] { page<GUI::PagePause>(L"pause")->restartButton()->click(); },
       L"game",
       failing,
       {},
       L"pause"},
      {"Replay on the failed card of a resumed game",
       [this] {
         engine->setMode(Engine::CAMPAIGN);
         profile().beginCampaign();
         playResumed(failing);
         engine->setState(Engine::FAILED);
         ASSERT_TRUE(shows(L"levelFailed"));
       },
       [] { page<GUI::PageLevelFailed>(L"levelFailed")->replayButton()->click(); },
       L"game",
       failing,
       {},
       L"levelFailed"},
      {"Next Level in the tester options, the campaign scored",
       [this] {
         engine->setMode(Engine::SINGLE_LEVEL);
         profile().setCampaignScore(500);
         profile().selectLevel(failing - 1);
         switchTo(L"game");
         ASSERT_TRUE(engine->restartLevel());
         page(L"pause")->enter();
         page(L"optionsTester")->enter();
       },
       [] { page<GUI::PageOptionsTester>(L"optionsTester")->nextButton()->click(); }, L"game",
       failing,
       [this] {
         // The options still name the level in play.
         const std::string file = levelFile(failing - 1);
         const size_t slash = file.rfind('/');
         EXPECT_EQ(
             utf8(page<GUI::PageOptionsTester>(L"optionsTester")->levelLabel()->text().text()),
             "Level: " + file.substr(slash + 1, file.size() - slash - 5));
       },
       L"optionsTester"},
      {"Prev Level in the tester options, in the campaign",
       [this] {
         engine->setMode(Engine::CAMPAIGN);
         profile().selectLevel(failing + 1);
         switchTo(L"game");
         ASSERT_TRUE(engine->restartLevel());
         profile().setCampaignScore(500);
         page(L"optionsTester")->enter();
       },
       [] { page<GUI::PageOptionsTester>(L"optionsTester")->prevButton()->click(); },
       L"game",
       failing,
       {},
       L"optionsTester"},
      {"Prev Level in the tester options from the first level, which opens every level",
       [this] {
         engine->setMode(Engine::SINGLE_LEVEL);
         profile().selectLevel(0);
         switchTo(L"game");
         ASSERT_TRUE(engine->restartLevel());
         page(L"optionsTester")->enter();
       },
       [] { page<GUI::PageOptionsTester>(L"optionsTester")->prevButton()->click(); },
       L"game",
       last,
       {},
       L"optionsTester"},
      {"the automatic tester's Go on the welcome page",
       [this] {
         engine->setMode(Engine::CAMPAIGN);
         profile().selectLevel(failing);
         switchTo(L"campaignStart");
       },
       [this] { testerStep(); }, L"home"},
      {"the automatic tester's skip of a level failed four times",
       [this] {
         engine->setMode(Engine::CAMPAIGN);
         profile().selectLevel(failing - 1);
         switchTo(L"game");
         ASSERT_TRUE(engine->restartLevel());
         for (int replay = 0; replay < 3; ++replay) {
           failTheLevel();
           testerStep();
           ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING));
         }
         failTheLevel();
       },
       [this] { testerStep(); },
       L"game",
       failing,
       {},
       L"levelFailed"},
  };
  for (const Fault &fault : faults) {
    for (const Way &way : ways) {
      SCOPED_TRACE(std::string(way.name) + ", its file " + fault.name);
      testing::internal::CaptureStderr();
      const std::string whole = wholeOf(way.level);
      folder.write(levelFile(way.level), whole);
      way.before();
      if (fault.kind == MISSING)
        std::filesystem::remove(folder.path(levelFile(way.level)));
      else if (fault.kind == CUT)
        folder.write(levelFile(way.level), whole.substr(0, 100));
      else
        engine->setMoveGuard([&fault](const Engine::MoveOn &, String &why, String &file) {
          why = String::fromUtf8(fault.what);
          file = String::fromUtf8(fault.file);
        });
      const PlayerFiles before = playerFiles();
      const std::string progressBefore = progress();
      const std::string gameBefore = savedGame();
      const Level *inPlay = engine->level();
      const uint32_t stateBefore = engine->state();
      const uint32_t chosenOnBefore = way.chosenOn ? page(way.chosenOn)->state() : 0;
      way.press();
      // From inside play no time passes but the card's, so that a stop after
      // its OK is the stop before the press.
      for (float t = 0.0f; t < 1.0f; t += 0.1f) {
        if (way.chosenOn)
          card->update(0.1f);
        else
          run(0.1f);
      }
      const std::string log = testing::internal::GetCapturedStderr();

      EXPECT_NE(log.find(std::string("Level not started: ") + fault.what), std::string::npos)
          << log;
      EXPECT_EQ(screenName(), Symbol::intern(way.backTo));
      // The menu's own page, of the screen's name, is there under the card;
      // from play, the page the start was chosen on, as it was.
      if (way.chosenOn)
        EXPECT_EQ(page(way.chosenOn)->state(), chosenOnBefore);
      else
        EXPECT_EQ(page(way.backTo)->state(), uint32_t(GUI::Page::ACTIVE));
      EXPECT_EQ(card->state(), uint32_t(GUI::Page::ACTIVE));
      const std::string file = fault.file ? fault.file : levelFile(way.level);
      EXPECT_EQ(utf8(card->words()->richText().text()),
                "Level " + std::to_string(way.level + 1) + " could not be started: " + fault.what +
                    ". (" + file.substr(file.rfind('/') + 1) + ")");
      if (way.chosenOn) {
        // The level in play stays, as it was.
        EXPECT_NE(inPlay, nullptr);
        EXPECT_EQ(engine->level(), inPlay);
        EXPECT_EQ(engine->state(), stateBefore);
      } else {
        // Nothing of play stays: no level, and no page of play over the menu.
        EXPECT_EQ(engine->level(), nullptr);
        EXPECT_EQ(engine->state(), uint32_t(Engine::IDLE));
        for (const wchar_t *name :
             {L"game", L"pause", L"levelFailed", L"optionsTester", L"levelLoading"}) {
          EXPECT_FALSE(shows(name)) << utf8(String(name));
        }
      }
      // Nothing of the player's either: a stop now writes the files a stop
      // just before the press would have written.
      EXPECT_EQ(progress(), progressBefore);
      const PlayerFiles after = playerFiles();
      EXPECT_TRUE(after.user == before.user)
          << "user.bin: " << firstDifference(after.user, before.user);
      EXPECT_TRUE(after.campaigns == before.campaigns)
          << "savedCampaigns.bin: " << firstDifference(after.campaigns, before.campaigns);
      if (way.after)
        way.after();
      // The card's OK is the way on: the menu under it again, or the page
      // of play it was chosen on, the game a stop saves the one before.
      card->okButton()->click();
      if (way.chosenOn) {
        const std::string gameAfter = savedGame();
        EXPECT_TRUE(gameAfter == gameBefore)
            << "snapshot.bin: " << firstDifference(gameAfter, gameBefore);
      }
      run(0.5f);
      EXPECT_EQ(card->state(), uint32_t(GUI::Page::INACTIVE));
      EXPECT_EQ(screenName(), Symbol::intern(way.backTo));
      if (way.chosenOn) {
        EXPECT_TRUE(shows(way.chosenOn));
        EXPECT_EQ(engine->level(), inPlay);
      } else {
        EXPECT_FALSE(GUI::PageFactory::instance()->isModalPageShown());
        EXPECT_EQ(page(way.backTo)->state(), uint32_t(GUI::Page::ACTIVE));
      }
      switchTo(L"home");
      run(0.5f);
      folder.write(levelFile(way.level), whole);
      engine->setMoveGuard({});
    }
  }
}

// The file at a level's place is that level, whatever other places hold: a
// copy of another level's file, the two swapped, or a cut copy of its own
// elsewhere. It starts, played under its own title, and its game, saved,
// is of that level: it resumes where the file at that place is the one it
// was played from, and on a tree whose file there is another it waits for
// that file, never refused.
TEST_F(LevelNotStarted, ALevelIsTheFileAtItsPlace) {
  struct Case {
    const char *name;
    // What stands at the level's place, and at the first level's.
    std::string atItsPlace, atTheFirst;
    // The saved game waits on the whole tree, where the file at its place
    // is its own.
    bool waitsOnTheWholeTree;
  };
  const std::string own = wholeOf(failing), first = wholeOf(0);
  const Case cases[] = {
      {"its own file", own, first, false},
      {"a copy of the first level's", first, first, true},
      {"its file and the first level's swapped", first, own, true},
      {"a cut copy of its own at the first level's place", own, own.substr(0, 100), false},
      {"the first level's place emptied", own, std::string(), false},
  };
  engine->setMode(Engine::SINGLE_LEVEL);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    folder.write(levelFile(failing), c.atItsPlace);
    folder.write(levelFile(0), c.atTheFirst);
    profile().selectLevel(failing);
    switchTo(L"game");
    ASSERT_TRUE(engine->restartLevel()) << utf8(engine->lastRefusal().account());
    EXPECT_EQ(engine->levelIndex(), failing);
    EXPECT_EQ(utf8(engine->levelFilePath()), folder.path(levelFile(failing)));
    file::BufferBinary saved;
    engine->writeSnapshot(saved);
    for (bool wholeTree : {false, true}) {
      SCOPED_TRACE(wholeTree ? "on the whole tree" : "on this install");
      if (wholeTree) {
        folder.write(levelFile(failing), own);
        folder.write(levelFile(0), first);
        // The profile elsewhere: the save names its own level.
        profile().selectLevel(2);
      }
      saved.seek(0);
      Engine::Snapshot snapshot;
      ASSERT_TRUE(engine->readSnapshot(saved, snapshot)) << utf8(snapshot.refusal);
      EXPECT_EQ(snapshot.levelIndex, failing);
      const bool waits = wholeTree && c.waitsOnTheWholeTree;
      EXPECT_EQ(snapshot.levelFileIsAnother, waits);
      if (waits)
        EXPECT_EQ(utf8(snapshot.awaitedData)
                      .rfind(folder.path(levelFile(failing)) + " is not the saved level's (", 0),
                  0u)
            << utf8(snapshot.awaitedData);
      else
        EXPECT_EQ(utf8(snapshot.awaitedData), "");
    }
    engine->leaveLevel();
    switchTo(L"home");
    run(0.5f);
  }
  folder.write(levelFile(failing), own);
  folder.write(levelFile(0), first);
}

// The tester does not press Play under the card: it takes the card's OK and
// moves the current level on past the level that did not start. A campaign
// goes on past it only when it was the campaign's own level; a level played
// alone neither begins a campaign nor moves one, and a campaign is not moved
// past a level it never reached.
TEST_F(LevelNotStarted, TheTesterSkipsALevelThatDoesNotStart) {
  struct Case {
    const char *name;
    uint32_t mode;
    // The campaign in progress before, and where.
    bool campaign;
    uint32_t campaignLevel;
    // The way into the failing level.
    std::function<void()> start;
    const wchar_t *backTo;
    // The campaign after the skip.
    bool campaignAfter;
    uint32_t campaignLevelAfter;
  };
  // The tester's own skip of the level before, failed four times: the card
  // over the failed card.
  auto skipTheLevelBefore = [this] {
    switchTo(L"home");
    run(0.5f);
    profile().selectLevel(failing - 1);
    switchTo(L"game");
    ASSERT_TRUE(engine->restartLevel());
    for (int replay = 0; replay < 3; ++replay) {
      failTheLevel();
      testerStep();
    }
    failTheLevel();
    testerStep();
  };
  auto playOnHome = [this] {
    profile().selectLevel(failing);
    switchTo(L"home");
    page<GUI::PageHome>(L"home")->playButton()->click();
  };
  const Case cases[] = {
      {"Play going on with the campaign at the level", Engine::CAMPAIGN, true, failing, playOnHome,
       L"home", true, failing + 1},
      {"the next level played alone, a campaign in progress elsewhere", Engine::SINGLE_LEVEL, true,
       0, skipTheLevelBefore, L"game", true, 0},
      {"the next level played alone, no campaign", Engine::SINGLE_LEVEL, false, 0,
       skipTheLevelBefore, L"game", false, 0},
      {"the next level in the campaign, past the campaign's level", Engine::CAMPAIGN, true, 0,
       skipTheLevelBefore, L"game", true, 0},
  };
  std::filesystem::remove(folder.path(levelFile(failing)));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    engine->setMode(c.mode);
    profile().setCampaignInProgress(c.campaign);
    profile().setCampaignLevel(c.campaignLevel);
    testing::internal::CaptureStderr();
    c.start();
    ASSERT_TRUE(shows(L"levelNotStarted"));
    EXPECT_EQ(screenName(), Symbol::intern(c.backTo));
    const uint32_t starts = engine->levelStarts();
    frontEnd.tester().enabled = true;
    // Entering, the card is waited for; nothing under it is pressed.
    frontEnd.tester().update(0.03f);
    EXPECT_EQ(engine->levelStarts(), starts);
    run(0.5f);
    frontEnd.tester().update(0.03f);
    frontEnd.tester().enabled = false;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Tester skipping level - it did not start."), std::string::npos) << log;
    EXPECT_NE(log.find("Tester pressing ok button on page levelNotStarted."), std::string::npos);
    EXPECT_EQ(log.find("Tester pressing play button on page home."), std::string::npos) << log;
    EXPECT_FALSE(shows(L"levelNotStarted"));
    EXPECT_EQ(profile().currentLevel(), failing + 1);
    EXPECT_EQ(profile().campaignInProgress(), c.campaignAfter);
    EXPECT_EQ(profile().campaignLevel(), c.campaignLevelAfter);
    run(0.5f);
  }
  // The campaign's next Play starts the level after the one skipped.
  engine->setMode(Engine::CAMPAIGN);
  profile().setCampaignInProgress(true);
  profile().setCampaignLevel(failing + 1);
  switchTo(L"home");
  // The home page's whole entry.
  run(2.0f);
  testing::internal::CaptureStderr();
  testerStep();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(screenName(), SYM(L"game"));
  EXPECT_NE(engine->level(), nullptr);
  EXPECT_EQ(profile().currentLevel(), failing + 1);
}

// A refusal no level can cure (a saved game kept at the start that cannot be
// moved aside) is not skipped: the tester takes the card's OK, leaves the
// profile where it was and presses nothing more, for each next level would
// be refused the same way, until a level starts again.
TEST_F(LevelNotStarted, TheTesterStopsWhereNoLevelCanStart) {
  engine->setMode(Engine::CAMPAIGN);
  profile().selectLevel(failing);
  profile().beginCampaign();
  engine->setMoveGuard([](const Engine::MoveOn &, String &why, String &file) {
    why = L"the saved game kept at the start could not be moved aside (Operation not permitted)";
    file = L"./snapshot.bin";
  });
  switchTo(L"home");
  run(2.0f);
  testing::internal::CaptureStderr();
  page<GUI::PageHome>(L"home")->playButton()->click();
  ASSERT_TRUE(shows(L"levelNotStarted"));
  ASSERT_TRUE(engine->lastRefusal().anyLevel);
  const std::string before = progress();
  frontEnd.tester().enabled = true;
  run(0.5f);
  // The card's OK, then a while on the home menu, where Play waits.
  for (int i = 0; i < 100; ++i) {
    frontEnd.tester().update(0.03f);
    run(0.03f);
  }
  frontEnd.tester().enabled = false;
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Tester stopping - no level can start."), std::string::npos) << log;
  EXPECT_NE(log.find("Tester pressing ok button on page levelNotStarted."), std::string::npos);
  EXPECT_EQ(log.find("Tester skipping level"), std::string::npos) << log;
  EXPECT_EQ(log.find("Tester pressing play button on page home."), std::string::npos) << log;
  EXPECT_FALSE(shows(L"levelNotStarted"));
  EXPECT_TRUE(shows(L"home"));
  EXPECT_EQ(engine->levelStarts(), 0u);
  EXPECT_EQ(progress(), before);

  // Once a level starts again (what stood in the way gave way), it plays on.
  engine->setMoveGuard({});
  testing::internal::CaptureStderr();
  page<GUI::PageHome>(L"home")->playButton()->click();
  ASSERT_NE(engine->level(), nullptr);
  switchTo(L"home");
  run(2.0f);
  testerStep();
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Tester pressing play button on page home."), std::string::npos) << log;
}
