#include "framework/StopSignals.h"

#include "error/CappedLog.h"
#include "error/Redirect.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace framework {

namespace {

// Why the program gives up; each bound's timer carries its own as its value.
enum Reason { SecondSignal, ProcessorSpent, WaitPassed, ReasonCount };

volatile sig_atomic_t g_signal = 0;
// Set by disarmStopDeadline: a bound's tick already on its way is late.
volatile sig_atomic_t g_cameBack = 0;
unsigned int g_processor = StopProcessorSeconds;
unsigned int g_wait = StopWaitSeconds;
bool g_installed = false;
struct sigaction g_previousTerm, g_previousInt, g_previousAlarm;
// One on the main thread's processor-time clock, one on the wall clock;
// each made only when the system gave it.
timer_t g_processorTimer, g_waitTimer;
bool g_haveProcessorTimer = false, g_haveWaitTimer = false;
// Made when installed: a handler may not format.
char g_giveUpText[ReasonCount][160];
size_t g_giveUpLength[ReasonCount] = {};

// Only async-signal-safe calls from here to the end of onDeadline.
[[noreturn]] void giveUp(int reason) {
  const int signal = g_signal ? int(g_signal) : SIGTERM;
  endCappedLogs();
  writeAllBytes(2, g_giveUpText[reason], g_giveUpLength[reason]);
  const int terminal = terminalDescriptor();
  if (terminal != 2)
    writeAllBytes(terminal, g_giveUpText[reason], g_giveUpLength[reason]);
  _exit(128 + signal);
}

// 0 seconds disarms.
void setTimer(timer_t timer, unsigned int seconds) {
  itimerspec spec;
  memset(&spec, 0, sizeof spec);
  spec.it_value.tv_sec = time_t(seconds);
  timer_settime(timer, 0, &spec, nullptr);
}

void onStop(int signal) {
  if (g_signal)
    giveUp(SecondSignal);
  g_signal = signal;
  // Relative to now on each clock: the processor bound counts only what the
  // main thread spends from here on.
  if (g_haveProcessorTimer)
    setTimer(g_processorTimer, g_processor);
  if (g_haveWaitTimer)
    setTimer(g_waitTimer, g_wait);
}

void onDeadline(int, siginfo_t *info, void *) {
  // Only a bound's own tick, after a stop signal and before the loop came
  // back; any other alarm is not this program's concern.
  if (info->si_code != SI_TIMER || !g_signal || g_cameBack)
    return;
  const int reason = info->si_value.sival_int;
  if (reason == ProcessorSpent || reason == WaitPassed)
    giveUp(reason);
}

void take(int signal, void (*handler)(int), struct sigaction *previous) {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, previous);
}

void takeAlarm(struct sigaction *previous) {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_sigaction = onDeadline;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_SIGINFO;
  sigaction(SIGALRM, &action, previous);
}

// A timer sending SIGALRM with the reason as its value; false, after a line
// on standard error, when the system gives none.
bool makeTimer(clockid_t clock, Reason reason, timer_t *timer, const char *name) {
  sigevent event;
  memset(&event, 0, sizeof event);
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGALRM;
  event.sigev_value.sival_int = reason;
  if (timer_create(clock, &event, timer) == 0)
    return true;
  fprintf(stderr, "Stop signals: no timer on %s (%s); that bound does not apply\n", name,
          strerror(errno));
  return false;
}

void makeTimers() {
  clockid_t processorClock;
  int failed = pthread_getcpuclockid(pthread_self(), &processorClock);
  if (failed)
    fprintf(stderr,
            "Stop signals: no processor-time clock for the main thread (%s); that bound does "
            "not apply\n",
            strerror(failed));
  else
    g_haveProcessorTimer = makeTimer(processorClock, ProcessorSpent, &g_processorTimer,
                                     "the main thread's processor time");
  g_haveWaitTimer = makeTimer(CLOCK_MONOTONIC, WaitPassed, &g_waitTimer, "the clock");
}

void setText(Reason reason, int length) {
  g_giveUpLength[reason] =
      length > 0 ? std::min(size_t(length), sizeof g_giveUpText[reason] - 1) : 0;
}

void disarmTimers() {
  if (g_haveProcessorTimer)
    setTimer(g_processorTimer, 0);
  if (g_haveWaitTimer)
    setTimer(g_waitTimer, 0);
}

} // namespace

void installStopSignals(unsigned int processorSeconds, unsigned int waitSeconds) {
  if (g_installed)
    disarmTimers();
  g_processor = processorSeconds ? processorSeconds : 1;
  g_wait = waitSeconds ? waitSeconds : 1;
  setText(SecondSignal, snprintf(g_giveUpText[SecondSignal], sizeof g_giveUpText[SecondSignal],
                                 "Stopped by a second signal; nothing more was saved\n"));
  setText(ProcessorSpent,
          snprintf(g_giveUpText[ProcessorSpent], sizeof g_giveUpText[ProcessorSpent],
                   "Stopped: the main loop spent %u s of processor time after the signal "
                   "without coming back; nothing was saved\n",
                   g_processor));
  setText(WaitPassed, snprintf(g_giveUpText[WaitPassed], sizeof g_giveUpText[WaitPassed],
                               "Stopped: the main loop did not come back within %u s of the "
                               "signal; nothing was saved\n",
                               g_wait));
  g_signal = 0;
  g_cameBack = 0;
  if (g_installed)
    return;
  makeTimers();
  takeAlarm(&g_previousAlarm);
  take(SIGTERM, onStop, &g_previousTerm);
  take(SIGINT, onStop, &g_previousInt);
  g_installed = true;
}

void disarmStopDeadline() {
  g_cameBack = 1;
  disarmTimers();
}

void removeStopSignals() {
  if (!g_installed)
    return;
  disarmTimers();
  sigaction(SIGTERM, &g_previousTerm, nullptr);
  sigaction(SIGINT, &g_previousInt, nullptr);
  sigaction(SIGALRM, &g_previousAlarm, nullptr);
  if (g_haveProcessorTimer)
    timer_delete(g_processorTimer);
  if (g_haveWaitTimer)
    timer_delete(g_waitTimer);
  g_haveProcessorTimer = g_haveWaitTimer = false;
  g_installed = false;
}

int stopSignal() { return int(g_signal); }

} // namespace framework
