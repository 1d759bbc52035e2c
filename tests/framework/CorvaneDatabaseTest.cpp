/*
 * Tests CorvaneDatabase as held by Database's static registry, the titled report function, and the
 * staged load. registerDatabase and setCurrent make one database current, and releaseRegistry is
 * called when each test ends. The DatabaseLoad fixture clears the static manager makers and kind
 * loaders before and after each test and registers a new CorvaneDatabase on a temp folder. It then
 * drives the load one loadDatabase call at a time after beginLoad, capturing stderr for each step
 * so the log lines can be compared. Report output is checked in a child process so that the
 * installed sink ends with it.
 */
#include "framework/CorvaneDatabase.h"
#include "error/Report.h"
#include "support/ChildProcess.h"
#include "support/FrameworkTestSupport.h"

#include <gtest/gtest.h>

TEST(CorvaneDatabase, IsItsOwnAssetDatabase) {
  // Registered under 'corvane' and made current, the database answers for its own assets; a plain
  // Database built the same way has none.
  auto *engine = new CorvaneDatabase(Symbol::intern(L"corvane"), L".");
  Database::registerDatabase(engine);
  Database::setCurrent(Symbol::intern(L"corvane"));
  EXPECT_EQ(Database::current(), engine);
  EXPECT_EQ(Database::current()->assetDatabase(), engine);
  EXPECT_EQ(engine->path(), String(L"."));

  Database plain(Symbol::intern(L"plain"), L"data");
  EXPECT_EQ(plain.assetDatabase(), nullptr);
  Database::releaseRegistry();
}

TEST(Report, TitleThenTextOnStandardErrorAndTheSink) {
  static std::string sunk;
  auto child = testing_support::runInChild([] {
    // This first report, before any sink is set, goes only to stderr. After setReportSink each
    // report also reaches the sink, which prints it on stdout between brackets.
    framework::reportTitled(SYM(L"NO SINK"), L"plain\n", false);
    framework::setReportSink([](Symbol title, const String &text) {
      container::Vector<char> a, b;
      title.toString().toUtf8(a);
      text.toUtf8(b);
      fprintf(stdout, "[%s|%s]", a.data(), b.data());
    });
    // The text is passed through as it is: '%s' is not treated as a format.
    framework::reportTitled(SYM(L"WARNING"), L"100% %s done\n", false);
    // A non-ASCII title reaches both streams as UTF-8.
    framework::reportTitled(SYM(L"T\u00e9"), L"x", true);
  });
  EXPECT_EQ(child.exitStatus, 0);
  // With the dialog the text goes through the error report, which ends it with a newline.
  EXPECT_EQ(child.err, "NO SINK\nplain\nWARNING\n100% %s done\nT\xC3\xA9\nx\n");
  EXPECT_EQ(child.out, "[WARNING|100% %s done\n][T\xC3\xA9|x]");
}

namespace {

// A manager that remembers what it was asked to load.
struct RecordingManager : AssetManager {
  // Static, so the test can read what was loaded without holding the manager the database made;
  // SetUp clears it.
  static std::vector<std::string> loads;
  void loadSource(const String &path) override {
    container::Vector<char> bytes;
    path.toUtf8(bytes);
    loads.push_back(bytes.data());
  }
  // Holds nothing, so contains answers false and findNames gives an empty list.
  bool contains(Symbol) const override { return false; }
  container::Vector<Symbol> findNames(const String &) const override { return {}; }
};
std::vector<std::string> RecordingManager::loads;

class DatabaseLoad : public ::testing::Test {
protected:
  void SetUp() override {
    // A framework made by an earlier test in this process leaves its makers
    // and loaders installed; these tests start from none.
    clearWiring();
    RecordingManager::loads.clear();
    // Each test gets a new database on its own temp folder.
    database = new CorvaneDatabase(Symbol::intern(L"loadTest"), folder.wide());
    Database::registerDatabase(database);
  }
  void TearDown() override {
    clearWiring();
    Database::releaseRegistry();
  }
  static void clearWiring() {
    // Every kind from 0 to KIND_COUNT - 1 gets a null maker and a null loader.
    for (int kind = 0; kind < CorvaneDatabase::KIND_COUNT; ++kind) {
      CorvaneDatabase::setManagerMaker(CorvaneDatabase::Kind(kind), nullptr);
      CorvaneDatabase::setKindLoader(CorvaneDatabase::Kind(kind), nullptr);
    }
  }
  // Runs one load step with stderr captured and returns the logged texts, so each step's messages
  // are checked on their own.
  std::vector<std::string> step(uint32_t mask) {
    testing::internal::CaptureStderr();
    database->loadDatabase(mask);
    return testing_support::logTexts(testing::internal::GetCapturedStderr());
  }

