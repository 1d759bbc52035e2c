/*
 * Tests the log lines and the redirection of the standard streams, each in a child process whose
 * output is captured. A fake time source fixes the milliseconds so each line's elapsed tick count
 * is known, while only the shape of the time of day is checked. redirectOutput sends the streams
 * to files in a given folder, or the current one when the folder is null, and returns false when a
 * file cannot be made; closeRedirectedOutput removes a file left empty. Failures to redirect are
 * reported on the terminal, and writes to descriptor 2 after the close still reach it.
 */
#include "error/Log.h"
#include "error/Clock.h"
#include "error/Redirect.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/TextShape.h"
#include "xstring/Print.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testing_support::runInChild;

namespace {

// Milliseconds the fake clock reports; the child sets and advances it between log calls.
uint64_t g_fakeMilliseconds = 0;
// Splits the count into seconds and microseconds: 1250 ms gives 1 s and 250000 µs.
void fakeTime(timeval &now) {
  now.tv_sec = time_t(g_fakeMilliseconds / 1000);
  now.tv_usec = suseconds_t(g_fakeMilliseconds % 1000 * 1000);
}

// getline drops each newline, so the lines compare without it.
std::vector<std::string> linesOf(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// "<missing>" stands for a file that is absent, apart from one that exists but is empty.
std::string contentsOf(const std::string &path) {
  FILE *f = fopen(path.c_str(), "rb");
  if (!f)
    return "<missing>";
  std::string text;
  for (int c; (c = fgetc(f)) != EOF;)
    text += char(c);
  fclose(f);
  return text;
}

} // namespace

TEST(Log, LinesCarryTheTimeAndTheElapsedTicks) {
  auto child = runInChild([] {
    Clock::setTimeSource(fakeTime);
    // Just below the wrap of the u32 millisecond count: nothing may show it.
    g_fakeMilliseconds = (uint64_t(1) << 32) - 100;
    // The start clock is released after the source is set so it is taken again from the fake time,
    // then the ticks are reset so the first line shows 0.
    Clock::releaseStartClock();
    resetLogTicks();
    logLine(L"first");
    g_fakeMilliseconds += 250;
    logLine(String(L"second"));
    // No time passes before this line, so it shows 0 ticks: each count is the time since the
    // previous line.
    logFormat(L"%S is %d%%", L"third", 30);
    g_fakeMilliseconds += 1000;
    // logLineAt puts "file(line): " before the time of day.
    logLineAt(L"here", "src/x.cpp", 12);
  });
  EXPECT_EQ(child.exitStatus, 0);
  auto lines = linesOf(child.err);
  ASSERT_EQ(lines.size(), 4u) << child.err;
  // Each line: its prefix, the time of day, then the stamp and the text.
  const std::pair<std::string, std::string> want[] = {
      {"", " (0 elapsed ticks): first"},
      {"", " (250 elapsed ticks): second"},
      {"", " (0 elapsed ticks): third is 30%"},
      {"src/x.cpp(12): ", " (1000 elapsed ticks): here"}};
  // The time of day varies, so only its length and shape are fixed by the shape string.
  const size_t timeLength = std::string(testing_support::timeShape()).size();
  for (size_t i = 0; i < 4; ++i) {
    const auto &[prefix, rest] = want[i];
    const std::string &line = lines[i];
    // The whole length must add up, which ties each part to its place.
    ASSERT_EQ(line.size(), prefix.size() + timeLength + rest.size()) << line;
    EXPECT_EQ(line.substr(0, prefix.size()), prefix);
    EXPECT_TRUE(testing_support::matchesShape(line.substr(prefix.size(), timeLength),
                                              testing_support::timeShape()))
        << line;
    EXPECT_EQ(line.substr(prefix.size() + timeLength), rest);
  }
}

// Each case names which streams are redirected, what is written and what each file must then hold.
TEST(Redirect, KeepsFilesWithTextAndRemovesEmptyOnes) {
  testing_support::TempFolder dir;
  String where(dir.path().c_str());
  struct Case {
    const char *name;
    bool toOut, toErr;
    std::function<void()> write;
    std::string out, err;
  };
  const Case cases[] = {
      {"output only", true, true, [] { xstring::print(stdout, L"h\u00e9llo %d\n", 1); },
       "h\xC3\xA9llo 1\n", "<missing>"},
      {"error only", true, true, [] { xstring::write(stderr, L"oops\n"); }, "<missing>", "oops\n"},
      {"both", true, true,
       [] {
         xstring::write(stdout, L"o");
         xstring::write(stderr, L"e");
       },
       "o", "e"},
      {"standard error alone", false, true, [] { xstring::write(stderr, L"e\n"); }, "<missing>",
       "e\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Files left by the previous case are removed so "<missing>" is this case's own result.
    unlink(dir.path("stdout.txt").c_str());
    unlink(dir.path("stderr.txt").c_str());
    auto child = runInChild([&] {
      // Standard output is not redirected in the last case, so no stdout.txt may appear.
      if (!redirectOutput(c.toErr, "stderr.txt", c.toOut, "stdout.txt", &where))
        _exit(3);
      c.write();
      closeRedirectedOutput(c.toOut, c.toErr);
    });
    EXPECT_EQ(child.exitStatus, 0);
    EXPECT_EQ(contentsOf(dir.path("stdout.txt")), c.out);
    EXPECT_EQ(contentsOf(dir.path("stderr.txt")), c.err);
  }
}

TEST(Redirect, CurrentDirectoryAndFailure) {
  testing_support::TempFolder dir;
  auto here = runInChild([&] {
    if (chdir(dir.path().c_str()) != 0)
      _exit(4);
    // A null folder means the current directory, set by chdir just before.
    if (!redirectOutput(true, "stderr.txt", true, "stdout.txt", nullptr))
      _exit(3);
    xstring::write(stdout, L"kept\n");
    closeRedirectedOutput(true, true);
  });
  EXPECT_EQ(here.exitStatus, 0);
  EXPECT_EQ(contentsOf(dir.path("stdout.txt")), "kept\n");
  EXPECT_EQ(contentsOf(dir.path("stderr.txt")), "<missing>");

  auto missing = runInChild([] {
    String nowhere = L"/nonexistent/dir";
    // A folder that does not exist makes redirectOutput return false, shown as exit status 5.
    _exit(redirectOutput(true, "stderr.txt", true, "stdout.txt", &nowhere) ? 0 : 5);
  });
  EXPECT_EQ(missing.exitStatus, 5);
}

// A sanitizer's leak report is written to descriptor 2 at exit, after the
// streams were closed and an empty stderr.txt removed: it must reach the
// terminal.
TEST(Redirect, WhatIsWrittenAfterTheCloseReachesTheTerminal) {
  testing_support::TempFolder dir;
  const String where(dir.path().c_str());
  auto child = runInChild([&] {
    if (!redirectOutput(true, "stderr.txt", true, "stdout.txt", &where))
      _exit(3);
    closeRedirectedOutput(true, true);
    const char late[] = "late report\n";
    // Writes straight to descriptor 2, past the closed streams; a short write gives status 4.
    _exit(write(2, late, sizeof late - 1) == ssize_t(sizeof late - 1) ? 0 : 4);
  });
  EXPECT_EQ(child.exitStatus, 0);
  EXPECT_NE(child.err.find("late report"), std::string::npos) << child.err;
  // The empty stderr.txt was removed at the close.
  EXPECT_EQ(contentsOf(dir.path("stderr.txt")), "<missing>");
}

TEST(Redirect, AFolderThatTakesNoFileIsSaidOnTheTerminal) {
  // Stands in for a read-only folder (which root would write anyway): a file
  // where the folder should be, then a folder where stderr.txt should be.
  testing_support::TempFolder dir;
  // A plain file named blocked stands where the folder should be.
  dir.write("blocked", "");
  const String blocked(dir.path("blocked").c_str());
  auto refused = runInChild([&] {
    const bool ok = redirectOutput(true, "stderr.txt", true, "stdout.txt", &blocked);
    xstring::write(stderr, L"after\n");
    _exit(ok ? 0 : 5);
  });
  EXPECT_EQ(refused.exitStatus, 5);
  EXPECT_NE(refused.err.find("Cannot write " + dir.path("blocked") + "/stdout.txt"),
            std::string::npos)
      << refused.err;
  // Standard error still works after the refusal.
  EXPECT_NE(refused.err.find("after"), std::string::npos) << refused.err;

  auto stderrRefused = runInChild([&] {
    ASSERT_EQ(mkdir(dir.path("only").c_str(), 0700), 0);
    // A folder named stderr.txt lets stdout.txt be made but not stderr.txt.
    ASSERT_EQ(mkdir(dir.path("only/stderr.txt").c_str(), 0700), 0);
    const String only(dir.path("only").c_str());
    _exit(redirectOutput(true, "stderr.txt", true, "stdout.txt", &only) ? 0 : 5);
  });
  EXPECT_EQ(stderrRefused.exitStatus, 5);
  EXPECT_NE(stderrRefused.err.find("Cannot write " + dir.path("only") + "/stderr.txt"),
            std::string::npos)
      << stderrRefused.err;
}
