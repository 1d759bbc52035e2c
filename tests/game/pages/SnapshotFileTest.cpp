// The saved game through the game's own application in a temporary
// documents folder: a game left in play resumes paused at the next start,
// a game left without a level resumes without one, and a file that is old,
// empty, cut short or names what does not exist changes nothing and is kept
// aside.

#include "FrontEndWorld.h"
#include "LevelWriter.h"
#include "ShownWhereItShows.h"
#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "framework/LocationDelegate.h"
#include "gamesupport/KeptNames.h"
#include "gamesupport/LevelFileBytes.h"
#include "gamesupport/SixBlockRoom.h"
#include "gamesupport/TestPages.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/RichTextWidget.h"
#include "gui/SkeletonWidget.h"
#include "particle/ParticleSystemFactory.h"
#include "screen/Screen.h"
#include "screen/ScreenRegistry.h"
#include "support/FrameworkTestSupport.h"
#include "support/GLFixture.h"
#include "support/ShellTestSupport.h"
#include "support/TempFolder.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/blocks/BlockGrid.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/gui/LevelList.h"
#include "tumblix/gui/PageCampaignStart.h"
#include "tumblix/gui/PageHome.h"
#include "tumblix/gui/PageLevelLoading.h"
#include "tumblix/gui/PageLevelNotStarted.h"
#include "tumblix/gui/PageLevelSelect.h"
#include "tumblix/gui/PageResetCampaign.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/scores/UserProfile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float frame = 1.0f / 30.0f;

// The application, keeping the loading messages it shows.
class MessageTumblix : public FolderTumblix {
public:
  using FolderTumblix::FolderTumblix;
  void log(const String &text, bool enabled) override {
    container::Vector<char> utf8;
    text.toUtf8(utf8);
    messages.push_back(utf8.data());
    FolderTumblix::log(text, enabled);
  }
  std::vector<std::string> messages;
};

class SnapshotFile : public testing::Test {
protected:
  void SetUp() override {
    gltest::canvas();
    FrontEnd::install(&frontEnd);
    folder.write("engineConfig/level00_0.bin", gametest::roomWithSixBlocksFile());
  }
  void TearDown() override { shutDown(); }

  // A profile on file that has the first two levels open (so that play
  // starts past the tutorial), in the test's folder.
  void saveProfile() {
    UserProfile &profile = UserProfile::instance();
    profile.setLevelsUnlocked(2);
    file::BufferBinary bytes;
    profile.writeTo(bytes);
    folder.write("user.bin",
                 std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    UserProfile::destroy();
  }

  // The application through its start-up to its first screen; with a level,
  // as the program's "--level" starts it.
  void startUp(int level = -1) {
    app = new MessageTumblix(folder);
    if (level >= 0)
      app->playLevelAtStart(uint32_t(level));
    log = gametest::startUp(*app, folder.wide(), [] { gametest::addPage(L"pause"); });
  }

  // The first level in play, as Levels and Play start it; it runs past its
  // own intro.
  Level *play() {
    screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
    testing::internal::CaptureStderr();
    Engine::instance()->setMode(Engine::SINGLE_LEVEL);
    screens.switchScreen(SYM(L"game"));
    Engine::instance()->restartLevel();
    for (int i = 0; i < 95; ++i)
      Engine::instance()->update(frame);
    testing::internal::GetCapturedStderr();
    Level *level = Engine::instance()->level();
    EXPECT_NE(level, nullptr);
    if (level) {
      EXPECT_EQ(level->state(), Level::PLAYING);
    }
    return level;
  }

  // The end of a running game, then everything the next start makes anew.
  void endRun() { log = gametest::endRun(app); }
  // A game left in play in the first level, the run ended as the player
  // ends it: the snapshot it saved.
  void playAndEnd(std::string &saved) {
    saveProfile();
    startUp();
    ASSERT_NE(play(), nullptr);
    endRun();
    saved = folder.read("snapshot.bin");
    ASSERT_FALSE(saved.empty());
  }

  void shutDown() { gametest::shutDown(app); }

  std::string snapshotBytes() {
    file::BufferBinary bytes;
    app->writeSnapshot(bytes);
    return gametest::bytesOf(bytes);
  }

  bool read(const std::string &bytes) {
    file::BufferBinary in;
    gametest::fill(in, bytes);
    return app->readSnapshot(in);
  }

  bool shown(const wchar_t *page) {
    GUI::Page *found = GUI::PageFactory::page(Symbol::intern(page));
    return found && (found->state() == GUI::Page::ENTER || found->state() == GUI::Page::ACTIVE);
  }

  // Where the count of shown pages lies in a snapshot written now: just
  // before the first shown page's record, as the pages stand.
  size_t pageCountAt(const std::string &bytes) {
    container::Vector<Symbol> open = GUI::PageFactory::instance()->openPagesAsStacked();
    EXPECT_GT(open.size(), 0u);
    if (open.size() == 0)
      return 0;
    const std::string name = std::string("\x01") + gametest::utf8(open[0].toString()) + '\0';
    for (size_t at = bytes.find(name, 5); at != std::string::npos; at = bytes.find(name, at + 1))
      if (uint8_t(bytes[at - 1]) == open.size())
        return at - 1;
    ADD_FAILURE() << "no page count found";
    return 0;
  }

  // The bytes, put in place as the snapshot, are refused for the reason and
  // kept aside whole; what else the refusal says is returned.
  std::string expectRefusedAndKept(const std::string &bytes, const std::string &reason) {
    folder.write("snapshot.bin", bytes);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app->readSnapshot());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Snapshot refused: " + reason), std::string::npos) << said;
    EXPECT_NE(said.find(". It is kept as snapshot.bin.damaged."), std::string::npos) << said;
    expectSaidKeptAside(said, reason);
    EXPECT_FALSE(folder.exists("snapshot.bin"));
    EXPECT_EQ(folder.read("snapshot.bin.damaged"), bytes);
    std::filesystem::remove(folder.path("snapshot.bin.damaged"));
    return said;
  }

  // The refusal said where the player sees it too: the file, why, and
  // where it is kept.
  void expectSaidKeptAside(const std::string &said, const std::string &reason) {
    EXPECT_NE(said.find("the saved game " + folder.path("snapshot.bin") + " is refused (" + reason),
              std::string::npos)
        << said;
    EXPECT_NE(
        said.find("); it is kept as " + folder.path("snapshot.bin.damaged") + " and not resumed\n"),
        std::string::npos)
        << said;
  }

  // Every level file of the catalogue the folder does not hold yet, as an
  // empty level (no names, no blocks, no floor): a saved level unlike every
  // file is judged only against the whole catalogue.
  void fillCatalogue() {
    LevelCatalogue &catalogue = LevelCatalogue::instance();
    for (uint32_t i = 0; i < catalogue.levelCount(); ++i) {
      const std::string name = "engineConfig/" + gametest::utf8(catalogue.levelName(i)) + ".bin";
      if (!folder.exists(name))
        folder.write(name, gametest::emptyLevelFile(i));
    }
  }

  // Every name a saved game is kept aside under taken (each an empty
  // file), so that none can be moved aside; and those names freed again.
  void takeEveryKeptName() { gametest::takeEveryKeptName(folder, "snapshot.bin.kept"); }
  void freeEveryKeptName() { gametest::freeEveryKeptName(folder, "snapshot.bin.kept"); }

  bool saidLast(const char *message) {
    return !app->messages.empty() && app->messages.back() == message;
  }

  // The first level's file put back whole: the game kept for it resumes,
  // paused, and nothing is set aside.
  void resumesOnTheWholeTree(const std::string &levelFile) {
    std::filesystem::remove_all(folder.path("engineConfig/level00_0.bin"));
    folder.write("engineConfig/level00_0.bin", levelFile);
    startUp();
    EXPECT_TRUE(saidLast("Loaded snapshot")) << log;
    EXPECT_FALSE(folder.exists("snapshot.bin.damaged"));
    EXPECT_NE(Engine::instance()->level(), nullptr);
    EXPECT_TRUE(shown(L"pause"));
    shutDown();
  }

  testing_support::TempFolder folder;
  GameFrontEnd frontEnd;
  MessageTumblix *app = nullptr;
  std::string log;
};

} // namespace

TEST_F(SnapshotFile, AGameLeftInPlayResumesPausedAtTheNextStart) {
  saveProfile();
  startUp();
  EXPECT_TRUE(saidLast("No snapshot"));
  EXPECT_FALSE(shown(L"loadedSnapshot"));
  Level *level = play();
  ASSERT_NE(level, nullptr);
  const uint32_t score = level->score();
  const math::Vector3 ball = level->ball().atomPosition();
  EXPECT_FALSE(shown(L"pause"));
  endRun();
  ASSERT_TRUE(folder.exists("snapshot.bin"));
  ASSERT_TRUE(folder.exists("user.bin"));

  startUp();
  EXPECT_TRUE(saidLast("Loaded snapshot"));
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  EXPECT_EQ(screens.currentScreenName(), SYM(L"game"));
  Engine *engine = Engine::instance();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->state(), uint32_t(Engine::PLAYING));
  ASSERT_NE(engine->level(), nullptr);
  EXPECT_EQ(engine->level()->state(), Level::PLAYING);
  EXPECT_EQ(engine->level()->score(), score);
  EXPECT_EQ(engine->level()->ball().atomPosition(), ball);
  EXPECT_EQ(engine->level()->blockGrid().colouredCount(), 6u);
  EXPECT_FALSE(engine->levelFileLoaded());
  EXPECT_TRUE(shown(L"game"));
  EXPECT_TRUE(shown(L"pause"));
  // Over the resumed game the black fades; the home title will come up past
  // its opening.
  EXPECT_TRUE(shown(L"loadedSnapshot"));
  auto *home = dynamic_cast<GUI::PageHome *>(GUI::PageFactory::page(SYM(L"home")));
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->title()->animationTime(), 1.0f);
  // The file stays; the next end writes it again.
  EXPECT_TRUE(folder.exists("snapshot.bin"));
}

