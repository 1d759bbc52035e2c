// The game's program, started under an X server with a player's profile on
// file whose campaign is under way: Play on the home menu (clicked through
// the X server once the intro is over) plays the campaign's level, and the
// profile is written back at the end (needs xdotool); with one it will not
// write, it says so at the start.

#include "gamesupport/LevelFileBytes.h"
#include "gamesupport/ProfileTestSupport.h"
#include "support/ProgramRun.h"
#include "support/ProgramUnderX.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <thread>
#include <vector>

using namespace testing_support;

namespace {

// The run's folder with the project's whole data tree in place of the empty
// one ProgramRun makes.
void onTheWholeDataTree(ProgramRun &game) {
  std::filesystem::remove_all(game.folder.path("data"));
  std::filesystem::create_directory_symlink(std::string(CORVANE_SOURCE_DIR) + "/data",
                                            game.folder.path("data"));
}

} // namespace

TEST(ProfileProgram, PlayGoesOnWithTheCampaignAndTheProfileIsWrittenBack) {
  std::string program = builtProgram("game/tumblix/app/tumblix");
  if (access(program.c_str(), X_OK) != 0)
    GTEST_SKIP() << "the program is not built: " << program;
  if (system("command -v xdotool > /dev/null") != 0)
    GTEST_SKIP() << "no xdotool (tools/setup/deps.sh installs it)";
  std::unique_ptr<PrivateDisplay> own;
  std::string display = ownDisplayForProgram(own);
  ASSERT_FALSE(display.empty()) << "no X server: set DISPLAY or install Xvfb";

  // Level 3 selected, five open, two completed, the campaign under way at
  // level 3.
  profiletest::UserFileSpec spec;
  spec.current = 3;
  spec.unlocked = 5;
  spec.completed = 2;
  spec.campaignLevel = 3;
  std::string stored = profiletest::userFile(spec).bytes;
  TempFolder folder;
  folder.write("data/config/.keep", "");
  // Index 3 is the first variant of the second group.
  folder.write("data/engineConfig/level01_0.bin", gametest::emptyLevelFile());
  folder.write("user.bin", stored);
  int status = -2;
  std::thread run([&] {
    status = runProgram(program, {"--frames", "300"}, folder.path(), display, 180);
  });
  // Play, once the home menu's buttons have come in.
  const std::string logPath = folder.path("stderr.txt");
  const bool home = waitForText(logPath, "Enter screen: home\n", kGenerousSeconds);
  const bool clicked =
      home && clickUntil(display, 115, 322, [&] { return holdsText(logPath, "Level begin: 3"); });
  run.join();
  std::string log = contentsOf(folder.path("stderr.txt"));
  ASSERT_TRUE(home) << log;
  EXPECT_TRUE(clicked);
  ASSERT_EQ(status, 0) << log;
  const char *missing =
      missingInOrder(log, {"Loaded user profile.", "Enter screen: homeIntro",
                           "Enter screen: home\n", "Enter screen: game", "Level begin: 3"});
  EXPECT_EQ(missing, nullptr) << "missing or out of order: " << missing << "\n" << log;
  EXPECT_EQ(log.find("Failed to deserialize user data"), std::string::npos) << log;

  // The version, the id and the three counters, then the level records.
  std::string written = folder.read("user.bin");
  size_t counters = 4 + 1 + 11 + 1;
  ASSERT_GE(written.size(), stored.size());
  EXPECT_EQ(written.substr(0, counters + 6), stored.substr(0, counters + 6));
  EXPECT_EQ(written.substr(counters + 6, 2 + 70 * 13), stored.substr(counters + 6, 2 + 70 * 13));
}

