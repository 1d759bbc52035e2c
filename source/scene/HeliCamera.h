#pragma once
// The helicopter camera controller: it glides to a position over a given
// time with an easing, or circles in on a focus point that a segment picks
// on the world's terrain or water, closing to a fixed distance while it
// turns ever faster (up to a limit) and keeping above the ground.

#include "math/Vector3.h"
#include "scene/CameraController.h"

#include <cstdint>

namespace math {
class Segment3D;
}

namespace video {

class HeliCameraController : public ::CameraController {
public:
  enum State : uint32_t { GLIDING = 0, CIRCLING = 1 };
  // The closest the camera circles the focus, and its least height above
  // the ground.
  static const float nearest;
  static const float clearance;

  explicit HeliCameraController(game::ObjectWorld *world);

  Symbol className() const override;
  // The children, then the glide or one step of the circling.
  void update(float dt) override;
  // At the world position, looking along the world forward axis.
  void updateCamera(Camera &camera) override;

  // A new state starts with its time, turn rate and approach speed at 0.
  void setState(uint32_t state);
  // From the world position by the displacement over the duration (seconds).
  void glideTo(const math::Vector3 &delta, float duration);
  // Focuses on the highest point where the segment meets the world's
  // terrain or water (the origin when none) and starts circling. With a
  // forward axis of no length there is no camera plane to start from: that
  // is reported and the controller stays as it was; false then.
  bool beginAnimation(const math::Segment3D &segment);

  uint32_t state() const { return m_state; }
  double time() const { return m_time; }
  const math::Vector3 &focus() const { return m_focus; }
  const math::Vector3 &offset() const { return m_offset; }
  const math::Vector3 &correction() const { return m_correction; }
  float blendDuration() const { return m_blendDuration; }
  float turnRate() const { return m_turnRate; }
  float approachSpeed() const { return m_approachSpeed; }
  const math::Vector3 &glideStart() const { return m_glideStart; }
  const math::Vector3 &glideDelta() const { return m_glideDelta; }
  float glideDuration() const { return m_glideDuration; }

private:
  void glide();
  void circle(float dt);

  math::Vector3 m_glideStart;
  math::Vector3 m_glideDelta;
  float m_glideDuration = 0.0f;
  math::Vector3 m_focus;
  math::Vector3 m_offset;
  math::Vector3 m_correction;
  float m_blendDuration = 0.0f;
  float m_turnRate = 0.0f;
  float m_approachSpeed = 0.0f;
  uint32_t m_state = GLIDING;
  // Seconds in the state: circling lasts as long as the camera is used.
  double m_time = 0.0;
};

} // namespace video
