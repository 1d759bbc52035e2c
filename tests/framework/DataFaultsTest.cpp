// Every file of the data tree that the load reads, when it is missing,
// cannot be read or is damaged, is noted by its loader once, with what the
// program does without it; the program says the notes once the load is
// done, a line each, leaving out the missing files unless it needs its
// whole data tree.

#include "support/FrameworkTestSupport.h"

#include "audio/Player.h"
#include "file/DataFaults.h"
#include "framework/CorvaneDatabase.h"

#include <filesystem>

using namespace testing_support;

namespace {

struct Expected {
  std::string file;
  std::string problem;
  bool missing;
};

// The faults as "<file> <problem>", the folder's path cut from the front.
std::vector<Expected> noted(const TempFolder &folder) {
  std::vector<Expected> faults;
  for (const file::DataFault &fault : file::takeDataFaults()) {
    container::Vector<char> name, problem;
    fault.file.toUtf8(name);
    fault.problem.toUtf8(problem);
    std::string relative = name.data();
    if (relative.rfind(folder.path() + "/", 0) == 0)
      relative = relative.substr(folder.path().size() + 1);
    faults.push_back({relative, problem.data(), fault.missing});
  }
  return faults;
}

// The load's steps that read the data tree: the loading picture, the
// database's kinds and the soundscapes and music.
void loadEverything(TestFramework &framework) {
  framework.performLoadStep(0);
  framework.loadLoadingScreen();
  corvaneDatabase()->loadAll(0xffffffffu);
  framework.performLoadStep(6);
  framework.performLoadStep(7);
}

struct WholeTreeFramework : TestFramework {
  bool whole = false;
  bool needsWholeDataTree() override { return whole; }
};

} // namespace

