/*
 * Tests the level engine on the EngineTest world: completing a level updates the profile's
 * unlocked, completed and record values and saves; failure and completion lead to the failed page
 * and the level-complete screen; modal pages and a paused framework hold updates and state time;
 * every fifth start unloads textures; bad level files are refused, logged and reported to the
 * front end while the engine stays idle. The fixture provides engine, profile, folder, frontEnd
 * and helpers such as complete, writeLevel and addPage, and a level file is written to the folder
 * before restartLevel reads it. The last test lays level previews out over two textures.
 */
#include "EngineTestSupport.h"
#include "gamesupport/CountedTexture.h"

#include "file/Database.h"
#include "file/Pdl.h"
#include "framework/CorvaneDatabase.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/level/Level.h"

#include <filesystem>

using namespace enginetest;
using gametest::CountedTexture;

namespace {

// Goes through the UTF-8 bytes; bytes.data() is read as a C string, so this relies on the vector
// ending with a terminator.
std::string utf8(const String &wide) {
  container::Vector<char> bytes;
  wide.toUtf8(bytes);
  return bytes.data();
}

} // namespace

// Completion.

TEST_F(EngineTest, AFirstCompletionUnlocksTheNextLevelRecordsItsTotalAndSaves) {
  // Completing index 3 with 500 opens index 4, so at least five levels are unlocked and four count
  // as completed; the first total becomes the record, and user.bin is written.
  complete(3, 500);
  EXPECT_GE(profile().unlocked, 5u);
  EXPECT_EQ(profile().levelScore(3), 500u);
  EXPECT_TRUE(engine->newRecord());
  EXPECT_EQ(profile().completed, 4u);
  EXPECT_TRUE(folder.exists("user.bin"));
}

TEST_F(EngineTest, TheLastLevelUnlocksNothing) {
  // Index 69 is the last of 70, so unlocked and completed both stop at 70.
  complete(69, 100);
  EXPECT_EQ(profile().unlocked, 70u);
  EXPECT_EQ(profile().completed, 70u);
}

TEST_F(EngineTest, ARecordIsReplacedOnlyByAHigherTotal) {
  struct Case {
    uint32_t total;
    uint32_t record;
    bool newRecord;
  };
  // The first completion always records, even a total of 0.
  const Case cases[] = {{0, 0, true}, {800, 800, true}, {300, 800, false}, {900, 900, true}};
  // The cases run in order on the same level, so each is compared with the record the previous
  // case left: 300 after 800 keeps 800.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.total);
    complete(2, c.total);
    EXPECT_EQ(profile().levelScore(2), c.record);
    EXPECT_EQ(engine->newRecord(), c.newRecord);
  }
}

TEST_F(EngineTest, CompletionTurnsToTheLevelCompleteScreenAfterOneAndAHalfSeconds) {
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  screens.addScreen(coretest::bareScreen(L"game"));
  screens.addScreen(coretest::bareScreen(L"levelComplete"));
  screens.switchScreen(SYM(L"game"));
  // The screen is still game after 1.0 second and has turned after a further 0.6, so the switch
  // falls between 1.0 and 1.6 seconds.
  complete(0, 10);
  engine->update(1.0f);
  EXPECT_EQ(screens.currentScreenName(), SYM(L"game"));
  engine->update(0.6f);
  EXPECT_EQ(screens.currentScreenName(), SYM(L"levelComplete"));
}

TEST_F(EngineTest, FailureEntersTheLevelFailedPage) {
  // The failed page is registered before the level starts; setting the staged level's failed flag
  // and running one update puts the engine in FAILED and enters the page.
  GUI::Page *failed = addPage(L"levelFailed", true);
  writeLevel(0);
  engine->restartLevel();
  engine->staged()->failed = true;
  engine->update(0.03f);
  EXPECT_EQ(engine->state(), uint32_t(Engine::FAILED));
  EXPECT_EQ(failed->state(), uint32_t(GUI::Page::ACTIVE));
}

// Starting, holding and leaving.

