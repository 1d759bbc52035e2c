#include "file/AtomicSave.h"

#include "container/Vector.h"
#include "error/AssertHandler.h"
#include "error/Report.h"
#include "file/Path.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace file {

namespace {

String systemError() { return String::fromUtf8(strerror(errno)); }

String directoryOf(const String &path) {
  uint32_t slash = path.length();
  while (slash > 0 && path[slash - 1] != L'/')
    --slash;
  if (slash == 0)
    return String(L".");
  return slash == 1 ? String(L"/") : path.substring(0, slash - 1);
}

// A rename is only durable once the folder holding it is on the disk too; a
// folder that cannot be opened or flushed leaves the save as it is.
void syncDirectory(const String &path) {
  container::Vector<char> name;
  systemPath(directoryOf(path), name);
  int fd = ::open(name.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return;
  fsync(fd);
  ::close(fd);
}

} // namespace

AtomicSave::AtomicSave(const String &path, bool reportFailure)
    : m_path(nativePath(path)), m_report(reportFailure) {
  // The rename would put the file in place of a folder, a device or a pipe
  // named by mistake (as root, over /dev/full): only a regular file, also
  // through a link, or nothing at all is replaced.
  container::Vector<char> target;
  systemPath(m_path, target);
  struct stat status;
  if (stat(target.data(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) {
      m_failure = String(L"not a regular file");
      return;
    }
  } else if (errno != ENOENT) {
    m_failure = systemError();
    return;
  }
  // Unique among the threads and processes saving the same target.
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 16 && !m_file; ++attempt) {
    m_temporary = String::format(L"%S.%d-%u.tmp", m_path.c_str(), int(getpid()), serial++);
    container::Vector<char> name;
    systemPath(m_temporary, name);
    int fd = ::open(name.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST)
        continue;
      break;
    }
    m_file = fdopen(fd, "wb");
    if (!m_file) {
      ::close(fd);
      unlink(name.data());
    }
  }
  if (!m_file) {
    m_failure = systemError();
    m_temporary = String();
  }
}

AtomicSave::~AtomicSave() {
  if (m_file) {
    fclose(m_file);
    removeTemporary();
  }
}

bool AtomicSave::write(const void *bytes, size_t count) {
  if (!m_file || !m_failure.isEmpty())
    return false;
  if (count && fwrite(bytes, 1, count, m_file) != count) {
    m_failure = systemError();
    return false;
  }
  return true;
}

void AtomicSave::fail(const String &reason) {
  if (m_failure.isEmpty())
    m_failure = reason;
}

bool AtomicSave::commit() {
  if (!m_file)
    return abandon(m_failure.isEmpty() ? String(L"not open") : m_failure);
  if (!m_failure.isEmpty())
    return abandon(m_failure);
  // Buffered bytes reach the file only here, so every step is checked.
  if (ferror(m_file) || fflush(m_file) != 0)
    return abandon(systemError());
  if (fsync(fileno(m_file)) != 0)
    return abandon(systemError());
  int closed = fclose(m_file);
  m_file = nullptr;
  if (closed != 0)
    return abandon(systemError());
  container::Vector<char> from, to;
  systemPath(m_temporary, from);
  systemPath(m_path, to);
  if (rename(from.data(), to.data()) != 0)
    return abandon(systemError());
  m_temporary = String();
  syncDirectory(m_path);
  return true;
}

void AtomicSave::removeTemporary() {
  if (m_temporary.isEmpty())
    return;
  container::Vector<char> name;
  systemPath(m_temporary, name);
  unlink(name.data());
  m_temporary = String();
}

bool AtomicSave::abandon(const String &reason) {
  m_failure = reason;
  if (m_file) {
    fclose(m_file);
    m_file = nullptr;
  }
  removeTemporary();
  if (m_report)
    framework::reportWarning(error::sourcePath(__FILE__).c_str(), __LINE__, L"save",
                             String(L"Cannot save ") + m_path + L": " + reason +
                                 L"; the previous file is kept");
  return false;
}

bool saveWhole(const String &path, const void *bytes, size_t count, bool reportFailure) {
  AtomicSave save(path, reportFailure);
  save.write(bytes, count);
  return save.commit();
}

bool saveWhole(const String &path, const void *bytes, size_t count, String &failure) {
  AtomicSave save(path);
  save.write(bytes, count);
  const bool saved = save.commit();
  failure = save.failure();
  return saved;
}

namespace {

// The process id of a temporary's name, "<target>.<pid>-<serial>.tmp"; 0
// for any other name.
long temporaryOwner(const char *name) {
  const size_t n = std::strlen(name);
  if (n < 8 || std::strcmp(name + n - 4, ".tmp") != 0)
    return 0;
  size_t at = n - 4;
  size_t digits = 0;
  while (at > 0 && name[at - 1] >= '0' && name[at - 1] <= '9')
    --at, ++digits;
  if (digits == 0 || at == 0 || name[--at] != '-')
    return 0;
  long pid = 0;
  digits = 0;
  while (at > 0 && name[at - 1] >= '0' && name[at - 1] <= '9' && digits < 9) {
    --at;
    ++digits;
  }
  if (digits == 0 || at < 2 || name[at - 1] != '.')
    return 0;
  for (size_t i = at; name[i] != '-'; ++i)
    pid = pid * 10 + (name[i] - '0');
  return pid;
}

} // namespace

uint32_t removeStaleTemporaries(const String &folder) {
  container::Vector<char> where;
  systemPath(folder, where);
  DIR *dir = opendir(where.data());
  if (!dir)
    return 0;
  uint32_t removed = 0;
  while (dirent *entry = readdir(dir)) {
    const long pid = temporaryOwner(entry->d_name);
    if (pid <= 0 || pid == long(getpid()))
      continue;
    // A save in another running process is left alone.
    if (kill(pid_t(pid), 0) == 0 || errno != ESRCH)
      continue;
    std::string path = std::string(where.data()) + "/" + entry->d_name;
    struct stat status;
    if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && unlink(path.c_str()) == 0)
      ++removed;
  }
  closedir(dir);
  return removed;
}

} // namespace file
