// The game's program, started under an X server with a player's profile on
// file: it plays the profile's level and writes the profile back at its end.

#include "game/LevelFileBytes.h"
#include "game/scores/ProfileTestSupport.h"
#include "support/ProgramUnderX.h"

using namespace testing_support;

TEST(ProfileProgram, PlaysTheProfilesLevelAndWritesTheProfileBack) {
  std::string program = builtProgram("game/source/app/tumblix");
  if (access(program.c_str(), X_OK) != 0)
    GTEST_SKIP() << "the program is not built: " << program;
  std::unique_ptr<PrivateDisplay> own;
  std::string display = displayForProgram(own);
  ASSERT_FALSE(display.empty()) << "no X server: set DISPLAY or install Xvfb";

  // Level 3 selected, five open, two completed.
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
  int status = runProgram(program, {"--frames", "90"}, folder.path(), display, 180);
  std::string log = contentsOf(folder.path("stderr.txt"));
  ASSERT_EQ(status, 0) << log;
  const char *missing =
      missingInOrder(log, {"Loaded user profile.", "Enter screen: game", "Level begin: 3"});
  EXPECT_EQ(missing, nullptr) << "missing or out of order: " << missing << "\n" << log;
  EXPECT_EQ(log.find("Failed to deserialize user data"), std::string::npos) << log;

  // The version, the id and the three counters, then the level records.
  std::string written = folder.read("user.bin");
  size_t counters = 4 + 1 + 11 + 1;
  ASSERT_GE(written.size(), stored.size());
  EXPECT_EQ(written.substr(0, counters + 6), stored.substr(0, counters + 6));
  EXPECT_EQ(written.substr(counters + 6, 2 + 70 * 13), stored.substr(counters + 6, 2 + 70 * 13));
}
