/*
 * Exercises the file layer against real files in a temporary folder: file::Buffer decoding and
 * cursor reads, the path helpers and status queries, file::readStatus telling a missing path from
 * an unreadable one, and PosixDirectory's filter matching and listing. Each test sets up its
 * inputs with plain stdio or POSIX calls and then checks the library's answer against what those
 * calls made, so the library is never used to check itself. The permission cases run in a forked
 * child that gives up root. The failing directory listing runs in a child whose exit status and
 * error output are inspected.
 */
#include "file/Buffer.h"
#include "file/FileStatus.h"
#include "file/Path.h"
#include "file/PosixDirectory.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens in binary mode with truncation, so each call replaces the file with exactly these bytes;
// when fopen fails, the ASSERT_NE ends only this helper.
void writeBytes(const std::string &path, const std::string &bytes) {
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// Joins the symbols' UTF-8 text with one space after each, so three names give "a b c " and an
// empty list gives ""; std::string reads bytes.data() up to its first NUL.
std::string names(const container::Vector<Symbol> &list) {
  std::string out;
  for (const Symbol &s : list) {
    container::Vector<char> bytes;
    s.toString().toUtf8(bytes);
    out += std::string(bytes.data()) + " ";
  }
  return out;
}

} // namespace

// The byte counts show how the mark is read. 'mark only' has 4 bytes and gives no text, and
// 'little-endian mark' has 8 and gives one character, so after a mark each character takes 4
// bytes. 'mark and partial' has 10, and its last 2 bytes are dropped. Without a mark, each byte
// becomes one character of the same value.
TEST(TextBuffer, ByteOrderMarksAndPlainBytes) {
  struct Case {
    const char *name;
    std::string bytes;
    String text;
  };
  const Case cases[] = {
      {"little-endian mark", std::string("\xFF\xFE\0\0A\0\0\0", 8), L"A"},
      {"swapped mark", std::string("\xFE\xFF\0\0\0A\0\0", 8), L"A"},
      {"wide character", std::string("\xFF\xFE\0\0\x3A\x26\0\0\x00\xF6\x01\0", 12),
       L"\u263A\U0001F600"},
      // A partial character after the mark is dropped.
      {"mark and partial", std::string("\xFF\xFE\0\0B\0\0\0C\0", 10), L"B"},
      {"mark only", std::string("\xFF\xFE\0\0", 4), String()},
      {"no mark", "xyz", L"xyz"},
      {"bytes are characters", "\xE9\xFF", L"\u00e9\u00ff"},
      {"empty", "", String()},
  };
  // One folder and one file name serve every case; writeBytes truncates, so no case sees another's
  // bytes.
  testing_support::TempFolder dir;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(dir.path("t.txt"), c.bytes);
    // The path constructor loads at once, and isLoaded holds even for an empty file, so an empty
    // file is not treated like a missing one.
    file::Buffer b(dir.wide("t.txt"));
    EXPECT_TRUE(b.isLoaded());
    EXPECT_EQ(b.characterCount(), c.text.length());
    EXPECT_EQ(b.wholeText(), c.text);
  }
}

// A default-constructed Buffer whose open fails stays unloaded, and each reader then reports
// failure instead of returning leftover data.
TEST(TextBuffer, MissingFileAndDirectory) {
  testing_support::TempFolder dir;
  file::Buffer b;
  EXPECT_FALSE(b.open(dir.wide("missing")));
  EXPECT_FALSE(b.isLoaded());
  EXPECT_EQ(b.characterCount(), 0u);
  EXPECT_TRUE(b.wholeText().isEmpty());
  String line;
  wchar_t c;
  EXPECT_FALSE(b.readLine(line));
  EXPECT_FALSE(b.next(c));
  // A loaded buffer matches the empty string, as the cursor test shows, but an unloaded one
  // matches nothing.
  EXPECT_FALSE(b.matches(L""));
  // A directory path is refused as well; here the String is built from the narrow path.
  EXPECT_FALSE(b.open(String(dir.path().c_str())));
}