TEST_F(EngineTest, AModalPageHoldsTheLevelAndItsTime) {
  GUI::Page *pause = addPage(L"pause", true);
  writeLevel(0);
  engine->restartLevel();
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING));
  // One update counts once on the staged level and adds its 0.25 to the state time; the screen
  // timeout is off during play.
  engine->update(0.25f);
  EXPECT_EQ(engine->staged()->updates, 1);
  EXPECT_FLOAT_EQ(engine->stateTime(), 0.25f);
  EXPECT_FALSE(pdl::screenTimeoutEnabled());

  // While the modal pause is active, shouldUpdate is false: the level is not updated, the state
  // time stays 0.25, and the screen timeout is back on.
  pause->enter();
  EXPECT_FALSE(engine->shouldUpdate());
  engine->update(0.25f);
  EXPECT_EQ(engine->staged()->updates, 1);
  EXPECT_FLOAT_EQ(engine->stateTime(), 0.25f);
  EXPECT_TRUE(pdl::screenTimeoutEnabled());

  // After exit both resume: a second update, and 0.5 seconds of state time.
  pause->exit();
  engine->update(0.25f);
  EXPECT_EQ(engine->staged()->updates, 2);
  EXPECT_FLOAT_EQ(engine->stateTime(), 0.5f);

  // A paused framework holds it too.
  framework->setPaused(true);
  engine->update(0.25f);
  EXPECT_EQ(engine->staged()->updates, 2);
}

TEST_F(EngineTest, EveryFifthStartUnloadsAllTexturesButTheLevelsOwn) {
  // Each CountedTexture bumps its own counter: after four starts probe is untouched and forest is
  // at 4; the fifth start brings probe to 1 and forest to 5, while the level's own backgroundBlack
  // stays at 0.
  int probe = 0, forest = 0, own = 0;
  TextureManager &textures = corvaneDatabase()->textureManager();
  textures.addTexture(new CountedTexture(L"probe", probe));
  textures.addTexture(new CountedTexture(L"backgroundForest", forest));
  textures.addTexture(new CountedTexture(L"backgroundBlack", own));
  writeLevel(0);
  for (int start = 1; start <= 4; ++start)
    engine->restartLevel();
  EXPECT_EQ(probe, 0);
  EXPECT_EQ(forest, 4);
  engine->restartLevel();
  EXPECT_EQ(engine->levelStarts(), 5u);
  EXPECT_EQ(probe, 1);
  EXPECT_EQ(forest, 5);
  EXPECT_EQ(own, 0);
}

// After a window change the level's pictures are made resident again: its
// background and every sprite batch's texture.
TEST_F(EngineTest, TouchingTheLevelMakesItsPicturesResident) {
  // unloads is shared by all three textures; each also has its own counter, zeroed after the start
  // and expected at 1 after touch.
  int unloads = 0, background = 0, red = 0, coin = 0;
  TextureManager &textures = corvaneDatabase()->textureManager();
  textures.addTexture(new CountedTexture(L"backgroundBlack", unloads, background));
  textures.addTexture(new CountedTexture(L"blockRedSingle", unloads, red));
  textures.addTexture(new CountedTexture(L"coin", unloads, coin));
  writeLevel(0);
  engine->restartLevel();
  ASSERT_NE(engine->level(), nullptr);
  // The level's background must be this counted backgroundBlack for its count to be checked.
  ASSERT_EQ(engine->level()->backgroundTexture(), textures.getTexture(SYM(L"backgroundBlack")));
  background = red = coin = 0;
  engine->level()->touch();
  EXPECT_EQ(background, 1);
  EXPECT_EQ(red, 1);
  EXPECT_EQ(coin, 1);
}