// The tester plays unattended from its first frame, and presses no
// Continue: a game it resumes goes on, whether it was left in play or left
// paused (the card saved with it is put away). Each case plays a tester of
// its own, seeded: not the countdown and signals the case before left.
TEST_F(SnapshotFile, AGameResumedUnderTheTesterGoesOnWithoutThePauseCard) {
  for (const bool leftPaused : {false, true}) {
    SCOPED_TRACE(leftPaused ? "left paused" : "left in play");
    saveProfile();
    startUp();
    ASSERT_NE(play(), nullptr);
    if (leftPaused) {
      GUI::PageFactory::page(SYM(L"pause"))->setState(GUI::Page::ACTIVE);
    }
    endRun();

    frontEnd.tester().enabled = true;
    startUp();
    gametest::seededTester(frontEnd, 1);
    // Modal, as the game's own card, which holds the level while shown.
    GUI::PageFactory::page(SYM(L"pause"))->setModal(true);
    EXPECT_TRUE(saidLast("Loaded snapshot"));
    Engine *engine = Engine::instance();
    ASSERT_NE(engine, nullptr);
    ASSERT_NE(engine->level(), nullptr);
    EXPECT_FALSE(shown(L"pause"));
    const double played = engine->level()->playTime();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 10; ++i)
      app->updateRunning(frame);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(shown(L"pause"));
    ASSERT_NE(engine->level(), nullptr);
    // Its clock ran all through the frames: the seeded play leaves the
    // level in play.
    ASSERT_EQ(engine->level()->state(), Level::PLAYING);
    EXPECT_NEAR(engine->level()->playTime() - played, 10 * frame, frame / 2);
    frontEnd.tester().enabled = false;
    shutDown();
    std::filesystem::remove(folder.path("snapshot.bin"));
  }
}

// A level asked for at the start plays as on a fresh start: the snapshot's
// pause card and screen do not stay over it, and its own screen enters.
TEST_F(SnapshotFile, ALevelAskedForAtTheStartIsPlayedFreshNotUnderTheSnapshot) {
  saveProfile();
  startUp();
  ASSERT_NE(play(), nullptr);
  endRun();
  ASSERT_TRUE(folder.exists("snapshot.bin"));

  startUp(0);
  EXPECT_NE(std::find(app->messages.begin(), app->messages.end(),
                      "Snapshot not read: a level to play was given"),
            app->messages.end());
  EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"game"));
  EXPECT_TRUE(shown(L"game"));
  EXPECT_FALSE(shown(L"pause"));
  EXPECT_FALSE(shown(L"loadedSnapshot"));
  Engine *engine = Engine::instance();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->mode(), uint32_t(Engine::SINGLE_LEVEL));
  ASSERT_NE(engine->level(), nullptr);
  // Its level begins from its file, not from the snapshot's play.
  EXPECT_TRUE(engine->levelFileLoaded());
}

// A level asked for at the start does not read the saved game there, so
// nothing of it is judged, but it is kept: whatever it is (a game in play, a
// damaged one, one kept waiting for the whole data tree, a folder), the
// level's start moves it aside byte for byte and says so, and the end of the
// run saves its own game in its place. Where it cannot be moved the level
// does not start: the run is refused and writes nothing.
TEST_F(SnapshotFile, ALevelAskedForAtTheStartKeepsTheSavedGameAsideOrDoesNotStart) {
  folder.write("engineConfig/level00_1.bin",
               gametest::withLevelWord(gametest::widerRoomWithSixBlocksFile(), 1));
  fillCatalogue();
  const std::string levelFile = folder.read("engineConfig/level00_0.bin");
  const std::string snapshotPath = folder.path("snapshot.bin");
  enum Saved { IN_PLAY, DAMAGED, KEPT_FOR_THE_WHOLE_TREE, A_FOLDER };
  const std::pair<const char *, Saved> cases[] = {
      {"a game in play", IN_PLAY},
      {"a damaged game", DAMAGED},
      {"a game kept for the whole data tree", KEPT_FOR_THE_WHOLE_TREE},
      {"a folder", A_FOLDER},
  };
  for (const bool noNameFree : {false, true}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.first) + (noNameFree ? ", no name free" : ""));
      std::string saved;
      ASSERT_NO_FATAL_FAILURE(playAndEnd(saved));
      if (c.second == DAMAGED) {
        saved = "\x93\x11\xfe\x01 not a saved game";
        folder.write("snapshot.bin", saved);
      }
      if (c.second == A_FOLDER) {
        std::filesystem::remove(folder.path("snapshot.bin"));
        saved = "a file in the folder";
        folder.write("snapshot.bin/inside", saved);
      }
      if (c.second == KEPT_FOR_THE_WHOLE_TREE)
        std::filesystem::remove(folder.path("engineConfig/level00_0.bin"));
      if (noNameFree)
        takeEveryKeptName();
      const std::string profile = folder.read("user.bin");
      const std::string keptAt =
          c.second == A_FOLDER ? "snapshot.bin.kept/inside" : "snapshot.bin.kept";
      const std::string savedAt = c.second == A_FOLDER ? "snapshot.bin/inside" : "snapshot.bin";

      startUp(1);
      const std::string started = log;
      if (noNameFree) {
        EXPECT_EQ(Engine::instance()->level(), nullptr);
        endRun();
        EXPECT_NE((started + log)
                      .find("--level 1: level 2 did not start: the saved game there could not be "
                            "moved aside (1000 copies are kept already): " +
                            snapshotPath),
                  std::string::npos)
            << started << log;
        EXPECT_EQ(folder.read(savedAt), saved);
        EXPECT_EQ(folder.read("snapshot.bin.kept"), "");
        EXPECT_EQ(folder.read("user.bin"), profile);
        freeEveryKeptName();
      } else {
        ASSERT_NE(Engine::instance()->level(), nullptr);
        EXPECT_NE(started.find("the saved game " + snapshotPath +
                               " is not resumed by a run given --level 1; it is kept as " +
                               folder.path("snapshot.bin.kept") + "\n"),
                  std::string::npos)
            << started;
        EXPECT_EQ(folder.read(keptAt), saved);
        endRun();
        EXPECT_EQ(log.find("Snapshot not written"), std::string::npos) << log;
        EXPECT_FALSE(folder.exists("snapshot.bin.damaged"));

        // What is there is the run's own game: the level asked for, in play,
        // the profile left at it.
        folder.write("engineConfig/level00_0.bin", levelFile);
        startUp();
        EXPECT_TRUE(saidLast("Loaded snapshot")) << log;
        EXPECT_EQ(UserProfile::instance().currentLevel(), 1u);
        EXPECT_EQ(UserProfile::instance().levelsUnlocked(), 2u);
        EXPECT_NE(Engine::instance()->level(), nullptr);
        shutDown();
        std::filesystem::remove_all(folder.path("snapshot.bin.kept"));
      }
      folder.write("engineConfig/level00_0.bin", levelFile);
      std::filesystem::remove_all(folder.path("snapshot.bin"));
      std::filesystem::remove(folder.path("user.bin"));
    }
  }
}

TEST_F(SnapshotFile, AGameLeftWithoutALevelResumesWithoutOne) {
  saveProfile();
  startUp();
  ASSERT_NE(Engine::instance(), nullptr);
  EXPECT_EQ(Engine::instance()->level(), nullptr);
  endRun();

  startUp();
  EXPECT_TRUE(saidLast("Loaded snapshot"));
  Engine *engine = Engine::instance();
  EXPECT_EQ(engine->level(), nullptr);
  EXPECT_EQ(engine->state(), uint32_t(Engine::IDLE));
  EXPECT_FALSE(shown(L"pause"));
  // The level file is read again when a level starts.
  EXPECT_FALSE(engine->levelFileLoaded());
  testing::internal::CaptureStderr();
  engine->startLevel();
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(engine->levelFileLoaded());
  EXPECT_NE(engine->level(), nullptr);
}

// No snapshot is read for a player whose profile did not load. A missing
// profile is a fresh start; one refused as damaged (emptied, cut short) is
// moved aside, and the game saved with it, which no new profile resumes, is
// the player's all the same: moved aside too, byte for byte, said with
// where it is kept, so that the end of the run saves its own game beside
// it. One that cannot be moved aside stays in place, said, never written.
TEST_F(SnapshotFile, NoSnapshotIsReadForAPlayerWhoseProfileDidNotLoad) {
  std::string saved;
  ASSERT_NO_FATAL_FAILURE(playAndEnd(saved));
  const std::string profile = folder.read("user.bin");
  const std::string keptAs = folder.path("snapshot.bin.kept");
  struct Case {
    const char *what;
    // The profile there: null for none.
    const std::string *user;
    // Every name for a copy of the snapshot taken.
    bool copiesTaken;
    // What the start says of the saved game; empty: nothing.
    std::string said;
  };
  const std::string emptied, cut = profile.substr(0, profile.size() / 2);
  const std::string notResumed = "the saved game " + folder.path("snapshot.bin") +
                                 " is not resumed, as the profile it was saved with is refused; "
                                 "it is kept as ";
  const Case cases[] = {
      {"missing", nullptr, false,
       "the saved game " + folder.path("snapshot.bin") +
           " is not resumed, as the profile it was saved with is missing; it is kept as " + keptAs},
      {"emptied", &emptied, false, notResumed + keptAs},
      {"cut short", &cut, false, notResumed + keptAs},
      {"emptied, the snapshot's copies all taken", &emptied, true,
       "the saved game " + folder.path("snapshot.bin") +
           " is kept as it is, not written: the profile it was saved with is refused, and it "
           "could not be moved aside (1000 copies are kept already); the game of this run is not "
           "saved"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    folder.write("snapshot.bin", saved);
    std::filesystem::remove(folder.path("user.bin"));
    if (c.user)
      folder.write("user.bin", *c.user);
    if (c.copiesTaken)
      takeEveryKeptName();
    startUp();
    EXPECT_TRUE(saidLast("No snapshot"));
    EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"homeIntro"));
    EXPECT_EQ(Engine::instance()->level(), nullptr);
    if (c.said.empty()) {
      EXPECT_EQ(log.find("the saved game"), std::string::npos) << log;
    } else {
      EXPECT_NE(log.find(c.said + "\n"), std::string::npos) << log;
    }
    if (c.user) {
      EXPECT_EQ(folder.read("user.bin.damaged"), *c.user);
    }
    const bool movedAside = !c.copiesTaken;
    if (movedAside) {
      EXPECT_FALSE(folder.exists("snapshot.bin"));
      EXPECT_EQ(folder.read("snapshot.bin.kept"), saved);
    }
    // The run's own game (its intro) is saved beside the kept one, never
    // over it.
    endRun();
    if (movedAside) {
      EXPECT_EQ(folder.read("snapshot.bin.kept"), saved);
      EXPECT_TRUE(folder.exists("snapshot.bin"));
    } else {
      EXPECT_EQ(folder.read("snapshot.bin"), saved);
    }
    EXPECT_EQ(log.find("status 1"), std::string::npos) << log;
    std::filesystem::remove(folder.path("user.bin.damaged"));
    freeEveryKeptName();
  }
}

