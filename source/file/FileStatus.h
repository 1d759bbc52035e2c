#pragma once
// File-status helpers. A failed system call gives false and leaves the outputs untouched.

#include "xstring/String.h"

#include <ctime>

namespace file {

bool exists(const String &path);
bool isDirectory(const String &path);
// Permission bits 0755.
bool makeDirectory(const String &path);
bool removeFile(const String &path);
// Access and modification times become now.
bool touch(const String &path);
bool modificationTime(const String &path, time_t &out);
bool fileSize(const String &path, unsigned int &out);

// Whether a file loaded whole can be read at the path: nothing there is
// missing, which is not the same as there but unreadable.
enum class ReadStatus { READS, MISSING, UNREADABLE };
// For one unreadable, reason is the system's own word for what stops it
// ("Permission denied" for a file or folder of the path the program may not
// read, "Is a directory" for a folder in the file's place, "Not a
// directory" for a file in a folder's place), or "not a regular file" for
// a FIFO or a device, which no file loaded whole takes.
ReadStatus readStatus(const String &path, String &reason);

} // namespace file
