#include "framework/StopSignals.h"

#include "error/CappedLog.h"
#include "error/Redirect.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace framework {

namespace {

volatile sig_atomic_t g_signal = 0;
unsigned int g_deadline = StopDeadlineSeconds;
bool g_installed = false;
struct sigaction g_previousTerm, g_previousInt, g_previousAlarm;
// Made when installed: a handler may not format.
char g_giveUpText[160];
size_t g_giveUpLength = 0;

// Only async-signal-safe calls from here on.
[[noreturn]] void giveUp() {
  const int signal = g_signal ? int(g_signal) : SIGTERM;
  endCappedLogs();
  writeAllBytes(2, g_giveUpText, g_giveUpLength);
  const int terminal = terminalDescriptor();
  if (terminal != 2)
    writeAllBytes(terminal, g_giveUpText, g_giveUpLength);
  _exit(128 + signal);
}

void onStop(int signal) {
  if (g_signal)
    giveUp();
  g_signal = signal;
  alarm(g_deadline);
}

void onDeadline(int) { giveUp(); }

void take(int signal, void (*handler)(int), struct sigaction *previous) {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, previous);
}

} // namespace

void installStopSignals(unsigned int deadlineSeconds) {
  g_deadline = deadlineSeconds ? deadlineSeconds : 1;
  int n = snprintf(g_giveUpText, sizeof g_giveUpText,
                   "Stopped: the main loop did not come back within %u s of the signal; "
                   "nothing was saved\n",
                   g_deadline);
  g_giveUpLength = n > 0 ? std::min(size_t(n), sizeof g_giveUpText - 1) : 0;
  g_signal = 0;
  if (g_installed)
    return;
  take(SIGALRM, onDeadline, &g_previousAlarm);
  take(SIGTERM, onStop, &g_previousTerm);
  take(SIGINT, onStop, &g_previousInt);
  g_installed = true;
}

void disarmStopDeadline() { alarm(0); }

void removeStopSignals() {
  if (!g_installed)
    return;
  alarm(0);
  sigaction(SIGTERM, &g_previousTerm, nullptr);
  sigaction(SIGINT, &g_previousInt, nullptr);
  sigaction(SIGALRM, &g_previousAlarm, nullptr);
  g_installed = false;
}

int stopSignal() { return int(g_signal); }

} // namespace framework
