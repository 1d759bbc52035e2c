#include "tumblix/engine/records/KeepAside.h"

#include "container/Vector.h"
#include "file/FileStatus.h"
#include "file/Path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace keepaside {

namespace {

// Enough for a player who keeps starting on a damaged file; past it the
// file stays in place rather than any copy being replaced.
constexpr unsigned maxCopies = 1000;

String baseName(const String &path) {
  uint32_t slash = path.length();
  while (slash > 0 && path[slash - 1] != L'/')
    --slash;
  return path.substring(slash, path.length() - slash);
}

// Renames without ever replacing the target: false with errno EEXIST when
// it is taken.
bool renameNew(const char *from, const char *to) {
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS)
    return false;
  // A file system without the flag: look first. Only this process saves
  // the player's files, so nothing comes between the look and the rename.
  struct stat status;
  if (lstat(to, &status) == 0) {
    errno = EEXIST;
    return false;
  }
  return rename(from, to) == 0;
}

String moveAsideAs(const String &path, const wchar_t *suffix, String &why) {
  const String native = file::nativePath(path);
  container::Vector<char> from;
  file::systemPath(native, from);
  for (unsigned copy = 0; copy < maxCopies; ++copy) {
    String target = native + suffix;
    if (copy > 0)
      target += String::format(L".%u", copy);
    container::Vector<char> to;
    file::systemPath(target, to);
    if (renameNew(from.data(), to.data()))
      return baseName(target);
    if (errno != EEXIST) {
      why = String::fromUtf8(strerror(errno));
      return String();
    }
  }
  why = String::format(L"%u copies are kept already", maxCopies);
  return String();
}

} // namespace

String moveAside(const String &path, String &why) { return moveAsideAs(path, L".damaged", why); }

String moveAsideKept(const String &path, String &why) { return moveAsideAs(path, L".kept", why); }

bool somethingAt(const String &path) {
  container::Vector<char> name;
  file::systemPath(file::nativePath(path), name);
  struct stat status;
  return lstat(name.data(), &status) == 0;
}

String keptPath(const String &path, const String &kept) {
  return path.substring(0, path.length() - baseName(path).length()) + kept;
}

String unopenedReason(const String &path) {
  container::Vector<char> name;
  file::systemPath(file::nativePath(path), name);
  struct stat status;
  if (lstat(name.data(), &status) != 0)
    return errno == ENOENT ? String() : String::fromUtf8(strerror(errno));
  if (S_ISDIR(status.st_mode))
    return L"it is a folder";
  if (!S_ISREG(status.st_mode))
    return L"it is not a regular file";
  // A file that does not open: the system's own reason (a file the player
  // may not read is "Permission denied").
  String reason;
  if (file::readStatus(path, reason) == file::ReadStatus::UNREADABLE)
    return reason;
  return L"it cannot be read";
}

const wchar_t *const StaysReason = L"the damaged file there could not be moved aside";

String note(const String &kept, const String &why) {
  if (!kept.isEmpty())
    return String(L" It is kept as ") + kept + L".";
  return String(L" It could not be moved aside (") + why + L") and is not written over.";
}

} // namespace keepaside
