// The camera's eased moves and the tracking that keeps the ball inside the
// window's margins.

#include "math/Plane.h"
#include "math/Segment.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/level/Level.h"
#include "video/Window.h"

#include <cmath>

namespace {

// High is applied first, so when low exceeds high the result is low: clampTo(5, 10, 8) gives 10.
float clampTo(float value, float low, float high) {
  value = value < high ? value : high;
  return value > low ? value : low;
}

} // namespace

// Replaces any running move; Z always eases, X and Y only when moveXY is set.
void Level::moveCamera(const math::Vector3 &from, const math::Vector3 &to, float duration,
                       bool moveXY) {
  m_cameraMove.from = from;
  m_cameraMove.to = to;
  m_cameraMove.duration = duration;
  m_cameraMove.elapsed = 0.0;
  m_cameraMove.moveXY = moveXY;
  m_cameraMove.moveZ = true;
}

// When the level does not fit, only the height returns and trackCamera keeps handling X and Y.
void Level::cameraBack() {
  const math::Vector3 &at = m_camera.position();
  if (m_fitsOnScreen)
    moveCamera(at, cameraHome(), 1.0f, true);
  else
    moveCamera(at, math::Vector3(at.x, at.y, cameraHeight), 1.0f, false);
}

void Level::stepCameraMove(float dt) {
  CameraMove &move = m_cameraMove;
  if (!move.moveXY && !move.moveZ)
    return;
  move.elapsed += dt;
  const bool done = move.elapsed >= move.duration;
  // On the last step the camera lands exactly on `to`, even when elapsed overshoots the duration
  // or the duration is 0.
  math::Vector3 point = move.to;
  if (!done) {
    const float along = float(move.elapsed / double(move.duration));
    // Eases as 0.5 − 0.5·cos(π·along): 0 at the start, 0.5 halfway, 1 at the end, slow at both
    // ends.
    const float ease = 0.5f + 0.5f * std::cos(float(M_PI) * along + float(M_PI));
    point = move.from + (move.to - move.from) * ease;
  }
  math::Vector3 position = m_camera.position();
  if (move.moveXY) {
    position.x = point.x;
    position.y = point.y;
  }
  if (move.moveZ)
    position.z = point.z;
  m_camera.setPosition(position);
  refreshVisibleRectangle();
  refreshSpriteSize();
  if (done)
    move.moveXY = move.moveZ = false;
}

// Skipped while an XY move runs, so tracking and the eased move never both place the camera.
void Level::trackCamera() {
  if (m_fitsOnScreen || m_cameraMove.moveXY || (m_state != BALL_INTRO && m_state != PLAYING))
    return;
  const math::Vector3 ball = m_ball->atomPosition();
  const math::Vector2 size = video::Window::screenSize();
  math::Vector2 pixel = m_camera.projectToPixel(ball);
  pixel.x = clampTo(pixel.x, m_cameraMargins.x, size.x - m_cameraMargins.x);
  // The lower Y bound also keeps the score bar's margin clear.
  pixel.y = clampTo(pixel.y, m_cameraMargins.y + Level::scoreBarMargin, size.y - m_cameraMargins.y);
  const math::Plane plane(ball, math::Vector3(0.0f, 0.0f, 1.0f));
  math::Vector3 hit, direction;
  float distance;
  // A pick line that misses the ball's plane leaves the camera for this
  // frame.
  if (!m_camera.pickLineAtPixel(pixel).intersectPlane(plane, hit, direction, distance))
    return;
  // Shifting by ball − hit puts the ball at the clamped pixel; a ball already inside the margins
  // gives a shift of about 0.
  math::Vector3 shift = ball - hit;
  shift.z = 0.0f;
  m_camera.setPosition(m_camera.position() + shift);
  refreshVisibleRectangle();
  refreshSpriteSize();
}
