// Every float a saved game holds, found where its writer puts it rather than
// from a list: the game's own application plays levels of the data tree
// that between them hold every kind of object (with a spark in flight, a
// charged and a frozen block and a camera move under way besides), with the
// game's pages over them, and writes its snapshot. Each float the writer
// gives is read by the ranged reader, which names it; none is read plainly.
// Set to each value no play leaves it at, it is either refused, naming
// that field, or taken, played for seconds, written back with every float
// a number, and taken again. Needs the generated data (texpack, fontmake,
// skeletonc and levelwriter on data/).

#include "FrontEndWorld.h"
#include "LevelWriter.h"
#include "file/BufferBinary.h"
#include "file/SavedFloat.h"
#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "gamesupport/LevelFileBytes.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "particle/ParticleSystemFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/GLFixture.h"
#include "support/SavedFloatWatch.h"
#include "support/TempFolder.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/blocks/BlockGrid.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/scores/UserProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float frame = 1.0f / 30.0f;
// Seconds of play a taken value is played for.
constexpr int playedFrames = 60;

// The values no play leaves a saved float at, or that only a long game
// does.
const float wrongValues[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::max(),
                             -1.0f,
                             0.0f,
                             16777216.0f,
                             4294967296.0f,
                             std::nextafter(4294967296.0f, std::numeric_limits<float>::infinity())};

// The kinds of object a level file holds, as the level writer plans them.
struct Kind {
  const char *name;
  size_t (*count)(const levelwriter::LevelPlan &);
};
const Kind kinds[] = {
    {"coins", [](const levelwriter::LevelPlan &p) { return p.coins.size(); }},
    {"lava", [](const levelwriter::LevelPlan &p) { return p.lavas.size(); }},
    {"chomps", [](const levelwriter::LevelPlan &p) { return p.chomps.size(); }},
    {"fires", [](const levelwriter::LevelPlan &p) { return p.fires.size(); }},
    {"money bugs", [](const levelwriter::LevelPlan &p) { return p.moneyBugs.size(); }},
    {"doors", [](const levelwriter::LevelPlan &p) { return p.doors.size(); }},
    {"switches", [](const levelwriter::LevelPlan &p) { return p.switches.size(); }},
    {"gates", [](const levelwriter::LevelPlan &p) { return p.gates.size(); }},
    {"worms", [](const levelwriter::LevelPlan &p) { return p.worms.size(); }},
    {"tar balls", [](const levelwriter::LevelPlan &p) { return p.tarBalls.size(); }},
    {"secrets", [](const levelwriter::LevelPlan &p) { return p.secrets.size(); }},
    {"tubes", [](const levelwriter::LevelPlan &p) { return p.tubes.size(); }},
};

// Levels of the catalogue that between them hold every kind, few of them:
// each next one holds the most kinds the ones before lack.
std::vector<levelwriter::LevelPlan> coveringLevels() {
  std::vector<levelwriter::LevelPlan> plans;
  std::vector<std::string> errors;
  EXPECT_TRUE(levelwriter::planLevels(std::string(CORVANE_SOURCE_DIR) + "/data", plans, errors));
  std::set<std::string> lacking;
  for (const Kind &kind : kinds)
    lacking.insert(kind.name);
  std::vector<levelwriter::LevelPlan> chosen;
  while (!lacking.empty()) {
    const levelwriter::LevelPlan *best = nullptr;
    size_t bestCount = 0;
    for (const levelwriter::LevelPlan &plan : plans) {
      size_t count = 0;
      for (const Kind &kind : kinds)
        count += lacking.count(kind.name) && kind.count(plan) > 0;
      if (count > bestCount) {
        best = &plan;
        bestCount = count;
      }
    }
    if (!best) {
      std::string names;
      for (const std::string &name : lacking)
        names += " " + name;
      ADD_FAILURE() << "no level of the catalogue holds" << names;
      break;
    }
    for (const Kind &kind : kinds)
      if (kind.count(*best) > 0)
        lacking.erase(kind.name);
    chosen.push_back(*best);
  }
  return chosen;
}