// A folder put in the file's place during play: the game in play cannot be
// saved, which the end of the run says, failed; the profile is saved all
// the same. At the next start the folder is no saved game, but it may be
// the player's: it is said kept as it is, and the end leaves it.
TEST_F(SnapshotFile, AFolderThatTakesNoFileStillKeepsTheProfile) {
  saveProfile();
  startUp();
  play();
  ASSERT_EQ(mkdir(folder.path("snapshot.bin").c_str(), 0700), 0);
  std::filesystem::remove(folder.path("user.bin"));
  endRun();
  EXPECT_NE(log.find("Snapshot not written"), std::string::npos) << log;
  EXPECT_NE(log.find("the game in play is not saved: " + folder.path("snapshot.bin") +
                     " could not be written (not a regular file); the file there is kept as it "
                     "was; the program will end with status 1"),
            std::string::npos)
      << log;
  EXPECT_TRUE(folder.exists("user.bin"));
  startUp();
  EXPECT_TRUE(saidLast("No snapshot"));
  EXPECT_TRUE(UserProfile::instance().isLoaded());
  EXPECT_NE(log.find("the saved game " + folder.path("snapshot.bin") +
                     " is kept as it is, not written: it cannot be opened (it is a folder); the "
                     "game of this run is not saved"),
            std::string::npos)
      << log;
  endRun();
  EXPECT_EQ(log.find("status 1"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::is_directory(folder.path("snapshot.bin")));
}

// A refused game that cannot be moved aside (every name for a copy taken)
// stays where it is, said at the start with what is lost: the run's own
// game is not saved over it.
TEST_F(SnapshotFile, ARefusedGameThatCannotBeMovedAsideIsSaidAndKept) {
  saveProfile();
  folder.write("snapshot.bin", "damaged");
  folder.write("snapshot.bin.damaged", "");
  for (int i = 1; i < 1000; ++i)
    folder.write("snapshot.bin.damaged." + std::to_string(i), "");
  startUp();
  EXPECT_TRUE(saidLast("No snapshot"));
  EXPECT_NE(log.find("the saved game " + folder.path("snapshot.bin") +
                     " is kept as it is, not written: it is refused ("),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(") and could not be moved aside (1000 copies are kept already); the game "
                     "of this run is not saved"),
            std::string::npos)
      << log;
  play();
  endRun();
  EXPECT_EQ(log.find("status 1"), std::string::npos) << log;
  EXPECT_EQ(folder.read("snapshot.bin"), "damaged");
}

TEST_F(SnapshotFile, AFileThatIsOldEmptyCutShortOrNamesWhatDoesNotExistChangesNothing) {
  saveProfile();
  startUp();
  Level *level = play();
  ASSERT_NE(level, nullptr);
  const std::string valid = snapshotBytes();
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  Engine *engine = Engine::instance();

  // The version and the screen's name lead the file; the game page's record
  // is the last.
  std::string oldVersion = valid;
  oldVersion[0] = 2;
  std::string unknownScreen = valid;
  const std::string game("\x01game", 5);
  unknownScreen.replace(unknownScreen.find(game), game.size(), std::string("\x01gane", 5));
  std::string unknownPage = valid;
  const size_t pageName = unknownPage.rfind(game);
  ASSERT_GT(pageName, unknownScreen.find(std::string("\x01gane", 5)));
  unknownPage.replace(pageName, game.size(), std::string("\x01gane", 5));
  std::string badWidth = valid;
  badWidth[4] = 7;
  // After the version and "game": the engine's state, its time, its mode.
  std::string idleless = valid;
  idleless[10] = 3;
  std::string modeless = valid;
  modeless[15] = 7;
  struct Case {
    const char *what;
    std::string bytes;
  };
  std::vector<Case> cases = {{"version 2", oldVersion},
                             {"empty", std::string()},
                             {"unknown screen", unknownScreen},
                             {"unknown page", unknownPage},
                             {"unknown name width", badWidth},
                             {"engine state 3", idleless},
                             {"mode 7", modeless}};
  for (size_t cut = 1; cut < valid.size(); ++cut)
    cases.push_back({"prefix", valid.substr(0, cut)});

  testing::internal::CaptureStderr();
  // A page record that fails leaves every page inactive, as a fresh start.
  EXPECT_FALSE(read(unknownPage));
  EXPECT_FALSE(shown(L"game"));
  for (const Case &c : cases) {
    EXPECT_FALSE(read(c.bytes)) << c.what << " " << c.bytes.size();
    EXPECT_EQ(screens.currentScreenName(), SYM(L"game")) << c.what;
    EXPECT_EQ(engine->level(), level) << c.what;
    EXPECT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << c.what;
    EXPECT_FALSE(shown(L"pause")) << c.what;
  }
  testing::internal::GetCapturedStderr();

  // The whole file reads.
  EXPECT_TRUE(read(valid));
  EXPECT_NE(engine->level(), level);
  EXPECT_TRUE(shown(L"game"));
  EXPECT_TRUE(shown(L"pause"));
}

// A file the game refuses is said in the log with the reason, and moved
// aside at once, so the end of the run cannot write over it; the loading
// message stays "No snapshot".
TEST_F(SnapshotFile, ARefusedFileIsLoggedWithItsReasonAndKeptAside) {
  saveProfile();
  startUp();
  ASSERT_NE(play(), nullptr);
  const std::string valid = snapshotBytes();

  // After the version and "game": the engine's state, then its time.
  std::string oldVersion = valid;
  oldVersion[0] = 2;
  std::string unknownScreen = valid;
  unknownScreen[6] = 'x';
  std::string badState = valid;
  badState[10] = 3;
  std::string timeless = valid;
  const uint32_t nan = 0x7FC00000u;
  memcpy(&timeless[11], &nan, 4);
  // Then its mode, the new-record and level flags and the level's index:
  // one past the list, and the largest a file can hold.
  ASSERT_EQ(valid[17], 1);
  std::string pastTheList = valid, farPast = valid;
  const uint16_t count = uint16_t(LevelCatalogue::instance().levelCount()), largest = 0xFFFF;
  memcpy(&pastTheList[18], &count, 2);
  memcpy(&farPast[18], &largest, 2);
  const std::string lastIndex = std::to_string(count - 1);
  // The shown pages: none counted, more counted than the game has, or each
  // recorded as put away.
  const size_t pageCount = pageCountAt(valid);
  const std::string noPage = valid.substr(0, pageCount) + std::string(1, '\0');
  std::string everyPage = valid;
  everyPage[pageCount] = char(255);
  everyPage += std::string(255 * 15, '\0');
  std::string putAway = valid;
  for (Symbol name : GUI::PageFactory::instance()->openPageNames()) {
    const std::string record = std::string("\x01") + gametest::utf8(name.toString()) + '\0';
    const size_t at = putAway.find(record, pageCount);
    ASSERT_NE(at, std::string::npos);
    putAway[at + record.size()] = char(GUI::Page::INACTIVE);
  }
  struct Case {
    const char *what;
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"version 2", oldVersion, "version 2 is not this game's 5, nor the 4 or 3 it reads too"},
      {"unknown screen", unknownScreen, "no screen is named \"gxme\""},
      {"engine state 3", badState,
       "the game's state is 3, none the game has (0 playing, 1 complete, 2 failed, 4 idle)"},
      {"state time NaN", timeless, "the game's state time is not a number"},
      {"a level index past the list", pastTheList,
       "the level's index is " + std::to_string(count) + ", past its last, " + lastIndex},
      {"the largest level index", farPast,
       "the level's index is 65535, past its last, " + lastIndex},
      {"zeros", std::string(valid.size(), '\0'),
       "version 0 is not this game's 5, nor the 4 or 3 it reads too"},
      {"empty", std::string(), "the file is empty"},
      {"cut short", valid.substr(0, 12), "the game's state is cut short"},
      {"no page counted", noPage,
       "the count of shown pages is 0, where every saved game shows one or more"},
      {"every page put away", putAway,
       "the page \"game\"'s state is 3 (inactive), which no saved game holds: the game saves "
       "it only active (1)"},
      {"more pages counted than the game has", everyPage,
       "it counts 255 shown pages; the game has "},
      {"a byte past the last page", valid + std::string(1, '\0'),
       "the file goes on past its last page record"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    expectRefusedAndKept(c.bytes, c.reason);
  }
  endRun();

  // At a start: the message stays, the end of the run writes a new file
  // beside the kept one.
  folder.write("snapshot.bin", oldVersion);
  startUp();
  EXPECT_TRUE(saidLast("No snapshot"));
  EXPECT_NE(
      log.find("Snapshot refused: version 2 is not this game's 5, nor the 4 or 3 it reads too. "
               "It is kept as snapshot.bin.damaged."),
      std::string::npos)
      << log;
  endRun();
  EXPECT_TRUE(folder.exists("snapshot.bin"));
  EXPECT_EQ(folder.read("snapshot.bin.damaged"), oldVersion);
  // A missing file is not damaged: nothing more is kept.
  std::filesystem::remove(folder.path("snapshot.bin"));
  startUp();
  EXPECT_TRUE(saidLast("No snapshot"));
  EXPECT_FALSE(folder.exists("snapshot.bin.damaged.1"));
  EXPECT_EQ(log.find("Snapshot refused"), std::string::npos) << log;
}

// A game whose state the next start would refuse (here a ball at a place
// that is not a number) is not saved; the profile still is.
TEST_F(SnapshotFile, AGameStateThatWouldNotReadBackIsNotSaved) {
  saveProfile();
  startUp();
  Level *level = play();
  ASSERT_NE(level, nullptr);
  level->ball().atom().position.x = std::numeric_limits<float>::quiet_NaN();
  std::filesystem::remove(folder.path("user.bin"));
  endRun();
  EXPECT_NE(log.find("Snapshot not written"), std::string::npos) << log;
  EXPECT_FALSE(folder.exists("snapshot.bin"));
  EXPECT_TRUE(folder.exists("user.bin"));
}

// A profile that the run keeps as it is and never writes (a folder in its
// place, or a file of a newer version) is no player to resume: the snapshot
// beside it is not read, and the end of the run leaves it as it was for the
// profile it belongs to.
TEST_F(SnapshotFile, AProfileKeptAsItIsLeavesItsSnapshotAlone) {
  std::string saved;
  ASSERT_NO_FATAL_FAILURE(playAndEnd(saved));
  const std::string profile = folder.read("user.bin");
  std::string newer = profile;
  newer[0] = 3;
  struct Case {
    const char *name;
    std::function<void()> put;
    const char *said;
    // The file opened: one that did not says so in place of the start's
    // "Loaded user profile.".
    bool opened;
  };
  const Case cases[] = {
      {"a folder in its place", [&] { ASSERT_EQ(mkdir(folder.path("user.bin").c_str(), 0700), 0); },
       "User profile not read - ", false},
      {"a newer version", [&] { folder.write("user.bin", newer); },
       "version 3 is newer than this game's 2", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder.path("user.bin"));
    c.put();
    startUp();
    EXPECT_TRUE(saidLast("No snapshot"));
    EXPECT_NE(log.find(c.said), std::string::npos) << log;
    EXPECT_EQ(log.find("Loaded user profile.") != std::string::npos, c.opened) << log;
    EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"homeIntro"));
    endRun();
    EXPECT_NE(log.find("Snapshot not written: "), std::string::npos) << log;
    EXPECT_EQ(folder.read("snapshot.bin"), saved);
    EXPECT_FALSE(folder.exists("snapshot.bin.damaged"));
  }
  EXPECT_EQ(folder.read("user.bin"), newer);
  // A run given a level saves no game beside such a profile either, so the
  // game there is not moved aside for it.
  startUp(0);
  ASSERT_NE(Engine::instance()->level(), nullptr);
  endRun();
  EXPECT_EQ(folder.read("snapshot.bin"), saved);
  EXPECT_FALSE(folder.exists("snapshot.bin.kept"));

  // With the profile back, the game left in play resumes.
  std::filesystem::remove(folder.path("user.bin"));
  folder.write("user.bin", profile);
  startUp();
  EXPECT_TRUE(saidLast("Loaded snapshot"));
  EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"game"));
}

