// The program itself, started as a person would under an X server (a private
// Xvfb when no display is given), for 60 frames.

#include "support/ProgramRun.h"
#include "support/ProgramUnderX.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace testing_support;

TEST(Program, RunsSixtyFramesUnderX) {
  std::string program = builtProgram("source/app/corvane");
  if (access(program.c_str(), X_OK) != 0)
    GTEST_SKIP() << "the program is not built: " << program;

  std::unique_ptr<PrivateDisplay> own;
  std::string display = displayForProgram(own);
  ASSERT_FALSE(display.empty()) << "no X server: set DISPLAY or install Xvfb";

  TempFolder folder;
  ASSERT_EQ(mkdir(folder.path("data").c_str(), 0700), 0);
  int status =
      runProgram(program, {"--frames", "60"}, folder.path(), display, 180, {}, "terminal.txt");
  std::string log = contentsOf(folder.path("stderr.txt"));
  ASSERT_EQ(status, 0) << log;
  // The engine's program needs no file of its data tree: on an empty one
  // it says nothing of the files it did not find.
  EXPECT_EQ(folder.read("terminal.txt"), "");

  std::vector<const char *> lines = {
      "Database path: data", "Operating system version: ",
      "Build:  SHIP PALM USE_OPENGL OPENGL_ES USE_SDL USE_STB USE_SDL_MIXER",
      "PDL Hardware: Desktop", "Opened window", "finished Framework::begin()",
      // No sound device: a warning, and the program goes on silent.
      "initializeSDLMixer()", "Failed to ", "Initialized audio.", "Created layers.",
      "Not loading sounds because audio player is not initialized", "Loaded database.",
      // Without fonts the frame-rate meter is an empty box, black on black.
      "Finished load.", "Last frame: 320x480, clear colour 0,0,0, 0 pixels differ", "FrameRate: "};
  const char *missing = missingInOrder(log, lines);
  EXPECT_EQ(missing, nullptr) << "missing or out of order: " << missing << "\n" << log;
  EXPECT_NE(log.find("(60 frames in "), std::string::npos) << log;
  // Nothing went to standard output, so its file was removed.
  EXPECT_NE(access(folder.path("stdout.txt").c_str(), F_OK), 0);
}

// With the project's generated data the program shows its loading picture,
// loads its font and draws the frame rate in it.
TEST(Program, DrawsTheFrameRateWithTheProjectsFont) {
  std::string program = builtProgram("source/app/corvane");
  if (access(program.c_str(), X_OK) != 0)
    GTEST_SKIP() << "the program is not built: " << program;
  const std::string data = std::string(CORVANE_SOURCE_DIR) + "/data";
  for (const char *generated : {"/config/fonts.!", "/load/loadingScreen.png"})
    ASSERT_EQ(access((data + generated).c_str(), R_OK), 0)
        << data + generated << " is made by tools/fontmake and tools/texpack (./test.sh runs them)";

  std::unique_ptr<PrivateDisplay> own;
  std::string display = displayForProgram(own);
  ASSERT_FALSE(display.empty()) << "no X server: set DISPLAY or install Xvfb";

  TempFolder folder;
  ASSERT_EQ(symlink(data.c_str(), folder.path("data").c_str()), 0);
  int status =
      runProgram(program, {"--frames", "60"}, folder.path(), display, 180, {}, "terminal.txt");
  std::string log = contentsOf(folder.path("stderr.txt"));
  ASSERT_EQ(status, 0) << log;
  // Every file of the tree read whole: nothing to say.
  EXPECT_EQ(folder.read("terminal.txt"), "");
  EXPECT_EQ(log.find("Data tree: "), std::string::npos) << log;
  const char *missing =
      missingInOrder(log, {"Loaded quip: data/config/fonts.!", "Finished load.", "Last frame: "});
  EXPECT_EQ(missing, nullptr) << "missing or out of order: " << missing << "\n" << log;
  EXPECT_EQ(log.find("not found"), std::string::npos) << log;
  EXPECT_EQ(log.find("did not load"), std::string::npos) << log;
  // The meter's white digits on the black frame.
  const std::string mark = "Last frame: 320x480, clear colour 0,0,0, ";
  size_t at = log.find(mark);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_GT(std::stoi(log.substr(at + mark.size())), 20) << log;
}

