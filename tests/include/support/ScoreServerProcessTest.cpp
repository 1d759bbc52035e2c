// The owner of a local score server never waits on it for ever: a server
// that does not end after SIGTERM is killed.

#include "support/ScoreServerProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

TEST(ScoreServerProcess, AServerThatDoesNotEndIsKilled) {
  pid_t pid = -1;
  {
    testing_support::ScoreServerProcess server;
    ASSERT_GT(server.port(), 0) << "the score server did not start";
    pid = server.pid();
    // Stopped, it holds its SIGTERM until it runs again; a kill ends it all
    // the same.
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    server.setStopSeconds(1);
  }
  // Ended and reaped: the id names no process of ours any more.
  errno = 0;
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}