// The snapshot names no level: its level must be one of the game's level
// files, with the texture names, level word, block grid and floor areas of
// one. A saved level damaged in itself (a block out of its grid or on
// another's cell, a flag byte over 1) refuses the saved game, which is kept
// aside: nothing of it is taken, nor saved again. One whole in itself that
// is merely unlike every level file (another grid size or place, other
// texture names) is as much the mark of a level file changed since the
// game was saved as of a damaged save: it is kept in place for the whole
// data tree, naming the file at its level and how it differs.
TEST_F(SnapshotFile, ALevelDamagedInItselfIsRefusedAndOneUnlikeItsFileIsKeptInPlace) {
  fillCatalogue();
  saveProfile();
  startUp();
  Level *level = play();
  ASSERT_NE(level, nullptr);
  const std::string valid = snapshotBytes();
  const BlockGrid &grid = level->blockGrid();
  const int32_t columns = grid.size().width, rows = grid.size().height;
  const uint32_t blocks = grid.blockCount();
  ASSERT_GT(blocks, 1u);
  ASSERT_GT(columns, 1);
  ASSERT_GT(rows, 1);
  // The grid's head follows the level's two texture names; its first two
  // block records follow the head, each with a one-byte state record.
  const std::string background = gametest::utf8(level->backgroundName().toString());
  const std::string names =
      "\x01" + background + '\0' + "\x01" + gametest::utf8(level->interiorName().toString()) + '\0';
  const size_t head = valid.find(names);
  ASSERT_NE(head, std::string::npos);
  const size_t at = head + names.size();
  const size_t firstRecord = at + 5 * 4, secondRecord = firstRecord + 5 + 1;
  auto with = [&](size_t where, int64_t value, size_t width) {
    std::string bytes = valid;
    for (size_t i = 0; i < width; ++i)
      bytes[where + i] = char(uint64_t(value) >> (8 * i));
    return bytes;
  };
  int16_t secondRow;
  memcpy(&secondRow, &valid[secondRecord + 3], 2);

  struct Case {
    std::string what;
    std::string bytes;
    // Refused: the reason; kept in place: how the level file differs.
    std::string reason;
    bool kept = false;
  };
  // A grid too small for its blocks drops none: the level's state is refused
  // at the first block outside it. One that holds them all is whole, and
  // kept for a data tree whose level file it is.
  const std::string recordsReason = "a saved block's cell (";
  int32_t lastColumn = 0, lastRow = 0;
  for (int32_t c = 0; c < columns; ++c)
    for (int32_t r = 0; r < rows; ++r)
      if (grid.columns()[c][r]) {
        lastColumn = std::max(lastColumn, c);
        lastRow = std::max(lastRow, r);
      }
  // The grid's size and first cell, as the file holds them and as saved.
  const int32_t x = grid.origin().x, y = grid.origin().y;
  auto gridOf = [](int32_t c, int32_t r, int32_t gx, int32_t gy) {
    return std::to_string(c) + " x " + std::to_string(r) + " from (" + std::to_string(gx) + ", " +
           std::to_string(gy) + ")";
  };
  // How the file's grid differs from one saved with these.
  auto differs = [&](int32_t c, int32_t r, int32_t gx) {
    const std::string file = gridOf(columns, rows, x, y);
    const size_t from = file.find(" from");
    return "its block grid is " + file.substr(0, from) + " cells" + file.substr(from) +
           " where the saved level's is " + gridOf(c, r, gx, y);
  };
  std::vector<Case> cases;
  for (int32_t c : {0, 1, columns - 1, columns + 1})
    cases.push_back({"columns " + std::to_string(c), with(at, c, 4),
                     c > lastColumn ? differs(c, rows, x) : recordsReason, c > lastColumn});
  for (int32_t r : {0, 1, rows - 1, rows + 1})
    cases.push_back({"rows " + std::to_string(r), with(at + 4, r, 4),
                     r > lastRow ? differs(columns, r, x) : recordsReason, r > lastRow});
  cases.push_back({"origin moved", with(at + 8, x + 1, 4), differs(columns, rows, x + 1), true});
  // The grid's last field alone: its kept value.
  cases.push_back({"kept value", with(at + 16, int64_t(grid.extra()) + 7, 4),
                   "its block grid keeps the value " + std::to_string(grid.extra()) +
                       " where the saved level's keeps " + std::to_string(grid.extra() + 7),
                   true});
  std::string otherLook = valid;
  otherLook[head + 1] ^= 1;
  cases.push_back({"a background no level file has", otherLook,
                   "its background is \"" + background + "\" where the saved level's is \"" +
                       char(background[0] ^ 1) + background.substr(1) + "\"",
                   true});
  cases.push_back({"a block past the last column",
                   with(firstRecord + 1, grid.origin().x + columns, 2),
                   "a saved block's cell (" + std::to_string(grid.origin().x + columns) + ", "});
  cases.push_back({"a block on the next one's cell", with(firstRecord + 3, secondRow, 2),
                   "two saved blocks lie in the cell ("});
  // After the version and "game": the engine's state, time and mode, then
  // its new-record and level flags, each named.
  cases.push_back(
      {"the new-record flag", with(16, 2, 1), "the game's new-record flag is 2, neither 0 nor 1"});
  cases.push_back(
      {"the level flag", with(17, 255, 1), "the game's level flag is 255, neither 0 nor 1"});

  const std::string levelFile = folder.path("engineConfig/level00_0.bin");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.kept) {
      expectRefusedAndKept(c.bytes, c.reason);
    } else {
      folder.write("snapshot.bin", c.bytes);
      testing::internal::CaptureStderr();
      EXPECT_FALSE(app->readSnapshot());
      const std::string said = testing::internal::GetCapturedStderr();
      const std::string words = levelFile + " is not the saved level's (" + c.reason + ")";
      // The file there reads and is another level: the whole tree may not
      // be the level saved either (a save damaged in its outline is not).
      EXPECT_NE(said.find("Snapshot not read: " + words +
                          ". It is kept for a start with the level file it was saved with."),
                std::string::npos)
          << said;
      EXPECT_NE(said.find("the saved game " + folder.path("snapshot.bin") +
                          " is kept, not resumed: " + words +
                          "; a start with the level file it was saved with resumes it\n"),
                std::string::npos)
          << said;
      EXPECT_EQ(said.find("Snapshot refused"), std::string::npos) << said;
      EXPECT_EQ(folder.read("snapshot.bin"), c.bytes);
      EXPECT_FALSE(folder.exists("snapshot.bin.damaged"));
    }
    // The game in play is untouched.
    EXPECT_EQ(Engine::instance()->level(), level);
  }
  // The bytes as written are taken.
  folder.write("snapshot.bin", valid);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(app->readSnapshot());
  testing::internal::GetCapturedStderr();
  ASSERT_NE(Engine::instance()->level(), nullptr);
  EXPECT_EQ(Engine::instance()->level()->blockGrid().blockCount(), blocks);
}

