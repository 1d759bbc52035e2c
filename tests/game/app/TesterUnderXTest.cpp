// The game's program left to its tester ("--tester") under an X server, from
// the home page on, with a fresh profile and the local score server: it
// plays into the campaign, through the tutorial, the score card, the scores
// request and the campaign scores, and on through the next levels by itself;
// the server keeps the player's level and campaign scores, and the last frame
// shows a page. The first two levels are the one-block level, so that the
// run stays short. A level played alone leaves it on the level list, where
// it presses nothing more. Needs the generated data.

#include "OneBlockLevel.h"
#include "support/ProgramUnderX.h"
#include "support/ScoreServerProcess.h"
#include "surface/PNGLoader.h"

#include <gtest/gtest.h>

#include <set>

using namespace testing_support;

namespace {

// The one-block level in the first two places of the catalogue, the second
// a free column wider, so that a saved game tells the two apart.
bool dataWithTwoShortLevels(TempFolder &folder, std::string &error) {
  std::string wider = oneBlockLevel;
  const std::string rows = ".......\n....r..\n.......\n";
  const size_t at = wider.find(rows);
  if (at == std::string::npos) {
    error = "the one-block level has no such rows";
    return false;
  }
  wider.replace(at, rows.size(), "........\n....r...\n........\n");
  return dataWithLevel(folder, error) && writeLevel(folder, "level00_1", wider.c_str(), error);
}

// The count of records the server's database file holds where the condition
// holds (board -1 is the campaign, 0-69 the levels); -1 when unreadable.
int records(const std::string &database, const std::string &condition) {
  const std::string command = "python3 -c \"import sqlite3; print(sqlite3.connect('" + database +
                              "').execute('SELECT COUNT(*) FROM records WHERE " + condition +
                              "').fetchone()[0])\" 2>/dev/null";
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe)
    return -1;
  int count = -1;
  if (fscanf(pipe, "%d", &count) != 1)
    count = -1;
  pclose(pipe);
  return count;
}

} // namespace

class TesterUnderX : public PlayableUnderX {};

TEST_F(TesterUnderX, PlaysFromHomeThroughTheCampaignPagesIntoTheNextLevels) {
  TempFolder serverFolder;
  const std::string database = serverFolder.path("scores.db");
  ScoreServerProcess server("", 0, 400, database);
  ASSERT_GT(server.port(), 0) << "the score server did not start";

  TempFolder folder;
  std::string error;
  ASSERT_TRUE(dataWithTwoShortLevels(folder, error)) << error;
  const std::string shot = folder.path("shot.png");
  const std::string address = "127.0.0.1:" + std::to_string(server.port());
  const int status = runProgram(
      program, {"--tester", "--score-server", address, "--frames", "2400", "--shot", shot},
      folder.path(), display, secondsForFrames(2400));
  const std::string log = contentsOf(folder.path("stderr.txt"));
  ASSERT_EQ(status, 0) << log;
  const char *order =
      missingInOrder(log, {"Tester pressing play button on page home.",
                           "Tester pressing play button on page campaignStart.", "Level begin: 0",
                           "Tester pressing ok button on page tutorial.",
                           "Tester pressing ok button on page levelCompleteStage1.",
                           "Tester pressing ok button on page globalScoresRequest.",
                           "Tester pressing next button on page campaignScores.", "Level begin: 1",
                           "Level begin: 2"});
  EXPECT_EQ(order, nullptr) << "missing or out of order: " << order << "\n" << log;

  // The player's scores reached the server.
  EXPECT_GE(records(database, "board = -1"), 1) << log;
  EXPECT_GE(records(database, "board >= 0"), 1) << log;

  // The last frame is a page, not one colour.
  PixelBuffer picture;
  ASSERT_TRUE(PNGLoader::loadPNG(String::fromUtf8(shot.c_str()), picture)) << log;
  std::set<uint32_t> colours;
  for (uint32_t y = 0; y < picture.height(); y += 4)
    for (uint32_t x = 0; x < picture.width(); x += 4) {
      uint8_t r = 0, g = 0, b = 0, a = 0;
      picture.getPixel(x, y, r, g, b, a);
      colours.insert(uint32_t(r) << 16 | uint32_t(g) << 8 | b);
    }
  EXPECT_GT(colours.size(), 8u);
}

// A level played alone under the tester ("--tester --level 0", the
// one-block level, a fresh profile): it presses the tutorial's OK, breaks
// the block and confirms the score card, which leads to the level list,
// and the OK of the question on posting scores the list asks first; there
// it presses nothing more, and the game the run saves at its end stands on
// the level list.
TEST_F(TesterUnderX, ALevelPlayedAloneLeavesItOnTheLevelListWhereItPressesNothing) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(dataWithLevel(folder, error)) << error;
  const int status = runProgram(program, {"--tester", "--level", "0", "--frames", "900"},
                                folder.path(), display, secondsForFrames(900));
  const std::string log = contentsOf(folder.path("stderr.txt"));
  ASSERT_EQ(status, 0) << log;
  const char *lastPress = "Tester pressing ok button on page globalScoresRequest.";
  const char *order =
      missingInOrder(log, {"Level begin: 0", "Tester pressing ok button on page tutorial.",
                           "Tester pressing ok button on page levelCompleteStage1.", lastPress});
  ASSERT_EQ(order, nullptr) << "missing or out of order: " << order << "\n" << log;
  const size_t last = log.find(lastPress);
  EXPECT_EQ(log.find("Tester pressing", last + 1), std::string::npos) << log;
  // The saved game's screen follows its version: a name of 8-bit
  // characters (width byte 1), ended by a 0.
  const std::string saved = contentsOf(folder.path("snapshot.bin"));
  const std::string levelList = std::string("\x01levelSelect") + '\0';
  ASSERT_GE(saved.size(), 4 + levelList.size()) << log;
  EXPECT_EQ(saved.substr(4, levelList.size()), levelList);
}