  testing_support::TempFolder folder;
  CorvaneDatabase *database = nullptr;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(DatabaseLoad, ScriptKindsLoadFromTheirSourceOrCompiledFile) {
  CorvaneDatabase::setManagerMaker(CorvaneDatabase::FONTS, [](CorvaneDatabase &) -> AssetManager * {
    return new RecordingManager;
  });
  folder.write("config/billboards.!", "( )");
  folder.write("config/fonts.!.bin", "compiled");
  testing::internal::CaptureStderr();
  // beginLoad logs the start, and each loadDatabase call after it takes one step.
  database->beginLoad();
  EXPECT_EQ(testing_support::logTexts(testing::internal::GetCapturedStderr()),
            Lines{"Loading database..."});
  std::string root = folder.path();
  // The first step logs nothing; the next loads the billboards from their source file.
  EXPECT_EQ(step(0xffffffffu), Lines{});
  EXPECT_EQ(step(0xffffffffu), Lines{"Loaded quip: " + root + "/config/billboards.!"});
  // Only the compiled file is there; the manager still gets the source path.
  EXPECT_EQ(step(0xffffffffu), Lines{"Loaded quip: " + root + "/config/fonts.!"});
  EXPECT_EQ(RecordingManager::loads, std::vector<std::string>{root + "/config/fonts.!"});
  EXPECT_NE(database->existingManager(CorvaneDatabase::BILLBOARDS), nullptr);
  // Sounds are skipped with a reason and shapes with no file give 'No assets'; neither leaves a
  // manager behind.
  EXPECT_EQ(step(0xffffffffu), Lines{"Not loading sounds because audio player is not initialized"});
  EXPECT_EQ(database->existingManager(CorvaneDatabase::AUDIO_LIBRARY), nullptr);
  EXPECT_EQ(step(0xffffffffu), Lines{"No assets: shapes"});
  EXPECT_EQ(database->existingManager(CorvaneDatabase::SHAPES), nullptr);
  // Five more steps, after which the load is still not done.
  for (int i = 5; i < 10; ++i)
    step(0xffffffffu);
  EXPECT_FALSE(database->loadDone());
  // "Loaded database" goes through the loading messages switched off.
  EXPECT_EQ(step(0xffffffffu), Lines{});
  EXPECT_TRUE(database->loadDone());
  // The eleventh call ends the load with loadStep at 10; later calls log nothing, and the load
  // stays done.
  EXPECT_EQ(database->loadStep(), 10u);
  EXPECT_EQ(step(0xffffffffu), Lines{});
  EXPECT_TRUE(database->loadDone());
}

// With only LOAD_WORLDS set, the other steps pass silently and the billboards file goes unread.
// The tenth step, for the worlds, is the one that logs.
TEST_F(DatabaseLoad, MaskedStepsOnlyAdvance) {
  folder.write("config/billboards.!", "( )");
  database->beginLoad();
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(step(CorvaneDatabase::LOAD_WORLDS), Lines{}) << i;
  EXPECT_EQ(step(CorvaneDatabase::LOAD_WORLDS), Lines{"No assets: worlds"});
  EXPECT_FALSE(database->loadDone());
  EXPECT_EQ(step(CorvaneDatabase::LOAD_WORLDS), Lines{});
  EXPECT_TRUE(database->loadDone());
  EXPECT_EQ(database->existingManager(CorvaneDatabase::BILLBOARDS), nullptr);
}

TEST_F(DatabaseLoad, UnloadDeletesTheManagersOfTheMask) {
  // manager() makes a kind's manager when none exists, as the last line shows by getting one again
  // after unload deleted it.
  AssetManager *sounds = &database->manager(CorvaneDatabase::AUDIO_LIBRARY);
  database->manager(CorvaneDatabase::MESHES);
  database->manager(CorvaneDatabase::FONTS);
  database->unload(CorvaneDatabase::LOAD_SOUNDS | CorvaneDatabase::LOAD_ALL);
  EXPECT_EQ(database->existingManager(CorvaneDatabase::AUDIO_LIBRARY), nullptr);
  EXPECT_EQ(database->existingManager(CorvaneDatabase::FONTS), nullptr);
  // The meshes have no load step and stay.
  EXPECT_NE(database->existingManager(CorvaneDatabase::MESHES), nullptr);
  (void)sounds;
  EXPECT_NE(&database->manager(CorvaneDatabase::AUDIO_LIBRARY), nullptr);
}

// The settings are read when the load begins, before the skeletons need them.
TEST_F(DatabaseLoad, BeginningALoadReadsTheSettingsFile) {
  // Stderr is captured and dropped around the settings reads.
  testing::internal::CaptureStderr();
  database->beginLoad();
  // Without database.! the flag stays false.
  EXPECT_FALSE(database->loadMonolithicSkeletonFile());
  folder.write("database.!", "( loadMonolithicSkeletonFile: 1 )");
  database->beginLoad();
  EXPECT_TRUE(database->loadMonolithicSkeletonFile());
  folder.write("database.!", "( other: 1 )");
  database->beginLoad();
  // A file without the key leaves the flag alone, and beginLoad never clears it.
  EXPECT_TRUE(database->loadMonolithicSkeletonFile());
  // The string 'false' clears the flag that the earlier '1' set.
  folder.write("database.!", "( loadMonolithicSkeletonFile: 'false' )");
  database->beginLoad();
  EXPECT_FALSE(database->loadMonolithicSkeletonFile());
  // Not a dictionary: nothing changes.
  folder.write("database.!", "1");
  database->beginLoad();
  EXPECT_FALSE(database->loadMonolithicSkeletonFile());
  testing::internal::GetCapturedStderr();
}