uint32_t catalogueIndex(const std::string &name) {
  LevelCatalogue &catalogue = LevelCatalogue::instance();
  for (uint32_t i = 0; i < catalogue.levelCount(); ++i)
    if (gametest::utf8(catalogue.levelName(i)) == name)
      return i;
  ADD_FAILURE() << name << " is no level of the catalogue";
  return 0;
}

std::string shown(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(value));
  return text;
}

float floatAt(const std::string &bytes, uint32_t at) {
  float value;
  std::memcpy(&value, &bytes[at], 4);
  return value;
}

// A snapshot as its writer gives it: the bytes and where each float lies.
struct Written {
  std::string bytes;
  std::vector<uint32_t> floats;
};

class SavedGame : public testing::Test {
protected:
  void SetUp() override {
    gltest::canvas();
    FrontEnd::install(&frontEnd);
    // A player who has every level open, past the tutorial.
    UserProfile &profile = UserProfile::instance();
    profile.setLevelsUnlocked(LevelCatalogue::instance().levelCount());
    file::BufferBinary bytes;
    profile.writeTo(bytes);
    folder.write("user.bin", gametest::bytesOf(bytes));
    UserProfile::destroy();

    app = new FolderTumblix(folder);
    Database::current()->setPath(String(CORVANE_SOURCE_DIR) + L"/data");
    corvaneDatabase()->particleSystemFactory().reportMissing = false;
    app->createLayers();
    testing::internal::CaptureStderr();
    while (!app->finishLoad2())
      app->finishLoad1();
    app->finishLoad3();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(Engine::instance(), nullptr) << log;
  }
  void TearDown() override {
    framework::GameEngine::deleteCurrent();
    gametest::tearDownGame();
  }

  // The level in play past its intro, with what play holds only now and
  // then: sparks flying to the ball, a charged and a frozen block, and the
  // camera on its way.
  Level *play(const levelwriter::LevelPlan &plan) {
    testing::internal::CaptureStderr();
    UserProfile::instance().setCurrentLevel(catalogueIndex(plan.name));
    Engine *engine = Engine::instance();
    engine->setMode(Engine::SINGLE_LEVEL);
    screen::ScreenRegistry::instance().switchScreen(SYM(L"game"));
    engine->restartLevel();
    // A game read back starts paused.
    if (GUI::Page *pause = GUI::PageFactory::page(SYM(L"pause")))
      pause->setState(GUI::Page::INACTIVE);
    // Past the ball's intro, where a large level shows the whole room first.
    for (int i = 0; i < 900 && !(engine->level() && engine->level()->state() == Level::PLAYING);
         ++i)
      engine->update(frame);
    Level *level = engine->level();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(level, nullptr) << plan.name << ": " << log;
    if (!level)
      return nullptr;
    EXPECT_EQ(level->state(), Level::PLAYING) << plan.name;
    std::vector<Block *> normal;
    for (const levelwriter::PlacedBlock &placed : plan.blocks)
      if (Block *block = level->blockGrid().blockAt(placed.column, placed.row))
        if (block->kind() == 0 && !block->isDead())
          normal.push_back(block);
    EXPECT_GE(normal.size(), 3u) << plan.name;
    if (normal.size() >= 3) {
      normal[0]->setCharge(1);
      normal[1]->freeze(false);
      level->ball().sparkSystem().emit(3, normal[2]->getPosition());
    }
    const math::Vector3 camera = level->cameraHome();
    level->moveCamera(camera + math::Vector3(6.0f, 3.0f, 4.0f), camera, 1.5f, true);
    level->update(frame);
    EXPECT_GT(level->cameraMove().elapsed, 0.0f);
    return level;
  }

