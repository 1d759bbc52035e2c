#include "error/Redirect.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const size_t PathSize = 4096;
char g_outputPath[PathSize];
char g_errorPath[PathSize];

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
// that a failure leaves the stream where it was (the terminal) and says why
// there.
bool redirect(FILE *stream, const char *path) {
  FILE *file = fopen(path, "w");
  if (!file) {
    fprintf(stderr, "Cannot write %s: %s\n", path, strerror(errno));
    fflush(stderr);
    return false;
  }
  fflush(stream);
  const bool moved = dup2(fileno(file), fileno(stream)) >= 0;
  if (!moved)
    fprintf(stderr, "Cannot send output to %s: %s\n", path, strerror(errno));
  fclose(file);
  return moved;
}

} // namespace

bool redirectOutput(bool redirectError, const char *errorName, bool redirectStandardOutput,
                    const char *outputName, const String *directory) {
  char where[PathSize];
  if (directory) {
    container::Vector<char> bytes;
    directory->toUtf8(bytes);
    if (bytes.size() > PathSize) {
      fprintf(stderr, "Output folder path too long: %s\n", bytes.data());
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
    fprintf(stderr, "No room left on the disk of %s: output stays on the terminal\n", where);
    fflush(stderr);
    return true;
  }
  char outputPath[PathSize], errorPath[PathSize];
  if (redirectStandardOutput && !makePath(outputPath, where, outputName))
    return false;
  if (redirectError && !makePath(errorPath, where, errorName))
    return false;

  if (redirectStandardOutput) {
    if (!redirect(stdout, outputPath))
      return false;
    setvbuf(stdout, nullptr, _IOLBF, 8192);
    snprintf(g_outputPath, PathSize, "%s", outputPath);
  }
  if (redirectError) {
    if (!redirect(stderr, errorPath)) {
      fclose(stdout);
      return false;
    }
    setvbuf(stderr, nullptr, _IONBF, 0);
    snprintf(g_errorPath, PathSize, "%s", errorPath);
  }
  return true;
}

void closeRedirectedOutput(bool outputRedirected, bool errorRedirected) {
  fclose(stdout);
  fclose(stderr);
  if (outputRedirected)
    removeIfEmpty(g_outputPath);
  if (errorRedirected)
    removeIfEmpty(g_errorPath);
}