// A damaged install is not a damaged save: a saved level whose level file
// is missing, cannot be read, is damaged or is another level's is not
// judged. The file stays where it is, as it is; the start says (in the log
// and on the terminal) which level file and what is wrong with it, and which
// start resumes it: the whole data tree, or, where the file there reads and
// is another level, the level file it was saved with. The end of the run
// does not write over it; when the player starts another level, whose game
// the end saves, that start moves it aside first, byte for byte, and says
// so; one that cannot be moved keeps the level from starting, and the
// profile with it. A start on the whole tree then resumes it from the files
// the run left.
TEST_F(SnapshotFile,
       ASavedLevelWhoseFileIsMissingUnreadableDamagedOrReplacedIsKeptForTheWholeTree) {
  // The second level is the room a column wider: no file but the first's
  // is like the saved level. Its level word is its own, so that the wider
  // room put in the first's place is not the second level's file as well.
  folder.write("engineConfig/level00_1.bin",
               gametest::withLevelWord(gametest::widerRoomWithSixBlocksFile(), 1));
  fillCatalogue();
  const std::string levelFile = folder.read("engineConfig/level00_0.bin");
  enum Then { KEEP, PLAY_ANOTHER, PLAY_ANOTHER_NO_NAME_FREE };
  struct Case {
    const char *what;
    // What stands in the level's file's place; null: nothing, or a folder.
    const std::string *stands;
    bool folderThere;
    // What is wrong with it, as said after its path (its start).
    const char *wrong;
    Then then;
    // The file there reads and is another level.
    bool another = false;
  };
  const std::string cutShort = levelFile.substr(0, 30);
  const std::string emptied;
  const std::string another = gametest::widerRoomWithSixBlocksFile();
  std::string otherBackground = levelFile;
  otherBackground[1] ^= 1;
  const Case cases[] = {
      {"its file missing", nullptr, false, " is missing", KEEP},
      {"its file cut short", &cutShort, false, " is damaged (", KEEP},
      {"its file emptied", &emptied, false, " is empty", KEEP},
      {"a folder in its place", nullptr, true, " cannot be read (Is a directory)", KEEP},
      {"another level's file in its place", &another, false,
       " is not the saved level's (its block grid is ", KEEP, true},
      {"a byte of its background's name changed", &otherBackground, false,
       " is not the saved level's (its background is \"", KEEP, true},
      {"its file missing, another level played", nullptr, false, " is missing", PLAY_ANOTHER},
      {"another level's file in its place, another level played", &another, false,
       " is not the saved level's (its block grid is ", PLAY_ANOTHER, true},
      {"its file missing, another level played, no name free to keep it", nullptr, false,
       " is missing", PLAY_ANOTHER_NO_NAME_FREE},
  };
  const std::string snapshotPath = folder.path("snapshot.bin");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string saved;
    ASSERT_NO_FATAL_FAILURE(playAndEnd(saved));
    const std::string profile = folder.read("user.bin");

    std::filesystem::remove(folder.path("engineConfig/level00_0.bin"));
    if (c.stands)
      folder.write("engineConfig/level00_0.bin", *c.stands);
    if (c.folderThere)
      std::filesystem::create_directory(folder.path("engineConfig/level00_0.bin"));
    startUp();
    EXPECT_TRUE(saidLast("No snapshot"));
    const std::string said = folder.path("engineConfig/level00_0.bin") + c.wrong;
    const std::string resumes = c.another ? "a start with the level file it was saved with"
                                          : "a start on the whole data tree";
    EXPECT_NE(log.find("Snapshot not read: " + said), std::string::npos) << log;
    EXPECT_NE(log.find("the saved game " + snapshotPath + " is kept, not resumed: " + said),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("; " + resumes + " resumes it\n"), std::string::npos) << log;
    EXPECT_NE(log.find(". It is kept for " + resumes + "."), std::string::npos) << log;
    EXPECT_EQ(log.find("Snapshot refused"), std::string::npos) << log;
    EXPECT_EQ(folder.read("snapshot.bin"), saved);
    EXPECT_FALSE(folder.exists("snapshot.bin.damaged"));
    const std::string moved = "another level is started, so the saved game kept at the start "
                              "is moved from " +
                              snapshotPath + " to " + folder.path("snapshot.bin.kept");
    if (c.then == PLAY_ANOTHER_NO_NAME_FREE)
      takeEveryKeptName();
    if (c.then == KEEP) {
      endRun();
      EXPECT_NE(log.find("Snapshot not written: " + snapshotPath + ": the saved game there waits " +
                         "for " + resumes + " (" + said),
                std::string::npos)
          << log;
      EXPECT_EQ(log.find(moved), std::string::npos) << log;
      EXPECT_EQ(folder.read("snapshot.bin"), saved);
      EXPECT_EQ(folder.read("user.bin"), profile);
      EXPECT_FALSE(folder.exists("snapshot.bin.kept"));
    } else {
      // The player moves on, as the level list's Play does: the game that
      // waited is kept aside and said as the level starts, and the end
      // saves the game now played.
      UserProfile &player = UserProfile::instance();
      player.prepareStart([&player] { player.selectLevel(1); });
      if (c.then == PLAY_ANOTHER) {
        screen::ScreenRegistry::instance().switchScreen(SYM(L"game"));
        testing::internal::CaptureStderr();
        EXPECT_TRUE(Engine::instance()->restartLevel());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(moved + "\n"), std::string::npos) << said;
        EXPECT_EQ(folder.read("snapshot.bin.kept"), saved);
        endRun();
        EXPECT_NE(folder.read("snapshot.bin"), saved);
        EXPECT_EQ(log.find("status 1"), std::string::npos) << log;
      } else {
        // Kept where it is, it keeps the level from starting: played, the
        // level would move the profile on from it, and the next start
        // would refuse it.
        Engine &engine = *Engine::instance();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(engine.restartLevel());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(gametest::utf8(engine.lastRefusal().account()),
                  "the saved game kept at the start could not be moved aside (1000 copies are "
                  "kept already): " +
                      snapshotPath);
        EXPECT_EQ(player.currentLevel(), 0u);
        endRun();
        EXPECT_EQ(log.find(moved), std::string::npos) << log;
        EXPECT_EQ(log.find("status 1"), std::string::npos) << log;
        EXPECT_EQ(folder.read("snapshot.bin"), saved);
        EXPECT_EQ(folder.read("snapshot.bin.kept"), "");
        EXPECT_EQ(folder.read("user.bin"), profile);
      }
    }
    freeEveryKeptName();

    // The whole tree again: the game left resumes, paused.
    resumesOnTheWholeTree(levelFile);
    std::filesystem::remove(folder.path("snapshot.bin"));
  }
}

