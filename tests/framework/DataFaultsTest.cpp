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
        {"ship/mediaPalm/sounds.dat", "is empty", false},
        {"config/shapes.!", "is damaged (" + noParse + ")", false},
        {"config/particleSystems.!", "is empty", false},
        {"config/skeletons/index.bin", "is damaged (it ends in a broken name)", false},
        {"config/obstacles.!", "is missing", true},
        {"config/drops.!", "is damaged (it gives no array of drops)", false},
        {"config/worlds.!", "is missing", true},
        {"config/soundscapes.!", "is damaged (it gives no list of soundscapes)", false},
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
      // A line that sends the reader to the log finds more there.
      if (faults[i].problem.find("stderr.txt") != std::string::npos) {
        EXPECT_NE(log.find(tree.path(faults[i].file) + " line "), std::string::npos) << log;
      }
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

// Each file the load reads, found by what an empty data tree lacks, put
// there empty, in turn: the file is noted as empty, whatever its form (a
// script, a list of records, a picture), never taken in silence, never
// said damaged for a reason it does not have nor sent to the log for more,
// and said by every program, as something put there. The skeletons in both
// their forms (the game's one file, the engine's index), the glyph file a
// font names, and the settings, which the load reads only when they are
// there.
TEST_F(FrameworkTest, EveryFileTheLoadReadsIsNotedWhenItIsEmpty) {
  audio::Player::instance().initialize();
  struct Seed {
    const char *name;
    bool oneFile;
    std::vector<std::pair<std::string, std::string>> files;
  };
  const Seed seeds[] = {
      {"nothing there, the skeletons listed by an index", false, {}},
      {"nothing there, the skeletons in one file", true, {}},
      {"a font that names its glyph file",
       false,
       {{"config/fonts.!", "[ (name: small: file: \"config/glyphs.!\") ]"}}},
  };
  for (const Seed &seed : seeds) {
    SCOPED_TRACE(seed.name);
    corvaneDatabase()->setLoadMonolithicSkeletonFile(seed.oneFile);
    auto load = [&](const std::string &empty) {
      TempFolder tree;
      Database::current()->setPath(tree.wide());
      for (const auto &file : seed.files)
        tree.write(file.first, file.second);
      if (!empty.empty())
        tree.write(empty, "");
      file::forgetDataFaults();
      testing::internal::CaptureStderr();
      loadEverything(*framework);
      testing::internal::GetCapturedStderr();
      return noted(tree);
    };
    std::vector<std::string> read = {"database.!"};
    // The worlds and the obstacles have their readers in the scene's layer,
    // not here: tests/scene/WorldTest.cpp empties theirs.
    for (const Expected &fault : load(""))
      if (fault.missing && fault.file != "config/worlds.!" && fault.file != "config/obstacles.!")
        read.push_back(fault.file);
    ASSERT_GT(read.size(), 10u);
    for (const std::string &file : read) {
      SCOPED_TRACE(file);
      std::string said, problem;
      bool missing = true;
      for (const Expected &fault : load(file)) {
        said += fault.file + " " + fault.problem + "\n";
        if (fault.file == file) {
          problem = fault.problem;
          missing = fault.missing;
        } else {
          EXPECT_EQ(fault.problem, "is missing") << fault.file;
        }
      }
      EXPECT_EQ(problem, "is empty") << said;
      EXPECT_FALSE(missing) << said;
    }
  }
  corvaneDatabase()->setLoadMonolithicSkeletonFile(false);
}

