/*
 * Turns program paths into system paths and opens files. Opening for reading refuses anything that
 * is not a regular file.
 */
#include "file/Path.h"

#include "error/Report.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file {

// Backslashes become slashes; nothing else changes.
String nativePath(const String &path) {
  String out(path);
  out.replace(L'\\', L'/');
  return out;
}

void systemPath(const String &path, container::Vector<char> &out) { nativePath(path).toUtf8(out); }

FILE *openFile(const String &path, const String &mode) {
  container::Vector<char> name, how;
  systemPath(path, name);
  mode.toUtf8(how);
  // Writing and appending modes go straight to fopen, which may create the file.
  if (mode.at(0) != L'r')
    return fopen(name.data(), how.data());
  // Opened without blocking, so that a FIFO with no writer cannot hold the
  // program, and tested before any byte is read.
  const bool update = std::strchr(how.data(), '+') != nullptr;
  const int fd = ::open(name.data(), (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return nullptr;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    // errno is set so that the caller's strerror names a directory or an invalid file.
    const int why = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = why;
    return nullptr;
  }
  // Blocking is restored so that later reads wait normally.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE *file = fdopen(fd, how.data());
  // If fdopen fails, the descriptor is closed here, since no FILE owns it.
  if (!file)
    ::close(fd);
  return file;
}

bool sizeAllowed(const String &path, uint64_t bytes, uint64_t limit) {
  if (bytes <= limit)
    return true;
  // Sizes are shown in whole MB by shifting 20 bits: 3,145,728 bytes shows as 3 MB.
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           String(L"File too large, not read: ") + path + L" (" +
                               String::toString(uint32_t(bytes >> 20)) + L" MB, at most " +
                               String::toString(uint32_t(limit >> 20)) + L" MB)");
  return false;
}

void closeFile(FILE *file) {
  if (file)
    fclose(file);
}

String currentDirectory() {
  char buffer[4096];
  if (!getcwd(buffer, sizeof buffer))
    return String();
  return String::fromUtf8(buffer);
}

String absolutePath(const String &path) {
  // A leading slash means the path is absolute; any other path is joined to the working directory.
  if (path.at(0) == L'/')
    return path;
  return currentDirectory() + L"/" + path;
}

} // namespace file