// Leading blank lines are skipped, the '\r' of a CRLF ending is not kept, and a last line without
// a newline is still returned.
TEST(TextBuffer, ReadsLinesSkippingBlankOnes) {
  testing_support::TempFolder dir;
  writeBytes(dir.path("l.txt"), "\n\nab\r\ncd");
  file::Buffer b(dir.wide("l.txt"));
  String line;
  ASSERT_TRUE(b.readLine(line));
  EXPECT_EQ(line, String(L"ab"));
  ASSERT_TRUE(b.readLine(line));
  EXPECT_EQ(line, String(L"cd"));
  // At the end readLine fails and leaves line empty rather than holding 'cd'.
  EXPECT_FALSE(b.readLine(line));
  EXPECT_TRUE(line.isEmpty());
}

// peek(k) gives the character at position - 1 + k, so k = 0 is the one next() last returned.
// Traced: at position 0, peek(0) would be index -1 and fails, and peek(1) is index 0, 'h'. After
// next(), at position 1, peek(4) is index 4, 'o', and peek(5) is index 5, past the five
// characters.
TEST(TextBuffer, PeekNextMatchReadAndMove) {
  testing_support::TempFolder dir;
  writeBytes(dir.path("p.txt"), "hello");
  file::Buffer b(dir.wide("p.txt"));
  wchar_t c = 0;
  EXPECT_FALSE(b.peek(0, c)) << "nothing read yet";
  ASSERT_TRUE(b.peek(1, c));
  EXPECT_EQ(c, L'h');
  ASSERT_TRUE(b.next(c));
  ASSERT_TRUE(b.peek(0, c));
  EXPECT_EQ(c, L'h');
  ASSERT_TRUE(b.peek(4, c));
  EXPECT_EQ(c, L'o');
  EXPECT_FALSE(b.peek(5, c));

  // matches compares from the current position without moving it, as the position check below
  // confirms.
  EXPECT_TRUE(b.matches(L"ello"));
  EXPECT_TRUE(b.matches(L""));
  EXPECT_FALSE(b.matches(L"ellos"));
  EXPECT_EQ(b.position(), 1u);

  wchar_t four[4];
  // Asking for 5 when 4 remain fails and consumes nothing: the read of 4 that follows still starts
  // at 'e'.
  EXPECT_FALSE(b.read(four, 5));
  ASSERT_TRUE(b.read(four, 4));
  EXPECT_EQ(std::wstring(four, 4), L"ello");
  EXPECT_FALSE(b.next(c));
  // From position 5, back(2) lands on 3, just before 'lo'.
  b.back(2);
  EXPECT_TRUE(b.matches(L"lo"));
  // back stops at 0 instead of going negative.
  b.back(10);
  EXPECT_EQ(b.position(), 0u);
  b.read(four, 2);
  // rewind returns to 0 after the 2-character read moved to 2.
  b.rewind();
  EXPECT_EQ(b.position(), 0u);
}

