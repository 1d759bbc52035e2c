#pragma once
// The desktop's stand-in for the phone's tilt: while it is on, the arrow keys
// tilt the device by pushing the axis events that joystick 0 would send, so
// the readings take the same road as the phone's. The stand-in is a device
// that lies flat at rest, reading (0, 0, -1) as a flat phone does; held keys
// tip it by a fixed angle towards their direction (left and right along x,
// up and down along y, two keys of a corner between them). Every reading
// has unit length, as gravity on a still phone.

#include <SDL.h>

namespace platform {

void setTiltKeysEnabled(bool enabled);
bool tiltKeysEnabled();

// The angle held keys tip the device by: 30 degrees, so one key reads half
// of gravity along its axis.
constexpr double TiltDegrees = 30.0;

// Given every key event; pushes axis events when the tilt changed. True when
// the event was an arrow key taken for tilt.
bool tiltFromKey(const SDL_KeyboardEvent &event);

} // namespace platform
