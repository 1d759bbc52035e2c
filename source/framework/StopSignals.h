#pragma once
// SIGTERM and SIGINT ask the program to stop. The handler only notes the
// signal and arms a deadline; the main loop sees the note between two passes
// and quits as the window's close would, so the program ends normally with
// its usual saves. A loop that does not come back by the deadline (a script
// that never ends, say) is stuck: the process then ends at once with the
// status 128 + the signal and saves nothing, since nothing it could save
// would be whole. A second signal ends it at once the same way.

namespace framework {

// Seconds between a stop signal and the end of a loop that did not come back.
enum { StopDeadlineSeconds = 3 };

// Takes SIGTERM and SIGINT, for the given deadline; the handlers found
// before are kept for removeStopSignals.
void installStopSignals(unsigned int deadlineSeconds = StopDeadlineSeconds);
// The loop came back: the deadline no longer runs.
void disarmStopDeadline();
// Puts the handlers found by installStopSignals back.
void removeStopSignals();
// The signal that asked to stop, or 0.
int stopSignal();
inline bool stopRequested() { return stopSignal() != 0; }

} // namespace framework
