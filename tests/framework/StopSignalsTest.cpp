// SIGTERM and SIGINT: a note for the main loop, and a deadline for a loop
// that does not come back. Each case runs in a child of its own, which the
// signal would otherwise end; a child that outlives its case exits with 9.

#include "framework/StopSignals.h"
#include "framework/MainLoop.h"
#include "support/ChildProcess.h"
#include "support/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/time.h>
#include <unistd.h>

using testing_support::runInChild;

namespace {

// Long enough for any deadline of these cases to pass.
void outlive(unsigned int seconds) {
  for (unsigned int i = 0; i < seconds * 10; ++i)
    usleep(100000);
  _exit(9);
}

} // namespace

TEST(StopSignals, ASignalIsNotedAndTheLoopThatComesBackEndsNormally) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    auto child = runInChild([&] {
      framework::installStopSignals(1);
      if (framework::stopRequested())
        _exit(2);
      raise(signal);
      if (framework::stopSignal() != signal)
        _exit(3);
      // The signal armed the deadline; the loop came back in time and
      // disarmed it: no timer is left to end the program.
      itimerval left{};
      getitimer(ITIMER_REAL, &left);
      if (left.it_value.tv_sec == 0 && left.it_value.tv_usec == 0)
        _exit(4);
      framework::disarmStopDeadline();
      getitimer(ITIMER_REAL, &left);
      if (left.it_value.tv_sec != 0 || left.it_value.tv_usec != 0)
        _exit(5);
      _exit(0);
    });
    EXPECT_EQ(child.exitStatus, 0) << child.err;
    EXPECT_EQ(child.err, "");
  }
}

TEST(StopSignals, ALoopThatDoesNotComeBackEndsAtTheDeadlineSavingNothing) {
  struct Case {
    const char *name;
    int first, second;
    int status;
  };
  const Case cases[] = {{"stuck after SIGTERM", SIGTERM, 0, 128 + SIGTERM},
                        {"stuck after SIGINT", SIGINT, 0, 128 + SIGINT},
                        // A second signal does not wait for the deadline.
                        {"asked twice", SIGTERM, SIGINT, 128 + SIGTERM}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto child = runInChild([&] {
      framework::installStopSignals(c.second ? 60 : 1);
      raise(c.first);
      if (c.second)
        raise(c.second);
      outlive(5);
    });
    EXPECT_EQ(child.exitStatus, c.status) << child.err;
    EXPECT_NE(child.err.find("Stopped: the main loop did not come back within"), std::string::npos)
        << child.err;
  }
}

// An inactive window's wait for events ends on a stop signal, which puts no
// event in the queue.
TEST(StopSignals, TheWaitForEventsEndsOnASignal) {
  auto child = runInChild([] {
    shelltest::startSdl();
    // Another test's window would be polled instead.
    video::Window::setInstance(nullptr);
    framework::installStopSignals(2);
    raise(SIGTERM);
    // No window: the pump waits.
    pumpEvents();
    _exit(0);
  });
  EXPECT_EQ(child.exitStatus, 0) << child.err;
}
