/*
 * Answers questions about paths through POSIX calls, each first turning the path into a
 * slash-separated UTF-8 name. readStatus opens the file the way a whole-file load does, to tell a
 * missing path from one that cannot be read.
 */
#include "file/FileStatus.h"

#include "file/Path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace file {

namespace {
bool status(const String &path, struct stat &out) {
  container::Vector<char> name;
  systemPath(path, name);
  return stat(name.data(), &out) == 0;
}
} // namespace

// True for a directory or any other kind of entry, not only for a file.
bool exists(const String &path) {
  struct stat st;
  return status(path, st);
}

bool isDirectory(const String &path) {
  struct stat st;
  return status(path, st) && S_ISDIR(st.st_mode);
}

bool makeDirectory(const String &path) {
  container::Vector<char> name;
  systemPath(path, name);
  return mkdir(name.data(), 0755) == 0;
}

bool removeFile(const String &path) {
  container::Vector<char> name;
  systemPath(path, name);
  return remove(name.data()) == 0;
}

bool touch(const String &path) {
  container::Vector<char> name;
  systemPath(path, name);
  return utimes(name.data(), nullptr) == 0;
}

bool modificationTime(const String &path, time_t &out) {
  struct stat st;
  if (!status(path, st))
    return false;
  out = st.st_mtime;
  return true;
}

bool fileSize(const String &path, unsigned int &out) {
  struct stat st;
  if (!status(path, st))
    return false;
  out = (unsigned int)st.st_size;
  return true;
}

ReadStatus readStatus(const String &path, String &reason) {
  container::Vector<char> name;
  systemPath(path, name);
  // As a file loaded whole is opened: without waiting on a FIFO.
  const int fd = ::open(name.data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing entry gives MISSING; every other open failure carries its strerror text.
    if (errno == ENOENT)
      return ReadStatus::MISSING;
    reason = String::fromUtf8(strerror(errno));
    return ReadStatus::UNREADABLE;
  }
  struct stat st;
  int failure = 0;
  if (fstat(fd, &st) != 0) {
    failure = errno;
  } else if (S_ISDIR(st.st_mode)) {
    failure = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    reason = L"not a regular file";
    return ReadStatus::UNREADABLE;
  } else {
    // One byte is read to prove the data reads. An empty file returns 0 and still counts as READS.
    char byte;
    if (::read(fd, &byte, 1) < 0)
      failure = errno;
  }
  ::close(fd);
  if (failure == 0)
    return ReadStatus::READS;
  reason = String::fromUtf8(strerror(failure));
  return ReadStatus::UNREADABLE;
}

} // namespace file