// nativePath turns backslashes into slashes. absolutePath keeps an absolute path as it is and puts
// the working directory and a slash before a relative one.
TEST(Paths, HelpersAndStatus) {
  testing_support::TempFolder dir;
  EXPECT_EQ(file::nativePath(L"a\\b\\c.txt"), String(L"a/b/c.txt"));
  EXPECT_EQ(file::absolutePath(L"/x/y"), String(L"/x/y"));
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(file::currentDirectory(), String(cwd));
  EXPECT_EQ(file::absolutePath(L"name"), String(cwd) + L"/name");

  String sub = dir.wide("sub");
  EXPECT_FALSE(file::exists(sub));
  EXPECT_TRUE(file::makeDirectory(sub));
  // A second makeDirectory on the same path returns false, so the result says whether this call
  // made the directory.
  EXPECT_FALSE(file::makeDirectory(sub));
  EXPECT_TRUE(file::isDirectory(sub));

  // Backslashes are taken as separators; non-ASCII names go out as UTF-8.
  String name = sub + L"\\\u00e9t\u00e9.txt";
  FILE *f = file::openFile(name, L"wb");
  ASSERT_NE(f, nullptr);
  fputs("12345", f);
  file::closeFile(f);
  EXPECT_EQ(access((dir.path("sub") + "/\xC3\xA9t\xC3\xA9.txt").c_str(), F_OK), 0);
  EXPECT_TRUE(file::exists(name));
  EXPECT_FALSE(file::isDirectory(name));
  unsigned int size = 0;
  // fileSize gives 5, the byte count of "12345".
  EXPECT_TRUE(file::fileSize(name, size));
  EXPECT_EQ(size, 5u);

  time_t old = 0;
  ASSERT_TRUE(file::modificationTime(name, old));
  EXPECT_GT(old, 0);
  // EXPECT_GE rather than GT: the times are whole seconds of time_t, so a touch within the same
  // second as the write leaves them equal.
  EXPECT_TRUE(file::touch(name));
  time_t now = 0;
  ASSERT_TRUE(file::modificationTime(name, now));
  EXPECT_GE(now, old);

  // The sentinel values show that failing queries leave their output parameters untouched.
  time_t untouched = 42;
  unsigned int untouchedSize = 7;
  EXPECT_FALSE(file::modificationTime(dir.wide("missing"), untouched));
  EXPECT_FALSE(file::fileSize(dir.wide("missing"), untouchedSize));
  EXPECT_FALSE(file::touch(dir.wide("missing")));
  EXPECT_EQ(untouched, 42);
  EXPECT_EQ(untouchedSize, 7u);
  EXPECT_EQ(file::openFile(dir.wide("missing"), L"rb"), nullptr);

  EXPECT_TRUE(file::removeFile(name));
  // Removing a file that is already gone returns false.
  EXPECT_FALSE(file::removeFile(name));
  EXPECT_FALSE(file::exists(name));
}

