/*
 * Turns the first three axes of joystick 0 into an acceleration vector and hands it to registered
 * listeners, through one lazily made instance. open starts SDL's joystick subsystem and opens the
 * device; when no device opens, it enables the tilt keys. While a joystick is open, reading takes
 * SDL's live axes; otherwise it uses the values stored by axisMoved. read pushes one reading to
 * every listener. close releases the joystick, disables the tilt keys and zeroes the stored axes.
 */
#include "framework/Accelerometer.h"

#include "error/Log.h"
#include "platform/TiltKeys.h"

#include <SDL.h>

namespace framework {

namespace {
Accelerometer *theAccelerometer = nullptr;
}

Accelerometer &Accelerometer::instance() {
  if (!theAccelerometer)
    theAccelerometer = new Accelerometer;
  return *theAccelerometer;
}

void Accelerometer::destroyInstance() {
  delete theAccelerometer;
  theAccelerometer = nullptr;
}

Accelerometer::~Accelerometer() { close(); }

// Returns the listener's former index, or size() when the listener was not registered.
uint32_t Accelerometer::removeListener(AccelerometerListener *listener) {
  int index = m_listeners.indexOf(listener);
  if (index < 0)
    return m_listeners.size();
  m_listeners.removeSwap(uint32_t(index));
  return uint32_t(index);
}

void Accelerometer::open() {
  // An already initialised subsystem returns at once, so a second open does not reopen device 0; a
  // failed init opens nothing and enables no keys.
  if (SDL_WasInit(SDL_INIT_JOYSTICK))
    return;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
    return;
  m_joystick = SDL_JoystickOpen(0);
  if (m_joystick) {
    logLine(L"Opened joystick for accelerometer input.");
  } else {
    logLine(L"Failed to open joystick for accelerometer input.");
    // A desktop: the keys stand in for the device's tilt.
    platform::setTiltKeysEnabled(true);
  }
}

void Accelerometer::close() {
  if (m_joystick)
    SDL_JoystickClose(m_joystick);
  m_joystick = nullptr;
  platform::setTiltKeysEnabled(false);
  // Closed, it reads nothing, as a missing joystick does.
  m_axes[0] = m_axes[1] = m_axes[2] = 0;
}

math::Vector3 Accelerometer::reading() const {
  int a[3];
  for (int i = 0; i < 3; ++i)
    a[i] = m_joystick ? SDL_JoystickGetAxis(m_joystick, i) : m_axes[i];
  // Dividing by 32768 maps SDL's range -32768..32767 to -1..just under 1; for example, an axis
  // value of 16384 gives 0.5. The y axis is negated.
  return math::Vector3(float(a[0]) / 32768.0f, -float(a[1]) / 32768.0f, float(a[2]) / 32768.0f);
}

void Accelerometer::read() {
  math::Vector3 acceleration = reading();
  for (uint32_t i = 0; i < m_listeners.size(); ++i)
    m_listeners[i]->accelerationChanged(acceleration);
}

void Accelerometer::notifyListeners() {
  for (uint32_t i = 0; i < m_listeners.size(); ++i)
    m_listeners[i]->accelerometerNotified();
}

void Accelerometer::axisMoved(int axis, int value) {
  // An axis outside 0..2 is dropped, because only three are stored.
  if (axis < 0 || axis > 2)
    return;
  // Clamps to the int16 range so the cast below keeps the value; for example, 40000 is stored as
  // 32767.
  if (value < -32768)
    value = -32768;
  if (value > 32767)
    value = 32767;
  m_axes[axis] = int16_t(value);
}

} // namespace framework