// A profile the run will not write is said at the start, on the terminal the
// game was started from: a user.bin of random bytes reads as of a newer
// version, and a folder stands where the finished campaigns go. The game
// plays on; at its end the profile, the game saved with it and the folder
// are as they were.
TEST(ProfileProgram, AProfileTheRunWillNotWriteIsSaidAtTheStart) {
  ProgramRun game("game/tumblix/app/tumblix");
  if (!game.built())
    GTEST_SKIP() << "the program is not built: " << game.program;
  if (!game.ready())
    return;
  onTheWholeDataTree(game);
  // Random, but for a version no game writes.
  std::string random(2000, '\0');
  std::mt19937 bytes(143);
  for (char &byte : random)
    byte = char(bytes());
  random[3] = char(0xc5);
  uint32_t version;
  memcpy(&version, random.data(), 4);
  game.folder.write("user.bin", random);
  game.folder.write("snapshot.bin", "the player's game");
  std::filesystem::create_directory(game.folder.path("savedCampaigns.bin"));

  EXPECT_EQ(runProgram(game.program, {"--frames", "30"}, game.folder.path(), game.display, 180, {},
                       "terminal.txt"),
            0)
      << game.log();
  const std::string profile = "the profile ./user.bin is kept as it is, not written: its "
                              "version is " +
                              std::to_string(version) +
                              ", newer than this game's 2; this run's progress is not saved",
                    campaigns = "the finished campaigns ./savedCampaigns.bin are kept as they "
                                "are, not written: it cannot be opened (it is a folder); a "
                                "campaign finished in this run is not saved";
  EXPECT_EQ(game.folder.read("terminal.txt"),
            "tumblix: " + profile + "\ntumblix: " + campaigns + "\n");
  // Said at the start, before the first screen.
  const char *missing =
      missingInOrder(game.log(), {profile.c_str(), campaigns.c_str(), "Enter screen: homeIntro"});
  EXPECT_EQ(missing, nullptr) << "missing or out of order: " << missing << "\n" << game.log();
  EXPECT_EQ(game.folder.read("user.bin"), random);
  EXPECT_EQ(game.folder.read("snapshot.bin"), "the player's game");
  EXPECT_TRUE(std::filesystem::is_directory(game.folder.path("savedCampaigns.bin")));
  EXPECT_FALSE(game.folder.exists("user.bin.damaged"));
}

