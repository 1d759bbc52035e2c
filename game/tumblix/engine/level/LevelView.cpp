// The view operations that the constructor, the loader and the update share.

#include "tumblix/engine/level/Level.h"

#include "tumblix/engine/bodies/FloorArea.h"
#include "tumblix/engine/bodies/WallSet.h"

#include "math/Plane.h"
#include "math/Segment.h"
#include "video/Window.h"

#include <cmath>

namespace {

// The sphere whose on-screen size batched sprites take.
constexpr float spriteRadius = 4.173913f;

bool hitGround(const math::Segment3D &line, math::Vector3 &hit) {
  const math::Plane ground(math::Vector3(0.0f, 0.0f, 0.0f), math::Vector3(0.0f, 0.0f, 1.0f));
  math::Vector3 direction;
  float distance;
  return line.intersectPlane(ground, hit, direction, distance);
}

} // namespace

math::Vector3 Level::cameraHome() const {
  if (m_fitsOnScreen)
    return math::Vector3(0.0f, 0.0f, cameraHeight);
  return math::Vector3(m_ballStart.x, m_ballStart.y, cameraHeight);
}

void Level::refreshVisibleRectangle() {
  const math::Vector2 size = video::Window::screenSize();
  math::Vector3 a, b;
  // A corner ray that misses the ground (a tilted camera looking past the
  // horizon) leaves the rectangle as it was.
  if (!hitGround(m_camera.pickLineAtPixel(math::Vector2(0.0f, 0.0f)), a) ||
      !hitGround(m_camera.pickLineAtPixel(size), b))
    return;
  m_visibleMin = a;
  m_visibleMax = b;
  cellRange(a, b, m_visibleCellLow, m_visibleCellHigh);
}

bool Level::floorFitsView() const {
  // The view's foot is the score bar's top edge: the floor under the bar is
  // hidden from the player.
  math::Vector3 low(std::fmin(m_visibleMin.x, m_visibleMax.x),
                    std::fmin(m_visibleMin.y, m_visibleMax.y), 0.0f);
  math::Vector3 high(std::fmax(m_visibleMin.x, m_visibleMax.x),
                     std::fmax(m_visibleMin.y, m_visibleMax.y), 0.0f);
  math::Vector3 barTop;
  if (hitGround(m_camera.pickLineAtPixel(math::Vector2(0.0f, scoreBarMargin)), barTop))
    low.y = std::fmax(low.y, barTop.y);
  math::Vector3 floorLow, floorHigh;
  for (uint32_t i = 0; i < m_objects.all<FloorArea>().size(); ++i) {
    math::Vector3 a, b;
    m_objects.all<FloorArea>()[i]->outline().drawnBounds(a, b);
    floorLow =
        i == 0 ? a : math::Vector3(std::fmin(floorLow.x, a.x), std::fmin(floorLow.y, a.y), 0.0f);
    floorHigh =
        i == 0 ? b : math::Vector3(std::fmax(floorHigh.x, b.x), std::fmax(floorHigh.y, b.y), 0.0f);
  }
  return low.x < floorLow.x && high.x > floorHigh.x && low.y < floorLow.y && high.y > floorHigh.y;
}

void Level::refreshSpriteSize() {
  const math::Vector3 &eye = m_camera.position();
  const math::Vector3 centre(eye.x, eye.y, 0.0f);
  const math::Vector3 across = m_camera.right() * spriteRadius;
  const math::Vector2 p1 = m_camera.projectToPixel(centre + across);
  const math::Vector2 p2 = m_camera.projectToPixel(centre - across);
  m_spriteSize = std::fabs(p2.x - p1.x) * 0.5f;
}

void Level::setFieldOfView() {
  const math::Vector2 size = video::Window::screenSize();
  const float w = std::fmax(size.x, 1.0f);
  const float h = std::fmax(size.y, 1.0f);
  if (w >= h)
    m_camera.setFov(math::Vector2(60.0f, 60.0f * h / w));
  else
    m_camera.setFov(math::Vector2(60.0f * w / h, 60.0f));
}
