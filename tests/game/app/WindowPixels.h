#pragma once
// The game's program as a player sees it under the X server: whether a test
// can run it, and the pixels of its window (at the screen's top left, with
// no window manager) and of its shots.

#include "support/ProgramUnderX.h"
#include "surface/PixelBuffer.h"

// Before X11, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {

// Why a test cannot play the program: not built, no xdotool, or the data
// tree not generated; empty when it can.
inline std::string missingForPlay(const std::string &program) {
  if (access(program.c_str(), X_OK) != 0)
    return "the program is not built: " + program;
  if (system("command -v xdotool > /dev/null") != 0)
    return "no xdotool (tools/setup/deps.sh installs it)";
  const std::string data = std::string(CORVANE_SOURCE_DIR) + "/data";
  if (access((data + "/engineConfig/level00_0.bin").c_str(), R_OK) != 0 ||
      access((data + "/config/fonts.!").c_str(), R_OK) != 0)
    return "the data tree is not generated (./test.sh makes it)";
  return std::string();
}

// A test of the program as a player plays it: skipped when the program
// cannot run here, with an X server of its own for the program (another
// window taking the focus would pause the game).
class PlayableUnderX : public testing::Test {
protected:
  void SetUp() override {
    program = builtProgram("game/tumblix/app/tumblix");
    const std::string missing = missingForPlay(program);
    if (!missing.empty())
      GTEST_SKIP() << missing;
    display = ownDisplayForProgram(own);
    ASSERT_FALSE(display.empty()) << "no X server: set DISPLAY or install Xvfb";
  }

  std::string program, display;
  std::unique_ptr<PrivateDisplay> own;
};

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel &) const = default;
};

// A window pixel (y up) of the X server's screen, where the program's window
// sits at the top left (no window manager); black when it cannot be read.
inline Pixel onScreen(const std::string &display, int x, int y) {
  Pixel p{0, 0, 0};
  Display *server = XOpenDisplay(display.c_str());
  if (!server)
    return p;
  if (XImage *image =
          XGetImage(server, DefaultRootWindow(server), x, 479 - y, 1, 1, AllPlanes, ZPixmap)) {
    const unsigned long v = XGetPixel(image, 0, 0);
    p = {int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
    XDestroyImage(image);
  }
  XCloseDisplay(server);
  return p;
}

// The pixels of the window's rectangle (window points counted from the top),
// row by row from its top; empty when the screen cannot be read.
inline std::vector<Pixel> onScreen(const std::string &display, int x, int top, int width,
                                   int height) {
  std::vector<Pixel> pixels;
  Display *server = XOpenDisplay(display.c_str());
  if (!server)
    return pixels;
  if (XImage *image = XGetImage(server, DefaultRootWindow(server), x, top, unsigned(width),
                                unsigned(height), AllPlanes, ZPixmap)) {
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i) {
        const unsigned long v = XGetPixel(image, i, j);
        pixels.push_back({int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)});
      }
    XDestroyImage(image);
  }
  XCloseDisplay(server);
  return pixels;
}

// The pixel at (x, y) (y up) once it passes the check, or the last one seen
// when it never did within the bound.
template <typename Check>
Pixel waitForPixel(const std::string &display, int x, int y, Check check,
                   int seconds = kGenerousSeconds) {
  Pixel p = onScreen(display, x, y);
  for (int i = 0; i < seconds * 10 && !check(p); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    p = onScreen(display, x, y);
  }
  return p;
}

// Waits until the window about a point (counted from the top) reads the same
// four times in a row, a quarter of a second apart: what moves there, a
// button coming in, has come to rest. Whether it did within the bound.
inline bool waitUntilStill(const std::string &display, int x, int top,
                           int seconds = kGenerousSeconds) {
  constexpr int halfWidth = 20, halfHeight = 12, reads = 4;
  std::vector<Pixel> last;
  int same = 0;
  for (int i = 0; i < seconds * 4; ++i) {
    std::vector<Pixel> now =
        onScreen(display, x - halfWidth, top - halfHeight, 2 * halfWidth, 2 * halfHeight);
    same = !now.empty() && now == last ? same + 1 : 1;
    if (same >= reads)
      return true;
    last = std::move(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return false;
}

// Clicks a button (its point counted from the top) once it has come to rest,
// until the log holds the text it leads to.
inline bool clickButtonUntilLogged(const std::string &display, int x, int top,
                                   const std::string &log, const std::string &text) {
  return waitUntilStill(display, x, top) &&
         clickUntil(display, x, top, [&] { return holdsText(log, text); });
}

inline Pixel inPicture(const PixelBuffer &picture, int x, int y) {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  picture.getPixel(uint32_t(x), picture.height() - 1 - uint32_t(y), r, g, b, a);
  return {r, g, b};
}

inline std::string describe(const Pixel &p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

} // namespace testing_support
