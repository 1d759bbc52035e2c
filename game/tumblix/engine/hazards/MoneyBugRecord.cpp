// The money bug's records in the level file and the snapshot. Segment
// lengths and the path length are worked out from the points, never taken
// as read: lengths that do not match the points could send the walk past
// its list or round for ever.

#include "tumblix/engine/hazards/MoneyBug.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "tumblix/engine/bodies/CylinderGeometry.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "tumblix/engine/records/StateHeader.h"

namespace {

// Start or position (two f32), then the path's two counts at least.
constexpr uint32_t positionBytes = 2 * 4;
// Path length, closed; heading.
constexpr uint32_t pathTailBytes = 4 + 1;

} // namespace

bool MoneyBug::readPath(file::ByteProducer &in) {
  uint16_t pointCount = 0, lengthCount = 0;
  static const wchar_t *const points = L"a money bug's count of path points";
  if (!file::readSavedInteger(in, pointCount, points))
    return false;
  // The points, then the count of lengths.
  if (in.bytesRemaining() < uint64_t(pointCount) * 8 + 2)
    return file::refuseCount(in, points, pointCount, 8, 2);
  container::Vector<math::Vector2> path;
  path.reserve(pointCount);
  for (uint16_t i = 0; i < pointCount; ++i) {
    math::Vector2 p;
    static const wchar_t *const field = L"a money bug's path point";
    if (!levelreach::readPoint(*m_owner, in, p, field))
      return false;
    path.push(p);
  }
  static const wchar_t *const lengths = L"a money bug's count of segment lengths";
  if (!file::readSavedInteger(in, lengthCount, lengths))
    return false;
  if (in.bytesRemaining() < uint64_t(lengthCount) * 4 + pathTailBytes)
    return file::refuseCount(in, lengths, lengthCount, 4, pathTailBytes);
  for (uint16_t i = 0; i < lengthCount; ++i) {
    float dropped;
    file::readSaved(in, dropped, segmentLengthRange, L"a money bug's segment length");
  }
  float pathLength;
  uint8_t closed;
  file::readSaved(in, pathLength, pathLengthRange, L"a money bug's path length");
  if (!file::readSavedFlag(in, closed, L"a money bug's closed flag") || in.overrun())
    return false;
  m_path = path;
  m_closed = closed != 0;
  recomputeLengths();
  return true;
}

void MoneyBug::writePath(file::ByteReceiver &out) const {
  file::write(uint16_t(m_path.size()), out);
  for (const math::Vector2 &p : m_path) {
    file::write(p.x, out);
    file::write(p.y, out);
  }
  file::write(uint16_t(m_segmentLengths.size()), out);
  for (float length : m_segmentLengths)
    file::write(file::savedForm(length, segmentLengthRange), out);
  file::write(file::savedForm(m_pathLength, pathLengthRange), out);
  file::write(uint8_t(m_closed ? 1 : 0), out);
}

bool MoneyBug::readLevelRecord(file::ByteProducer &in) {
  if (!file::requireSaved(in, positionBytes, L"a money bug's record"))
    return false;
  math::Vector2 start;
  if (!levelreach::readPoint(*m_owner, in, start, L"a money bug's start"))
    return false;
  float heading;
  if (!readPath(in))
    return false;
  file::readSaved(in, heading, file::saved::degrees, L"a money bug's heading");
  if (in.overrun())
    return false;
  setPosition(start);
  m_segment = 0;
  m_along = 0.0f;
  m_forward = true;
  m_heading = heading;
  setPosition(pathPoint());
  recomputeHeading();
  return true;
}

void MoneyBug::writeLevelRecord(file::ByteReceiver &out) const {
  const math::Vector3 at = getPosition();
  savedbounds::writePlace(math::Vector2(at.x, at.y), out);
  writePath(out);
  file::write(file::savedForm(m_heading, file::saved::degrees), out);
}

bool MoneyBug::read(file::ByteProducer &in) {
  if (!file::requireSaved(in, 1 + 4 + positionBytes, L"a money bug's record"))
    return false;
  uint8_t state;
  float stateTime;
  math::Vector2 at;
  if (!stateheader::read(in, state, stateTime, L"a money bug"))
    return false;
  // A state no bug has is damage.
  if (state > SPINNING)
    return stateheader::refuseState(in, L"a money bug", state, SPINNING);
  // Where it walks: its path's points are the level's places; its place on
  // the path is worked out again at its next step.
  savedbounds::readPoint(in, at, L"a money bug's position");
  if (in.overrun() || !readPath(in) ||
      !file::requireSaved(in, 2 + 4 + 1 + 4, L"a money bug's record"))
    return false;
  uint16_t segment;
  float along, heading;
  uint8_t forward;
  file::read(segment, in);
  file::readSaved(in, along, alongRange, L"a money bug's distance along its segment");
  file::readSavedFlag(in, forward, L"a money bug's forward flag");
  file::readSaved(in, heading, file::saved::degrees, L"a money bug's heading");
  if (in.overrun())
    return false;
  // The state is taken without its entry, but the post takes its width.
  const uint32_t usable = usableSegments();
  m_state = state;
  m_geometry->setRadius(m_state == SPINNING ? bladeRadius : bodyRadius);
  m_stateTime = stateTime;
  setPosition(at);
  m_segment = usable == 0 ? 0u : (segment < usable ? uint32_t(segment) : usable - 1);
  const float length = m_segmentLengths.isEmpty() ? 0.0f : m_segmentLengths[m_segment];
  // Within its segment, which the points may have made shorter.
  m_along = along <= length ? along : length;
  m_forward = forward != 0;
  m_heading = heading;
  return true;
}

void MoneyBug::write(file::ByteReceiver &out) const {
  stateheader::write(m_state, m_stateTime, out);
  const math::Vector3 at = getPosition();
  savedbounds::writePlace(math::Vector2(at.x, at.y), out);
  writePath(out);
  file::write(uint16_t(m_segment), out);
  file::write(file::savedForm(m_along, alongRange), out);
  file::write(uint8_t(m_forward ? 1 : 0), out);
  file::write(file::savedForm(m_heading, file::saved::degrees), out);
}