// A player's file the start refuses is moved aside byte for byte and said
// on the terminal, once: the file, why, and where it is kept. The game saved
// with a profile refused (emptied or cut short) is not resumed, as no new
// profile resumes it, and is kept aside too, so that the run's own game is
// saved in its place. Whole files say nothing.
TEST(ProfileProgram, APlayersFileTheStartRefusesIsKeptAsideAndSaid) {
  ProgramRun game("game/tumblix/app/tumblix");
  if (!game.built())
    GTEST_SKIP() << "the program is not built: " << game.program;
  if (!game.ready())
    return;
  onTheWholeDataTree(game);
  // A game left in play of level 2, as a player leaves it.
  ASSERT_EQ(runProgram(game.program, {"--level", "1", "--frames", "90"}, game.folder.path(),
                       game.display, secondsForFrames(90)),
            0)
      << game.log();
  const std::string saved = game.folder.read("snapshot.bin"),
                    profile = game.folder.read("user.bin");
  ASSERT_FALSE(saved.empty());
  ASSERT_GT(profile.size(), 2000u);
  std::string random(300, '\0');
  std::mt19937 bytes(147);
  for (char &byte : random)
    byte = char(bytes());
  const std::string campaigns = profiletest::savedCampaignsFile(9, 3);

  struct Case {
    const char *what;
    // The player's files as the start finds them.
    std::map<std::string, std::string> files;
    // The terminal's lines without the program's name; "..." stands for the
    // reader's own reason.
    std::vector<std::string> said;
    // Each copy kept and the file it holds, byte for byte.
    std::map<std::string, std::string> kept;
  };
  const std::string newProfile = "; it is kept as ./user.bin.damaged, and the game starts with a "
                                 "new profile",
                    gameKept = "the saved game ./snapshot.bin is not resumed, as the profile it "
                               "was saved with is refused; it is kept as ./snapshot.bin.kept";
  const Case cases[] = {
      {"whole files",
       {{"user.bin", profile},
        {"snapshot.bin", saved},
        {"savedCampaigns.bin", profiletest::savedCampaignsFile(3, 3)}},
       {},
       {}},
      {"the profile emptied",
       {{"user.bin", ""}, {"snapshot.bin", saved}},
       {"the profile ./user.bin is refused (file exists but is empty)" + newProfile, gameKept},
       {{"user.bin.damaged", ""}, {"snapshot.bin.kept", saved}}},
      {"the profile cut to 2000 bytes",
       {{"user.bin", profile.substr(0, 2000)}, {"snapshot.bin", saved}},
       {"the profile ./user.bin is refused (file is ..." + newProfile, gameKept},
       {{"user.bin.damaged", profile.substr(0, 2000)}, {"snapshot.bin.kept", saved}}},
      {"the saved game of random bytes",
       {{"user.bin", profile}, {"snapshot.bin", random}},
       {"the saved game ./snapshot.bin is refused (...); it is kept as ./snapshot.bin.damaged and "
        "not resumed"},
       {{"snapshot.bin.damaged", random}}},
      {"the finished campaigns damaged",
       {{"user.bin", profile}, {"snapshot.bin", saved}, {"savedCampaigns.bin", campaigns}},
       {"the finished campaigns ./savedCampaigns.bin are refused (damaged: the count of finished "
        "campaigns is 9; the 174 bytes that follow are 3 records); they are kept as "
        "./savedCampaigns.bin.damaged, and the list starts empty"},
       {{"savedCampaigns.bin.damaged", campaigns}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    std::filesystem::create_directory_symlink(std::string(CORVANE_SOURCE_DIR) + "/data",
                                              folder.path("data"));
    for (const auto &[name, content] : c.files)
      folder.write(name, content);
    EXPECT_EQ(runProgram(game.program, {"--frames", "30"}, folder.path(), game.display,
                         secondsForFrames(30), {}, "terminal.txt"),
              0)
        << folder.read("stderr.txt");
    const std::string told = folder.read("terminal.txt");
    const std::vector<std::string> lines = linesOf(told);
    ASSERT_EQ(lines.size(), c.said.size()) << told;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string expected = "tumblix: " + c.said[i];
      const size_t any = expected.find("...");
      if (any == std::string::npos) {
        EXPECT_EQ(lines[i], expected);
        continue;
      }
      const std::string head = expected.substr(0, any), tail = expected.substr(any + 3);
      EXPECT_EQ(lines[i].rfind(head, 0), 0u) << lines[i];
      EXPECT_TRUE(lines[i].size() >= head.size() + tail.size() &&
                  lines[i].compare(lines[i].size() - tail.size(), tail.size(), tail) == 0)
          << lines[i];
    }
    for (const auto &[copy, content] : c.kept)
      EXPECT_EQ(folder.read(copy), content) << copy;
    for (const char *copy : {"user.bin.damaged", "snapshot.bin.damaged", "snapshot.bin.kept",
                             "savedCampaigns.bin.damaged"})
      if (!c.kept.count(copy)) {
        EXPECT_FALSE(folder.exists(copy)) << copy;
      }
    // The run's own game and profile are saved in their places.
    EXPECT_TRUE(folder.exists("snapshot.bin"));
    EXPECT_TRUE(folder.exists("user.bin"));
  }
}

// Files the end of the run must write and cannot (folders put in their
// places once the game had started) cost the player the run: the run ends
// with status 1, saying each file and why on the terminal, and the folders
// stay as they were put.
TEST(ProfileProgram, FilesTheEndOfTheRunCannotWriteAreSaidAndTheRunEndsFailed) {
  ProgramRun game("game/tumblix/app/tumblix");
  if (!game.built())
    GTEST_SKIP() << "the program is not built: " << game.program;
  if (!game.ready())
    return;
  onTheWholeDataTree(game);
  int status = -2;
  std::thread run([&] {
    status = runProgram(game.program, {"--frames", "300"}, game.folder.path(), game.display,
                        secondsForFrames(300), {}, "terminal.txt");
  });
  const bool started =
      waitForText(game.folder.path("stderr.txt"), "Enter screen: homeIntro", kGenerousSeconds);
  for (const char *name : {"snapshot.bin", "user.bin"})
    std::filesystem::create_directory(game.folder.path(name));
  run.join();
  ASSERT_TRUE(started) << game.log();
  EXPECT_EQ(status, 1) << game.log();
  EXPECT_EQ(game.folder.read("terminal.txt"),
            "tumblix: the game in play is not saved: ./snapshot.bin could not be written (not a "
            "regular file); the file there is kept as it was; and the profile ./user.bin could "
            "not be written (not a regular file): this run's progress is not saved; the file "
            "there is kept as it was\n");
  for (const char *name : {"snapshot.bin", "user.bin"})
    EXPECT_TRUE(std::filesystem::is_directory(game.folder.path(name))) << name;
}