// Each refusal is logged naming the file and told to the front end once,
// with the level, its file and what was wrong in a player's words.
TEST_F(EngineTest, AMissingEmptyOrDamagedLevelFileIsRefusedAndTheEngineStaysIdle) {
  struct Case {
    const char *name;
    bool write;
    std::string bytes;
    const char *refusal;
  };
  // Every case refuses level index 0.
  profile().current = 0;
  const std::string whole = gametest::emptyLevelFile();
  // A fire turning faster than any level file holds: the refusal names it.
  std::string fastFire;
  {
    // A level holding one fire turning at speed 5000 is written into a buffer, and those bytes
    // become the damaged file of one case.
    Level level(nullptr);
    auto *fire = new Fire(level);
    level.objects().add(fire);
    fire->setSpokes(math::Vector3(3.0f, 3.0f, 0.0f), 5000.0f, 5.0f, 0.0f, 3);
    file::BufferBinary out;
    level.writeFile(out);
    fastFire = gametest::bytesOf(out);
  }
  // Each case sets up its own file state: bytes written, nothing at all, or a folder where the
  // file or its folder should be.
  const Case cases[] = {
      {"missing", false, "", "its file is missing"},
      {"empty", true, "", "its file is empty"},
      {"a folder", false, "", "its file cannot be read (Is a directory)"},
      {"its folder a file", false, "", "its file cannot be read (Not a directory)"},
      {"not a level", true, "level", "its file is damaged"},
      {"cut short", true, whole.substr(0, whole.size() - 1), "its file is damaged"},
      {"a fire too fast", true, fastFire, "its file is damaged"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.write)
      folder.write(levelFile(0), c.bytes);
    // A directory takes the level file's place, so reading it fails with "Is a directory".
    if (std::string(c.name) == "a folder") {
      std::filesystem::remove(folder.path(levelFile(0)));
      ASSERT_TRUE(std::filesystem::create_directories(folder.path(levelFile(0))));
    }
    // The level files' folder, a file in its place: no level file is
    // missing, but none can be read.
    const std::string config = std::filesystem::path(folder.path(levelFile(0))).parent_path();
    const std::string configSaved = config + ".saved";
    // The config folder is moved aside and a plain file is written under its name, so the path to
    // the level runs through a file and fails with "Not a directory".
    if (std::string(c.name) == "its folder a file") {
      std::filesystem::create_directories(config);
      std::filesystem::rename(config, configSaved);
      folder.write(std::filesystem::path(levelFile(0)).parent_path().string(), "not a folder");
    }
    // Refusals are cleared for each case, so the check finds exactly one per case.
    frontEnd.refusals.clear();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(engine->restartLevel());
    std::string log = testing::internal::GetCapturedStderr();
    const std::string path = folder.path() + "/" + levelFile(0);
    ASSERT_EQ(frontEnd.refusals.size(), 1u);
    const LevelRefusal &told = frontEnd.refusals[0];
    EXPECT_EQ(told.level, 0u);
    EXPECT_EQ(utf8(told.file), path);
    EXPECT_EQ(utf8(told.what), c.refusal);
    EXPECT_EQ(utf8(engine->lastRefusal().what), c.refusal);
    // Both folder cases are undone right after their checks, so the next case sees the usual
    // layout.
    if (std::string(c.name) == "a folder")
      std::filesystem::remove(folder.path(levelFile(0)));
    if (std::string(c.name) == "its folder a file") {
      std::filesystem::remove(config);
      std::filesystem::rename(configSaved, config);
    }
    // The log line carries the refusal text followed by the full path of the level file.
    EXPECT_NE(log.find(std::string("Level not started: ") + c.refusal + ": " + folder.path() + "/" +
                       levelFile(0)),
              std::string::npos)
        << log;
    // Only the fast fire adds a detail: the speed and its allowed range in the log, and the speed
    // in told.detail.
    if (c.bytes == fastFire) {
      EXPECT_NE(log.find("(a fire's speed is 5000, outside the -3600 to 3600"), std::string::npos)
          << log;
      EXPECT_NE(utf8(told.detail).find("a fire's speed is 5000"), std::string::npos);
    }
    // No refused case logs a level begin, keeps a level or counts a start.
    EXPECT_EQ(log.find("Level begin"), std::string::npos);
    EXPECT_EQ(engine->state(), uint32_t(Engine::IDLE));
    EXPECT_EQ(engine->level(), nullptr);
    EXPECT_EQ(engine->levelStarts(), 0u);
    // With no level, a frame and an event do nothing.
    engine->update(0.03f);
    testing_support::NullCanvas canvas;
    engine->render(canvas);
    EXPECT_FALSE(engine->handleEvent(framework::InputEvent()));
    // beginLevel with no level leaves the engine IDLE.
    engine->beginLevel();
    EXPECT_EQ(engine->state(), uint32_t(Engine::IDLE));
  }
}

TEST_F(EngineTest, ALevelIndexPastTheCatalogueNeverReachesIt) {
  // Index 70 is one past the last, so no file path is formed and the refusal names an empty file.
  profile().current = 70;
  testing::internal::CaptureStderr();
  engine->restartLevel();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Level not started: the game has no such level (there is no level 70: the "
                     "game has 70)"),
            std::string::npos)
      << log;
  EXPECT_TRUE(engine->levelFilePath().isEmpty());
  EXPECT_EQ(engine->state(), uint32_t(Engine::IDLE));
  ASSERT_EQ(frontEnd.refusals.size(), 1u);
  EXPECT_EQ(frontEnd.refusals[0].level, 70u);
  EXPECT_TRUE(frontEnd.refusals[0].file.isEmpty());
  EXPECT_EQ(utf8(frontEnd.refusals[0].what), "the game has no such level");
}

