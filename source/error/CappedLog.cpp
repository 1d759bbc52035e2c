#include "error/CappedLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// The part of the current line kept to send to the terminal when the file
// refuses its end; a longer line's written part stays in the file.
const size_t LineKeep = 4096;

class CappedLog;
// The logs open now, for a program that ends without closing them.
CappedLog *g_open[4] = {};

class CappedLog {
public:
  CappedLog(int fd, int terminal, uint64_t limit, uint64_t terminalLimit, const char *name)
      : m_fd(fd), m_terminal(terminal), m_limit(limit), m_terminalLimit(terminalLimit) {
    snprintf(m_name, sizeof m_name, "%s", name ? name : "This log");
    m_noteLength = format(m_note,
                          "%s stops here: it reached its limit of %llu bytes; later lines "
                          "go to the terminal only\n",
                          limit);
    m_leftOutNoteLength =
        format(m_leftOutNote,
               "%s: the terminal's copy stops here: it reached its limit of %llu bytes; the count "
               "of the lines left out follows at the end\n",
               terminalLimit);
  }

  ~CappedLog() {
    end();
    for (CappedLog *&open : g_open)
      if (open == this)
        open = nullptr;
  }

  // The terminal ends with the count of the lines it did not get, once.
  // Safe in a signal handler.
  void end() {
    if (!m_leavingOut || m_ended)
      return;
    m_ended = true;
    char digits[24];
    size_t at = sizeof digits;
    unsigned long long n = m_leftOut + (m_leftOutPartly ? 1 : 0);
    do {
      digits[--at] = char('0' + n % 10);
      n /= 10;
    } while (n);
    static const char text[] = " lines were left out of the terminal's copy\n";
    writeAllBytes(m_terminal, m_name, strlen(m_name));
    writeAllBytes(m_terminal, ": ", 2);
    writeAllBytes(m_terminal, digits + at, sizeof digits - at);
    writeAllBytes(m_terminal, text, sizeof text - 1);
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

  // Past its limit the terminal gets one line saying so; later lines are
  // counted instead (a line begun there and cut counts too).
  void toTerminal(const char *bytes, size_t count) {
    if (m_terminal < 0 || !count)
      return;
    const bool endsLine = bytes[count - 1] == '\n';
    if (!m_leavingOut && m_terminalWritten + count > m_terminalLimit) {
      m_leavingOut = true;
      if (m_terminalInLine)
        writeAllBytes(m_terminal, "\n", 1);
      writeAllBytes(m_terminal, m_leftOutNote, m_leftOutNoteLength);
    }
    if (m_leavingOut) {
      m_leftOut += endsLine;
      m_leftOutPartly = !endsLine;
      return;
    }
    writeAllBytes(m_terminal, bytes, count);
    m_terminalWritten += count;
    m_terminalInLine = !endsLine;
  }

  // The text with the log's name and a number, cut to the buffer.
  template <size_t N>
  size_t format(char (&out)[N], const char *text, unsigned long long number) const {
    int n = snprintf(out, N, text, m_name, number);
    return n > 0 ? std::min(size_t(n), N - 1) : 0;
  }

  int m_fd;
  int m_terminal;
  uint64_t m_limit;
  uint64_t m_terminalLimit;
  char m_name[128];
  char m_note[256];
  size_t m_noteLength = 0;
  char m_leftOutNote[384];
  size_t m_leftOutNoteLength = 0;
  uint64_t m_terminalWritten = 0;
  // The terminal's last line has no end yet.
  bool m_terminalInLine = false;
  bool m_leavingOut = false;
  bool m_ended = false;
  unsigned long long m_leftOut = 0;
  bool m_leftOutPartly = false;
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
                    uint64_t terminalLimit, const char *fileName) {
  auto *log = new CappedLog(fileDescriptor, terminalDescriptor, limit, terminalLimit, fileName);
  cookie_io_functions_t functions = {nullptr, writeLog, nullptr, closeLog};
  FILE *stream = fopencookie(log, "w", functions);
  if (!stream) {
    delete log;
    return nullptr;
  }
  for (CappedLog *&open : g_open)
    if (!open) {
      open = log;
      break;
    }
  return stream;
}

void endCappedLogs() {
  for (CappedLog *open : g_open)
    if (open)
      open->end();
}
