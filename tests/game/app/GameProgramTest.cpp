// The game's program, started as a person would under an X server, for 90
// frames: its start-up in order, then the intro, or the level it was given
// started; a level given that does not start ends the run, saying why.

#include "gamesupport/KeptNames.h"
#include "gamesupport/LevelFileBytes.h"
#include "support/ProgramRun.h"
#include "support/ProgramUnderX.h"
#include "support/TempFolder.h"
#include "tumblix/app/ProgramOptions.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace testing_support;

TEST(GameProgram, StartsTheGameOnItsIntroOrTheLevelGivenUnderX) {
  std::string program = builtProgram("game/tumblix/app/tumblix");
  if (access(program.c_str(), X_OK) != 0)
    GTEST_SKIP() << "the program is not built: " << program;
  std::unique_ptr<PrivateDisplay> own;
  std::string display = displayForProgram(own);
  ASSERT_FALSE(display.empty()) << "no X server: set DISPLAY or install Xvfb";

  struct Case {
    const char *name;
    std::vector<std::string> arguments;
    const char *levelFile;
    const char *screen;
    const char *outcome;
  };
  const Case cases[] = {
      // Without a level to play the intro opens.
      {"no level given",
       {"--frames", "90"},
       "data/engineConfig/level00_0.bin",
       "Enter screen: homeIntro",
       "Finished load."},
      {"a level file",
       {"--level", "0", "--frames", "90"},
       "data/engineConfig/level00_0.bin",
       "Enter screen: game",
       "Level begin: 0"},
      // Index 3 is the first variant of the second group.
      {"another level",
       {"--level", "3", "--frames", "90"},
       "data/engineConfig/level01_0.bin",
       "Enter screen: game",
       "Level begin: 3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write("data/config/.keep", "");
    if (c.levelFile)
      folder.write(c.levelFile, gametest::emptyLevelFile());
    int status = runProgram(program, c.arguments, folder.path(), display, 180);
    std::string log = contentsOf(folder.path("stderr.txt"));
    ASSERT_EQ(status, 0) << log;
    const char *missing = missingInOrder(
        log, {"Build snapshot version: 5", "Build server version: 1", "Build saved game version: 2",
              "Opened window", "Initialized system", "finished Framework::begin()",
              "Initialized audio.", "Created layers.", "Loaded database.", "Loaded user profile.",
              "Initialized socket system", c.screen, c.outcome, "FrameRate: "});
    EXPECT_EQ(missing, nullptr) << "missing or out of order: " << missing << "\n" << log;
    EXPECT_NE(log.find("(90 frames in "), std::string::npos) << log;
    // A game that ran keeps the player's profile.
    EXPECT_TRUE(folder.exists("user.bin"));
  }
}

namespace {

struct Game : ProgramRun {
  Game() : ProgramRun("game/tumblix/app/tumblix") {}
};

} // namespace

// A level given to play whose file is missing, cut short or cannot be read
// (a folder in its place): the run ends by itself (no --frames) with the
// status 1, naming the level, its file and what was wrong on the terminal
// it was started from (its standard error is the log file by then), as a
// command line refused before the start does; it saves nothing over the
// player's files.
TEST(GameProgram, ALevelGivenThatDoesNotStartEndsTheRunNamingItsFile) {
  const std::string whole =
      contentsOf(std::string(CORVANE_SOURCE_DIR) + "/data/engineConfig/level00_0.bin");
  ASSERT_GT(whole.size(), 100u) << "no generated level file: run the data tools first";
  struct Case {
    const char *name;
    bool write;
    // The reason, as the log and the terminal give it (from its start).
    std::string reason;
    bool folderThere = false;
  };
  const std::string given = "--level 0: level 1 did not start: its file ";
  const Case cases[] = {
      {"missing", false, given + "is missing: data/engineConfig/level00_0.bin;"},
      {"cut to 100 bytes", true, given + "is damaged: data/engineConfig/level00_0.bin ("},
      {"a folder in its place", false,
       given + "cannot be read (Is a directory): data/engineConfig/level00_0.bin;", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    if (!game.built())
      GTEST_SKIP() << "the program is not built: " << game.program;
    if (!game.ready())
      return;
    if (c.write)
      game.folder.write("data/engineConfig/level00_0.bin", whole.substr(0, 100));
    if (c.folderThere)
      game.folder.write("data/engineConfig/level00_0.bin/.keep", "");
    game.folder.write("snapshot.bin", "the player's saved game");
    // The program's own standard error, where it was started, into a file.
    const int status = runProgram(
        "/bin/sh", {"-c", "exec \"$0\" \"$@\" 2>terminal.txt", game.program, "--level", "0"},
        game.folder.path(), game.display, kGenerousSeconds);
    EXPECT_EQ(status, 1) << game.log();
    const std::string said = contentsOf(game.folder.path("terminal.txt"));
    const std::string onTerminal = "tumblix: " + c.reason.substr(0, c.reason.size() - 1);
    EXPECT_NE(said.find(onTerminal), std::string::npos) << said;
    EXPECT_NE(game.log().find(c.reason), std::string::npos) << game.log();
    EXPECT_NE(game.log().find("; the program will end with status 1"), std::string::npos);
    EXPECT_EQ(contentsOf(game.folder.path("snapshot.bin")), "the player's saved game");
    EXPECT_FALSE(game.folder.exists("user.bin"));
  }
}

// A level given to play does not resume the saved game there, but keeps
// it: as the level starts the file is moved aside whole, said on the
// terminal, and the end saves the run's own game in its place. Where it
// cannot be moved (every name to keep it under taken) the level does not
// start: the run ends with status 1, saying why, and writes nothing.
TEST(GameProgram, ALevelGivenKeepsTheSavedGameAsideOrDoesNotStart) {
  for (const bool noNameFree : {false, true}) {
    SCOPED_TRACE(noNameFree ? "no name free" : "a name free");
    Game game;
    if (!game.built())
      GTEST_SKIP() << "the program is not built: " << game.program;
    if (!game.ready())
      return;
    game.folder.write("data/engineConfig/level00_0.bin", gametest::emptyLevelFile());
    game.folder.write("snapshot.bin", "the player's saved game");
    if (noNameFree)
      gametest::takeEveryKeptName(game.folder, "snapshot.bin.kept");
    std::vector<std::string> arguments = {"-c", "exec \"$0\" \"$@\" 2>terminal.txt", game.program,
                                          "--level", "0"};
    if (!noNameFree)
      arguments.insert(arguments.end(), {"--frames", "30"});
    const int status =
        runProgram("/bin/sh", arguments, game.folder.path(), game.display, kGenerousSeconds);
    const std::string said = contentsOf(game.folder.path("terminal.txt"));
    if (noNameFree) {
      EXPECT_EQ(status, 1) << game.log();
      EXPECT_NE(said.find("tumblix: --level 0: level 1 did not start: the saved game there could "
                          "not be moved aside (1000 copies are kept already): ./snapshot.bin"),
                std::string::npos)
          << said;
      EXPECT_EQ(contentsOf(game.folder.path("snapshot.bin")), "the player's saved game");
      EXPECT_EQ(contentsOf(game.folder.path("snapshot.bin.kept")), "");
      EXPECT_FALSE(game.folder.exists("user.bin"));
    } else {
      EXPECT_EQ(status, 0) << game.log();
      EXPECT_NE(said.find("tumblix: the saved game ./snapshot.bin is not resumed by a run given "
                          "--level 0; it is kept as ./snapshot.bin.kept\n"),
                std::string::npos)
          << said;
      EXPECT_EQ(contentsOf(game.folder.path("snapshot.bin.kept")), "the player's saved game");
      EXPECT_TRUE(game.folder.exists("snapshot.bin"));
      EXPECT_NE(contentsOf(game.folder.path("snapshot.bin")), "the player's saved game");
      EXPECT_TRUE(game.folder.exists("user.bin"));
    }
  }
}

// SIGTERM or SIGINT ends the running game normally, within seconds, with the
// saves of its end.
TEST(GameProgram, EndsWithItsSavesWithinSecondsOfAStopSignal) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    Game game;
    if (!game.built())
      GTEST_SKIP() << "the program is not built: " << game.program;
    if (!game.ready())
      return;
    pid_t pid = startProgram(game.program, {}, game.folder.path(), game.display);
    ASSERT_GT(pid, 0);
    if (!waitForText(game.folder.path("stderr.txt"), "Finished load.", kGenerousSeconds)) {
      kill(pid, SIGKILL);
      waitFor(pid, 5);
      FAIL() << "never finished its load\n" << game.log();
    }
    // Ended by itself, however slowly a loaded machine runs it; the bound
    // is against a hang only (past it the program is killed).
    double took = 0;
    EXPECT_EQ(stopProgram(pid, signal, 120, took), 0) << game.log();
    EXPECT_NE(game.log().find("FrameRate: "), std::string::npos) << game.log();
    // Both are written by the end of the run only.
    EXPECT_TRUE(game.folder.exists("user.bin"));
    EXPECT_TRUE(game.folder.exists("snapshot.bin"));
  }
}