TEST_F(EngineTest, StartingReadsTheProfilesLevelAndBeginsIt) {
  // The file is written and the level selected before the start; the log names level 5, no refusal
  // is kept, and the state time starts at 0.
  writeLevel(5);
  profile().selectLevel(5);
  testing::internal::CaptureStderr();
  engine->restartLevel();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Level begin: 5"), std::string::npos) << log;
  EXPECT_TRUE(frontEnd.refusals.empty());
  EXPECT_TRUE(engine->lastRefusal().what.isEmpty());
  EXPECT_EQ(utf8(engine->levelFilePath()), folder.path() + "/" + levelFile(5));
  EXPECT_TRUE(engine->levelFileLoaded());
  EXPECT_EQ(engine->state(), uint32_t(Engine::PLAYING));
  EXPECT_EQ(engine->stateTime(), 0.0f);
  // Outside the campaign no campaign begins.
  EXPECT_FALSE(profile().campaignInProgress());
}

TEST_F(EngineTest, LeavingEndsTheLevelAndTheInGamePagesOverIt) {
  // Both in-game pages are active when the level is left; leaveLevel exits them and clears the
  // level, the state and the new-record flag.
  GUI::Page *tutorial = addPage(L"tutorial");
  GUI::Page *ballIntro = addPage(L"ballIntro");
  tutorial->enter();
  ballIntro->enter();
  complete(0, 100);
  engine->leaveLevel();
  EXPECT_EQ(tutorial->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(ballIntro->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(engine->level(), nullptr);
  EXPECT_EQ(engine->state(), uint32_t(Engine::IDLE));
  EXPECT_FALSE(engine->newRecord());
}

TEST_F(EngineTest, LosingFocusPausesOnlyAGameInPlay) {
  GUI::Page *pause = addPage(L"pause", true);
  // With no level, losing focus does not enter pause.
  engine->focusChanged(false);
  EXPECT_EQ(pause->state(), uint32_t(GUI::Page::INACTIVE));
  writeLevel(0);
  // While only the first level is open its play starts in the tutorial.
  engine->restartLevel();
  // In the tutorial state, losing focus still leaves pause inactive.
  ASSERT_EQ(engine->level()->state(), Level::TUTORIAL);
  engine->focusChanged(false);
  EXPECT_EQ(pause->state(), uint32_t(GUI::Page::INACTIVE));

  // With level 1 unlocked the restarted level is in play, so losing focus enters pause, while
  // gaining it does not.
  profile().unlockLevel(1);
  engine->restartLevel();
  engine->focusChanged(true);
  EXPECT_EQ(pause->state(), uint32_t(GUI::Page::INACTIVE));
  engine->focusChanged(false);
  EXPECT_EQ(pause->state(), uint32_t(GUI::Page::ACTIVE));
}

TEST_F(EngineTest, KeepsNoOptionsFile) {
  // Saving options while active writes no options file.
  engine->activate();
  engine->saveOptions();
  engine->deactivate();
  EXPECT_FALSE(folder.exists("engineConfig/options.!"));
}

TEST_F(EngineTest, IsTheCurrentEngineAndWhite) {
  EXPECT_EQ(Engine::instance(), engine);
  EXPECT_EQ(engine->name(), SYM(L"engine"));
  math::Color white = engine->backgroundColor();
  EXPECT_EQ(white.r + white.g + white.b + white.a, 4.0f);
  // Clearing the current engine makes Engine::instance null; the engine is set back so teardown
  // finds it.
  framework::GameEngine::setCurrent(nullptr);
  EXPECT_EQ(Engine::instance(), nullptr);
  framework::GameEngine::setCurrent(engine);
}

TEST(EnginePreview, LevelPreviewsLieInTwoTexturesOfFortyCells) {
  struct Case {
    uint32_t level;
    const wchar_t *texture;
    float x, y;
  };
  // Cells are 64 wide and 96 tall, eight to a row, forty to a texture: 39 is column 7, row 4 at
  // (448, 384); 45 is cell 5 of levelPreviews1 at (320, 0); 69 is cell 29, column 5, row 3 at
  // (320, 288).
  const Case cases[] = {{0, L"levelPreviews0", 0, 0},
                        {39, L"levelPreviews0", 448, 384},
                        {40, L"levelPreviews1", 0, 0},
                        {45, L"levelPreviews1", 320, 0},
                        {69, L"levelPreviews1", 320, 288}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.level);
    Engine::Preview preview = Engine::levelPreviewRect(c.level);
    EXPECT_EQ(preview.texture, Symbol::intern(c.texture));
    EXPECT_EQ(preview.pixels.x, c.x);
    EXPECT_EQ(preview.pixels.x + preview.pixels.width, c.x + 64);
    EXPECT_EQ(preview.pixels.y, c.y);
    EXPECT_EQ(preview.pixels.y + preview.pixels.height, c.y + 96);
  }
}
