/*
 * Tests of the OpenGL shell over SDL, covering startup and the order of its log lines, the
 * singletons it creates, cursor and display-mode queries, and a full quit. Other tests check
 * screen metrics taken from the platform layer, screen-to-device coordinate mapping, device
 * services, and a video start that fails. The failing start runs in a child process so its
 * environment change and SDL teardown stay out of the test process. Each test calls startSdl
 * first, except where it uses an existing scene or runs in a child.
 */
#include "file/Pdl.h"
#include "framework/OpenGLShell.h"
#include "platform/DeviceServices.h"
#include "support/ChildProcess.h"
#include "support/ShellTestSupport.h"
#include "video/Canvas.h"

#include <gtest/gtest.h>

using namespace framework;
using namespace shelltest;

TEST(Shell, OpensTheWindowAndShutsDown) {
  startSdl();
  // The window tests of this program may have left theirs.
  video::Canvas::destroyInstance();
  video::Window::destroyInstance();

  StderrCapture log;
  OpenGLShell *shell = new OpenGLShell;
  Shell::setInstance(shell);
  // Setting the shell as the instance already brings up the platform layer, before
  // systemInitialize is called.
  EXPECT_TRUE(pdl::isInitialized());
  EXPECT_EQ(shell->screenMetrics().x, 320);
  EXPECT_EQ(shell->screenMetrics().y, 480);
  shell->systemInitialize(math::Vector2i(320, 480), false, false, false, 0, String(L"icon.png"),
                          String(L"Corvane test"));
  std::string text = log.finish();
  for (const char *line : {"PDL Hardware: Desktop", "PDL Language: en_US",
                           "OpenGLShell::systemInitialize(), resolution: 320,480",
                           "Set video mode, resolution: 320,480", "Opened window"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // The platform's hardware line must be logged before the window opens.
  EXPECT_LT(text.find("PDL Hardware"), text.find("Opened window"));

  ASSERT_TRUE(video::Window::instance());
  ASSERT_TRUE(video::Canvas::instance());
  EXPECT_TRUE(video::Canvas::instance()->asOpenGLCanvas());
  EXPECT_EQ(video::Window::instance()->size().x, 320);
  EXPECT_EQ(video::Window::instance()->size().y, 480);
  EXPECT_TRUE(InputState::instance().enabled());
  EXPECT_EQ(shell->orientation(), 0);

  shell->showCursor(false);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  shell->showCursor(true);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

  container::Vector<math::Vector2i> modes;
  // The seed entry of width 1 must be gone after the call, since the loop checks every entry for a
  // width above 1.
  modes.push(math::Vector2i(1, 1));
  shell->listDisplayModes(modes, true, false);
  for (uint32_t i = 0; i < modes.size(); ++i)
    EXPECT_GT(modes[i].x, 1);

  // Quit turns input off and shuts down the platform layer, the window, the canvas and SDL video.
  // The shell and input singletons still need their own destroy calls.
  shell->quit();
  EXPECT_FALSE(InputState::instance().enabled());
  EXPECT_FALSE(pdl::isInitialized());
  EXPECT_FALSE(video::Window::instance());
  EXPECT_FALSE(video::Canvas::instance());
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
  Shell::destroyInstance();
  InputState::destroyInstance();
}

TEST(Shell, ScreenMetricsComeFromThePlatform) {
  startSdl();
  OpenGLShell shell;
  // Only the first two values, a width of 480 and a height of 800, are checked here.
  const pdl::ScreenMetrics phone = {480, 800, 240, 240, 1.667};
  pdl::setScreenMetrics(&phone);
  EXPECT_EQ(shell.screenMetrics().x, 480);
  EXPECT_EQ(shell.screenMetrics().y, 800);
  pdl::setScreenMetrics(nullptr);
  // Clearing the override brings back the default height of 480.
  EXPECT_EQ(shell.screenMetrics().y, 480);
  // This shell never runs quit, so the platform layer is shut down by hand.
  pdl::quit();
}

TEST(Shell, WarpingMapsTheScreenPositionToTheDevice) {
  Scene scene(0, false);
  InputState::instance().warpPointer(math::Vector2i(15, 400));
  EXPECT_EQ(InputState::instance().pointerPosition().x, 15);
  EXPECT_EQ(InputState::instance().pointerPosition().y, 400);
  // Orientation 0 mirrors y within the window, both ways.
  Shell *shell = Shell::instance();
  // Mirroring gives 480 − 400 = 80 for a height of 480, and mapping back gives 400 again.
  EXPECT_EQ(shell->screenToDevice(math::Vector2i(15, 400)).y, 80);
  EXPECT_EQ(shell->deviceToScreen(shell->screenToDevice(math::Vector2i(15, 400))).y, 400);
}

TEST(Shell, DeviceServices) {
  const String &id = platform::uniqueDeviceId();
  // The id is 32 lowercase hex characters, and every call returns the same object.
  EXPECT_EQ(id.length(), 32u);
  EXPECT_EQ(&id, &platform::uniqueDeviceId());
  for (uint32_t i = 0; i < id.length(); ++i)
    EXPECT_TRUE((id[i] >= L'0' && id[i] <= L'9') || (id[i] >= L'a' && id[i] <= L'f'));

  // Static so the captureless launcher lambda can store the text it receives.
  static std::string opened;
  pdl::setBrowserLauncher([](const char *url) {
    opened = url;
    return true;
  });
  // launchBrowser passes the text to the platform launcher unchanged.
  platform::launchBrowser(String(L"http://example.org/scores"));
  EXPECT_EQ(opened, "http://example.org/scores");
  pdl::setBrowserLauncher(nullptr);

  // The screen-timeout setting is passed straight through to the platform layer.
  platform::setScreenTimeoutEnabled(false);
  EXPECT_FALSE(pdl::screenTimeoutEnabled());
  platform::setScreenTimeoutEnabled(true);
  EXPECT_TRUE(pdl::screenTimeoutEnabled());
}

// A video driver that does not start: one more try after a pause, then the
// shell keeps SDL's reason and opens no window, with no assertion.
TEST(Shell, AVideoStartThatFailsIsTriedOnceMoreAndKeepsSDLsReason) {
  auto child = testing_support::runInChild([] {
    if (SDL_WasInit(SDL_INIT_VIDEO))
      SDL_Quit();
    video::Canvas::setInstance(nullptr);
    video::Window::setInstance(nullptr);
    // Only this child sees the unknown driver name, which makes SDL video start fail.
    setenv("SDL_VIDEODRIVER", "nosuchdriver", 1);
    OpenGLShell shell;
    shell.systemInitialize(math::Vector2i(320, 480), false, false, false, 0, String(L"icon.png"),
                           String(L"Corvane test"));
    container::Vector<char> reason;
    shell.videoFailure().toUtf8(reason);
    // The reason goes to stdout with a newline, which the parent strips off.
    printf("%s\n", reason.data());
    fflush(stdout);
    // Exit status 3 means a window or SDL video survived the failure.
    _exit(video::Window::instance() || SDL_WasInit(SDL_INIT_VIDEO) ? 3 : 0);
  });
  EXPECT_EQ(child.exitStatus, 0) << child.err;
  // More than one byte means the reason holds at least one character besides the newline.
  ASSERT_GT(child.out.size(), 1u) << child.err;
  const std::string reason = child.out.substr(0, child.out.size() - 1);
  // The retry message must quote SDL's own reason, and no assertion text may appear on stderr.
  EXPECT_NE(child.err.find("Video start failed: " + reason + "; trying once more"),
            std::string::npos)
      << child.err;
  EXPECT_EQ(child.err.find("ASSERT"), std::string::npos) << child.err;
}
