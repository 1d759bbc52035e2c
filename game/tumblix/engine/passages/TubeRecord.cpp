// A tube's records in the level file and the snapshot, and how it is laid
// out along its path once read.

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "math/SplinePoints.h"
#include "tumblix/engine/bodies/Spline2DGeometry.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/passages/Tube.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "tumblix/engine/records/StateHeader.h"

#include <cmath>

namespace {

constexpr uint32_t rectangleBytes = 4 * 4;
constexpr uint32_t pointBytes = 2 * 4;

// The turn from (0, 1) to the direction, counter-clockwise in degrees; 0
// for no direction.
float angleOf(const math::Vector2 &direction) {
  math::Vector2 d = direction;
  if (d.normalize() == 0.0f)
    return 0.0f;
  return math::Vector2(0.0f, 1.0f).angleToUnit(d);
}

// The box at the point, its local +y along the angle's direction.
void place(physics::Box &box, const math::Vector2 &at, float degrees) {
  box.transform.translation = math::Vector3(at.x, at.y, 0.0f);
  box.transform.axis = math::Vector3(0.0f, 0.0f, 1.0f);
  box.transform.angle = degrees;
}

} // namespace

void Tube::setUp() {
  const uint32_t n = m_path.controlPointCount();
  const bool path = hasPath();
  if (path) {
    const math::Vector2 p0 = m_path.controlPoint(0), p1 = m_path.controlPoint(1);
    const math::Vector2 last = m_path.controlPoint(int(n) - 1);
    const math::Vector2 exit = m_path.controlPoint(int(n) - 2);
    m_mouthAngle = angleOf(p1 - p0);
    m_exitAngle = angleOf(last - exit);
    place(m_mouth, p1, m_mouthAngle);
    place(m_exit, exit, m_exitAngle);
  }
  // Without a path the mouth would sit at the origin and send the ball
  // towards points that do not exist.
  m_mouth.enabled = m_exit.enabled = m_wall->enabled = path;
  m_bounds = math::Rectangle();
  const auto &segments = m_path.segments();
  for (uint32_t i = 2; i < segments.size(); ++i) {
    if (i == 2)
      m_bounds = segments[i].bounds;
    else
      m_bounds.include(segments[i].bounds);
  }
  m_wall->bounds = m_bounds;
}

void Tube::setPoints(const container::Vector<math::Vector2> &points) {
  m_path.setPoints(points);
  setUp();
}

bool Tube::readPath(file::ByteProducer &in) {
  // The count is held against the bytes that follow and the most points a
  // path takes.
  uint32_t count = 0;
  static const wchar_t *const counted = L"a tube's count of path points";
  bool ok = file::readSavedInteger(in, count, counted);
  if (ok && count > math::maxSplinePoints) {
    math::reportTooManySplinePoints(count);
    ok = file::refuseSaved(in, String(counted) + String::format(L" is %u, more than the %u a "
                                                                L"path takes",
                                                                count, math::maxSplinePoints));
  }
  if (ok && uint64_t(count) * pointBytes + rectangleBytes > in.bytesRemaining())
    ok = file::refuseCount(in, counted, count, pointBytes, rectangleBytes);
  container::Vector<math::Vector2> points;
  if (ok) {
    points.reserve(count);
    for (uint32_t i = 0; ok && i < count; ++i) {
      math::Vector2 p;
      ok = levelreach::readPoint(*m_owner, in, p, L"a tube's path point");
      points.push(p);
    }
  }
  if (ok) {
    // The bounds are worked out again from the path.
    math::Rectangle ignored;
    file::readSaved(in, ignored.x, savedbounds::coordinate, L"a tube's bounds");
    file::readSaved(in, ignored.y, savedbounds::coordinate, L"a tube's bounds");
    file::readSaved(in, ignored.width, savedbounds::distance, L"a tube's bounds");
    file::readSaved(in, ignored.height, savedbounds::distance, L"a tube's bounds");
    ok = !in.overrun();
  }
  setPoints(ok ? points : container::Vector<math::Vector2>());
  return ok;
}

void Tube::writePath(file::ByteReceiver &out) const {
  m_path.write(out);
  // A curve through points at the world's edge may bulge past it.
  file::write(file::savedForm(m_bounds.x, savedbounds::coordinate), out);
  file::write(file::savedForm(m_bounds.y, savedbounds::coordinate), out);
  file::write(file::savedForm(m_bounds.width, savedbounds::distance), out);
  file::write(file::savedForm(m_bounds.height, savedbounds::distance), out);
}

bool Tube::readLevelRecord(file::ByteProducer &in) { return readPath(in); }

void Tube::writeLevelRecord(file::ByteReceiver &out) const { writePath(out); }

bool Tube::read(file::ByteProducer &in) {
  if (!file::requireSaved(in, recordBytes, L"a tube's record"))
    return false;
  uint8_t state;
  float stateTime;
  // The state time is a clock, never below 0: a ride is never left nowhere.
  if (!stateheader::read(in, state, stateTime, L"a tube") || !readPath(in))
    return false;
  // A state no tube has is damage.
  if (state >= UNSET)
    return stateheader::refuseState(in, L"a tube", state, UNSET - 1);
  m_state = state;
  m_stateTime = stateTime;
  m_travelStart = m_travelEnd = math::Vector2();
  m_travelLength = 0.0f;
  m_legPending = m_state == ENTERING || m_state == LEAVING;
  return true;
}

void Tube::write(file::ByteReceiver &out) const {
  stateheader::write(m_state, m_stateTime, out);
  writePath(out);
}
