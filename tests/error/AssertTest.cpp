/*
 * Checks assertion reporting, running each failing case in a child process so its exit can be
 * watched: a failure must end with status 255, put its report on standard error and leave standard
 * output empty. The default handler writes one line of "ASSERT: ", the cut source path, the line
 * in parentheses, the function, the condition and the message, printed as given. The Corvane
 * handler passes the report to the framework's report sink under the title "ASSERTION FAILED" and
 * prints it in blocks. Registration owns the handler, and sourcePath and printToStream are checked
 * on their own.
 */
#include "assert/Assert.h"
#include "error/AssertHandler.h"
#include "error/Report.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

using testing_support::runInChild;

namespace {

// The body runs in the child; an empty err means the report is checked by parts instead of whole.
struct Case {
  const char *name;
  std::function<void()> body;
  std::string err;
};

void failInBuffer(const wchar_t *message) {
  error::assertFailed(L"X", "/somewhere/engine/source/file/Buffer.cpp", 74, "open", message);
}

// Counts its deletions.
struct CountingHandler : error::AssertHandler {
  // The destructor bumps the caller's counter, so the test sees exactly when the registry deletes
  // a handler.
  explicit CountingHandler(int *deleted) : deleted(deleted) {}
  ~CountingHandler() override { ++*deleted; }
  int *deleted;
};

} // namespace

