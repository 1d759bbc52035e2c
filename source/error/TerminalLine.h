#pragma once
// A line for the person who started the program, on the standard error it
// was started with (its terminal), wherever the log files go: why a program
// ends with a failure status, or what of its install is missing, is said
// where a person sees it, not only in stderr.txt.

#include "xstring/String.h"

// The program's name, the last part of its first argument: each line starts
// "<name>: " from then on. Before it is set, a line has no prefix.
void setTerminalName(const char *argument0);
// "<name>: <text>\n", written whole to terminalDescriptor() (error/Redirect.h).
void sayOnTerminal(const String &text);
