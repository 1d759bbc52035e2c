#pragma once
// Writes an image file whole or not at all, through the checked whole-file
// writer (file/AtomicSave.h): the bytes go to a temporary file of a unique
// name beside it, which then replaces the named file. A name that stands for
// something other than a file (a folder, a device, a pipe) is refused and left
// as it is. The callers report a failure in their own words.

#include "xstring/String.h"

#include <cstdint>

// False when the file could not be saved; the named one is then as it was.
bool saveWhole(const String &path, const void *bytes, uint32_t count);
// The same, with a separate answer for a file that cannot be made at all
// (no temporary, or a name that is not a file's).
enum class SaveResult { Saved, OpenFailed, WriteFailed };
SaveResult saveWholeFile(const String &path, const void *bytes, uint32_t count);