// Per case: no message leaves nothing after "X: ", percent signs pass through unformatted, and a
// wide é arrives as the two UTF-8 bytes C3 A9.
TEST(Assert, DefaultHandlerTextAndExitStatus) {
  const Case cases[] = {
      {"no message", [] { failInBuffer(nullptr); }, "ASSERT: source/file/Buffer(74) open() X: \n"},
      {"percent signs survive", [] { failInBuffer(L"100% of %s and %d"); },
       "ASSERT: source/file/Buffer(74) open() X: 100% of %s and %d\n"},
      {"wide message as UTF-8", [] { failInBuffer(L"caf\u00e9"); },
       "ASSERT: source/file/Buffer(74) open() X: caf\xC3\xA9\n"},
      // Checked by parts below: the line number moves with this file.
      {"macro outside a source folder", [] { CORVANE_ASSERT(1 + 1 == 3); }, ""},
      {"fail with a String message",
       [] { error::AssertHandler::fail(L"cond", L"source/x/Y", 9, "go", String(L"a % b")); },
       "ASSERT: source/x/Y(9) go() cond: a % b\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto child = runInChild(c.body);
    EXPECT_EQ(child.exitStatus, 255);
    if (!c.err.empty()) {
      EXPECT_EQ(child.err, c.err);
    } else {
      // The macro reports this file's own line, which is not fixed, and the lambda's function name
      // operator().
      EXPECT_NE(child.err.find("ASSERT: tests/error/AssertTest("), std::string::npos) << child.err;
      EXPECT_NE(child.err.find(") operator()() 1 + 1 == 3: \n"), std::string::npos) << child.err;
    }
    EXPECT_TRUE(child.out.empty());
  }
}

TEST(Assert, MessageMacrosAndFixedTexts) {
  auto child = runInChild([] {
    String key = L"key%d";
    // The condition is given as text and the message as a String; its "%d" must come out
    // literally.
    CORVANE_ASSERT_TEXT_MSG(false, L"find( key ) != 0", key);
  });
  EXPECT_EQ(child.exitStatus, 255);
  EXPECT_NE(child.err.find("() find( key ) != 0: key%d\n"), std::string::npos) << child.err;
  // A find at position 0 from rfind means the report starts with this prefix.
  EXPECT_EQ(child.err.rfind("ASSERT: tests/error/AssertTest(", 0), 0u) << child.err;

  // A condition that holds reports nothing.
  auto quiet = runInChild([] {
    CORVANE_ASSERT(true);
    CORVANE_ASSERT_MSG(2 > 1, L"fine");
  });
  // Conditions that hold exit normally with nothing on standard error.
  EXPECT_EQ(quiet.exitStatus, 0);
  EXPECT_TRUE(quiet.err.empty());
}

TEST(Assert, CorvaneHandlerReportsUnderItsTitle) {
  // Static so the sink lambda, which captures nothing, can still count in the child.
  static int reported = 0;
  auto child = runInChild([] {
    framework::setReportSink([](Symbol title, const String &) {
      if (title == Symbol::intern(L"ASSERTION FAILED"))
        ++reported;
      fprintf(stdout, "sink %d\n", reported);
      fflush(stdout);
    });
    error::AssertHandler::registerInstance(new error::CorvaneAssertHandler);
    failInBuffer(L"50%");
  });
  EXPECT_EQ(child.exitStatus, 255);
  // Title, path(line), a blank line, function(), a blank line, then condition and message.
  EXPECT_EQ(child.err, "ASSERTION FAILED\nsource/file/Buffer(74)\n\nopen()\n\nX: 50%\n");
  EXPECT_EQ(child.out, "sink 1\n");

  auto noMessage = runInChild([] {
    error::AssertHandler::registerInstance(new error::CorvaneAssertHandler);
    failInBuffer(nullptr);
  });
  EXPECT_EQ(noMessage.exitStatus, 255);
  // Without a message the condition stands alone, with no colon.
  EXPECT_EQ(noMessage.err, "ASSERTION FAILED\nsource/file/Buffer(74)\n\nopen()\n\nX\n");
}

TEST(Assert, RegistrationOwnsTheHandler) {
  int firstDeleted = 0, secondDeleted = 0;
  auto *first = new CountingHandler(&firstDeleted);
  auto *second = new CountingHandler(&secondDeleted);
  error::AssertHandler::registerInstance(first);
  EXPECT_EQ(error::AssertHandler::instance(), first);
  // The registered handler registered again stays alive.
  error::AssertHandler::registerInstance(first);
  EXPECT_EQ(firstDeleted, 0);
  EXPECT_EQ(error::AssertHandler::instance(), first);
  // Replacing the handler deletes the old one.
  error::AssertHandler::registerInstance(second);
  EXPECT_EQ(firstDeleted, 1);
  EXPECT_EQ(error::AssertHandler::instance(), second);
  // Releasing deletes the current handler and leaves the earlier one untouched.
  error::AssertHandler::releaseInstance();
  EXPECT_EQ(secondDeleted, 1);
  EXPECT_EQ(firstDeleted, 1);
  // A default handler is made again on first use.
  EXPECT_NE(error::AssertHandler::instance(), nullptr);

  // A null handler is fatal: the child exits non-zero naming it invalid.
  auto null = runInChild([] { error::AssertHandler::registerInstance(nullptr); });
  EXPECT_NE(null.exitStatus, 0);
  EXPECT_NE(null.err.find("Invalid AssertHandler"), std::string::npos) << null.err;
}

// The cut starts at the last folder named exactly source ("mysource" does not count); only a
// file's extension is dropped, not a dot in a folder name.
TEST(Assert, SourcePaths) {
  const std::pair<const char *, const char *> cases[] = {
      {"/x/y/source/file/Buffer.cpp", "source/file/Buffer"},
      {"/x/source/y/source/threads/Thread.h", "source/threads/Thread"},
      {"source/container/ListTable.h", "source/container/ListTable"},
      {"/x/mysource/a.cpp", "/x/mysource/a"},
      {"/x/y.d/Makefile", "/x/y.d/Makefile"},
      // As this build names its own files (absolute, or relative under ccache's base_dir).
      {__FILE__, "tests/error/AssertTest"},
  };
  for (const auto &[file, want] : cases)
    EXPECT_EQ(error::sourcePath(file), String(want)) << file;
}

TEST(Assert, PrintToStreamWritesTheTextUnchanged) {
  // With no stream it still returns the length: "a%s=5" is 5 characters, the argument "a%s" taken
  // as text.
  EXPECT_EQ(error::printToStream(nullptr, L"%S=%d", L"a%s", 5), 5);
  auto child = runInChild([] { error::printToStream(stderr, L"%S %d%%\n", L"50%d", 7); });
  EXPECT_EQ(child.err, "50%d 7%\n");
}