// Missing is not unreadable: nothing at the path is missing; a folder in the
// file's place, a file in one of its folders' place, a FIFO, or a file or
// folder the program may not read is there, and the system's reason says
// what stops it.
TEST(Paths, ReadStatusTellsMissingFromUnreadable) {
  testing_support::TempFolder dir;
  // Creates one path of each kind the cases need: a file with bytes, an empty file, a folder and a
  // FIFO.
  dir.write("file.bin", "bytes");
  dir.write("empty.bin", "");
  ASSERT_TRUE(file::makeDirectory(dir.wide("folder")));
  ASSERT_EQ(mkfifo(dir.path("fifo").c_str(), 0600), 0);
  struct Case {
    const char *name;
    file::ReadStatus status;
    const char *reason;
  };
  // READS and MISSING leave the reason empty; UNREADABLE fills it with text naming the cause.
  const Case cases[] = {
      {"file.bin", file::ReadStatus::READS, ""},
      {"empty.bin", file::ReadStatus::READS, ""},
      {"missing.bin", file::ReadStatus::MISSING, ""},
      {"missing/file.bin", file::ReadStatus::MISSING, ""},
      {"folder", file::ReadStatus::UNREADABLE, "Is a directory"},
      {"file.bin/file.bin", file::ReadStatus::UNREADABLE, "Not a directory"},
      {"fifo", file::ReadStatus::UNREADABLE, "not a regular file"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    String reason;
    EXPECT_EQ(file::readStatus(dir.wide(c.name), reason), c.status);
    container::Vector<char> said;
    reason.toUtf8(said);
    EXPECT_STREQ(said.data(), c.reason);
  }

  // A file of mode 000, and one in a folder of mode 000, as a user the
  // modes apply to (root reads any file): in a child that gives up root.
  dir.write("closed.bin", "bytes");
  dir.write("shut/file.bin", "bytes");
  // The temp folder gets mode 0755 so that the child can still reach both entries; only their own
  // modes deny.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(dir.path("closed.bin").c_str(), 0), 0);
  ASSERT_EQ(chmod(dir.path("shut").c_str(), 0), 0);
  // EXPECT_EXIT runs the block in a child process, so giving up root does not affect the test
  // process. Exit code 2 marks a failed setuid and 1 a wrong status or reason; only 0 passes.
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && setuid(65534) != 0)
          _exit(2);
        String closed;
        String shut;
        const bool denied =
            file::readStatus(dir.wide("closed.bin"), closed) == file::ReadStatus::UNREADABLE &&
            file::readStatus(dir.wide("shut/file.bin"), shut) == file::ReadStatus::UNREADABLE &&
            closed == String(L"Permission denied") && shut == String(L"Permission denied");
        _exit(denied ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  // 'shut' gets its read and search bits back, since with mode 000 its contents cannot be listed
  // by a non-root user.
  chmod(dir.path("shut").c_str(), 0755);
}

// A filter is a list of comma-separated patterns, and an empty filter or one of commas only lists
// every name. The table also fixes that a name may run one character past its pattern: '*.txt'
// lists 'a.txtx' but not 'a.txtxy', and 'ab' lists 'abc' but not 'abcd'.
TEST(Directory, FilterPatterns) {
  struct Case {
    const wchar_t *filter;
    const wchar_t *name;
    bool listed;
  };
  const Case cases[] = {
      {L"", L"anything", true},
      {L",,", L"anything", true},
      {L"*", L"anything", true},
      {L"*.txt", L"a.txt", true},
      {L"*.txt", L"a.txtx", true},
      {L"*.txt", L"a.txtxy", false},
      {L"*.txt", L"a.png", false},
      {L"a*", L"abc", true},
      {L"a*", L"bac", false},
      {L"*.txt,*.png", L"b.png", true},
      {L"*.txt, *.png", L"b.png", false}, // the blank is part of the pattern
      {L"*b*", L"abc", true},
      {L"abc", L"abc", true},
      {L"ab", L"abc", true},
      {L"ab", L"abcd", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(PosixDirectory::matchesFilter(c.name, c.filter), c.listed)
        << String(c.filter).toNarrow() << " / " << String(c.name).toNarrow();
}

// Names come back in byte order, so uppercase 'C.txt' sorts before the lowercase names. listFiles
// and listSubdirectories replace the vector's contents, as the dropped 'stale' entry shows, and
// the subdirectories include '.' and '..'.
TEST(Directory, ListsInNameOrder) {
  testing_support::TempFolder dir;
  for (const char *name : {"b.txt", "a.png", "C.txt", "a.txt", "notes"})
    writeBytes(dir.path(name), "x");
  ASSERT_TRUE(file::makeDirectory(dir.wide("zdir")));
  ASSERT_TRUE(file::makeDirectory(dir.wide("adir")));
  // A dangling link has no status: it counts as both kinds.
  ASSERT_EQ(symlink("/nonexistent/target", dir.path("link").c_str()), 0);
  String root(dir.path().c_str());

  container::Vector<Symbol> out;
  out.push(Symbol::intern(L"stale"));
  file::listFiles(root, L"", out);
  EXPECT_EQ(names(out), "C.txt a.png a.txt b.txt link notes ");
  file::listFiles(root, L"*.txt,*.png", out);
  EXPECT_EQ(names(out), "C.txt a.png a.txt b.txt ");
  file::listFiles(root, L"a*", out);
  EXPECT_EQ(names(out), "a.png a.txt ");
  file::listSubdirectories(root, out);
  EXPECT_EQ(names(out), ". .. adir link zdir ");

  // On this platform listDrives returns only the root '/'.
  container::Vector<Symbol> drives = file::listDrives();
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(drives[0], Symbol::intern(L"/"));
}

// A scandir failure ends the process through the assertion handler with exit status 255. The two
// finds skip the text between the parentheses, so only the file, the function, the condition and
// the path are checked.
TEST(Directory, UnreadableDirectoryIsAnAssertion) {
  auto child = testing_support::runInChild([] {
    container::Vector<Symbol> out;
    file::listFiles(L"/nonexistent/dir", L"", out);
  });
  EXPECT_EQ(child.exitStatus, 255);
  EXPECT_NE(child.err.find("ASSERT: source/file/PosixDirectory("), std::string::npos) << child.err;
  EXPECT_NE(child.err.find(") listFiles() n >= 0 && \"scandir failure\": /nonexistent/dir\n"),
            std::string::npos)
      << child.err;
}
