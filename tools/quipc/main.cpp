// quipc: the command-line driver of the scripting language.
//   quipc run [--steps N] [--output N] FILE
//                          runs a script (its source, or the compiled FILE.bin);
//                          fails when it reports an error, takes more than N
//                          steps or prints more than N bytes
//   quipc compile FILE...  writes each script's compiled value file FILE.bin
//   quipc show FILE        prints the value of a script or value file on one line

#include "error/CappedLog.h"
#include "error/Log.h"
#include "file/Buffer.h"
#include "file/BufferBinary.h"
#include "file/Database.h"
#include "file/FileStatus.h"
#include "quip/Limits.h"
#include "quip/Parser.h"
#include "quip/ScriptFile.h"
#include "quip/ScriptManager.h"
#include "quip/ScriptManagerRegistry.h"
#include "quip/Serializer.h"
#include "quipbuiltins/BuiltinTable.h"
#include "xstring/Print.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <malloc.h>
#include <unistd.h>

namespace {

int usage() {
  xstring::write(stderr, L"usage: quipc run [--steps N] [--output N] FILE | quipc compile FILE... "
                         L"| quipc show FILE\n");
  return 2;
}

// The source translated; false after the parse error has been printed.
bool translateFile(const String &path, quip::Array &out) {
  file::Buffer buffer;
  if (!buffer.open(path)) {
    xstring::print(stderr, L"quipc: cannot read %S\n", path.c_str());
    return false;
  }
  String text = buffer.wholeText();
  out = quip::translate(text, path);
  // An empty text is an empty script; any other text without tokens failed.
  return out.count() != 0 || text.isEmpty();
}

// What a run may take before it is stopped; 0 is no bound.
struct RunBounds {
  // Counted steps of the whole run: a script that never ends (a loop whose
  // test a damaged number keeps true) ends here. The benchmarks take up to
  // two thousand million.
  uint64_t steps = uint64_t(1) << 32;
  // Bytes of each of standard output and standard error: the game's cap on
  // what a log sends to the terminal.
  uint64_t output = LogTerminalLimit;
};

// The time step of a frame, the game's.
constexpr float kFrameTime = 1.0f / 30;

// The run under way, for the line that stops it.
const String *g_runPath = nullptr;
int g_plainError = 2;

// Standard output and standard error go through a cap. A run that passes it
// has printed its last line: it stops there and quipc ends at once with
// status 1 (a script that prints or fails without end would otherwise go on
// for good, each step perhaps a long one, and nothing more it did would be
// seen).
struct OutputCap {
  int fd;
  uint64_t limit;
  uint64_t written;
  const wchar_t *name;
};

// Standard output's cap, whose stream is buffered.
const OutputCap *g_outputCap = nullptr;

[[noreturn]] void stopForOutput(const OutputCap &cap) {
  // Standard output's pending bytes first, when it is not the stream being
  // written (standard error has none).
  if (&cap != g_outputCap)
    fflush(stdout);
  String said = String::format(L"quipc: %S: stopped: its %S passed %llu bytes\n",
                               g_runPath ? g_runPath->c_str() : L"", cap.name,
                               static_cast<unsigned long long>(cap.limit));
  if (uint64_t errors = quip::reportedErrors())
    said += String::format(L"quipc: %S: the script reported %llu error%S\n",
                           g_runPath ? g_runPath->c_str() : L"",
                           static_cast<unsigned long long>(errors), errors == 1 ? L"" : L"s");
  container::Vector<char> bytes;
  said.toUtf8(bytes);
  writeAllBytes(g_plainError, bytes.data(), strlen(bytes.data()));
  _exit(1);
}

ssize_t writeCapped(void *cookie, const char *bytes, size_t count) {
  OutputCap &cap = *static_cast<OutputCap *>(cookie);
  if (cap.written + count <= cap.limit) {
    writeAllBytes(cap.fd, bytes, count);
    cap.written += count;
    return ssize_t(count);
  }
  // What fits, ended as a line.
  size_t fits = size_t(cap.limit - cap.written);
  writeAllBytes(cap.fd, bytes, fits);
  if (fits == 0 || bytes[fits - 1] != '\n')
    writeAllBytes(cap.fd, "\n", 1);
  stopForOutput(cap);
}

// The stream through the cap, in place of the stream given (which keeps its
// descriptor); left as it is when no cap could be made.
void capStream(FILE *&stream, uint64_t limit, const wchar_t *name, int buffering) {
  fflush(stream);
  auto *cap = new OutputCap{fileno(stream), limit, 0, name};
  cookie_io_functions_t functions = {nullptr, writeCapped, nullptr, [](void *cookie) {
                                       delete static_cast<OutputCap *>(cookie);
                                       return 0;
                                     }};
  FILE *capped = fopencookie(cap, "w", functions);
  if (!capped) {
    delete cap;
    return;
  }
  setvbuf(capped, nullptr, buffering, buffering == _IONBF ? 0 : 1 << 16);
  if (stream == stdout)
    g_outputCap = cap;
  stream = capped;
}

int run(const String &path, const RunBounds &bounds) {
  // Scripts that grow long strings free and allocate blocks of hundreds of
  // kilobytes at every step; under glibc's default thresholds each such block
  // is mapped, or trimmed back to the system, and the page faults dominate.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  mallopt(M_TRIM_THRESHOLD, 16 << 20);
  FILE *plainOutput = stdout, *plainError = stderr;
  g_runPath = &path;
  g_plainError = fileno(stderr);
  if (bounds.output) {
    capStream(stdout, bounds.output, L"standard output", _IOFBF);
    capStream(stderr, bounds.output, L"standard error", _IONBF);
  }
  quip::setDiagnostics(true);
  // Scripts find their manager the way the engine's do: by name, in the
  // current database.
  Database *database = new Database(Symbol::intern(L"quipc"), String(L"."));
  Database::registerDatabase(database);
  Database::setCurrent(database->name());
  int status = 0;
  {
    quip::ScriptManager manager(database->scriptManagers(), Symbol::intern(L"framework"));
    // A piece run to its end in one frame has the game's bound.
    manager.setMostStepsToEnd(quip::kMostStepsToEndInAFrame);
    quip::Array code = quip::loadScript(path);
    if (code.count() == 0) {
      // A parse error has been printed; a missing file says so here.
      if (!file::exists(path) && !file::exists(path + L".bin"))
        xstring::print(stderr, L"quipc: cannot read %S\n", path.c_str());
      status = 1;
    } else {
      manager.spawn(Symbol::intern(path), code);
      // The script holds its code from here: a ring its values make with a
      // procedure of the code is then theirs alone, and goes with them.
      code = quip::Array(0);
      // Advance as the engine does, a frame at a time, until every script is
      // done; frames that no script can tell apart run in one go.
      // The bound is met to the frame: no update runs past it.
      // Below fullBelow steps run, a whole stretch of frames keeps within
      // the bound at the script count it was worked out for.
      uint64_t fullBelow = 0;
      uint32_t scriptsSeen = 0;
      // A stretch ends inside some body, whose frames not made yet (up to the
      // whole depth of a recursion) are then made: long stretches make that
      // rare.
      for (;;) {
        unsigned int frames = 65536;
        const uint64_t run = manager.stepsRun();
        if (bounds.steps && (run >= fullBelow || manager.size() != scriptsSeen)) {
          if (run >= bounds.steps) {
            manager.haltAll();
            manager.removeFinished();
            xstring::print(stderr, L"quipc: %S: stopped: no end within %llu steps\n", path.c_str(),
                           static_cast<unsigned long long>(bounds.steps));
            status = 1;
            break;
          }
          // Worked out again only near the bound, or when the count of
          // scripts changed (a call returns after the update in which it did).
          scriptsSeen = manager.size();
          const uint64_t perFrame = 20 * uint64_t(scriptsSeen ? scriptsSeen : 1);
          const uint64_t left = bounds.steps - run;
          const uint64_t stretch = frames * perFrame;
          fullBelow = bounds.steps > stretch ? bounds.steps - stretch : 0;
          if (left < stretch)
            frames = unsigned((left + perFrame - 1) / perFrame);
        }
        // Frames in which every script only waits are alike too: time moves
        // on to the first end of a wait at once. A wait that nothing can
        // end (a message only a script could send) would take no step for
        // good.
        const double idle = manager.idleFrames(kFrameTime);
        if (idle == std::numeric_limits<double>::infinity()) {
          manager.haltAll();
          manager.removeFinished();
          xstring::print(stderr, L"quipc: %S: stopped: it waits for ever\n", path.c_str());
          status = 1;
          break;
        }
        manager.skipFrames(idle, kFrameTime);
        if (manager.updateFrames(frames, 20, kFrameTime) == 0)
          break;
      }
      // The errors themselves are on standard output.
      if (uint64_t errors = quip::reportedErrors()) {
        xstring::print(stderr, L"quipc: %S: the script reported %llu error%S\n", path.c_str(),
                       static_cast<unsigned long long>(errors), errors == 1 ? L"" : L"s");
        status = 1;
      }
    }
  }
  Database::releaseRegistry();
  fflush(stdout);
  fflush(stderr);
  if (stdout != plainOutput) {
    fclose(stdout);
    stdout = plainOutput;
  }
  if (stderr != plainError) {
    fclose(stderr);
    stderr = plainError;
  }
  return status;
}

// "--name N": a count that fits 64 bits, or false.
bool readCount(const char *text, uint64_t &out) {
  if (!text || !*text)
    return false;
  char *end = nullptr;
  errno = 0;
  unsigned long long value = strtoull(text, &end, 10);
  if (errno || *end || text[0] == '-')
    return false;
  out = value;
  return true;
}

int runCommand(int count, char **arguments) {
  RunBounds bounds;
  int i = 0;
  for (; i + 1 < count; i += 2) {
    uint64_t *bound = strcmp(arguments[i], "--steps") == 0    ? &bounds.steps
                      : strcmp(arguments[i], "--output") == 0 ? &bounds.output
                                                              : nullptr;
    if (!bound)
      break;
    if (!readCount(arguments[i + 1], *bound)) {
      xstring::print(stderr, L"quipc: %S needs a count (0 for none), not \"%S\"\n",
                     String::fromUtf8(arguments[i]).c_str(),
                     String::fromUtf8(arguments[i + 1]).c_str());
      return 2;
    }
  }
  if (i + 1 != count)
    return usage();
  return run(String::fromUtf8(arguments[i]), bounds);
}

int compile(int count, char **paths) {
  for (int i = 0; i < count; ++i) {
    String path = String::fromUtf8(paths[i]);
    quip::Array code(0);
    if (!translateFile(path, code))
      return 1;
    quip::Serializer serializer(path + L".bin");
    if (!serializer.write(quip::Token(code, false)))
      return 1;
  }
  return 0;
}

// A value file starts with "!" and its binary version bytes; a source file
// never has a control character there.
bool isValueFile(const String &path) {
  file::BufferBinary bytes;
  return bytes.open(path) && bytes.size() >= 2 && bytes.data()[0] == 0x21 && bytes.data()[1] < 0x20;
}

int show(const String &path) {
  quip::Token value;
  if (isValueFile(path)) {
    quip::Serializer serializer(path);
    value = serializer.read();
    if (serializer.refused()) {
      xstring::print(stderr,
                     L"quipc: %S is not a value file this version reads: it is damaged or "
                     L"of another version\n",
                     path.c_str());
      return 1;
    }
  } else {
    quip::Array code(0);
    if (!translateFile(path, code))
      return 1;
    value = quip::Token(code, false);
  }
  String text = value.toString();
  text += L'\n';
  xstring::write(stdout, text);
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  // A run prints what its script prints; what goes wrong is still said.
  setProgressLogged(false);
  if (argc < 3)
    return usage();
  quip::installBuiltins();
  String command = String::fromUtf8(argv[1]);
  if (command == L"run")
    return runCommand(argc - 2, argv + 2);
  if (command == L"compile")
    return compile(argc - 2, argv + 2);
  if (command == L"show" && argc == 3)
    return show(String::fromUtf8(argv[2]));
  return usage();
}