namespace {

struct Corvane : ProgramRun {
  Corvane() : ProgramRun("source/app/corvane") {}
};

} // namespace

// A stop signal ends the program within seconds: normally while its loop
// runs, saving nothing once a script that holds the loop for ever has spent
// the main thread's processor bound.
TEST(Program, EndsWithinSecondsOfAStopSignal) {
  struct Case {
    const char *name;
    const char *pages;
    int signal;
    const char *file;
    const char *running;
    int status;
    const char *last;
  };
  // A countdown that calls itself in tail position: it never reaches the
  // procedure limit and prints without end.
  const char *endless = "countdown: { dup println 1 - countdown } def\n3 countdown\n";
  const Case cases[] = {
      {"a page script that never ends", endless, SIGTERM, "stdout.txt", "\n-20\n", 128 + SIGTERM,
       "Stopped: the main loop spent 3 s of processor time after the signal without coming "
       "back; nothing was saved"},
      {"the same, with SIGINT", endless, SIGINT, "stdout.txt", "\n-20\n", 128 + SIGINT,
       "Stopped: the main loop spent 3 s of processor time after the signal without coming "
       "back; nothing was saved"},
      {"running, SIGTERM", nullptr, SIGTERM, "stderr.txt", "Finished load.", 0, "FrameRate: "},
      {"running, SIGINT", nullptr, SIGINT, "stderr.txt", "Finished load.", 0, "FrameRate: "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Corvane run;
    if (!run.built())
      GTEST_SKIP() << "the program is not built: " << run.program;
    if (!run.ready())
      return;
    std::vector<std::string> arguments;
    if (c.pages)
      arguments = {"--pages", run.folder.write("endless.!", c.pages)};
    pid_t pid = startProgram(run.program, arguments, run.folder.path(), run.display);
    ASSERT_GT(pid, 0);
    if (!waitForText(run.folder.path(c.file), c.running, kGenerousSeconds)) {
      kill(pid, SIGKILL);
      waitFor(pid, 5);
      FAIL() << "never got to " << c.running << "\n" << run.log();
    }
    // Ended by itself, however slowly a loaded machine runs it; the bound
    // is against a hang only (past it the program is killed).
    double took = 0;
    int status = stopProgram(pid, c.signal, 120, took);
    EXPECT_EQ(status, c.status) << run.log();
    EXPECT_NE(run.log().find(c.last), std::string::npos) << run.log();
  }
}

// A command line the program would not run as asked is refused before
// anything starts, with one line and the status 2; the usage asked for is
// printed on standard output, with the status 0.
TEST(Program, RefusesABadCommandLineAndPrintsItsUsage) {
  const std::string frames = ": not a number of frames from 1 to 4294967295\n";
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {{"--frames", "5", "--wrold", "demo"},
       2,
       "corvane: unknown option --wrold; corvane --help lists the options\n"},
      {{"--frames", "abc"}, 2, "corvane: --frames abc" + frames},
      {{"--frames", "0"}, 2, "corvane: --frames 0" + frames},
      {{"--frames", "-1"}, 2, "corvane: --frames -1" + frames},
      {{"--frames", "4294967296"}, 2, "corvane: --frames 4294967296" + frames},
      {{"--frames", "12x"}, 2, "corvane: --frames 12x" + frames},
      {{"--frames"}, 2, "corvane: --frames needs a number of frames; none given\n"},
      {{"--frames", "2", "--frames", "3"}, 2, "corvane: --frames 3: given twice\n"},
      {{"--world", "--frames", "5"},
       2,
       "corvane: --world needs a world name, not the switch --frames\n"},
      {{"--frames", "5", "--world"}, 2, "corvane: --world needs a world name; none given\n"},
      {{"--pages", ""}, 2, "corvane: --pages \"\": not a file name\n"},
      {{"--shot", "s.png"}, 2, "corvane: --shot s.png: needs --frames N to know the last frame\n"},
      {{"--verbose", "--verbose"}, 2, "corvane: --verbose: given twice\n"},
      // The game's switches are not the engine's.
      {{"--level", "3"}, 2, "corvane: unknown option --level; corvane --help lists the options\n"},
      {{"--help"}, 0, ""},
      {{"-h", "--frames", "0"}, 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.arguments[0] + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
    Corvane run;
    if (!run.built())
      GTEST_SKIP() << "the program is not built: " << run.program;
    run.folder.write("data/config/.keep", "");
    EXPECT_EQ(runWithoutDisplay(run.program, c.arguments, run.folder.path(), 180), c.status);
    EXPECT_EQ(contentsOf(run.folder.path("said.txt")), c.said);
    const std::string told = contentsOf(run.folder.path("told.txt"));
    if (c.status != 0) {
      EXPECT_EQ(told, "");
    } else {
      EXPECT_EQ(told.rfind("usage: corvane [OPTION]...\n", 0), 0u) << told;
      for (const char *name : {"--frames N ", "--shot FILE ", "--verbose ", "--pages FILE ",
                               "--world NAME ", "--help, -h "})
        EXPECT_NE(told.find(std::string("\n  ") + name), std::string::npos) << name;
      EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 7) << told;
    }
    EXPECT_FALSE(run.folder.exists("stderr.txt"));
  }
}