// A command line the game would not play as asked is refused before
// anything starts, with one line and the status 2; the usage asked for is
// printed on standard output, with the status 0.
TEST(GameProgram, RefusesABadCommandLineAndPrintsItsUsage) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {{"--frames", "5", "--levle", "3"},
       2,
       "tumblix: unknown option --levle; tumblix --help lists the options\n"},
      {{"--level", "abc"}, 2, "tumblix: --level abc: not a level number from 0 to 69\n"},
      {{"--level", "999", "--frames", "5"},
       2,
       "tumblix: --level 999: not a level number from 0 to 69\n"},
      {{"--frames", "5", "--level"}, 2, "tumblix: --level needs a level number; none given\n"},
      {{"--help"}, 0, ""},
      {{"-h"}, 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.arguments[0] + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
    Game game;
    if (!game.built())
      GTEST_SKIP() << "the program is not built: " << game.program;
    game.folder.write("data/config/.keep", "");
    EXPECT_EQ(runWithoutDisplay(game.program, c.arguments, game.folder.path(), 180), c.status);
    EXPECT_EQ(contentsOf(game.folder.path("said.txt")), c.said);
    EXPECT_EQ(contentsOf(game.folder.path("told.txt")),
              c.status == 0 ? ProgramOptions::usage() : "");
    // Nothing started: no log, no profile.
    EXPECT_FALSE(game.folder.exists("stderr.txt"));
    EXPECT_FALSE(game.folder.exists("user.bin"));
  }
}

