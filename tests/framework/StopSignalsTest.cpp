// SIGTERM and SIGINT: a note for the main loop, and two bounds for a loop
// that does not come back: the main thread's processor time, and the clock.
// Each case runs in a child of its own, which the signal would otherwise
// end; a child that outlives its case exits with 9.

#include "framework/StopSignals.h"
#include "framework/MainLoop.h"
#include "support/ChildProcess.h"
#include "support/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <thread>
#include <unistd.h>

using testing_support::runInChild;

namespace {

// No bound of a case reaches it: the case ends the child long before.
const unsigned int Never = 600;

double threadSeconds() {
  timespec used{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
  return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

// Spends the calling thread's processor time, as a script that never ends
// does on the main thread, for the seconds of that time.
void spend(double seconds) {
  const double until = threadSeconds() + seconds;
  while (threadSeconds() < until) {
  }
}

// Waits on the clock, spending nothing, as a pass does on a stalled display
// or disk.
void wait(double seconds) {
  timespec left{time_t(seconds), long((seconds - double(time_t(seconds))) * 1e9)};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// Spends or waits past every bound of these cases, then exits with 9.
[[noreturn]] void outliveSpending() {
  spend(30);
  _exit(9);
}
[[noreturn]] void outliveWaiting() {
  wait(30);
  _exit(9);
}

} // namespace

TEST(StopSignals, ASignalIsNotedAndTheLoopThatComesBackEndsNormally) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    auto child = runInChild([&] {
      framework::installStopSignals(1, 1);
      if (framework::stopRequested())
        _exit(2);
      raise(signal);
      if (framework::stopSignal() != signal)
        _exit(3);
      // The loop came back: neither bound ends the program any longer,
      // however much it then spends or waits.
      framework::disarmStopDeadline();
      spend(1.5);
      wait(1.5);
      _exit(0);
    });
    EXPECT_EQ(child.exitStatus, 0) << child.err;
    EXPECT_EQ(child.err, "");
  }
}

// The passes of a loaded machine, or of a stalled display, take seconds on
// the clock while the main thread spends next to nothing: such a loop is
// slow, not stuck, and comes back to end normally. The program's other
// threads (the GL driver's, the audio's) may spend all the while: their time
// is not the main loop's.
TEST(StopSignals, ALoopThatWaitsIsNotStopped) {
  struct Case {
    const char *name;
    unsigned int processor, wait;
    int passes;
    double spent, waited;
    // Spent by a second thread, busy from before the signal; the main
    // thread waits for it to end before it comes back.
    double otherSpends;
  };
  const Case cases[] = {
      // Five seconds on the clock in all, a fifth of a second spent.
      {"the program's bounds, frames of a loaded machine", framework::StopProcessorSeconds,
       framework::StopWaitSeconds, 10, 0.02, 0.5, 0},
      {"a display stalled longer than the processor bound", 1, Never, 1, 0, 3, 0},
      {"a second thread spending three times the processor bound", 1, Never, 1, 0, 0, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto child = runInChild([&] {
      framework::installStopSignals(c.processor, c.wait);
      std::thread other;
      if (c.otherSpends > 0)
        other = std::thread([&] { spend(c.otherSpends); });
      raise(SIGTERM);
      for (int pass = 0; pass < c.passes; ++pass) {
        spend(c.spent);
        wait(c.waited);
      }
      if (other.joinable())
        other.join();
      framework::disarmStopDeadline();
      _exit(0);
    });
    EXPECT_EQ(child.exitStatus, 0) << child.err;
    EXPECT_EQ(child.err, "");
  }
}

TEST(StopSignals, ALoopThatDoesNotComeBackEndsSavingNothing) {
  const std::string spent = "Stopped: the main loop spent 1 s of processor time after the "
                            "signal without coming back; nothing was saved\n";
  const std::string waited =
      "Stopped: the main loop did not come back within 1 s of the signal; nothing was saved\n";
  const std::string twice = "Stopped by a second signal; nothing more was saved\n";
  struct Case {
    const char *name;
    unsigned int processor, wait;
    int first, second;
    // Whether the loop came back before the second signal.
    bool cameBack;
    void (*then)();
    int status;
    const std::string &said;
  };
  const Case cases[] = {
      // A script that never ends spends its time.
      {"spending after SIGTERM", 1, Never, SIGTERM, 0, false, outliveSpending, 128 + SIGTERM,
       spent},
      {"spending after SIGINT", 1, Never, SIGINT, 0, false, outliveSpending, 128 + SIGINT, spent},
      // A wait longer than anyone waits for.
      {"waiting past the clock's bound", Never, 1, SIGTERM, 0, false, outliveWaiting, 128 + SIGTERM,
       waited},
      // A second signal does not wait for either bound.
      {"asked twice", Never, Never, SIGTERM, SIGINT, false, outliveWaiting, 128 + SIGTERM, twice},
      {"asked again while it ends", Never, Never, SIGINT, SIGTERM, true, outliveWaiting,
       128 + SIGINT, twice},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto child = runInChild([&] {
      framework::installStopSignals(c.processor, c.wait);
      raise(c.first);
      if (c.cameBack)
        framework::disarmStopDeadline();
      if (c.second)
        raise(c.second);
      c.then();
    });
    EXPECT_EQ(child.exitStatus, c.status) << child.err;
    EXPECT_EQ(child.err, c.said);
  }
}

// An inactive window's wait for events ends on a stop signal, which puts no
// event in the queue.
TEST(StopSignals, TheWaitForEventsEndsOnASignal) {
  auto child = runInChild([] {
    shelltest::startSdl();
    // Another test's window would be polled instead.
    video::Window::setInstance(nullptr);
    framework::installStopSignals(2, 2);
    raise(SIGTERM);
    // No window: the pump waits.
    pumpEvents();
    _exit(0);
  });
  EXPECT_EQ(child.exitStatus, 0) << child.err;
}
