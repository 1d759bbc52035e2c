#pragma once
// What the program's main does with the application object: initialize, the
// platform shell from `makeShell` when given (made after the output is
// redirected, so its lines land in the files), begin with the arguments, the
// main loop, end; then the redirected output files are closed and removed
// when they stayed empty, and the shell and the application object are
// destroyed. A program that watches its own frames (one that quits after a
// number of them) gives the main loop its own host.
//
// SIGTERM and SIGINT stop the main loop as the window's close does (see
// framework/StopSignals.h). The result is the application's exit status (0
// unless its run failed, Framework::failRun), or 1 when the shell could not
// start the video: then the loop does not run, and the log's last word on it
// is one line with the platform's reason. A refused allocation
// (std::bad_alloc) ends the loop the same way, with the status 1 and one line
// naming the file being loaded when it was refused
// (error::OutOfMemoryLoading). Every failing end's reason is said last on the
// terminal the program was started from as well ("<program>: <why>").
//
// Before anything starts, the application's data folder must be there: when
// it is missing, no folder, unreadable or lacks what the application cannot
// start without (Framework::dataTreeLack), the terminal says so, naming it,
// and the result is 1, with nothing read or written.

namespace framework {
class LoopHost;
class Shell;
} // namespace framework

int runApplication(int argc, char **argv, framework::Shell *(*makeShell)() = nullptr,
                   framework::LoopHost *loopHost = nullptr);