TEST(Program, AShotThatCannotBeWrittenFailsTheRun) {
  struct Case {
    const char *name;
    const char *file;
    std::function<void(const std::string &)> make;
    mode_t kind;
    const char *why;
  };
  const Case cases[] = {
      {"a folder of that name", "shot.png", [](const std::string &p) { mkdir(p.c_str(), 0700); },
       S_IFDIR, "not a regular file"},
      {"a pipe of that name", "shot.png", [](const std::string &p) { mkfifo(p.c_str(), 0600); },
       S_IFIFO, "not a regular file"},
      {"in a folder that does not exist", "no/such/shot.png", [](const std::string &) {}, 0,
       "No such file or directory"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Corvane run;
    if (!run.built())
      GTEST_SKIP() << "the program is not built: " << run.program;
    if (!run.ready())
      return;
    const std::string shot = run.folder.path(c.file);
    c.make(shot);
    int status = runProgram(run.program, {"--frames", "2", "--shot", shot}, run.folder.path(),
                            run.display, 180, {}, "terminal.txt");
    EXPECT_EQ(status, 1) << run.log();
    EXPECT_NE(run.log().find("Frame shot: could not write " + shot), std::string::npos)
        << run.log();
    // The terminal says it too, last, naming the file and why.
    EXPECT_EQ(contentsOf(run.folder.path("terminal.txt")),
              "corvane: --shot " + shot + ": the frame could not be written: " + c.why + "\n");
    // What stood there stays.
    struct stat status2;
    EXPECT_EQ(lstat(shot.c_str(), &status2) == 0 ? status2.st_mode & S_IFMT : 0, c.kind);
  }
}

// The engine's program runs on whatever data tree it is given, and says the
// files there that do not read whole: its skeletons' index empty or cut is
// said on the terminal; one that lists no skeletons is its form of none.
TEST(Program, ASkeletonIndexThatDoesNotReadIsSaid) {
  struct Case {
    const char *name;
    std::string bytes;
    std::string told;
  };
  const std::string index = "data/config/skeletons/index.bin";
  const std::string lost = "; the animations it lists show as placeholders\n";
  const Case cases[] = {
      {"empty", "", "corvane: " + index + " is empty" + lost},
      {"cut after its count", std::string("\x03\0", 2),
       "corvane: " + index + " is damaged (it ends after its count of 3 names)" + lost},
      {"listing no skeletons", std::string("\0\0", 2), ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Corvane run;
    if (!run.built())
      GTEST_SKIP() << "the program is not built: " << run.program;
    if (!run.ready())
      return;
    run.folder.write(index, c.bytes);
    EXPECT_EQ(runProgram(run.program, {"--frames", "2"}, run.folder.path(), run.display, 180, {},
                         "terminal.txt"),
              0)
        << run.log();
    EXPECT_EQ(contentsOf(run.folder.path("terminal.txt")), c.told) << run.log();
  }
}

// A failed builtin's message, with the script's manager and interpreter,
// reaches standard output with --verbose only.
TEST(Program, VerboseShowsTheScriptsFailedBuiltins) {
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "quiet");
    Corvane run;
    if (!run.built())
      GTEST_SKIP() << "the program is not built: " << run.program;
    if (!run.ready())
      return;
    const std::string pages =
        run.folder.write("pages.!", "5 pageExists ( p: (name: p: layer: foregroundMenu:) page )\n");
    std::vector<std::string> arguments = {"--frames", "2", "--pages", pages};
    if (verbose)
      arguments.push_back("--verbose");
    ASSERT_EQ(runProgram(run.program, arguments, run.folder.path(), run.display, 180), 0)
        << run.log();
    const std::string out = contentsOf(run.folder.path("stdout.txt"));
    EXPECT_EQ(out.find("ScriptManager: framework") != std::string::npos, verbose) << out;
    EXPECT_EQ(out.find("builtin_pageExists: ") != std::string::npos, verbose) << out;
  }
}

