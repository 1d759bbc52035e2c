#pragma once
// The stream behind a redirected standard output or standard error. Its file
// stops growing at a limit, so a script that prints without end cannot fill
// the disk, and a line the file cannot take still reaches a person: it goes
// to the terminal (the standard error the program was started with).
//
// Lines reach the file whole. A line that would pass the limit is not
// written: the file ends with a last line saying that it stops there, and
// that line and every later one go to the terminal only. A line the file
// refuses (a full disk, a file size limit) is taken back from the file and
// goes to the terminal; the next line tries the file again.
//
// The terminal's copy has a limit of its own: past it lines are left out,
// after a line saying so, and counted; closing the stream ends the terminal
// with the count.

#include <cstdint>
#include <cstdio>

// Each log file stops at 16 MiB.
constexpr uint64_t LogFileLimit = uint64_t(16) << 20;
// What one log sends to the terminal stops at 1 MiB.
constexpr uint64_t LogTerminalLimit = uint64_t(1) << 20;

// A stream writing through the file descriptor, which it does not own, and
// the terminal's (-1 for none), each up to its limit of bytes. The name is
// the file's, for the lines that say where each copy stops. Null when no
// stream could be made.
FILE *openCappedLog(int fileDescriptor, int terminalDescriptor, uint64_t limit,
                    uint64_t terminalLimit, const char *fileName);

// Ends the terminal's copy of each open log with its count of lines left
// out, as closing it does, for a program about to end without closing them.
// Safe in a signal handler.
void endCappedLogs();

// Writes every byte, going on after a short write or a signal; false when
// the file takes no more. Safe in a signal handler.
bool writeAllBytes(int fd, const char *bytes, size_t count);