// A game kept for the whole data tree resumes there whatever the run on the
// damaged tree did. Every way on from where the profile stands (a level's
// start from the list, the campaign or the tester, a reset) moves the kept
// game aside first, saying what moved the player on; where it cannot be
// moved, nothing moves the profile: the start or the reset is refused for
// every level, the terminal hears so once, the tester stops rather than
// walk the catalogue, and a way into a level left before the level started
// (the run closed on the loading page) does not move it either. The files
// the run left are the ones before it, and the whole tree resumes them.
TEST_F(SnapshotFile, AGameKeptForTheWholeTreeResumesThereAfterAnyRunOnTheDamagedTree) {
  folder.write("engineConfig/level00_1.bin",
               gametest::withLevelWord(gametest::widerRoomWithSixBlocksFile(), 1));
  fillCatalogue();
  const std::string levelFile = folder.read("engineConfig/level00_0.bin");
  const std::string snapshotPath = folder.path("snapshot.bin");
  auto page = [](const wchar_t *name) { return GUI::PageFactory::page(Symbol::intern(name)); };
  auto switchTo = [](const wchar_t *name) {
    screen::ScreenRegistry::instance().switchScreen(Symbol::intern(name));
  };
  auto runPages = [](float seconds) {
    for (float t = 0.0f; t < seconds; t += frame)
      GUI::PageFactory::instance()->update(frame);
  };
  auto chooseOnTheList = [&](uint32_t level) {
    Engine::instance()->setMode(Engine::SINGLE_LEVEL);
    switchTo(L"levelSelect");
    auto *select = dynamic_cast<GUI::PageLevelSelect *>(page(L"levelSelect"));
    ASSERT_NE(select, nullptr);
    select->list()->rebuild(level);
    select->playButton()->click();
  };
  auto loadingRunsOut = [&] {
    auto *loading = dynamic_cast<GUI::PageLevelLoading *>(page(L"levelLoading"));
    ASSERT_NE(loading, nullptr);
    for (int i = 0; i < 4; ++i)
      loading->update(5.0f);
    runPages(1.0f);
  };
  auto resetOnTheOptions = [&] {
    switchTo(L"options");
    page(L"resetCampaign")->enter();
    runPages(1.0f);
    auto *reset = dynamic_cast<GUI::PageResetCampaign *>(page(L"resetCampaign"));
    ASSERT_NE(reset, nullptr);
    reset->okButton()->click();
    runPages(1.0f);
  };
  enum Stands { MISSING, ANOTHER };
  // Seeded: where a level starts, its random play is the same every run.
  auto tester = [&] {
    gametest::seededTester(frontEnd, 17).enabled = true;
    for (int i = 0; i < 1500; ++i)
      app->updateRunning(frame);
    frontEnd.tester().enabled = false;
  };
  auto playOnTheList = [&](uint32_t level) {
    return [&, level] {
      chooseOnTheList(level);
      loadingRunsOut();
    };
  };
  struct Route {
    const char *name;
    // What stands at the saved level's place: nothing, or another level.
    Stands stands;
    // Every name to keep the game under taken.
    bool noNameFree;
    std::function<void()> run;
    // With a name free, what moved the player on, as said with the move;
    // with none, whether the run came to move the profile on.
    const char *moved;
    bool tried = true;
  };
  const std::string nothingStarts = "no level can be started in this run, nor the game reset: the "
                                    "saved game " +
                                    snapshotPath +
                                    " kept at the start could not be moved aside (1000 copies are "
                                    "kept already); a start ";
  const Route routes[] = {
      // Its first start is the saved level, whose file is missing; its skip
      // past it would move the profile on, so it stops there.
      {"the tester, 1500 frames from the first screen", MISSING, true, tester, nullptr},
      {"Play on the level list", MISSING, true, playOnTheList(1), nullptr},
      {"Go on the campaign's welcome page, another level's file at the saved one's place", ANOTHER,
       true,
       [&] {
         Engine::instance()->setMode(Engine::CAMPAIGN);
         switchTo(L"campaignStart");
         runPages(1.0f);
         dynamic_cast<GUI::PageCampaignStart *>(page(L"campaignStart"))->goButton()->click();
         runPages(1.0f);
       },
       nullptr},
      {"OK on the options' reset", MISSING, true, resetOnTheOptions, nullptr},
      {"Play on the level list, the run closed on the loading page", MISSING, true,
       [&] { chooseOnTheList(1); }, nullptr, false},
      {"the tester, a name free", MISSING, false, tester, "the tester skips level 1"},
      {"OK on the options' reset, a name free", MISSING, false, resetOnTheOptions,
       "the game is reset"},
      {"Play on the level list of the saved level, another level's file at its place", ANOTHER,
       false, playOnTheList(0),
       "level 1, the saved game's own, is started afresh from the file at its place"},
  };
  for (const Route &r : routes) {
    SCOPED_TRACE(r.name);
    std::string saved;
    ASSERT_NO_FATAL_FAILURE(playAndEnd(saved));
    const std::string profile = folder.read("user.bin");
    std::filesystem::remove(folder.path("engineConfig/level00_0.bin"));
    if (r.stands == ANOTHER)
      folder.write("engineConfig/level00_0.bin", gametest::widerRoomWithSixBlocksFile());
    if (r.noNameFree)
      takeEveryKeptName();
    startUp();
    EXPECT_TRUE(saidLast("No snapshot"));
    testing::internal::CaptureStderr();
    r.run();
    std::string said = testing::internal::GetCapturedStderr();
    const std::string movedLine = std::string(r.moved ? r.moved : "") +
                                  ", so the saved game kept at the start is moved from " +
                                  snapshotPath + " to " + folder.path("snapshot.bin.kept") + "\n";
    if (r.noNameFree) {
      auto count = [&said](const std::string &what) { return shelltest::countOf(said, what); };
      // Said once on the terminal (and once in the log) however often tried.
      EXPECT_EQ(count(nothingStarts), r.tried ? 2u : 0u) << said;
      EXPECT_LE(count("Level not started: "), 1u) << said;
      EXPECT_LE(count("Game not reset: "), 1u) << said;
      EXPECT_EQ(count("Tester skipping level"), 0u) << said;
      EXPECT_EQ(Engine::instance()->levelStarts(), 0u);
      endRun();
      EXPECT_EQ(folder.read("snapshot.bin"), saved);
      EXPECT_EQ(folder.read("user.bin"), profile);
      EXPECT_EQ(folder.read("snapshot.bin.kept"), "");
      freeEveryKeptName();
      // The whole tree again: the game left resumes, paused.
      resumesOnTheWholeTree(levelFile);
    } else {
      EXPECT_NE(said.find(movedLine), std::string::npos) << said;
      EXPECT_TRUE(folder.read("snapshot.bin.kept") == saved);
      endRun();
      // The run's own game in its place.
      EXPECT_TRUE(folder.read("snapshot.bin") != saved);
      EXPECT_EQ(log.find("status 1"), std::string::npos) << log;
      std::filesystem::remove(folder.path("snapshot.bin.kept"));
      folder.write("engineConfig/level00_0.bin", levelFile);
    }
    std::filesystem::remove(folder.path("snapshot.bin"));
  }
}

// A level file that goes, or changes, while its level is played does not
// cost the game: the level was read whole when it started, and the end of
// the run saves it, saying what the next start will wait for; that start
// keeps it for the whole data tree, and a start on the whole tree resumes
// it.
TEST_F(SnapshotFile, AGameWhoseLevelFileGoesDuringPlayIsSavedAndWaitsForIt) {
  fillCatalogue();
  const std::string levelFile = folder.read("engineConfig/level00_0.bin");
  const std::string another = gametest::widerRoomWithSixBlocksFile();
  const std::string cutShort = levelFile.substr(0, 30);
  const std::string emptied;
  struct Case {
    const char *what;
    const std::string *stands;
    bool folderThere;
    const char *wrong;
  };
  const Case cases[] = {
      {"removed", nullptr, false, " is missing"},
      {"cut short", &cutShort, false, " is damaged ("},
      {"emptied", &emptied, false, " is empty"},
      {"replaced by another level's", &another, false, " is not the saved level's ("},
      {"a folder put in its place", nullptr, true, " cannot be read (Is a directory)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    saveProfile();
    startUp();
    ASSERT_NE(play(), nullptr);
    std::filesystem::remove(folder.path("engineConfig/level00_0.bin"));
    if (c.stands)
      folder.write("engineConfig/level00_0.bin", *c.stands);
    if (c.folderThere)
      std::filesystem::create_directory(folder.path("engineConfig/level00_0.bin"));
    const std::string said = folder.path("engineConfig/level00_0.bin") + c.wrong;
    endRun();
    EXPECT_EQ(log.find("Snapshot not written"), std::string::npos) << log;
    EXPECT_NE(log.find("Snapshot written: " + folder.path("snapshot.bin") +
                       ", its level as it was read when it started, though " + said),
              std::string::npos)
        << log;
    const std::string saved = folder.read("snapshot.bin");
    ASSERT_FALSE(saved.empty());
    const std::string profile = folder.read("user.bin");

    // The next start waits for the file like any other.
    startUp();
    EXPECT_TRUE(saidLast("No snapshot"));
    EXPECT_NE(log.find("the saved game " + folder.path("snapshot.bin") +
                       " is kept, not resumed: " + said),
              std::string::npos)
        << log;
    endRun();
    EXPECT_EQ(folder.read("snapshot.bin"), saved);
    EXPECT_EQ(folder.read("user.bin"), profile);
    EXPECT_FALSE(folder.exists("snapshot.bin.damaged"));

    // On the whole tree it resumes, paused.
    resumesOnTheWholeTree(levelFile);
    std::filesystem::remove(folder.path("snapshot.bin"));
    std::filesystem::remove(folder.path("user.bin"));
  }
}

// The snapshot's level is the level file it matches; where that level is
// played or its result shown, the player's profile must be at the same
// level (the pause card and Restart would name and play two levels), and a
// campaign must be the profile's campaign in progress, going on at that
// level (at the next once it is complete). A pair that disagrees is refused
// and the file kept aside; left under a menu, the level is one the player
// walked away from, which no way back to play resumes.
TEST_F(SnapshotFile, ASnapshotAndAProfileThatDisagreeOnTheLevelAreRefused) {
  // The second level is the room; the first the room a column wider, so
  // that only the second's file matches the snapshot.
  folder.write("engineConfig/level00_0.bin", gametest::widerRoomWithSixBlocksFile());
  folder.write("engineConfig/level00_1.bin", gametest::roomWithSixBlocksFile());
  saveProfile();
  startUp();
  UserProfile &profile = UserProfile::instance();
  profile.selectLevel(1);
  ASSERT_NE(play(), nullptr);
  const std::string valid = snapshotBytes();
  ASSERT_EQ(valid.substr(4, 6), std::string("\x01game\0", 6));

  // The game left on a screen with the level kept: that screen's own pages
  // shown, as play leaves them there; after the version and the screen's
  // name, the engine's state, its time and its mode, as given.
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  auto showScreen = [&](Symbol name) {
    for (Symbol page : pages.pageNames())
      pages.lookup(page)->setState(GUI::Page::INACTIVE);
    screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
    screens.setCurrentByName(name);
    for (Symbol page : pages.pageNames())
      if (screens.currentScreen()->opensPage(page))
        gametest::showAsPlayShows(*pages.lookup(page));
  };
  auto on = [&](const char *screen, uint8_t state, uint8_t mode) {
    showScreen(Symbol::intern(screen));
    std::string bytes = snapshotBytes();
    showScreen(SYM(L"game"));
    const size_t at = 4 + 1 + std::strlen(screen) + 1;
    bytes[at] = char(state);
    bytes[at + 5] = char(mode);
    return bytes;
  };
  struct Case {
    const char *what;
    uint32_t current;
    bool inCampaign;
    uint32_t campaignAt;
    std::string bytes;
    const char *reason; // null: taken
  };
  const uint8_t playing = Engine::PLAYING, complete = Engine::COMPLETE;
  const uint8_t single = Engine::SINGLE_LEVEL, campaign = Engine::CAMPAIGN;
  const char *otherLevel = "its level is level 2, where the player's profile is at level 1";
  const char *noCampaign = "it plays a campaign, where the player's profile has none in progress";
  const Case cases[] = {
      {"the same level", 1, false, 0, valid, nullptr},
      {"another level", 0, false, 0, valid, otherLevel},
      {"another level, complete", 0, false, 0, on("levelComplete", complete, single), otherLevel},
      {"another level, campaign scores", 0, true, 1, on("campaignScores", complete, campaign),
       otherLevel},
      {"another level under a menu", 0, false, 0, on("home", playing, single), nullptr},
      {"another level at the campaign's end", 0, false, 0,
       on("campaignComplete", complete, campaign), nullptr},
      {"a campaign the profile has not", 1, false, 1, on("game", playing, campaign), noCampaign},
      {"a campaign going on elsewhere", 1, true, 5, on("game", playing, campaign),
       "its campaign goes on at level 2, where the player's profile's goes on at level 6"},
      {"the campaign's level", 1, true, 1, on("game", playing, campaign), nullptr},
      {"a complete level, the campaign not on", 1, true, 1, on("levelComplete", complete, campaign),
       "its campaign goes on at level 3, where the player's profile's goes on at level 2"},
      {"a complete level, the campaign on", 1, true, 2, on("levelComplete", complete, campaign),
       nullptr},
      {"a single level in a campaign", 1, true, 7, on("game", playing, single), nullptr},
  };
  // A refused save is said with its reason and moved aside byte for byte.
  auto expectSetAside = [&](const std::string &said, const char *reason, const std::string &bytes) {
    EXPECT_NE(said.find(std::string("Snapshot refused: ") + reason +
                        ". It is kept as snapshot.bin.damaged."),
              std::string::npos)
        << said;
    EXPECT_EQ(folder.read("snapshot.bin.damaged"), bytes);
    std::filesystem::remove(folder.path("snapshot.bin.damaged"));
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    profile.selectLevel(c.current);
    profile.setCampaignInProgress(c.inCampaign);
    profile.setCampaignLevel(c.campaignAt);
    Level *before = Engine::instance()->level();
    folder.write("snapshot.bin", c.bytes);
    testing::internal::CaptureStderr();
    const bool taken = app->readSnapshot();
    const std::string said = testing::internal::GetCapturedStderr();
    if (!c.reason) {
      EXPECT_TRUE(taken) << said;
      EXPECT_NE(Engine::instance()->level(), before);
      EXPECT_TRUE(folder.exists("snapshot.bin"));
      continue;
    }
    EXPECT_FALSE(taken);
    expectSetAside(said, c.reason, c.bytes);
    EXPECT_EQ(Engine::instance()->level(), before);
    EXPECT_EQ(profile.currentLevel(), c.current);
  }

  // The install explains a level unlike the file at its level: that file
  // changed, went or was damaged since. On every screen that shows the
  // level the game is kept in place, naming that file, unless the save
  // disagrees with the profile whatever the file (a campaign the profile
  // has not). Left on a menu the level is any file's.
  const std::string room = folder.read("engineConfig/level00_1.bin");
  const std::string wider = folder.read("engineConfig/level00_0.bin");
  struct Kept {
    const char *what;
    uint32_t current;
    bool inCampaign;
    uint32_t campaignAt;
    std::string bytes;
    // The second level's file: the room, null for none, or another.
    const std::string *second;
    bool firstThere;
    // The file named and what is wrong with it; null: refused for reason.
    const char *named;
    const char *wrong;
    const char *reason = nullptr;
  };
  // The pause card over play, as a game left paused has it.
  auto paused = [&] {
    showScreen(SYM(L"game"));
    pages.lookup(SYM(L"pause"))->setState(GUI::Page::ACTIVE);
    std::string bytes = snapshotBytes();
    showScreen(SYM(L"game"));
    return bytes;
  };
  const std::string game = on("game", playing, single);
  const std::string completed = on("levelComplete", complete, single);
  const std::string scores = on("campaignScores", complete, campaign);
  const std::string home = on("home", playing, single);
  const char *replaced = " is not the saved level's (its block grid is ";
  const Kept kept[] = {
      {"its file another, in play", 1, false, 0, game, &wider, true, "level00_1", replaced},
      {"its file another, paused", 1, false, 0, paused(), &wider, true, "level00_1", replaced},
      {"its file another, complete", 1, false, 0, completed, &wider, true, "level00_1", replaced},
      {"its file another, campaign scores", 1, true, 2, scores, &wider, true, "level00_1",
       replaced},
      {"its file missing, in play", 1, false, 0, game, nullptr, true, "level00_1", " is missing"},
      {"its file missing, campaign scores", 1, true, 2, scores, nullptr, true, "level00_1",
       " is missing"},
      {"its file missing, under a menu", 0, false, 0, home, nullptr, true, "level00_1",
       " is missing"},
      {"the profile's level's file missing, the saved level's there", 0, false, 0, game, &room,
       false, nullptr, nullptr, otherLevel},
      {"its file missing, a campaign the profile has not", 1, false, 1,
       on("game", playing, campaign), nullptr, true, nullptr, nullptr, noCampaign},
  };
  for (const Kept &c : kept) {
    SCOPED_TRACE(c.what);
    profile.selectLevel(c.current);
    profile.setCampaignInProgress(c.inCampaign);
    profile.setCampaignLevel(c.campaignAt);
    std::filesystem::remove(folder.path("engineConfig/level00_1.bin"));
    if (c.second)
      folder.write("engineConfig/level00_1.bin", *c.second);
    if (!c.firstThere)
      std::filesystem::remove(folder.path("engineConfig/level00_0.bin"));
    Level *before = Engine::instance()->level();
    folder.write("snapshot.bin", c.bytes);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app->readSnapshot());
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.named) {
      const std::string words =
          folder.path("engineConfig/") + c.named + ".bin" + std::string(c.wrong);
      EXPECT_NE(said.find("Snapshot not read: " + words), std::string::npos) << said;
      EXPECT_NE(said.find(" is kept, not resumed: " + words), std::string::npos) << said;
      EXPECT_EQ(folder.read("snapshot.bin"), c.bytes);
      EXPECT_FALSE(folder.exists("snapshot.bin.damaged"));
    } else {
      expectSetAside(said, c.reason, c.bytes);
    }
    EXPECT_EQ(Engine::instance()->level(), before);
    EXPECT_EQ(profile.currentLevel(), c.current);
    folder.write("engineConfig/level00_0.bin", wider);
    folder.write("engineConfig/level00_1.bin", room);
  }
  profile.setCampaignInProgress(false);
  profile.setCampaignLevel(0);

  // The pair that agrees resumes paused; Restart plays the snapshot's level.
  profile.selectLevel(1);
  folder.write("snapshot.bin", valid);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(app->readSnapshot());
  EXPECT_TRUE(shown(L"pause"));
  Engine::instance()->levelRestart();
  testing::internal::GetCapturedStderr();
  EXPECT_NE(gametest::utf8(Engine::instance()->levelFilePath()).find("level00_1.bin"),
            std::string::npos);
}