// With no X server to be had, the video does not start: one more try, then
// one line with SDL's reason and the status 1, no assertion.
TEST(Program, AVideoStartThatFailsEndsWithSDLsReason) {
  std::string program = builtProgram("source/app/corvane");
  if (access(program.c_str(), X_OK) != 0)
    GTEST_SKIP() << "the program is not built: " << program;
  TempFolder folder;
  ASSERT_EQ(mkdir(folder.path("data").c_str(), 0700), 0);
  // A display number no server has: its socket is missing.
  int number = 5000;
  while (access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0)
    ++number;
  int status =
      runProgram(program, {"--frames", "2"}, folder.path(), ":" + std::to_string(number), 60);
  std::string log = contentsOf(folder.path("stderr.txt"));
  EXPECT_EQ(status, 1) << log;
  const char *missing =
      missingInOrder(log, {"Video start failed: ", "; trying once more", "Video did not start: "});
  EXPECT_EQ(missing, nullptr) << "missing or out of order: " << missing << "\n" << log;
  const size_t at = log.find("Video did not start: ");
  ASSERT_NE(at, std::string::npos);
  const std::string reason = log.substr(at + 21, log.find('\n', at) - at - 21);
  EXPECT_FALSE(reason.empty());
  EXPECT_NE(log.find("Video start failed: " + reason + "; trying once more"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// Pages or a world that do not load end the run with the status 1, said in
// the log, with or without --frames, and in one line on the terminal naming
// the file and what is wrong with it (a page script must answer a
// dictionary whose every entry names a page it built, and at least one); a parse error is said in
// the log once, naming its file. A page's script that would take script values past their budget is
// stopped, named in the log, and the program goes on. Without its data folder nothing starts.
TEST(Program, PagesOrAWorldThatDoNotLoadFailTheRun) {
  struct Case {
    const char *name;
    std::vector<std::pair<const char *, const char *>> files;
    std::vector<std::string> arguments;
    int status;
    std::vector<const char *> said;
    // The terminal's line, after "corvane: ".
    std::string told;
    // Run with --frames only: a run without it ends the same way.
    bool framesOnly = false;
  };
  const char *worlds = "[ ( name: broken: path: \"worlds/broken\" ) ]";
  const std::string noScript =
      "--pages pages.!: no script could be read from it (stderr.txt gives the error and its "
      "line)";
  const std::string page = "(name: p: layer: foregroundMenu:) page";
  const std::string pages = "( p: " + page + " )",
                    spawning = "{ f: { 16777216 array f } def f } spawn " + pages,
                    mixed = "( p: " + page + " x: 1 y: (name: b:) box )";
  const std::string notAPage = "\"x\" is not the name of a page the script built: 1",
                    notAPageLine = "pages.!: " + notAPage + "; not read";
  const Case cases[] = {
      {"pages that load", {{"pages.!", pages.c_str()}}, {"--pages", "pages.!"}, 0, {}, ""},
      {"a script that answers no dictionary",
       {{"pages.!", "1"}},
       {"--pages", "pages.!"},
       1,
       {"Load pages: pages.!: the script answered no dictionary of pages but 1",
        "--pages pages.!: its script made no pages: it answered 1, not a dictionary of pages; the "
        "program will end with status 1"},
       "--pages pages.!: its script made no pages: it answered 1, not a dictionary of pages"},
      // Its entries name the pages it made: none, or one that is no page,
      // is a page that did not load.
      {"a script that answers an empty dictionary",
       {{"pages.!", "( )"}},
       {"--pages", "pages.!"},
       1,
       {"--pages pages.!: its script made no pages: it answered an empty dictionary; the program "
        "will end with status 1"},
       "--pages pages.!: its script made no pages: it answered an empty dictionary",
       true},
      {"a script whose entry is no page",
       {{"pages.!", "(x: 1)"}},
       {"--pages", "pages.!"},
       1,
       {notAPageLine.c_str()},
       "--pages pages.!: its script made no pages: the entry " + notAPage +
           " (stderr.txt says each)"},
      {"a script with a page and two entries that are none",
       {{"pages.!", mixed.c_str()}},
       {"--pages", "pages.!"},
       1,
       {notAPageLine.c_str()},
       "--pages pages.!: its script made 1 page: the entry " + notAPage +
           ", and 1 more entries are no pages (stderr.txt says each)",
       true},
      {"pages that do not parse",
       {{"pages.!", "1\n2 }"}},
       {"--pages", "pages.!"},
       1,
       {"loading source: pages.!", "parse error: mismatched '}'\npages.! line 2\n> 2 }\n",
        "--pages pages.!: no script could be read from it"},
       noScript},
      {"an empty page script",
       {{"pages.!", ""}},
       {"--pages", "pages.!"},
       1,
       {"--pages pages.!: the file is empty; the program will end with status 1"},
       "--pages pages.!: the file is empty"},
      {"a page script that makes values without end",
       {{"pages.!", "f: { 16777216 array f } def f"}},
       {"--pages", "pages.!"},
       1,
       {"Script \"Load pages: pages.!\" stopped: script values would hold more than 1073741824 "
        "bytes",
        "Load pages: pages.!: the script answered no dictionary", "--pages pages.!: its script"},
       "--pages pages.!: its script made no pages: it stopped in an error before it answered "
       "(stderr.txt says which)"},
      {"a script a page spawns that makes values without end",
       {{"pages.!", spawning.c_str()}},
       {"--pages", "pages.!"},
       0,
       {"An unnamed script of the manager \"framework\" stopped: script values would hold more "
        "than 1073741824 bytes"},
       ""},
      {"pages that are not there",
       {},
       {"--pages", "none.!"},
       1,
       {"--pages none.!: the file is missing; the program will end with status 1"},
       "--pages none.!: the file is missing"},
      {"pages that are a folder",
       {{"pages.!/.keep", ""}},
       {"--pages", "pages.!"},
       1,
       {"--pages pages.!: it is a folder, not a page script; the program will end with status 1"},
       "--pages pages.!: it is a folder, not a page script"},
      {"a world not listed",
       {{"data/config/worlds.!", worlds}},
       {"--world", "nowhere"},
       1,
       {"--world nowhere: no world of that name in data/config/worlds.!; the program will end "
        "with status 1"},
       "--world nowhere: no world of that name in data/config/worlds.!"},
      // No list to look in: the list is said, not the name.
      {"no list of worlds",
       {},
       {"--world", "nowhere"},
       1,
       {"--world nowhere: the world list data/config/worlds.! is missing; the program will end "
        "with status 1"},
       "--world nowhere: the world list data/config/worlds.! is missing"},
      {"a folder for the list of worlds",
       {{"data/config/worlds.!/.keep", ""}},
       {"--world", "nowhere"},
       1,
       {"--world nowhere: the world list data/config/worlds.! cannot be read (Is a directory); the "
        "program will end with status 1"},
       // The load's line for a file of its data tree that does not read, then the end's.
       "data/config/worlds.! cannot be read (Is a directory); the worlds it lists cannot be "
       "shown\ncorvane: --world nowhere: the world list data/config/worlds.! cannot be read (Is a "
       "directory)"},
      // A list that gives no world to look in: the list is said, with the
      // load's words for it, not the name.
      {"an empty list of worlds",
       {{"data/config/worlds.!", ""}},
       {"--world", "nowhere"},
       1,
       {"--world nowhere: the world list data/config/worlds.! is empty; the program will end "
        "with status 1"},
       "data/config/worlds.! is empty; the worlds it lists cannot be shown\ncorvane: --world "
       "nowhere: the world list data/config/worlds.! is empty"},
      {"a list of worlds of random bytes",
       {{"data/config/worlds.!", "\x93\x11\xfe\x01zz\x80\x7f\n\x02"}},
       {"--world", "nowhere"},
       1,
       {"parse error: unexpected character\n"
        "data/config/worlds.! line 1",
        "--world nowhere: the world list data/config/worlds.! is damaged (it does not parse as a "
        "script; stderr.txt gives the error and its line); the program will end with status 1"},
       "data/config/worlds.! is damaged (it does not parse as a script; stderr.txt gives the error "
       "and its line); the worlds it lists cannot be shown\ncorvane: --world nowhere: the world "
       "list data/config/worlds.! is damaged (it does not parse as a script; stderr.txt gives the "
       "error and its line)"},
      {"a list of worlds that gives no list",
       {{"data/config/worlds.!", "( name: nowhere: path: \"worlds/nowhere\" )"}},
       {"--world", "nowhere"},
       1,
       {"--world nowhere: the world list data/config/worlds.! is damaged (it gives no array of "
        "worlds); the program will end with status 1"},
       "data/config/worlds.! is damaged (it gives no array of worlds); the worlds it lists cannot "
       "be shown\ncorvane: --world nowhere: the world list data/config/worlds.! is damaged (it "
       "gives no array of worlds)"},
      // Read whole and holding nothing: the engine's program, which runs on
      // what is there, says it only as the reason it ends.
      {"a list of no worlds",
       {{"data/config/worlds.!", "[ ]"}},
       {"--world", "nowhere"},
       1,
       {"--world nowhere: the world list data/config/worlds.! gives an empty array of worlds; the "
        "program will end with status 1"},
       "--world nowhere: the world list data/config/worlds.! gives an empty array of worlds"},
      {"a world whose file does not parse",
       {{"data/config/worlds.!", worlds}, {"data/worlds/broken/world.!", "( sky: 1.2.3 )"}},
       {"--world", "broken"},
       1,
       {"parse error: too many decimal points in number literal\ndata/worlds/broken/world.! line 1",
        "--world broken: the world did not load from data/worlds/broken/world.! (stderr.txt says "
        "why); the program will end with status 1"},
       "--world broken: the world did not load from data/worlds/broken/world.! (stderr.txt says "
       "why)"},
      {"no data folder", {{"data", "a file"}}, {"--pages", "pages.!"}, 1, {}, "the data folder "},
  };
  for (const Case &c : cases)
    for (bool frames : {true, false}) {
      // A run that loads would go on until its window closes.
      if (!frames && (c.status == 0 || c.framesOnly))
        continue;
      SCOPED_TRACE(std::string(c.name) + (frames ? ", with --frames" : ", without --frames"));
      Corvane run;
      if (!run.built())
        GTEST_SKIP() << "the program is not built: " << run.program;
      if (!run.ready())
        return;
      for (const auto &file : c.files) {
        if (std::string(file.first) == "data")
          std::filesystem::remove_all(run.folder.path("data"));
        run.folder.write(file.first, file.second);
      }
      std::vector<std::string> arguments;
      if (frames)
        arguments = {"--frames", "2"};
      arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
      EXPECT_EQ(runProgram(run.program, arguments, run.folder.path(), run.display, 180, {},
                           "terminal.txt"),
                c.status)
          << run.log();
      const std::string told = contentsOf(run.folder.path("terminal.txt"));
      if (c.told.empty()) {
        EXPECT_EQ(told, "");
      } else if (c.said.empty()) {
        // Nothing started: the line names the folder, and no log was made.
        EXPECT_EQ(told, "corvane: the data folder " + run.folder.path("data") +
                            " is not a folder; the program runs only in the folder that holds "
                            "its data tree, and nothing was read or written\n");
        EXPECT_FALSE(run.folder.exists("stderr.txt"));
        continue;
      } else {
        EXPECT_EQ(told, "corvane: " + c.told + "\n");
      }
      const std::string log = run.log();
      const char *missing = missingInOrder(log, c.said);
      EXPECT_EQ(missing, nullptr) << "missing or out of order: " << missing << "\n" << log;
      size_t errors = 0;
      for (size_t at = log.find("parse error: "); at != std::string::npos;
           at = log.find("parse error: ", at + 1))
        ++errors;
      // The error, then "translation failed": none of these is inside a
      // procedure, which would say it too.
      EXPECT_EQ(errors, log.find("translation failed") != std::string::npos ? 2u : 0u) << log;
      EXPECT_EQ(contentsOf(run.folder.path("stdout.txt")).find("parse error"), std::string::npos);
    }
}
