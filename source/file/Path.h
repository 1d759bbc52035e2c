#pragma once
// Paths are Strings with '/' separators. System calls get them as UTF-8 bytes.

#include "container/Vector.h"
#include "xstring/String.h"

#include <cstdint>
#include <cstdio>

namespace file {

// Every '\\' replaced by '/'.
String nativePath(const String &path);
// The native path as zero-terminated UTF-8 for a system call.
void systemPath(const String &path, container::Vector<char> &out);

// fopen of the native path with the mode ("rb", "wb", "ab"); null on failure.
// A mode that reads opens regular files only: a folder, a FIFO or a device
// is refused (errno EISDIR or EINVAL) without waiting on it.
FILE *openFile(const String &path, const String &mode);
// Files loaded whole: larger ones are refused with a report, never read.
constexpr uint64_t maxBinaryFileBytes = 256u << 20;
constexpr uint64_t maxTextFileBytes = 16u << 20;
// False, after reporting the path and both sizes, when bytes exceeds limit.
bool sizeAllowed(const String &path, uint64_t bytes, uint64_t limit);
void closeFile(FILE *file);

String currentDirectory();
// The path unchanged when it begins with '/', else below the current directory.
String absolutePath(const String &path);

} // namespace file
