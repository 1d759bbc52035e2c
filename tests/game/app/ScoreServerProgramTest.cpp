// The game's program with its score client pointed at the local score
// server: the address is looked up while it runs and, at its end, the
// look-up thread is stopped and deleted and the address freed.

#include "support/ProgramUnderX.h"
#include "support/ScoreServerProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(ScoreServerProgram, LooksTheServerUpAndFreesItAtTheEnd) {
  std::string program = builtProgram("game/tumblix/app/tumblix");
  if (access(program.c_str(), X_OK) != 0)
    GTEST_SKIP() << "the program is not built: " << program;
  std::unique_ptr<PrivateDisplay> own;
  std::string display = displayForProgram(own);
  ASSERT_FALSE(display.empty()) << "no X server: set DISPLAY or install Xvfb";
  ScoreServerProcess server;
  ASSERT_GT(server.port(), 0) << "the score server did not start";

  TempFolder folder;
  folder.write("data/config/.keep", "");
  std::string address = "127.0.0.1:" + std::to_string(server.port());
  int status = runProgram(program, {"--score-server", address, "--frames", "90"}, folder.path(),
                          display, 180);
  std::string log = contentsOf(folder.path("stderr.txt"));
  ASSERT_EQ(status, 0) << log;
  const char *missing = missingInOrder(
      log, {"Finished load.", "Server::destroyAddrInfoThread() begin, line ",
            "Server::destroyAddrInfoThread() deleting addrInfoThread, line ",
            "Server::destroyAddrInfoThread() deleted addrInfoThread, line ",
            "Server::destroyAddrInfoThread() end, line ", "Server deleting addrInfo"});
  EXPECT_EQ(missing, nullptr) << "missing or out of order: " << missing << "\n" << log;
  EXPECT_EQ(log.find("Server communication failed"), std::string::npos) << log;
}