TEST(GameProgram, AShotThatCannotBeWrittenFailsTheRun) {
  Game game;
  if (!game.built())
    GTEST_SKIP() << "the program is not built: " << game.program;
  if (!game.ready())
    return;
  const std::string shot = game.folder.path("shot.png");
  ASSERT_EQ(mkfifo(shot.c_str(), 0600), 0);
  int status = runProgram(game.program, {"--frames", "5", "--shot", shot}, game.folder.path(),
                          game.display, 180);
  EXPECT_EQ(status, 1) << game.log();
  EXPECT_NE(game.log().find("Frame shot: could not write " + shot), std::string::npos)
      << game.log();
  struct stat status2;
  ASSERT_EQ(lstat(shot.c_str(), &status2), 0);
  EXPECT_TRUE(S_ISFIFO(status2.st_mode));
}

// The project's generated data tree as the folder's data folder.
static void linkWholeDataTree(TempFolder &f) {
  std::filesystem::create_directory_symlink(std::string(CORVANE_SOURCE_DIR) + "/data",
                                            f.path("data"));
}

// The player's files, which a run that does not start leaves as they are.
static void writePlayersFiles(TempFolder &f) {
  f.write("user.bin", "the player's");
  f.write("savedCampaigns.bin", "the player's campaigns");
  f.write("snapshot.bin", "the player's game");
}