// One damaged tree, a fault of another kind in each file: the texture file
// cut in its directory, the sound bank empty, scripts that do not parse,
// are empty, answer no list or are folders, a glyph file missing, a
// skeleton index cut in a name, a loading picture that does not decode;
// with nothing there at all, every file is missing.
TEST_F(FrameworkTest, EveryFileTheLoadReadsIsNotedWhenItDoesNotReadWhole) {
  audio::Player::instance().initialize();
  const std::string noParse =
      "it does not parse as a script; stderr.txt gives the error and its line";
  struct Case {
    const char *name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> folders;
    std::vector<Expected> faults;
  };
  const Case cases[] = {
      {"nothing there",
       {},
       {},
       {{"load/loadingScreen.png", "is missing", true},
        {"ship/mediaPalm/textures.dat", "is missing", true},
        {"config/billboards.!", "is missing", true},
        {"config/fonts.!", "is missing", true},
        {"ship/mediaPalm/sounds.dat", "is missing", true},
        {"config/shapes.!", "is missing", true},
        {"config/particleSystems.!", "is missing", true},
        {"config/skeletons/index.bin", "is missing", true},
        {"config/obstacles.!", "is missing", true},
        {"config/drops.!", "is missing", true},
        {"config/worlds.!", "is missing", true},
        {"config/soundscapes.!", "is missing", true},
        {"config/music.!", "is missing", true}}},
      {"a fault in each file",
       {{"database.!", "5"},
        {"load/loadingScreen.png", "no picture"},
        {"ship/mediaPalm/textures.dat", std::string("\x05\0\0\0", 4)},
        {"config/billboards.!", "[ 1 }"},
        {"config/fonts.!", "[ (name: small: file: \"config/glyphs.!\") ]"},
        {"ship/mediaPalm/sounds.dat", ""},
        {"config/shapes.!", "}"},
        {"config/particleSystems.!", ""},
        {"config/skeletons/index.bin", std::string("\x01\0\x01"
                                                   "ab",
                                                   5)},
        {"config/drops.!", "5"},
        {"config/soundscapes.!", "7"}},
       {"config/music.!"},
       {{"load/loadingScreen.png", "is damaged (it does not decode as a picture)", false},
        {"database.!", "is damaged (it gives no dictionary of settings)", false},
        {"ship/mediaPalm/textures.dat",
         "is damaged (its count of simple records is more than the file can hold)", false},
        {"config/billboards.!", "is damaged (" + noParse + ")", false},
        {"config/glyphs.!", "is missing", true},
        {"ship/mediaPalm/sounds.dat", "is damaged (it is empty)", false},
        {"config/shapes.!", "is damaged (" + noParse + ")", false},
        {"config/particleSystems.!", "is damaged (it is empty)", false},
        {"config/skeletons/index.bin", "is damaged (it ends in a broken name)", false},
        {"config/obstacles.!", "is missing", true},
        {"config/drops.!", "is damaged (it gives no array of drops)", false},
        {"config/worlds.!", "is missing", true},
        {"config/soundscapes.!",
         "is damaged (it gives no list of definitions; stderr.txt says why)", false},
        {"config/music.!", "cannot be read (Is a directory)", false}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder tree;
    Database::current()->setPath(tree.wide());
    for (const auto &file : c.files)
      tree.write(file.first, file.second);
    for (const std::string &made : c.folders)
      std::filesystem::create_directories(tree.path(made));
    file::forgetDataFaults();
    testing::internal::CaptureStderr();
    loadEverything(*framework);
    const std::string log = testing::internal::GetCapturedStderr();
    const std::vector<Expected> faults = noted(tree);
    std::string listed;
    for (const Expected &fault : faults)
      listed += fault.file + " " + fault.problem + "\n";
    ASSERT_EQ(faults.size(), c.faults.size()) << listed;
    for (size_t i = 0; i < faults.size(); ++i) {
      EXPECT_EQ(faults[i].file, c.faults[i].file) << i;
      EXPECT_EQ(faults[i].problem, c.faults[i].problem) << faults[i].file;
      EXPECT_EQ(faults[i].missing, c.faults[i].missing) << faults[i].file;
    }
    // Each file once in a run: a second load notes nothing again.
    testing::internal::CaptureStderr();
    loadEverything(*framework);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(noted(tree).empty());
  }
}

// The lines said: each fault with what the program does without the file,
// in the log and on the terminal; the missing ones only by a program that
// needs its whole data tree, the engine's own running on what is there.
TEST(DataFaults, TheProgramSaysEachFaultOnceAndTheMissingOnesOnlyWhenItNeedsThem) {
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "a program that needs its whole data tree" : "the engine's own");
    auto *program = new WholeTreeFramework;
    program->whole = whole;
    Framework::setInstance(program);
    file::forgetDataFaults();
    file::noteUnopenedDataFile(L"data/none.dat", L"nothing shows");
    file::noteDamagedDataFile(L"data/cut.dat", L"it is cut short",
                              L"its pictures show as "
                              L"placeholders");
    file::noteDamagedDataFile(L"data/none.dat", L"noted again", L"nothing");
    testing::internal::CaptureStderr();
    program->sayDataFaults();
    program->sayDataFaults();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string missing = "data/none.dat is missing; nothing shows";
    const std::string damaged =
        "data/cut.dat is damaged (it is cut short); its pictures show as placeholders";
    std::vector<std::string> expected;
    if (whole)
      expected.push_back("Data tree: " + missing);
    expected.push_back("Data tree: " + damaged);
    EXPECT_EQ(logTexts(said), expected) << said;
    // The terminal's line is the log's without its prefix: each text ends
    // two lines, once.
    auto count = [&](const std::string &text) {
      size_t n = 0;
      for (size_t at = said.find(text + "\n"); at != std::string::npos;
           at = said.find(text + "\n", at + 1))
        ++n;
      return n;
    };
    EXPECT_EQ(count(missing), whole ? 2u : 0u) << said;
    EXPECT_EQ(count(damaged), 2u) << said;
    tearDownFramework();
  }
}
