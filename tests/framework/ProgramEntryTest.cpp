#include "support/ChildProcess.h"
#include "support/FrameworkTestSupport.h"

#include "assert/Assert.h"
#include "error/OutOfMemory.h"
#include "framework/ProgramEntry.h"
#include "framework/Shell.h"

#include <functional>
#include <new>

using namespace testing_support;

namespace {

// A program that quits as soon as it has begun, printing its arguments when
// asked to, and doing what it is given to do at its begin.
struct SmallProgram : TestFramework {
  bool printArguments = false;
  // Its data tree: the documents folder unless another is named.
  std::string data;
  std::function<void(SmallProgram &)> atBegin;
  String databasePath() override {
    return String::fromUtf8((data.empty() ? documents : data).c_str());
  }
  void handleArguments(const container::Vector<String> &arguments) override {
    if (printArguments)
      for (uint32_t i = 0; i < arguments.size(); ++i) {
        container::Vector<char> bytes;
        arguments[i].toUtf8(bytes);
        printf("%s\n", bytes.data());
      }
    setQuit(true);
    if (atBegin)
      atBegin(*this);
  }
};

// A shell whose video did not start, for the reason given.
struct FailedShell : framework::Shell {
  explicit FailedShell(const wchar_t *reason) { m_videoFailure = reason; }
};

ChildResult runProgram(const std::string &folder, bool printArguments,
                       framework::Shell *(*makeShell)() = nullptr) {
  return runInChild([&] {
    auto *program = new SmallProgram;
    program->documents = folder;
    program->printArguments = printArguments;
    Framework::setInstance(program);
    char name[] = "tumble", flag[] = "--frames";
    char *argv[] = {name, flag};
    int status = runApplication(2, argv, makeShell);
    _exit(status);
  });
}

} // namespace

TEST(ProgramEntry, AnEmptyStandardOutputFileIsRemovedAtExit) {
  TempFolder folder;
  ChildResult child = runProgram(folder.path(), false);
  EXPECT_EQ(child.exitStatus, 0);
  EXPECT_FALSE(folder.exists("stdout.txt"));
  ASSERT_TRUE(folder.exists("stderr.txt"));
  std::vector<std::string> lines = logTexts(folder.read("stderr.txt"));
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Database path: " + folder.path());
  EXPECT_EQ(lines[1], "Documents path: " + folder.path());
  EXPECT_EQ(lines[2].rfind("Operating system version: Palm - ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("Build compile date: ", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4], "Build:  SHIP PALM USE_OPENGL OPENGL_ES USE_SDL USE_STB USE_SDL_MIXER");
  EXPECT_EQ(lines[5], "Framework::begin()");
  EXPECT_EQ(lines[6], "finished Framework::begin()");
  // Ended before loading finished: nothing counted.
  EXPECT_NE(folder.read("stderr.txt")
                .find("FrameRate: 0.00 frames per second (0 frames in 0.00 seconds)\n"),
            std::string::npos);
}

TEST(ProgramEntry, AStandardOutputFileWithOutputIsKept) {
  TempFolder folder;
  ChildResult child = runProgram(folder.path(), true);
  EXPECT_EQ(child.exitStatus, 0);
  EXPECT_EQ(folder.read("stdout.txt"), "tumble\n--frames\n");
}

TEST(ProgramEntry, WithoutVideoTheProgramEndsWithTheReasonAndStatusOne) {
  TempFolder folder;
  ChildResult child = runProgram(folder.path(), false, []() -> framework::Shell * {
    return new FailedShell(L"No available video device");
  });
  EXPECT_EQ(child.exitStatus, 1);
  std::vector<std::string> lines = logTexts(folder.read("stderr.txt"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Framework::begin()");
  EXPECT_EQ(lines.back(), "Video did not start: No available video device");
}

TEST(ProgramEntry, TheApplicationsExitStatusIsTheProgramsResult) {
  struct Failing : SmallProgram {
    void handleArguments(const container::Vector<String> &arguments) override {
      SmallProgram::handleArguments(arguments);
      failRun(L"the test says so");
    }
  };
  TempFolder folder;
  ChildResult child = runInChild([&] {
    auto *program = new Failing;
    program->documents = folder.path();
    Framework::setInstance(program);
    char name[] = "failing";
    char *argv[] = {name};
    _exit(runApplication(1, argv));
  });
  EXPECT_EQ(child.exitStatus, 1);
}

// Every end with a failure status says why in one line on the terminal the
// program was started from (its log goes to its files), last: a video that
// did not start, a refused allocation (naming the file being loaded), a
// failure of the application's own, a failed assertion, and a data folder
// that is not there, for which nothing starts and nothing is written. A run
// that does not fail says nothing there.
TEST(ProgramEntry, EveryFailingEndSaysWhyOnTheTerminal) {
  TempFolder folder;
  struct Case {
    const char *name;
    std::string data;
    std::function<void(SmallProgram &)> atBegin;
    framework::Shell *(*makeShell)();
    int status;
    std::string told;
  };
  const std::string aFile = folder.write("not a folder", "");
  const Case cases[] = {
      {"a run that does not fail", "", nullptr, nullptr, 0, ""},
      {"the video did not start", "", nullptr,
       []() -> framework::Shell * { return new FailedShell(L"No available video device"); }, 1,
       "tumble: Video did not start: No available video device\n"},
      {"out of memory loading a file", "",
       [](SmallProgram &) { throw error::OutOfMemoryLoading(L"data/big.!"); }, nullptr, 1,
       "tumble: Out of memory loading data/big.!\n"},
      {"out of memory", "", [](SmallProgram &) { throw std::bad_alloc(); }, nullptr, 1,
       "tumble: Out of memory\n"},
      {"a failure of its own", "",
       [](SmallProgram &p) { p.failRun(L"--shot x.png: the frame could not be written: why"); },
       nullptr, 1, "tumble: --shot x.png: the frame could not be written: why\n"},
      {"a failed assertion", "", [](SmallProgram &) { CORVANE_ASSERT(1 + 1 == 3); }, nullptr, 255,
       "tumble: stopped by a failed assertion at tests/framework/ProgramEntryTest("},
      {"no data folder", folder.path("no data"), nullptr, nullptr, 1,
       "tumble: the data folder " + folder.path("no data") +
           " is missing; the program runs only in the folder that holds its data tree, and "
           "nothing was read or written\n"},
      {"a file for the data folder", aFile, nullptr, nullptr, 1,
       "tumble: the data folder " + aFile +
           " is not a folder; the program runs only in the "
           "folder that holds its data tree, and nothing was "
           "read or written\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder documents;
    ChildResult child = runInChild([&] {
      auto *program = new SmallProgram;
      program->documents = documents.path();
      program->data = c.data;
      program->atBegin = c.atBegin;
      Framework::setInstance(program);
      char name[] = "./tumble";
      char *argv[] = {name};
      _exit(runApplication(1, argv, c.makeShell));
    });
    EXPECT_EQ(child.exitStatus, c.status);
    // An assertion's line goes on to name the condition.
    if (c.status == 255)
      EXPECT_EQ(child.err.rfind(c.told, 0), 0u) << child.err;
    else
      EXPECT_EQ(child.err, c.told);
    // Without its data nothing started: not even a log.
    EXPECT_EQ(documents.exists("stderr.txt"), c.data.empty()) << documents.path();
  }
}
