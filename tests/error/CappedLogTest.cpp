// The redirected log files: a limit on their size, and the terminal for a
// line they cannot take.

#include "error/CappedLog.h"
#include "error/Log.h"
#include "error/Redirect.h"
#include "file/AtomicSave.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "xstring/Print.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testing_support::runInChild;
using testing_support::TempFolder;

namespace {

// Numbered lines of the given length, newline included.
std::string numberedLine(int n, size_t length) {
  std::string line = "line " + std::to_string(n) + " ";
  line.resize(length - 1, 'x');
  return line + "\n";
}

// Every line of the text is whole: it ends with a newline and, unless it is
// the last line the file ends with, looks like a numbered line.
bool wholeLines(const std::string &text, size_t length) {
  if (text.empty())
    return true;
  if (text.back() != '\n')
    return false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at + 1);
    at = end + 1;
    if (line.rfind("line ", 0) == 0 && line.size() != length)
      return false;
  }
  return true;
}

struct Files {
  TempFolder folder;
  int log = open(folder.path("log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int terminal = open(folder.path("terminal").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ~Files() {
    close(log);
    close(terminal);
  }
};

} // namespace

TEST(CappedLog, TheFileStopsAtItsLimitWithALineSayingSoAndTheRestGoesToTheTerminal) {
  Files files;
  const uint64_t limit = 400;
  FILE *stream = openCappedLog(files.log, files.terminal, limit, 4096, "log.txt");
  ASSERT_TRUE(stream);
  setvbuf(stream, nullptr, _IONBF, 0);
  std::string all;
  for (int i = 0; i < 20; ++i) {
    std::string line = numberedLine(i, 40);
    // In two writes, as a formatted line often comes.
    fputs(line.substr(0, 10).c_str(), stream);
    fputs(line.substr(10).c_str(), stream);
    all += line;
  }
  fclose(stream);

  const std::string file = files.folder.read("log.txt");
  const std::string terminal = files.folder.read("terminal");
  EXPECT_LE(file.size(), limit);
  EXPECT_TRUE(wholeLines(file, 40)) << file;
  const std::string note = "log.txt stops here: it reached its limit of 400 bytes; later lines go "
                           "to the terminal only\n";
  ASSERT_GE(file.size(), note.size());
  EXPECT_EQ(file.substr(file.size() - note.size()), note);
  // Nothing is lost: what the file did not take, the terminal has, after the note.
  const std::string kept = file.substr(0, file.size() - note.size());
  EXPECT_EQ(kept + note + all.substr(kept.size()), file + terminal.substr(note.size())) << terminal;
  EXPECT_EQ(terminal.substr(0, note.size()), note);
}

// Past its own limit the terminal gets a line saying so, then nothing but,
// once the stream closes, the count of the lines it did not get.
TEST(CappedLog, TheTerminalsCopyStopsAtItsLimitEndingWithTheCountOfLinesLeftOut) {
  struct Case {
    const char *name;
    bool fileRefuses; // as a full disk does
    int lines;
    size_t split; // each line written in two pieces at this byte, 0 for one
    int shown;    // whole lines on the terminal
    const char *count;
    bool endedFirst = false; // as a program ending without closing it does
  };
  const Case cases[] = {
      // The file takes 7 lines and its last line; the terminal that note and 5.
      {"past the file's limit", false, 40, 0, 5, "28"},
      {"a file that takes nothing", true, 40, 0, 7, "33"},
      // The line that crosses the terminal's limit was begun there: cut, and counted.
      {"lines in two pieces", true, 40, 15, 7, "33"},
      {"under both limits", false, 8, 0, 1, nullptr},
      {"ended before it is closed", false, 40, 0, 5, "28", true},
  };
  const std::string fileNote = "log.txt stops here: it reached its limit of 400 bytes; later "
                               "lines go to the terminal only\n";
  const std::string terminalNote = "log.txt: the terminal's copy stops here: it reached its limit "
                                   "of 300 bytes; the count of the lines left out follows at the "
                                   "end\n";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Files files;
    int log = files.log;
    if (c.fileRefuses)
      log = open(files.folder.path("log.txt").c_str(), O_RDONLY);
    FILE *stream = openCappedLog(log, files.terminal, 400, 300, "log.txt");
    ASSERT_TRUE(stream);
    setvbuf(stream, nullptr, _IONBF, 0);
    for (int i = 0; i < c.lines; ++i) {
      std::string line = numberedLine(i, 40);
      if (c.split)
        fputs(line.substr(0, c.split).c_str(), stream);
      fputs(line.substr(c.split).c_str(), stream);
    }
    if (c.endedFirst)
      endCappedLogs();
    fclose(stream);
    if (log != files.log)
      close(log);
    std::string terminal = files.folder.read("terminal");
    int whole = 0;
    for (int i = 0; i < c.lines; ++i)
      whole += terminal.find(numberedLine(i, 40)) != std::string::npos;
    EXPECT_EQ(whole, c.shown) << terminal;
    if (!c.count) {
      EXPECT_EQ(terminal.find("left out"), std::string::npos) << terminal;
      continue;
    }
    EXPECT_LE(terminal.size(), 300 + terminalNote.size() + 60) << terminal;
    const std::string last =
        std::string("log.txt: ") + c.count + " lines were left out of the terminal's copy\n";
    ASSERT_GE(terminal.size(), last.size()) << terminal;
    EXPECT_EQ(terminal.substr(terminal.size() - last.size()), last) << terminal;
    // Said once, however the stream ended.
    EXPECT_EQ(terminal.find("were left out"), terminal.rfind("were left out")) << terminal;
    // The note starts a line of its own, straight after the last line shown.
    const size_t at = terminal.find(terminalNote);
    ASSERT_NE(at, std::string::npos) << terminal;
    EXPECT_EQ(at + terminalNote.size() + last.size(), terminal.size()) << terminal;
    EXPECT_TRUE(at == 0 || terminal[at - 1] == '\n') << terminal;
    EXPECT_EQ(terminal.rfind(fileNote, 0) == 0, !c.fileRefuses) << terminal;
  }
}