  Written write() {
    testing_support::FloatListingBuffer out;
    app->writeSnapshot(out);
    return {gametest::bytesOf(out), out.floats};
  }

  // Read through the watch: true when taken, with the reason when not.
  bool read(const std::string &bytes, std::string &why) {
    watch.reset(bytes);
    String reason;
    testing::internal::CaptureStderr();
    const bool taken = app->readSnapshot(watch, reason);
    testing::internal::GetCapturedStderr();
    why = gametest::utf8(reason);
    return taken;
  }

  // Seconds of the resumed game, its pages and its level.
  void playOn() {
    testing::internal::CaptureStderr();
    for (int i = 0; i < playedFrames; ++i) {
      app->update(frame);
      if (Level *level = Engine::instance()->level())
        level->update(frame);
    }
    testing::internal::GetCapturedStderr();
  }

  // Every float of a snapshot written now is a number.
  static void expectEveryFloatANumber(const Written &written, const std::string &what) {
    for (uint32_t at : written.floats)
      EXPECT_TRUE(std::isfinite(floatAt(written.bytes, at)))
          << what << ": the float at " << at << " is written as "
          << shown(floatAt(written.bytes, at));
  }

  testing_support::TempFolder folder;
  GameFrontEnd frontEnd;
  FolderTumblix *app = nullptr;
  testing_support::SavedReadWatch watch;
};

class SavedFloats : public SavedGame, public testing::WithParamInterface<size_t> {};

// Where the first float whose name holds each of the words lies, as a
// clean read names them.
uint32_t fieldAt(const std::map<uint32_t, std::wstring> &named,
                 std::initializer_list<const wchar_t *> words) {
  for (const auto &[at, name] : named) {
    bool all = true;
    for (const wchar_t *word : words)
      all = all && name.find(word) != std::wstring::npos;
    if (all)
      return at;
  }
  std::string said;
  for (const wchar_t *word : words)
    said += " \"" + gametest::utf8(String(word)) + "\"";
  ADD_FAILURE() << "no saved float is named with" << said;
  return 0;
}

} // namespace

// The writer's floats are each read by the ranged reader under a name, none
// plainly; and set to one value no play leaves them at, each is refused by
// that name or taken, played, written back as numbers and taken again.
TEST_P(SavedFloats, EveryFloatTheWriterGivesIsRefusedByNameOrPlaysAndIsSavedBack) {
  const float value = wrongValues[GetParam()];
  // A name tried in one level is read by the same reader in the next.
  std::set<std::wstring> tried;
  for (const levelwriter::LevelPlan &plan : coveringLevels()) {
    SCOPED_TRACE(plan.name);
    ASSERT_NE(play(plan), nullptr);
    const Written written = write();
    ASSERT_FALSE(written.floats.empty());
    expectEveryFloatANumber(written, "as played");

    // A clean read names every float and reads none plainly.
    std::string why;
    ASSERT_TRUE(read(written.bytes, why)) << why;
    for (uint32_t at : watch.plain)
      ADD_FAILURE() << "the float at " << at << " is read plainly";
    const std::map<uint32_t, std::wstring> names = watch.named;
    // One place of each name is tried: the others are read by the same
    // reader under the same rule.
    std::map<std::wstring, uint32_t> fields;
    for (uint32_t at : written.floats) {
      const auto name = names.find(at);
      if (name == names.end()) {
        ADD_FAILURE() << "the float at " << at << " is read by no ranged reader";
        continue;
      }
      fields.emplace(name->second, at);
    }

    for (const auto &[field, at] : fields) {
      if (!tried.insert(field).second)
        continue;
      const std::string name = gametest::utf8(String(field.c_str()));
      SCOPED_TRACE(name + " at " + shown(value));
      std::string bytes = written.bytes;
      std::memcpy(&bytes[at], &value, 4);
      if (!read(bytes, why)) {
        EXPECT_NE(why.find(name), std::string::npos) << why;
        continue;
      }
      playOn();
      const Written back = write();
      expectEveryFloatANumber(back, "written back");
      EXPECT_TRUE(read(back.bytes, why)) << "written back and refused: " << why;
    }
    // The next level starts from the game as played.
    ASSERT_TRUE(read(written.bytes, why)) << why;
  }
}

