/*
 * Moves a camera controller's object in one of two ways, chosen by its state. In GLIDING, update
 * eases the world position from a start point by a displacement. In CIRCLING, each update shrinks
 * and rotates an offset from a focus point, blends out an initial correction and keeps the camera
 * above the ground. beginAnimation sets up the circling from a segment picked through the scene
 * graph, and updateCamera copies the resulting placement to a camera.
 */
#include "scene/HeliCamera.h"

#include "camera/Camera.h"
#include "error/Report.h"
#include "game/ObjectWorld.h"
#include "math/Quaternion.h"
#include "math/Segment.h"
#include "scene/Graph.h"

#include <algorithm>
#include <cmath>

namespace video {

const float HeliCameraController::nearest = 30.0f;
const float HeliCameraController::clearance = 20.0f;

namespace {

// 0 at 0, 1 at 1, flat at both ends.
float ease(float x) { return 0.5f - 0.5f * float(std::cos(M_PI * double(x))); }

const math::Vector3 upAxis(0.0f, 1.0f, 0.0f);

} // namespace

HeliCameraController::HeliCameraController(game::ObjectWorld *world) : ::CameraController(world) {}

Symbol HeliCameraController::className() const { return SYM(L"heliCameraController"); }

void HeliCameraController::updateCamera(Camera &camera) {
  // Up is always world y, so the camera never rolls with the controller's transform.
  math::Transform placed = worldTransform();
  camera.setPosition(placed.translation);
  camera.setUp(upAxis);
  camera.setForward(placed.forward());
}

void HeliCameraController::setState(uint32_t state) {
  // Setting the current state again changes nothing, and its time keeps running.
  if (state == m_state)
    return;
  m_state = state;
  m_time = 0.0;
  m_turnRate = 0.0f;
  m_approachSpeed = 0.0f;
}

void HeliCameraController::glideTo(const math::Vector3 &delta, float duration) {
  // The state is set directly, not through setState, so the turn rate and approach speed are kept;
  // only the time restarts.
  m_state = GLIDING;
  m_time = 0.0;
  m_glideStart = worldTransform().translation;
  m_glideDelta = delta;
  m_glideDuration = duration;
}

bool HeliCameraController::beginAnimation(const math::Segment3D &segment) {
  math::Vector3 focus(0.0f, 0.0f, 0.0f);
  // Without a scene graph, or when the segment meets nothing, the focus stays at the origin.
  if (scene::Graph *graph = world()->sceneGraph())
    graph->intersectSegment(segment, focus);
  math::Transform placed = worldTransform();
  math::Vector3 c = placed.translation;
  math::Vector3 f = placed.forward();
  // The line from the focus along -f meets the plane through c with normal
  // f where (focus - t f - c) . f = 0.
  float along = f.dot(f);
  float t = (focus - c).dot(f) / along;
  // !(along > 0) also catches a NaN length.
  if (!(along > 0.0f) || !std::isfinite(t)) {
    framework::reportWarning(
        __FILE__, __LINE__, __func__,
        String(L"Helicopter camera ") + name().toString() +
            L": Line from focus along forward vector does not intersect camera plane");
    return false;
  }
  // The crossing lies in the camera's plane, so the correction from the camera to it is
  // perpendicular to f.
  math::Vector3 crossing = focus - f * t;
  m_focus = focus;
  m_correction = crossing - c;
  // A correction of length 150 blends over 1.5 s; anything under 100 takes 1 s and anything over
  // 200 takes 2 s.
  m_blendDuration = std::clamp(m_correction.length() / 100.0f, 1.0f, 2.0f);
  // With f of unit length, focus - m_offset is the crossing, which is where circle places the
  // camera once the correction has blended out.
  m_offset = f * (crossing - focus).length();
  setState(CIRCLING);
  return true;
}

void HeliCameraController::update(float dt) {
  game::Object3D::update(dt);
  m_time += dt;
  if (m_state == GLIDING)
    glide();
  else if (m_state == CIRCLING)
    circle(dt);
}

void HeliCameraController::glide() {
  // After the duration e is exactly 1, so the glide lands on its target; a duration of 0 gets
  // there on the first update without dividing.
  float e = m_time >= m_glideDuration ? 1.0f : ease(float(m_time / m_glideDuration));
  math::Vector3 there = m_glideStart + m_glideDelta * e;
  // The target is a world point, and the transform is local, so it is taken into the parent's
  // frame.
  transform().translation = parentWorldTransform().inverseTransformPoint(there);
}

void HeliCameraController::circle(float dt) {
  math::Vector3 p = worldTransform().translation;
  float length = m_offset.length();
  if (length > nearest) {
    // At dt = 0.02 the speed grows by 0.08 each step up to a cap of 2 per step, reached after 25
    // steps; the offset never gets shorter than nearest.
    m_approachSpeed = std::min(m_approachSpeed + 4.0f * dt, 100.0f * dt);
    m_offset.normalize();
    m_offset *= std::max(length - m_approachSpeed, nearest);
  }
  // At dt = 0.02 the turn grows by 0.024 each step up to 0.3 per step.
  m_turnRate = std::min(m_turnRate + 1.2f * dt, 15.0f * dt);

  math::Quaternion tip;
  if (m_focus.y < p.y)
    tip.setAxisAngle(math::Vector3(1.0f, 0.0f, 0.0f), m_turnRate);
  math::Quaternion turn;
  // The turning direction depends on which side of the glide's end point the focus lies in x.
  float sideways = m_focus.x < (m_glideStart + m_glideDelta).x ? -m_turnRate : m_turnRate;
  turn.setAxisAngle(upAxis, sideways);
  math::Quaternion q = tip * turn;
  m_offset = q.rotate(m_offset);
  // The correction turns with the offset, so the blend follows the circling.
  m_correction = q.rotate(m_correction);

  math::Vector3 c = m_focus - m_offset;
  math::Vector3 d(0.0f, 0.0f, 0.0f);
  // At time 0, d is the whole correction and c = crossing - correction, the camera's starting
  // position. By blendDuration d has fallen to 0, which leaves the camera on the circle.
  if (m_time < m_blendDuration) {
    d = m_correction * (1.0f - ease(float(m_time / m_blendDuration)));
    c -= d;
  }
  float ground = 0.0f;
  if (scene::Graph *graph = world()->sceneGraph())
    graph->groundHeight(c, ground);
  // With nothing under the point the ground is 0, so the camera stays at least 20 above y = 0.
  c.y = std::max(c.y, ground + clearance);

  // The camera aims at the focus shifted by the same d, so the view blends in step with the
  // position.
  math::Vector3 dir = (m_focus - d) - c;
  dir.normalize();
  math::Transform &t = transform();
  t.translation = c;
  math::Vector3 axis;
  float angle = 0.0f;
  math::Transform::directionToAxisAngle(dir * -1.0f, upAxis, axis, angle);
  t.setAxisAngle(axis, angle);
}

} // namespace video
