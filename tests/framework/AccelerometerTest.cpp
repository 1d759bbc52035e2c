/*
 * Tests the Accelerometer singleton as driven by SDL events. Axis events from joystick 0 become
 * readings that read() sends to listeners, and without a joystick the arrow keys tilt in their
 * place. Each test first builds a Fresh guard, which destroys the singleton and shuts down SDL's
 * joystick subsystem both before and after; open() leaves a subsystem that is already running
 * alone. One test points SDL at a FIFO through environment variables and writes raw js_event
 * records into it. Another checks that the framework's load opens the accelerometer when tilt is
 * set.
 */
#include "framework/Accelerometer.h"
#include "platform/TiltKeys.h"
#include "support/ShellTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <vector>

using namespace framework;
using namespace shelltest;

namespace {

// Counts accelerometerNotified calls and keeps every reading in the order it arrived.
struct Recorder : AccelerometerListener {
  void accelerometerNotified() override { ++notified; }
  void accelerationChanged(const math::Vector3 &a) override { readings.push_back(a); }
  std::vector<math::Vector3> readings;
  int notified = 0;
};

// A fresh accelerometer with no joystick subsystem behind it.
struct Fresh {
  Fresh() {
    startSdl();
    Accelerometer::destroyInstance();
    if (SDL_WasInit(SDL_INIT_JOYSTICK))
      SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  ~Fresh() {
    Accelerometer::destroyInstance();
    if (SDL_WasInit(SDL_INIT_JOYSTICK))
      SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
};

void expectReading(const math::Vector3 &r, float x, float y, float z) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.z, z);
}

} // namespace

// Each axis value is divided by 32768 and the second axis changes sign: 16384 gives x 0.5 and y
// -0.5, -32768 gives -1 and +1, and 8192 on the third axis gives 0.25.
TEST(Accelerometer, PushedAxisEventsBecomeReadings) {
  Fresh fresh;
  Accelerometer &accelerometer = Accelerometer::instance();
  Recorder listener;
  accelerometer.addListener(&listener);
  const struct {
    Sint16 a0, a1, a2;
    float x, y, z;
  } cases[] = {{16384, 16384, 0, 0.5f, -0.5f, 0.0f},
               {-32768, -32768, -32768, -1.0f, 1.0f, -1.0f},
               {32767, 0, 8192, 32767.0f / 32768.0f, 0.0f, 0.25f}};
  for (const auto &c : cases) {
    push(axisEvent(0, c.a0));
    push(axisEvent(1, c.a1));
    push(axisEvent(2, c.a2));
    // Other joysticks and axes are not the device's tilt.
    push(axisEvent(0, 1000, 1));
    push(axisEvent(3, 1000));
    pump();
    // Each read() call delivers one reading from the latest axes, so three passes give three
    // readings.
    accelerometer.read();
    ASSERT_FALSE(listener.readings.empty());
    expectReading(listener.readings.back(), c.x, c.y, c.z);
  }
  EXPECT_EQ(listener.readings.size(), 3u);
}

// The keys' stand-in is a device that lies flat and tips by 30 degrees
// towards the held keys: every reading has unit length.
TEST(Accelerometer, WithoutJoystickTheArrowKeysTilt) {
  Fresh fresh;
  Accelerometer &accelerometer = Accelerometer::instance();
  StderrCapture log;
  // No joystick device exists here, so open() logs the failure, stays closed and falls back to the
  // keys.
  accelerometer.open();
  std::string text = log.finish();
  EXPECT_NE(text.find("Failed to open joystick for accelerometer input."), std::string::npos);
  EXPECT_FALSE(accelerometer.isOpen());
  pump();
  // Flat, as a phone on a table reads.
  expectReading(accelerometer.reading(), 0.0f, 0.0f, -1.0f);

  // s and c are sin 30° and -cos 30°. d splits the 0.5 tilt over two axes, 0.5·√0.5 ≈ 0.354, so a
  // diagonal has x² + y² = 0.25, which with c² = 0.75 gives unit length.
  const float s = 0.5f, c = -std::sqrt(3.0f) / 2.0f, d = 0.5f * std::sqrt(0.5f);
  const struct {
    bool down;
    SDLKey key;
    float x, y, z;
  } steps[] = {{true, SDLK_LEFT, -s, 0.0f, c},   {true, SDLK_UP, -d, d, c},
               {true, SDLK_RIGHT, 0.0f, s, c},   {false, SDLK_LEFT, d, d, c},
               {false, SDLK_UP, s, 0.0f, c},     {true, SDLK_DOWN, d, -d, c},
               {false, SDLK_RIGHT, 0.0f, -s, c}, {false, SDLK_DOWN, 0.0f, 0.0f, -1.0f}};
  // Held keys add up. Left gives x = -s and Up gives y = +s, so Left+Up is (-d, d). With Right
  // also held, Left and Right cancel, leaving (0, s). Releasing Left leaves Up+Right at (d, d).
  for (const auto &step : steps) {
    push(keyEvent(step.down, step.key));
    pump();
    math::Vector3 r = accelerometer.reading();
    SCOPED_TRACE(std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.z));
    EXPECT_NEAR(r.x, step.x, 1e-4f);
    EXPECT_NEAR(r.y, step.y, 1e-4f);
    EXPECT_NEAR(r.z, step.z, 1e-4f);
    EXPECT_NEAR(r.length(), 1.0f, 1e-4f);
  }
  // Other keys tilt nothing.
  push(keyEvent(true, SDLK_a));
  pump();
  expectReading(accelerometer.reading(), 0.0f, 0.0f, -1.0f);

  // After close() the keys no longer tilt, and the reading is zero rather than flat.
  accelerometer.close();
  EXPECT_FALSE(platform::tiltKeysEnabled());
  push(keyEvent(true, SDLK_LEFT));
  pump();
  expectReading(accelerometer.reading(), 0.0f, 0.0f, 0.0f);
}

