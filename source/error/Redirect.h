#pragma once
// Sends standard output and standard error to files (the framework uses
// "stdout.txt" and "stderr.txt"); files that stayed empty are removed again
// when the streams are closed. Each file stops growing at LogFileLimit
// (16 MiB) with a last line saying so; a line a file cannot take (that
// limit, a full disk) goes to the terminal instead (error/CappedLog.h).

#include "xstring/String.h"

// Each path is directory + "/" + name, the directory being the given one or
// the current directory. Standard output becomes line-buffered, standard
// error unbuffered. False, after saying why on the terminal under the
// program's name (error/TerminalLine.h), when a file cannot be opened
// (standard output is then closed too) or a path exceeds 4096 bytes. On a
// full disk nothing is redirected: that is said there too, and the result
// is true.
bool redirectOutput(bool redirectError, const char *errorName, bool redirectStandardOutput,
                    const char *outputName, const String *directory);
// Closes both streams, then removes each redirected file that is empty.
// Descriptor 2 then points at the standard error the program was started
// with again, for what is written at exit without the streams.
void closeRedirectedOutput(bool outputRedirected, bool errorRedirected);
// The standard error the program was started with: where a line goes that
// the files cannot take. Safe in a signal handler.
int terminalDescriptor();
// Whether standard error goes to its file now (redirected and not yet
// closed): a line for a person must then be said on the terminal as well.
bool standardErrorRedirected();
