#include "error/Redirect.h"

#include "error/CappedLog.h"
#include "error/TerminalLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const size_t PathSize = 4096;
char g_outputPath[PathSize];
char g_errorPath[PathSize];
// A copy of the standard error the program was started with, made before
// the first redirection; -1 until then.
int g_terminal = -1;
// The streams the capped ones stand in for, closed with them.
FILE *g_plainOutput = nullptr;
FILE *g_plainError = nullptr;
bool g_errorRedirected = false;

bool makePath(char *out, const char *directory, const char *name) {
  int n = snprintf(out, PathSize, "%s/%s", directory, name ? name : "");
  if (n < 0 || size_t(n) >= PathSize) {
    out[0] = 0;
    return false;
  }
  return true;
}

void removeIfEmpty(const char *path) {
  if (!path[0])
    return;
  FILE *file = fopen(path, "rb");
  if (!file)
    return;
  bool empty = fgetc(file) == EOF;
  fclose(file);
  if (empty)
    remove(path);
}

// Points the stream's descriptor at the file. The file is opened first, so
// that a failure leaves the stream where it was and says why on the
// terminal, under the program's name as every failing end is.
bool redirect(FILE *stream, const char *path) {
  FILE *file = fopen(path, "w");
  if (!file) {
    const int why = errno;
    fflush(stderr);
    sayOnTerminal(String(L"Cannot write ") + String::fromUtf8(path) + L": " +
                  String::fromUtf8(strerror(why)));
    return false;
  }
  fflush(stream);
  const bool moved = dup2(fileno(file), fileno(stream)) >= 0;
  if (!moved)
    sayOnTerminal(String(L"Cannot send output to ") + String::fromUtf8(path) + L": " +
                  String::fromUtf8(strerror(errno)));
  fclose(file);
  return moved;
}

// The stream's file gets its limit: the capped stream takes the stream's
// place, and the plain one is kept to be closed with it. Without one the
// stream stays as it is.
void cap(FILE *&stream, FILE *&plain, const char *name) {
  FILE *capped = openCappedLog(fileno(stream), g_terminal, LogFileLimit, LogTerminalLimit, name);
  if (!capped)
    return;
  plain = stream;
  stream = capped;
}

// The plain stream takes its place back before both close: code that
// flushes the stream after the close finds the closed plain one, as it
// would without a cap.
void closeStream(FILE *&stream, FILE *&plain) {
  if (plain) {
    FILE *capped = stream;
    stream = plain;
    plain = nullptr;
    fclose(capped);
  }
  fclose(stream);
}

} // namespace

bool redirectOutput(bool redirectError, const char *errorName, bool redirectStandardOutput,
                    const char *outputName, const String *directory) {
  char where[PathSize];
  if (directory) {
    container::Vector<char> bytes;
    directory->toUtf8(bytes);
    if (bytes.size() > PathSize) {
      sayOnTerminal(String(L"Output folder path too long: ") + *directory);
      return false;
    }
    snprintf(where, PathSize, "%s", bytes.data());
  } else if (!getcwd(where, PathSize)) {
    return false;
  }
  g_outputPath[0] = g_errorPath[0] = 0;
  // On a full disk the files would take nothing: the output stays on the
  // terminal, which says so. (A file system without block or inode counts
  // gives 0 totals.)
  struct statvfs disk {};
  if ((redirectError || redirectStandardOutput) && statvfs(where, &disk) == 0 &&
      ((disk.f_blocks != 0 && disk.f_bavail == 0) || (disk.f_files != 0 && disk.f_favail == 0))) {
    sayOnTerminal(String(L"No room left on the disk of ") + String::fromUtf8(where) +
                  L": output stays on the terminal");
    return true;
  }
  char outputPath[PathSize], errorPath[PathSize];
  if (redirectStandardOutput && !makePath(outputPath, where, outputName))
    return false;
  if (redirectError && !makePath(errorPath, where, errorName))
    return false;
  if (g_terminal < 0)
    g_terminal = fcntl(2, F_DUPFD_CLOEXEC, 3);

  if (redirectStandardOutput) {
    if (!redirect(stdout, outputPath))
      return false;
    cap(stdout, g_plainOutput, outputName);
    setvbuf(stdout, nullptr, _IOLBF, 8192);
    snprintf(g_outputPath, PathSize, "%s", outputPath);
  }
  if (redirectError) {
    if (!redirect(stderr, errorPath)) {
      closeStream(stdout, g_plainOutput);
      return false;
    }
    cap(stderr, g_plainError, errorName);
    setvbuf(stderr, nullptr, _IONBF, 0);
    snprintf(g_errorPath, PathSize, "%s", errorPath);
    g_errorRedirected = true;
  }
  return true;
}

void closeRedirectedOutput(bool outputRedirected, bool errorRedirected) {
  g_errorRedirected = false;
  closeStream(stdout, g_plainOutput);
  closeStream(stderr, g_plainError);
  // What is written after the close straight to descriptor 2 (a sanitizer's
  // leak report at exit) reaches the terminal, rather than nothing or a
  // file opened since under the freed number.
  if (g_terminal >= 0)
    dup2(g_terminal, 2);
  if (outputRedirected)
    removeIfEmpty(g_outputPath);
  if (errorRedirected)
    removeIfEmpty(g_errorPath);
}

int terminalDescriptor() { return g_terminal >= 0 ? g_terminal : 2; }

bool standardErrorRedirected() { return g_errorRedirected; }