TEST(Accelerometer, JoystickStartedElsewhereIsNotOpened) {
  Fresh fresh;
  // The subsystem is started here, before open(), which then stays silent and closed.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  StderrCapture log;
  Accelerometer::instance().open();
  EXPECT_EQ(log.finish().find("joystick"), std::string::npos);
  EXPECT_FALSE(Accelerometer::instance().isOpen());
  EXPECT_FALSE(platform::tiltKeysEnabled());
}

// A FIFO that SDL takes for joystick 0, so the axes are read from the device.
TEST(Accelerometer, ReadsTheAxesOfJoystickZero) {
  Fresh fresh;
  testing_support::TempFolder folder;
  std::string path = folder.path("js0");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // With O_RDWR the FIFO opens without waiting for a reader, and a writing end stays alive for the
  // records written below.
  int fd = open(path.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  setenv("SDL_JOYSTICK_DEVICE", path.c_str(), 1);
  setenv("SDL_LINUX_JOYSTICK", ("'" + path + "' 3 0 0").c_str(), 1);

  StderrCapture log;
  Accelerometer &accelerometer = Accelerometer::instance();
  accelerometer.open();
  std::string text = log.finish();
  EXPECT_NE(text.find("Opened joystick for accelerometer input."), std::string::npos) << text;
  EXPECT_TRUE(accelerometer.isOpen());

  const short values[3] = {16384, -16384, 8192};
  for (unsigned char axis = 0; axis < 3; ++axis) {
    // The fields are time, value, type and axis number; with the sign change on axis 1, -16384
    // reads as +0.5.
    js_event record = {0, values[axis], JS_EVENT_AXIS, axis};
    ASSERT_EQ(write(fd, &record, sizeof record), ssize_t(sizeof record));
  }
  pump();
  Recorder listener;
  accelerometer.addListener(&listener);
  accelerometer.read();
  // The listener was added after pump(), yet read() still gives it exactly one reading.
  ASSERT_EQ(listener.readings.size(), 1u);
  expectReading(listener.readings[0], 0.5f, 0.5f, 0.25f);

  accelerometer.close();
  EXPECT_FALSE(accelerometer.isOpen());
  // The variables are unset and the FIFO closed, so later tests see no joystick.
  unsetenv("SDL_JOYSTICK_DEVICE");
  unsetenv("SDL_LINUX_JOYSTICK");
  close(fd);
}

TEST(Accelerometer, Listeners) {
  Fresh fresh;
  Accelerometer &accelerometer = Accelerometer::instance();
  Recorder a, b, c, absent;
  accelerometer.addListener(&a);
  accelerometer.addListener(&b);
  accelerometer.addListener(&c);
  // removeListener returns the listener's former index, and an absent one gives the count, 3.
  // Removing a from slot 0 moves c, the last one, into that slot.
  EXPECT_EQ(accelerometer.removeListener(&absent), 3u);
  EXPECT_EQ(accelerometer.removeListener(&a), 0u);
  // The last one took the removed one's place.
  EXPECT_EQ(accelerometer.removeListener(&c), 0u);
  accelerometer.notifyListeners();
  // Only b remains, so notifyListeners and read() reach it once each.
  accelerometer.read();
  EXPECT_EQ(a.notified + c.notified, 0);
  EXPECT_EQ(b.notified, 1);
  EXPECT_EQ(b.readings.size(), 1u);
}

TEST(Accelerometer, TheLoadOpensItForApplicationsThatTilt) {
  Fresh fresh;
  Scene scene(0, false);
  scene.framework->tilt = true;
  StderrCapture log;
  // With tilt set, the load opens the accelerometer after the layer render groups are created, and
  // the missing joystick leaves the arrow keys on.
  scene.framework->runUntilLoaded();
  std::string text = log.finish();
  EXPECT_NE(text.find("Failed to open joystick for accelerometer input."), std::string::npos);
  EXPECT_EQ(text.find("Initialized accelerometer."), std::string::npos);
  EXPECT_LT(text.find("Created layer render groups."), text.find("Failed to open joystick"));
  EXPECT_TRUE(platform::tiltKeysEnabled());
}
