/*
 * Tests how warnings and errors are written to stderr, and what a report does to the rest of the
 * program. An error report takes the window out of full screen, and a warning is copied into the
 * event log. The event log writes beta.txt only once it is enabled. The full-screen preference is
 * kept in fullScreen.txt under the framework's documents folder. The fixture supplies `framework`
 * and a temporary `folder`, and most tests point the documents path at that folder first.
 */
#include "support/FrameworkTestSupport.h"

#include "error/Report.h"
#include "framework/BetaLog.h"
#include "framework/Distributor.h"
#include "support/SaveUnderLimit.h"
#include "video/Window.h"

#include <sys/stat.h>

using namespace testing_support;

// A warning prints "WARNING", then "file(line)", then "function()", then the text, with a blank
// line after each of the last three parts. The wide and narrow overloads give the same layout, and
// the second case shows that "%" in the text comes out literally and is not read as a format.
TEST(Report, WarningComposesFileLineFunctionAndText) {
  testing::internal::CaptureStderr();
  framework::reportWarning(L"Level", 12, L"load", L"x");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING\nLevel(12)\n\nload()\n\nx\n\n");

  testing::internal::CaptureStderr();
  framework::reportWarning("source/game/Level", 7, "read", String(L"100% %s"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "WARNING\nsource/game/Level(7)\n\nread()\n\n100% %s\n\n");
}

TEST(Report, WithTheDialogTheTextGoesThroughTheErrorReport) {
  // Static so the captureless lambda below can set it.
  static bool reportingSeen = false;
  framework::setErrorScreenHook([] { reportingSeen = true; });
  testing::internal::CaptureStderr();
  // With the dialog flag set, the report prints the title line and the text line, and runs the
  // error-screen hook on the way.
  framework::report(Symbol::intern(L"TITLE"), String(L"text"), true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "TITLE\ntext\n");
  // The hook is a global setting, so it is cleared here before it can fire in a later test.
  framework::setErrorScreenHook(nullptr);
  EXPECT_TRUE(reportingSeen);
  // The reporting flag holds only while a report is in progress; it is false once report returns.
  EXPECT_FALSE(framework::isReportingError());
}

namespace {

// A window that only keeps its flags.
struct FlagWindow : video::Window {
  // Only the size and the full-screen flag are kept; the last two flags are ignored.
  void create(const math::Vector2i &size, bool fullscreen, bool, bool) override {
    m_size = size;
    m_fullscreen = fullscreen;
  }
  void setSize(const math::Vector2i &size) override { m_size = size; }
  void resize(const math::Vector2i &size) override { m_size = size; }
  void setActive(bool active) override { m_active = active; }
  // Kept in a public field so the test can read the caption the framework sets on pause.
  void setCaption(const String &caption) override { this->caption = caption; }
  void setFullscreen(bool fullscreen) override { m_fullscreen = fullscreen; }
  void iconify() override {}
  void restore() override {}
  void applyDeviceViewport() override {}
  String caption;
};

} // namespace

TEST_F(FrameworkTest, AnErrorReportTakesTheWindowOutOfFullScreen) {
  // The window is handed to setInstance and is torn down by destroyInstance at the end of the
  // test.
  auto *window = new FlagWindow;
  window->create(math::Vector2i(320, 480), true, false, false);
  video::Window::setInstance(window);
  testing::internal::CaptureStderr();
  // An error report prints the text plus a newline and switches the active window out of full
  // screen.
  framework::reportError(String(L"broken"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "broken\n");
  EXPECT_FALSE(window->fullscreen());

  // Pausing adds " (paused)" to the caption "Test", and resuming restores the plain caption.
  framework->setPaused(true);
  EXPECT_EQ(window->caption, String(L"Test (paused)"));
  EXPECT_TRUE(framework->isPaused());
  framework->setPaused(false);
  EXPECT_EQ(window->caption, String(L"Test"));
  video::Window::destroyInstance();
}

TEST_F(FrameworkTest, TheEventLogWritesOnlyWhenEnabled) {
  framework->documents = folder.path();
  framework::BetaLog &log = framework::BetaLog::instance();
  testing::internal::CaptureStderr();
  // While disabled, logEvent still goes to stderr as "name: data"; the data's own leading space
  // gives the two spaces seen here.
  log.logEvent(String(L"Build"), String(L" SHIP"));
  std::vector<std::string> lines = logTexts(testing::internal::GetCapturedStderr());
  EXPECT_EQ(lines, std::vector<std::string>{"Build:  SHIP"});
  // A record made while the log is disabled is dropped, so no file is created.
  log.addRecord(Symbol::intern(L"event"), quip::Token(1.0f));
  EXPECT_FALSE(folder.exists("beta.txt"));

  log.setEnabled(true);
  // Records carry the framework's total time, here 1.5 after one update.
  framework->update(1.5f);
  testing::internal::CaptureStderr();
  log.logEvent(String(L"Build compile date"), String(L"Oct  8 2010"));
  // The capture only keeps the stderr echo out of the test output.
  testing::internal::GetCapturedStderr();
  // A record whose token is an empty symbol is written without a data part.
  log.addRecord(Symbol::intern(L"enterScreen"), quip::Token(Symbol::emptySymbol(), false));
  EXPECT_EQ(folder.read("beta.txt"),
            "(time: 1.5 event: 'Build compile date' data: \"Oct  8 2010\")\n"
            "(time: 1.5 event: 'enterScreen')\n");

  // A report is recorded too, and closes the file behind it.
  testing::internal::CaptureStderr();
  // The warning is recorded as event 'WARNING', with its layout in the data and its newlines
  // escaped.
  framework::reportWarning(L"Level", 3, L"load", L"bad");
  testing::internal::GetCapturedStderr();
  std::string text = folder.read("beta.txt");
  EXPECT_NE(
      text.find("(time: 1.5 event: 'WARNING' data: \"Level(3)\\n\\nload()\\n\\nbad\\n\\n\")\n"),
      std::string::npos)
      << text;
  // A record added after the report still reaches the file, and the float 2.0 is written as "2".
  log.addRecord(Symbol::intern(L"after"), quip::Token(2.0f));
  EXPECT_NE(folder.read("beta.txt").find("event: 'after' data: 2)"), std::string::npos);
}

TEST_F(FrameworkTest, FullScreenPreference) {
  framework->documents = folder.path();
  distributor::Distributor settings;
  // The preference file path is the documents folder plus "/fullScreen.txt".
  EXPECT_EQ(distributor::Distributor::fullScreenPath(), folder.wide() + L"/fullScreen.txt");
  EXPECT_TRUE(settings.isFullScreen()); // no file
  struct Case {
    const char *text;
    bool fullScreen;
  } cases[] = {{"0", false}, {"10", true}, {"1", true}, {"", false}, {"x1", false}};
  for (const Case &c : cases) {
    folder.write("fullScreen.txt", c.text);
    EXPECT_EQ(settings.isFullScreen(), c.fullScreen) << c.text;
  }
  // The setter writes "0" or "1" as the whole file.
  settings.setFullScreen(false);
  EXPECT_EQ(folder.read("fullScreen.txt"), "0");
  settings.setFullScreen(true);
  EXPECT_EQ(folder.read("fullScreen.txt"), "1");
  // An unwritable place is skipped without a report.
  framework->documents = folder.path() + "/absent";
  testing::internal::CaptureStderr();
  settings.setFullScreen(false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(FrameworkTest, FullScreenPreferenceCutShortKeepsTheOldOne) {
  std::string documents = folder.path() + "/documents";
  // A fresh directory made with mode 0700 gives the save helper a documents folder that this test
  // controls.
  ASSERT_EQ(mkdir(documents.c_str(), 0700), 0);
  framework->documents = documents;
  distributor::Distributor settings;
  // Not one byte may be written; the preference is skipped without a report.
  expectSaveFailsWhole(documents, documents + "/fullScreen.txt", "1",
                       [&] {
                         // The lambda always returns false.
                         settings.setFullScreen(false);
                         return false;
                       },
                       {0, false, false});
}
