#include "platform/TiltKeys.h"

#include <cmath>

namespace platform {

namespace {

bool g_enabled = false;
bool g_left = false, g_right = false, g_up = false, g_down = false;
// What was last sent on the three axes; the flat device's at first.
int g_axes[3] = {0, 0, 0};

// Raw axis values count 32768 to one gravity.
int raw(double g) { return int(std::lround(std::fmax(-32768.0, std::fmin(32767.0, g * 32768.0)))); }

void pushAxis(int axis, int value) {
  SDL_Event event = {};
  event.type = SDL_JOYAXISMOTION;
  event.jaxis.which = 0;
  event.jaxis.axis = Uint8(axis);
  event.jaxis.value = Sint16(value);
  SDL_PushEvent(&event);
}

void send(int axis, int value) {
  if (g_axes[axis] == value)
    return;
  g_axes[axis] = value;
  pushAxis(axis, value);
}

// Gravity in the device's frame, tipped by the fixed angle towards the
// direction the held keys give (none: flat).
void sendTilt() {
  double x = double(int(g_right) - int(g_left));
  // The reading negates axis 1, so tilting up sends a negative value.
  double y = double(int(g_down) - int(g_up));
  double length = std::sqrt(x * x + y * y);
  double side = 0.0, down = -1.0;
  if (length > 0.0) {
    const double angle = TiltDegrees * 3.14159265358979323846 / 180.0;
    side = std::sin(angle) / length;
    down = -std::cos(angle);
  }
  send(0, raw(x * side));
  send(1, raw(y * side));
  send(2, raw(down));
}

} // namespace

void setTiltKeysEnabled(bool enabled) {
  g_enabled = enabled;
  g_left = g_right = g_up = g_down = false;
  g_axes[0] = g_axes[1] = g_axes[2] = 0;
  // A stand-in that starts lies flat.
  if (enabled)
    sendTilt();
}

bool tiltKeysEnabled() { return g_enabled; }

bool tiltFromKey(const SDL_KeyboardEvent &event) {
  if (!g_enabled)
    return false;
  bool down = event.type == SDL_KEYDOWN;
  switch (event.keysym.sym) {
  case SDLK_LEFT:
    g_left = down;
    break;
  case SDLK_RIGHT:
    g_right = down;
    break;
  case SDLK_UP:
    g_up = down;
    break;
  case SDLK_DOWN:
    g_down = down;
    break;
  default:
    return false;
  }
  sendTilt();
  return true;
}

} // namespace platform