// A file that reads whole and holds nothing is noted as a missing one is,
// said by a program that needs its whole data tree; one whose form is cut
// before it lists anything is damaged.
TEST_F(FrameworkTest, AFileThatHoldsNothingIsNotedAsAMissingOne) {
  audio::Player::instance().initialize();
  struct Case {
    std::string file, bytes;
    bool oneFile;
    Expected fault;
  };
  const std::string none(8, '\0');
  const Case cases[] = {
      {"ship/mediaPalm/textures.dat", none, false, {"", "lists no pictures", true}},
      {"ship/mediaPalm/sounds.dat", none.substr(0, 4), false, {"", "lists no sounds", true}},
      {"config/skeletons/index.bin", none.substr(0, 2), false, {"", "lists no skeletons", true}},
      {"config/skeletons/index.bin",
       "\x02",
       false,
       {"", "is damaged (it is too short to hold its count of names)", false}},
      {"config/skeletons/index.bin",
       std::string("\x02\0", 2),
       false,
       {"", "is damaged (it ends after its count of 2 names)", false}},
      {"config/billboards.!", "[]", false, {"", "gives an empty array of billboards", true}},
      {"config/drops.!", "[ ]", false, {"", "gives an empty array of drops", true}},
      {"config/fonts.!", "[]", false, {"", "gives an empty list of fonts", true}},
      {"config/shapes.!", "[]", false, {"", "defines no shapes", true}},
      {"config/soundscapes.!", "[]", false, {"", "defines no soundscapes", true}},
      {"config/music.!", "[]", false, {"", "defines no music", true}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file + " of " + std::to_string(c.bytes.size()) + " bytes");
    corvaneDatabase()->setLoadMonolithicSkeletonFile(c.oneFile);
    TempFolder tree;
    Database::current()->setPath(tree.wide());
    tree.write(c.file, c.bytes);
    file::forgetDataFaults();
    testing::internal::CaptureStderr();
    loadEverything(*framework);
    testing::internal::GetCapturedStderr();
    bool found = false;
    for (const Expected &fault : noted(tree))
      if (fault.file == c.file) {
        found = true;
        EXPECT_EQ(fault.problem, c.fault.problem);
        EXPECT_EQ(fault.missing, c.fault.missing);
      }
    EXPECT_TRUE(found);
  }
  corvaneDatabase()->setLoadMonolithicSkeletonFile(false);
}

// The soundscapes and the music, each a script answering a list of
// definitions: whatever keeps the file from giving one is said as it is,
// in the log's line as on the terminal's, and the log is pointed to only
// for a parse error, which it gives with its line.
TEST_F(FrameworkTest, SoundscapesAndMusicThatGiveNoDefinitionsSayWhy) {
  audio::Player::instance().initialize();
  const std::string noParse =
      "is damaged (it does not parse as a script; stderr.txt gives the error and its line)";
  struct Case {
    const char *name;
    std::string contents;
    // With "KIND" for "soundscapes" or "music".
    std::string problem;
    bool missing;
  };
  const Case cases[] = {
      {"empty", "", "is empty", false},
      {"random bytes", "\x93\x11\xfe\x01zz\x80\x7f\n\x02", noParse, false},
      {"a list closed as a procedure", "[ (name: rain:) }", noParse, false},
      // Read to its end and run, it leaves no list: nothing for the log to say.
      {"a list cut short", "[ (name: rain: ", "is damaged (it gives no list of KIND)", false},
      {"a number", "42", "is damaged (it gives no list of KIND)", false},
      {"a dictionary", "(name: rain:)", "is damaged (it gives no list of KIND)", false},
      {"a script that stops in an error", "nothingOfThatName",
       "is damaged (it gives no list of KIND)", false},
      {"a list of no definitions", "[ 1 2 ]", "defines no KIND", true},
      {"a folder", "", "cannot be read (Is a directory)", false},
  };
  for (const char *kind : {"soundscapes", "music"}) {
    const std::string file = std::string("config/") + kind + ".!";
    for (const Case &c : cases) {
      SCOPED_TRACE(file + ", " + c.name);
      TempFolder tree;
      Database::current()->setPath(tree.wide());
      if (std::string(c.name) == "a folder")
        std::filesystem::create_directories(tree.path(file));
      else
        tree.write(file, c.contents);
      file::forgetDataFaults();
      testing::internal::CaptureStderr();
      framework->performLoadStep(6);
      framework->performLoadStep(7);
      const std::string log = testing::internal::GetCapturedStderr();
      std::string problem = c.problem;
      const size_t at = problem.find("KIND");
      if (at != std::string::npos)
        problem.replace(at, 4, kind);
      bool found = false;
      for (const Expected &fault : noted(tree))
        if (fault.file == file) {
          found = true;
          EXPECT_EQ(fault.problem, problem);
          EXPECT_EQ(fault.missing, c.missing);
        }
      EXPECT_TRUE(found);
      // The log's own line gives the same reason.
      const std::string loaded =
          kind == std::string("music") ? "No music loaded: " : "No soundscapes loaded: ";
      EXPECT_NE(log.find(loaded + tree.path(file) + " " + problem + "."), std::string::npos) << log;
      if (problem.find("stderr.txt") != std::string::npos) {
        EXPECT_NE(log.find(tree.path(file) + " line "), std::string::npos) << log;
      }
    }
  }
}