// Every end with a failure status says why in one line on the terminal the
// game was started from, naming what failed, the log being in its files: a
// shot that cannot be written, a video that does not start, and a data
// folder that is not there or holds no data tree, for which nothing starts
// and nothing is written (the player's files are left as they are).
TEST(GameProgram, EveryFailingEndSaysWhyOnTheTerminal) {
  struct Case {
    const char *name;
    // Makes what the case needs in the folder; the run's arguments.
    std::function<std::vector<std::string>(TempFolder &)> make;
    bool withDisplay;
    // The terminal's line, from the folder's path.
    std::function<std::string(const TempFolder &)> told;
    bool started;
  };
  const std::string noData = "; the program runs only in the folder that holds its data tree, "
                             "and nothing was read or written\n";
  const Case cases[] = {
      // On the whole data tree, of which the start has nothing to say: the
      // failure's line is the terminal's only one.
      {"--shot into a folder that does not exist",
       [](TempFolder &f) -> std::vector<std::string> {
         linkWholeDataTree(f);
         return {"--frames", "5", "--shot", f.path("no/such/shot.png")};
       },
       true,
       [](const TempFolder &f) {
         return "tumblix: --shot " + f.path("no/such/shot.png") +
                ": the frame could not be written: No such file or directory\n";
       },
       true},
      {"--shot onto a folder",
       [](TempFolder &f) -> std::vector<std::string> {
         linkWholeDataTree(f);
         mkdir(f.path("shot.png").c_str(), 0700);
         return {"--frames", "5", "--shot", f.path("shot.png")};
       },
       true,
       [](const TempFolder &f) {
         return "tumblix: --shot " + f.path("shot.png") +
                ": the frame could not be written: not a regular file\n";
       },
       true},
      {"no data folder",
       [](TempFolder &f) -> std::vector<std::string> {
         writePlayersFiles(f);
         return {"--frames", "5"};
       },
       true,
       [&](const TempFolder &f) {
         return "tumblix: the data folder " + f.path("data") + " is missing" + noData;
       },
       false},
      {"an empty data folder",
       [](TempFolder &f) -> std::vector<std::string> {
         std::filesystem::create_directory(f.path("data"));
         writePlayersFiles(f);
         return {"--frames", "5"};
       },
       true,
       [&](const TempFolder &f) {
         return "tumblix: the data folder " + f.path("data") +
                " holds no data tree (its config folder is missing)" + noData;
       },
       false},
      {"a file where the data folder should be",
       [](TempFolder &f) -> std::vector<std::string> {
         f.write("data", "");
         return {"--level", "3", "--frames", "5"};
       },
       true,
       [&](const TempFolder &f) {
         return "tumblix: the data folder " + f.path("data") + " is not a folder" + noData;
       },
       false},
      {"no X server",
       [](TempFolder &f) -> std::vector<std::string> {
         f.write("data/config/.keep", "");
         return {"--frames", "5"};
       },
       false, [](const TempFolder &) { return std::string("tumblix: Video did not start: "); },
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    if (!game.built())
      GTEST_SKIP() << "the program is not built: " << game.program;
    if (!game.ready())
      return;
    std::filesystem::remove_all(game.folder.path("data"));
    const std::vector<std::string> arguments = c.make(game.folder);
    // A display number no server has stands for no X server.
    int number = 5000;
    while (access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0)
      ++number;
    const std::string display = c.withDisplay ? game.display : ":" + std::to_string(number);
    EXPECT_EQ(
        runProgram(game.program, arguments, game.folder.path(), display, 180, {}, "terminal.txt"),
        1)
        << game.log();
    const std::string told = contentsOf(game.folder.path("terminal.txt"));
    const std::string expected = c.told(game.folder);
    // SDL's reason ends the video's line.
    if (c.withDisplay)
      EXPECT_EQ(told, expected);
    else
      EXPECT_TRUE(told.rfind(expected, 0) == 0 && told.find('\n') == told.size() - 1) << told;
    EXPECT_EQ(game.folder.exists("stderr.txt"), c.started);
    if (!c.started) {
      // The player's files are as they were.
      if (game.folder.exists("user.bin")) {
        EXPECT_EQ(game.folder.read("user.bin"), "the player's");
        EXPECT_EQ(game.folder.read("savedCampaigns.bin"), "the player's campaigns");
        EXPECT_EQ(game.folder.read("snapshot.bin"), "the player's game");
      }
      EXPECT_FALSE(game.folder.exists("snapshot.bin.damaged"));
    }
  }
}

// A failed builtin of the game's scripts shows on standard output with
// --verbose only.
TEST(GameProgram, VerboseShowsTheScriptsFailedBuiltins) {
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "quiet");
    Game game;
    if (!game.built())
      GTEST_SKIP() << "the program is not built: " << game.program;
    if (!game.ready())
      return;
    game.folder.write("data/config/billboards.!", "5 pageExists\n[]\n");
    std::vector<std::string> arguments = {"--frames", "2"};
    if (verbose)
      arguments.push_back("--verbose");
    ASSERT_EQ(runProgram(game.program, arguments, game.folder.path(), game.display, 180), 0)
        << game.log();
    const std::string out = contentsOf(game.folder.path("stdout.txt"));
    EXPECT_EQ(out.find("builtin_pageExists: ") != std::string::npos, verbose) << out;
  }
}

// A folder the program may not write takes neither of its log files: both
// programs end at once with status 255, before anything is read, saying on
// the terminal which file and why under their own name. Run as another user
// than root, which the folder's bits would not stop.
TEST(GameProgram, AFolderThatTakesNoLogEndsTheRunWithStatus255) {
  struct Case {
    const char *program;
    const char *name;
  };
  const Case cases[] = {{"game/tumblix/app/tumblix", "tumblix"}, {"source/app/corvane", "corvane"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string program = builtProgram(c.program);
    if (access(program.c_str(), X_OK) != 0)
      GTEST_SKIP() << "the program is not built: " << program;
    TempFolder folder, terminal;
    folder.write("data/config/.keep", "");
    const std::string told = terminal.path("terminal.txt");
    const int said = open(told.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ASSERT_GE(said, 0);
    ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      if (dup2(said, 2) < 0 || chdir(folder.path().c_str()) != 0 ||
          (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)))
        _exit(126);
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      execProgram(program, {"--frames", "5"});
    }
    close(said);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitFor(pid, 180), 255);
    chmod(folder.path().c_str(), 0700);
    EXPECT_EQ(contentsOf(told),
              std::string(c.name) + ": Cannot write ./stdout.txt: Permission denied\n");
    EXPECT_FALSE(folder.exists("stdout.txt"));
    EXPECT_FALSE(folder.exists("stderr.txt"));
  }
}