// A time no game reaches (the largest float, below zero, not a number) in
// the engine's, the level's or a page's fields is refused, the field and the
// page named, and the file kept aside; a long one (2^24 s) is taken, and the
// game then played is saved at the end of the run and read at the next start.
TEST_F(SnapshotFile, ATimePastAnyGameIsRefusedByNameAndALongOneIsPlayedAndSavedBack) {
  saveProfile();
  startUp();
  ASSERT_NE(play(), nullptr);
  const std::string valid = snapshotBytes();
  // After the version and "game": the engine's state and its time; after
  // its mode, two flags and the level's index, the level's state and its
  // time.
  const size_t engineTime = 11, levelTime = 21;
  const size_t pageCount = pageCountAt(valid);
  const Symbol firstPage = GUI::PageFactory::instance()->openPagesAsStacked()[0];
  const std::string pageName = gametest::utf8(firstPage.toString());
  const size_t pageTime = pageCount + 1 + 1 + pageName.size() + 1 + 1;
  auto with = [&](size_t at, float value) {
    std::string bytes = valid;
    memcpy(&bytes[at], &value, 4);
    return bytes;
  };
  const float largest = std::numeric_limits<float>::max();
  const std::string page = "the page \"" + pageName + "\"'s state time";
  struct Case {
    const char *what;
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"engine time largest", with(engineTime, largest),
       "the game's state time is 3.40282e+38 s, past the 4.29497e+09 s that no game runs"},
      {"engine time -1", with(engineTime, -1.0f), "the game's state time is below zero"},
      {"level time largest", with(levelTime, largest),
       "the level's state time is 3.40282e+38 s, past the "},
      {"level time -1", with(levelTime, -1.0f), "the level's state time is below zero"},
      {"page time NaN", with(pageTime, std::numeric_limits<float>::quiet_NaN()),
       page + " is not a number"},
      {"page time largest", with(pageTime, largest), page + " is 3.40282e+38 s, past the "},
      {"page time -1", with(pageTime, -1.0f), page + " is below zero"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    expectRefusedAndKept(c.bytes, c.reason);
  }

  // Each clock far into the game at once: taken, played, saved and taken
  // again at the next start.
  const float long_ = 16777216.0f;
  std::string longGame = with(engineTime, long_);
  memcpy(&longGame[levelTime], &long_, 4);
  memcpy(&longGame[pageTime], &long_, 4);
  endRun();
  folder.write("snapshot.bin", longGame);
  startUp();
  EXPECT_EQ(log.find("Snapshot refused"), std::string::npos) << log;
  Level *level = Engine::instance()->level();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->stateTime(), double(long_));
  GUI::PageFactory::page(SYM(L"pause"))->exit();
  for (int i = 0; i < 90; ++i)
    Engine::instance()->update(frame);
  EXPECT_TRUE(std::isfinite(level->playTime()));
  endRun();
  EXPECT_EQ(log.find("Snapshot not written"), std::string::npos) << log;
  EXPECT_EQ(log.find("refused"), std::string::npos) << log;
  EXPECT_FALSE(folder.exists("snapshot.bin.damaged"));
  startUp();
  EXPECT_EQ(log.find("Snapshot refused"), std::string::npos) << log;
  ASSERT_NE(Engine::instance()->level(), nullptr);
  EXPECT_GE(Engine::instance()->level()->stateTime(), double(long_));
}