std::string valueName(const testing::TestParamInfo<size_t> &info) {
  static const char *const names[] = {"NaN",          "Infinity",   "MinusInfinity", "Largest",
                                      "MinusLargest", "MinusOne",   "Zero",          "TwoTo24",
                                      "TwoTo32",      "PastTwoTo32"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EachWrongValue, SavedFloats,
                         testing::Range(size_t(0), std::size(wrongValues)), valueName);

// Games saved with one value no play leaves, played from the file at the
// next start: each is refused with the file kept aside, or resumed, played
// with the camera back over the ball and the fire turning, written back at
// the end and taken again.
TEST_F(SavedGame, DamagedValuesAreRefusedAndKeptOrPlayedAndSavedBack) {
  const levelwriter::LevelPlan *withFire = nullptr;
  const std::vector<levelwriter::LevelPlan> levels = coveringLevels();
  for (const levelwriter::LevelPlan &plan : levels)
    if (!plan.fires.empty() && !withFire)
      withFire = &plan;
  ASSERT_NE(withFire, nullptr);
  ASSERT_NE(play(*withFire), nullptr);
  const Written written = write();
  std::string why;
  ASSERT_TRUE(read(written.bytes, why)) << why;
  struct Case {
    const char *what;
    std::vector<std::pair<uint32_t, float>> values;
  };
  const Case cases[] = {
      {"a spark aged -3.4e38",
       {{fieldAt(watch.named, {L"spark", L"age"}), -std::numeric_limits<float>::max()}}},
      {"a camera move under way at 2^24 s of 2^32 s",
       {{fieldAt(watch.named, {L"camera move", L"time"}), 16777216.0f},
        {fieldAt(watch.named, {L"camera move", L"length"}), 4294967296.0f}}},
      {"a fire's phase of 3.4e38",
       {{fieldAt(watch.named, {L"fire", L"phase"}), std::numeric_limits<float>::max()}}},
      {"a block's charge age of -1e30", {{fieldAt(watch.named, {L"charge age"}), -1e30f}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = written.bytes;
    for (const auto &[at, value] : c.values) {
      ASSERT_GT(at, 0u);
      std::memcpy(&bytes[at], &value, 4);
    }
    folder.write("snapshot.bin", bytes);
    testing::internal::CaptureStderr();
    const bool taken = app->readSnapshot();
    const std::string log = testing::internal::GetCapturedStderr();
    if (!taken) {
      EXPECT_NE(log.find("Snapshot refused: "), std::string::npos) << log;
      EXPECT_NE(log.find("It is kept as snapshot.bin.damaged."), std::string::npos) << log;
      EXPECT_EQ(folder.read("snapshot.bin.damaged"), bytes);
      std::filesystem::remove(folder.path("snapshot.bin.damaged"));
      continue;
    }
    Level *level = Engine::instance()->level();
    ASSERT_NE(level, nullptr);
    const auto &fires = level->objects().all<Fire>();
    ASSERT_FALSE(fires.isEmpty());
    const float angle = fires[0]->spokeAngle();
    playOn();
    level = Engine::instance()->level();
    ASSERT_NE(level, nullptr);
    // Moves last a second or two: this one has ended, and the camera
    // follows the ball again.
    EXPECT_FALSE(level->cameraMove().moveXY || level->cameraMove().moveZ);
    EXPECT_NE(level->objects().all<Fire>()[0]->spokeAngle(), angle);
    app->writeSnapshot();
    const Written back = write();
    expectEveryFloatANumber(back, "written back");
    testing::internal::CaptureStderr();
    const bool again = app->readSnapshot();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(again) << said;
  }
}
