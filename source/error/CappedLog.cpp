#include "error/CappedLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// The part of the current line kept to send to the terminal when the file
// refuses its end; a longer line's written part stays in the file.
const size_t LineKeep = 4096;

class CappedLog {
public:
  CappedLog(int fd, int terminal, uint64_t limit, const char *name)
      : m_fd(fd), m_terminal(terminal), m_limit(limit) {
    int n = snprintf(m_note, sizeof m_note,
                     "%s stops here: it reached its limit of %llu bytes; later lines go to the "
                     "terminal only\n",
                     name ? name : "This log", static_cast<unsigned long long>(limit));
    m_noteLength = n > 0 ? std::min(size_t(n), sizeof m_note - 1) : 0;
  }

  void write(const char *bytes, size_t count) {
    while (count > 0) {
      const void *newline = memchr(bytes, '\n', count);
      size_t n = newline ? size_t(static_cast<const char *>(newline) - bytes) + 1 : count;
      piece(bytes, n, newline != nullptr);
      bytes += n;
      count -= n;
    }
  }

private:
  void piece(const char *bytes, size_t count, bool endsLine) {
    if (m_capped || m_lineOnTerminal) {
      toTerminal(bytes, count);
      m_lineOnTerminal = !m_capped && !endsLine;
      return;
    }
    // The offset, not a count of our own: the sanitizers and the C library
    // write to the same file past this stream.
    const off_t at = lseek(m_fd, 0, SEEK_CUR);
    if (m_kept == 0)
      m_lineStart = at;
    if (at >= 0 && uint64_t(at) + count + m_noteLength > m_limit) {
      takeBack();
      writeAllBytes(m_fd, m_note, m_noteLength);
      m_capped = true;
      toTerminal(m_note, m_noteLength);
      moveLineToTerminal(bytes, count);
      return;
    }
    if (!writeAllBytes(m_fd, bytes, count)) {
      takeBack();
      moveLineToTerminal(bytes, count);
      m_lineOnTerminal = !endsLine;
      return;
    }
    if (m_kept + count <= LineKeep) {
      memcpy(m_line + m_kept, bytes, count);
      m_kept += count;
    } else {
      m_kept = 0;
    }
    if (endsLine)
      m_kept = 0;
  }

  // The file ends after its last whole line again.
  void takeBack() {
    if (m_lineStart < 0)
      return;
    if (ftruncate(m_fd, m_lineStart) == 0)
      lseek(m_fd, m_lineStart, SEEK_SET);
  }

  void moveLineToTerminal(const char *bytes, size_t count) {
    toTerminal(m_line, m_kept);
    toTerminal(bytes, count);
    m_kept = 0;
  }

  void toTerminal(const char *bytes, size_t count) {
    if (m_terminal >= 0 && count)
      writeAllBytes(m_terminal, bytes, count);
  }

  int m_fd;
  int m_terminal;
  uint64_t m_limit;
  char m_note[256];
  size_t m_noteLength = 0;
  bool m_capped = false;
  // The file refused the start of the line now being written.
  bool m_lineOnTerminal = false;
  off_t m_lineStart = -1;
  char m_line[LineKeep];
  size_t m_kept = 0;
};

ssize_t writeLog(void *cookie, const char *bytes, size_t count) {
  static_cast<CappedLog *>(cookie)->write(bytes, count);
  // Whatever happened to the bytes, the stream took them.
  return ssize_t(count);
}

int closeLog(void *cookie) {
  delete static_cast<CappedLog *>(cookie);
  return 0;
}

} // namespace

bool writeAllBytes(int fd, const char *bytes, size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    bytes += n;
    count -= size_t(n);
  }
  return true;
}

FILE *openCappedLog(int fileDescriptor, int terminalDescriptor, uint64_t limit,
                    const char *fileName) {
  auto *log = new CappedLog(fileDescriptor, terminalDescriptor, limit, fileName);
  cookie_io_functions_t functions = {nullptr, writeLog, nullptr, closeLog};
  FILE *stream = fopencookie(log, "w", functions);
  if (!stream)
    delete log;
  return stream;
}
