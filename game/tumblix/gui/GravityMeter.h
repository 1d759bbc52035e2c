#pragma once
// The device's current tilt as an arrow under a ball: the arrow turns with
// the gravity's direction in the screen's plane and stretches with its
// length. Flat (no tilt in the plane), nothing is drawn.

#include "gui/Widget.h"

namespace GUI {

class GravityMeter : public Widget {
public:
  GravityMeter() = default;

  // Reads the application's gravity.
  void update(float dt) override;
  void draw(video::Canvas &canvas) override;
  bool isCullable() const override { return false; }

  // From a gravity vector: its length in the plane and the angle from its
  // direction to (1, 0) in degrees, in [0, 360).
  void setGravity(float x, float y);
  float angle() const { return m_angle; }
  float magnitude() const { return m_magnitude; }
  // The arrow's scale: three times the length, its width at most 1.
  math::Vector2 arrowScale() const;

private:
  float m_angle = 0;
  float m_magnitude = 0;
};

} // namespace GUI