// A float that is not a number anywhere in what the game would save, in a
// page's record as much as in the level's (a page's state time, a widget's
// place, a skeleton widget's scale), keeps the file there byte for byte:
// the end of the run says where the float lies, and the next start takes
// the kept file.
TEST_F(SnapshotFile, AFloatNotANumberInAPageKeepsTheFileThereWhole) {
  std::string kept;
  ASSERT_NO_FATAL_FAILURE(playAndEnd(kept));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto pause = [] { return GUI::PageFactory::page(SYM(L"pause")); };
  auto named = [](GUI::Widget *widget) {
    widget->setName(SYM(L"spoilt"));
    return widget;
  };
  struct Case {
    const char *what;
    std::function<void()> spoil;
    std::string where;
  };
  const Case cases[] = {
      {"a page's state time", [&] { pause()->update(nan); },
       "in the page \"pause\"'s own record (its state time or position)"},
      {"a widget's place",
       [&] {
         GUI::Widget *widget = named(new GUI::Widget);
         pause()->addChild(widget);
         widget->setPosition(math::Vector2(4.0f, nan));
       },
       "in the widget \"spoilt\" of the page \"pause\""},
      {"a skeleton widget's scale",
       [&] {
         auto *widget = static_cast<GUI::SkeletonWidget *>(named(new GUI::SkeletonWidget));
         auto *box = new GUI::Widget;
         box->addChild(widget);
         pause()->addChild(box);
         widget->setScale(math::Vector2(nan, 1.0f));
       },
       "in the widget \"spoilt\" of the page \"pause\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case from the good file, whatever the one before left.
    std::filesystem::remove(folder.path("snapshot.bin"));
    std::filesystem::remove(folder.path("snapshot.bin.damaged"));
    folder.write("snapshot.bin", kept);
    startUp();
    ASSERT_TRUE(saidLast("Loaded snapshot"));
    ASSERT_TRUE(shown(L"pause"));
    c.spoil();
    endRun();
    EXPECT_NE(log.find("Snapshot not written: " + folder.path("snapshot.bin") +
                       ": a float that is not a number (nan) at byte "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(", " + c.where + "; the file there is kept"), std::string::npos) << log;
    EXPECT_EQ(folder.read("snapshot.bin"), kept);
  }
  startUp();
  EXPECT_TRUE(saidLast("Loaded snapshot"));
  EXPECT_EQ(log.find("Snapshot refused"), std::string::npos) << log;
  EXPECT_FALSE(folder.exists("snapshot.bin.damaged"));
}

// A place the saved game holds but play never leaves a thing at is refused
// by name, and the file kept aside: the ball's start beyond the level's
// reach, a widget placed or a page moved more than a few windows off (the
// pause card's Continue at x = 1e6 would leave the level never resumed).
// Within those bounds the file is taken, and the page laid out as it is
// made here, the log naming the widget saved elsewhere.
TEST_F(SnapshotFile, APlaceBeyondWherePlayLeavesOneIsRefusedByNameAndKeptAside) {
  saveProfile();
  startUp();
  ASSERT_NE(play(), nullptr);
  GUI::Page *pause = GUI::PageFactory::page(SYM(L"pause"));
  auto *button = new GUI::Widget;
  button->setName(SYM(L"continue"));
  pause->addChild(button);
  pause->enter();
  const std::string valid = snapshotBytes();
  // The level's ball start and word end its part, just before the count of
  // pages.
  const size_t ballStart = pageCountAt(valid) - 4 - 2 * 4;
  // The pause page's record: its name, state, state time, place and flag,
  // then the button's place.
  const std::string pauseName = std::string("\x01pause") + '\0';
  const size_t pauseRecord = valid.find(pauseName, pageCountAt(valid));
  ASSERT_NE(pauseRecord, std::string::npos);
  const size_t pagePlace = pauseRecord + pauseName.size() + 1 + 4;
  const size_t buttonPlace = pagePlace + 2 * 4 + 1;
  auto with = [&](size_t at, float value) {
    std::string bytes = valid;
    memcpy(&bytes[at], &value, 4);
    return bytes;
  };
  const float bound = 2560.0f, past = std::nextafter(bound, INFINITY);
  const std::string continueAt = "the page \"pause\": the widget \"continue\"'s position is ";
  struct Case {
    const char *what;
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"ball start beyond reach", with(ballStart, 65536.0f), "the level's ball start is (65536, "},
      {"Continue at 1e6", with(buttonPlace, 1e6f),
       continueAt + "1e+06, outside the -2560 to 2560 that play leaves it in"},
      {"Continue just past the bound", with(buttonPlace + 4, -past), continueAt + "-2560"},
      {"the page just past the bound", with(pagePlace, past),
       "the page \"pause\": the page \"pause\"'s position is 2560"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string said = expectRefusedAndKept(c.bytes, c.reason);
    EXPECT_EQ(said.find("cut short or damaged"), std::string::npos) << said;
  }
  // At the bound, either way: taken, the button where the page put it.
  for (float x : {bound, -bound}) {
    SCOPED_TRACE(x);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(read(with(buttonPlace, x)));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(button->position().x, 0.0f);
    EXPECT_NE(said.find("Snapshot: the page \"pause\" is laid out for this window (320 x 480), "
                        "not as saved: the widget \"continue\" was saved elsewhere"),
              std::string::npos)
        << said;
  }
}

// A screen that plays a level or shows its result, saved with no level in
// play (as a start of a level whose file was missing once left it): play
// would be a window of one colour that nothing leaves. Such a game is not
// saved, and a start refuses one, naming the screen, and keeps it aside; the
// start goes on to the intro, which leads home.
TEST_F(SnapshotFile, AScreenThatShowsALevelSavedWithoutOneIsRefusedAndKept) {
  saveProfile();
  struct Case {
    const wchar_t *screen;
    std::vector<const wchar_t *> shown;
  };
  const Case cases[] = {
      {L"game", {L"game"}},
      {L"levelComplete", {L"levelCompleteOverlay", L"levelCompleteStage1"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(gametest::utf8(String(c.screen)));
    startUp();
    ASSERT_EQ(Engine::instance()->level(), nullptr);
    GUI::PageFactory &pages = *GUI::PageFactory::instance();
    for (Symbol name : pages.pageNames())
      pages.lookup(name)->setState(GUI::Page::INACTIVE);
    screen::ScreenRegistry::instance().setCurrentByName(Symbol::intern(c.screen));
    for (const wchar_t *name : c.shown)
      gametest::showAsPlayShows(*pages.lookup(Symbol::intern(name)));
    const std::string reason =
        "the screen \"" + gametest::utf8(String(c.screen)) + "\" has no level in play to show";
    const std::string bytes = snapshotBytes();
    expectRefusedAndKept(bytes, reason);

    // Not saved: what the folder held stays.
    folder.write("snapshot.bin", "kept");
    endRun();
    EXPECT_NE(log.find("Snapshot not written: " + folder.path("snapshot.bin") + ": " + reason +
                       "; the file there is kept"),
              std::string::npos)
        << log;
    EXPECT_EQ(folder.read("snapshot.bin"), "kept");

    // A start on such a file: refused, kept, and the intro.
    folder.write("snapshot.bin", bytes);
    startUp();
    EXPECT_NE(log.find("Snapshot refused: " + reason + ". It is kept as snapshot.bin.damaged."),
              std::string::npos)
        << log;
    EXPECT_TRUE(saidLast("No snapshot"));
    EXPECT_EQ(folder.read("snapshot.bin.damaged"), bytes);
    EXPECT_FALSE(folder.exists("snapshot.bin"));
    EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"homeIntro"));
    EXPECT_TRUE(shown(L"homeIntro"));
    std::filesystem::remove(folder.path("snapshot.bin.damaged"));
    shutDown();
  }
}

// A game left on the card of a level that did not start (its file missing)
// resumes at the next start, with the file back, to a page with a way on,
// without the card: it told of that run's start, and the file is back. Left
// over the level list, the list resumes taking presses; left on the home
// menu after a campaign's level, the intro that leads there. In the run
// that showed it, the card stays over a window made again at another size,
// with its words.
TEST_F(SnapshotFile, AGameLeftAfterALevelDidNotStartResumesToAWayOnWithoutTheCard) {
  struct Case {
    const char *what;
    uint32_t mode;
    const wchar_t *left;
    const wchar_t *resumed;
  };
  const Case cases[] = {
      {"from the level list", Engine::SINGLE_LEVEL, L"levelSelect", L"levelSelect"},
      {"in the campaign", Engine::CAMPAIGN, L"home", L"homeIntro"},
  };
  const std::string levelFile = "engineConfig/level00_0.bin";
  const std::string whole = folder.read(levelFile);
  const std::string words = "Level 1 could not be started: its file is missing. (level00_0.bin)";
  auto card = [] {
    return dynamic_cast<GUI::PageLevelNotStarted *>(
        GUI::PageFactory::page(SYM(L"levelNotStarted")));
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    saveProfile();
    std::filesystem::remove(folder.path(levelFile));
    startUp();
    Engine *engine = Engine::instance();
    ASSERT_NE(engine, nullptr);
    engine->setMode(c.mode);
    testing::internal::CaptureStderr();
    screen::ScreenRegistry::instance().switchScreen(SYM(L"game"));
    EXPECT_FALSE(engine->restartLevel());
    for (int i = 0; i < 30; ++i)
      GUI::PageFactory::instance()->update(frame);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), Symbol::intern(c.left));
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->state(), uint32_t(GUI::Page::ACTIVE));
    // The window made again at another size, and back: the same card.
    for (const math::Vector2i size : {math::Vector2i(480, 640), math::Vector2i(320, 480)}) {
      gltest::window().setSize(size);
      testing::internal::CaptureStderr();
      app->windowSizeChanged();
      testing::internal::GetCapturedStderr();
      ASSERT_NE(card(), nullptr);
      EXPECT_EQ(card()->state(), uint32_t(GUI::Page::ACTIVE)) << size.x;
      EXPECT_EQ(gametest::utf8(card()->words()->richText().text()), words);
    }
    endRun();
    ASSERT_TRUE(folder.exists("snapshot.bin")) << log;
    // Saved with the card, as it stood.
    EXPECT_NE(folder.read("snapshot.bin").find("levelNotStarted"), std::string::npos);

    folder.write(levelFile, whole);
    startUp();
    EXPECT_TRUE(saidLast("Loaded snapshot")) << log;
    EXPECT_FALSE(folder.exists("snapshot.bin.damaged"));
    EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), Symbol::intern(c.resumed));
    EXPECT_TRUE(shown(c.resumed));
    EXPECT_FALSE(shown(L"levelNotStarted"));
    EXPECT_FALSE(GUI::PageFactory::instance()->isModalPageShown());
    shutDown();
    std::filesystem::remove(folder.path("snapshot.bin"));
  }
}