// A file size limit stands in for a full disk: the file refuses the write
// past it (EFBIG, with SIGXFSZ ignored), as a full disk does (ENOSPC).
TEST(CappedLog, ALineTheFileRefusesIsTakenBackAndGoesToTheTerminal) {
  TempFolder folder;
  const std::string where = folder.path();
  const std::string pieces[2] = {"a line in two pieces, the first", std::string(30, 's') + "\n"};
  auto child = runInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    String dir = String::fromUtf8(where.c_str());
    if (!redirectOutput(true, "stderr.txt", true, "stdout.txt", &dir))
      _exit(3);
    rlimit small = {1000, 1000};
    setrlimit(RLIMIT_FSIZE, &small);
    for (int i = 0; i < 20; ++i)
      xstring::write(stderr, String::fromUtf8(numberedLine(i, 60).c_str()));
    // The file takes the first piece and refuses the second part way.
    xstring::write(stderr, String::fromUtf8(pieces[0].c_str()));
    xstring::write(stderr, String::fromUtf8(pieces[1].c_str()));
    // A save that fails says so where a person sees it.
    std::string big(4000, 'b');
    file::saveWhole(dir + L"/big.bin", big.data(), big.size());
    closeRedirectedOutput(true, true);
  });
  EXPECT_EQ(child.exitStatus, 0) << child.err;
  const std::string file = folder.read("stderr.txt");
  EXPECT_LE(file.size(), 1000u);
  EXPECT_TRUE(wholeLines(file, 60)) << file;
  // Each line is in one place or the other, the file's first.
  for (int i = 0; i < 20; ++i) {
    const std::string line = numberedLine(i, 60);
    const bool there = file.find(line) != std::string::npos;
    const bool shown = child.err.find(line) != std::string::npos;
    EXPECT_NE(there, shown) << i;
    EXPECT_EQ(there, i < 16) << i;
  }
  EXPECT_EQ(file.find(pieces[0]), std::string::npos) << file;
  EXPECT_NE(child.err.find(pieces[0] + pieces[1]), std::string::npos) << child.err;
  EXPECT_NE(child.err.find("Cannot save " + folder.path("big.bin")), std::string::npos)
      << child.err;
  EXPECT_FALSE(folder.exists("big.bin"));
}

TEST(Redirect, EachFileStopsAtTheStatedLimit) {
  TempFolder folder;
  const std::string where = folder.path();
  auto child = runInChild([&] {
    String dir = String::fromUtf8(where.c_str());
    if (!redirectOutput(true, "stderr.txt", true, "stdout.txt", &dir))
      _exit(3);
    const std::string line(1023, 'o');
    for (uint64_t written = 0; written < LogFileLimit + 4096; written += line.size() + 1)
      printf("%s\n", line.c_str());
    logLine(L"still logged");
    closeRedirectedOutput(true, true);
  });
  EXPECT_EQ(child.exitStatus, 0);
  struct stat status;
  ASSERT_EQ(stat(folder.path("stdout.txt").c_str(), &status), 0);
  EXPECT_LE(uint64_t(status.st_size), LogFileLimit);
  EXPECT_GT(uint64_t(status.st_size), LogFileLimit - 2048);
  const std::string out = folder.read("stdout.txt");
  EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1),
            "stdout.txt stops here: it reached its limit of 16777216 bytes; later lines go to the "
            "terminal only\n");
  EXPECT_NE(folder.read("stderr.txt").find("still logged"), std::string::npos);
  // The lines past the limit went to the terminal.
  EXPECT_NE(child.err.find(std::string(1023, 'o') + "\n"), std::string::npos);
}

// A script printing without end: past the file's 16 MiB the terminal gets at
// most its 1 MiB, then the count of what it did not get.
TEST(Redirect, ThePrintingPastBothLimitsEndsWithTheCountOfLinesLeftOut) {
  TempFolder folder;
  const std::string where = folder.path();
  const std::string line(1023, 'o');
  const uint64_t lines = (LogFileLimit + 4 * LogTerminalLimit) / (line.size() + 1);
  auto child = runInChild([&] {
    String dir = String::fromUtf8(where.c_str());
    if (!redirectOutput(true, "stderr.txt", true, "stdout.txt", &dir))
      _exit(3);
    for (uint64_t i = 0; i < lines; ++i)
      printf("%s\n", line.c_str());
    closeRedirectedOutput(true, true);
  });
  EXPECT_EQ(child.exitStatus, 0);
  EXPECT_LE(child.err.size(), LogTerminalLimit + 512);
  const uint64_t inFile = (LogFileLimit - 256) / (line.size() + 1);
  const uint64_t shown = (LogTerminalLimit - 256) / (line.size() + 1);
  const std::string last = "stdout.txt: " + std::to_string(lines - inFile - shown) +
                           " lines were left out of the terminal's copy\n";
  ASSERT_GE(child.err.size(), last.size());
  EXPECT_EQ(child.err.substr(child.err.size() - last.size()), last) << child.err.substr(0, 200);
}
