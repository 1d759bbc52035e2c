#pragma once
// SIGTERM and SIGINT ask the program to stop. The handler only notes the
// signal and arms two bounds; the main loop sees the note between two passes
// and quits as the window's close would, so the program ends normally with
// its usual saves.
//
// A loop is judged stuck by what it does, not by how long a pass takes: on a
// loaded machine, or with the X server or the disk stalled, one pass may
// wait seconds while the main thread spends next to nothing. So a loop that
// has not come back ends the process when the main thread has spent the
// processor bound of its own time since the signal (a script that never ends
// spends it at once), or, whatever it spent, when the wait bound has passed
// on the clock (a display or a disk stalled longer than anyone waits for).
// It then ends at once with the status 128 + the signal and saves nothing,
// since nothing it could save would be whole. A second signal ends it at
// once the same way.

namespace framework {

// Seconds of the main thread's own processor time after a stop signal.
enum { StopProcessorSeconds = 3 };
// Seconds of the clock after a stop signal, for a loop that only waits.
enum { StopWaitSeconds = 60 };

// Takes SIGTERM and SIGINT (and SIGALRM, for the bounds), for the given
// bounds; the handlers found before are kept for removeStopSignals. Called on
// the main thread: the processor bound counts the calling thread's time.
void installStopSignals(unsigned int processorSeconds = StopProcessorSeconds,
                        unsigned int waitSeconds = StopWaitSeconds);
// The loop came back: neither bound runs any longer.
void disarmStopDeadline();
// Puts the handlers found by installStopSignals back.
void removeStopSignals();
// The signal that asked to stop, or 0.
int stopSignal();
inline bool stopRequested() { return stopSignal() != 0; }

} // namespace framework
