#include "tumblix/app/ProgramOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A whole decimal number within 32 bits, nothing else.
bool readCount(const char *text, uint32_t &value) {
  if (!text || !*text || *text == '-' || *text == '+')
    return false;
  char *end = nullptr;
  errno = 0;
  unsigned long long n = strtoull(text, &end, 10);
  if (errno || *end || n > 0xffffffffull)
    return false;
  value = uint32_t(n);
  return true;
}

} // namespace

ProgramOptions ProgramOptions::read(int argc, char **argv) {
  ProgramOptions options;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--shot") == 0) {
      if (i + 1 < argc && argv[i + 1][0] && strncmp(argv[i + 1], "--", 2) != 0)
        options.shot = argv[++i];
      else
        fprintf(stderr, "--shot needs a file name; ignored\n");
      continue;
    }
    if (strcmp(argv[i], "--score-server") == 0) {
      const char *colon = i + 1 < argc ? strrchr(argv[i + 1], ':') : nullptr;
      if (colon && colon != argv[i + 1] && colon[1])
        options.scoreServer = argv[++i];
      else
        fprintf(stderr, "--score-server needs HOST:PORT; ignored\n");
      continue;
    }
    if (strcmp(argv[i], "--debug-view") == 0) {
      options.debugView = true;
      continue;
    }
    if (strcmp(argv[i], "--tester") == 0) {
      options.tester = true;
      continue;
    }
    if (strcmp(argv[i], "--verbose") == 0) {
      options.verbose = true;
      continue;
    }
    bool frames = strcmp(argv[i], "--frames") == 0;
    bool level = strcmp(argv[i], "--level") == 0;
    if (!frames && !level) {
      // A mistyped switch would otherwise start a run other than the one
      // asked for; the first such argument ends the reading.
      options.unknown = argv[i];
      break;
    }
    const char *number = i + 1 < argc ? argv[i + 1] : nullptr;
    uint32_t value = 0;
    if (!readCount(number, value) || (frames && value == 0)) {
      fprintf(stderr, "%s needs a %s number; ignored\n", argv[i], frames ? "positive" : "level");
      continue;
    }
    ++i;
    if (frames) {
      options.frames = value;
    } else {
      options.levelGiven = true;
      options.level = value;
    }
  }
  return options;
}

const char *ProgramOptions::usage() {
  return "usage: tumblix [--level N] [--frames N] [--shot FILE] [--debug-view]\n"
         "               [--score-server HOST:PORT] [--tester] [--verbose]\n";
}
