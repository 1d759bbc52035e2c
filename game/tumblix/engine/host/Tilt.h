#pragma once
// The device's tilt as the level reads it: the gravity the ball follows, the
// smoothed reading that drifts the lava, and how long play has run since the
// last pause. The application keeps them from the accelerometer and installs
// itself as the source; without one the level feels no tilt and a tap never
// pauses.

#include "math/Vector3.h"

class Tilt {
public:
  // The installed source, or null.
  static Tilt *installed();
  // Not owned; null uninstalls.
  static void install(Tilt *tilt);

  // The calibrated gravity vector.
  virtual const math::Vector3 &gravity() const = 0;
  virtual const math::Vector3 &smoothedAcceleration() const = 0;
  // Seconds since "pause" last closed.
  virtual double resumeTime() const = 0;

protected:
  // Only its owner deletes a source.
  virtual ~Tilt() = default;
};
