/*
 * Holds a laser door's state and its three physics boxes. setState, toggle and update move the
 * door through OPENING, OPEN, CLOSING and CLOSED. recompute derives the length and angle from the
 * two ends, and placeGeometry sizes and turns the boxes from those values and the lit fraction.
 * Each change to the ends, and each read, therefore runs recompute before placeGeometry. The
 * records save the ends and the starts-closed flag, and the full record puts the state header in
 * front of them.
 */
#include "tumblix/engine/passages/Door.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "math/Vector2.h"
#include "physics/Simulation.h"
#include "tumblix/engine/bodies/GameCategories.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "tumblix/engine/records/StateHeader.h"

#include <cmath>

namespace {

// Turns a change's elapsed fraction into a quarter wave for litFraction.
constexpr float halfPi = 1.57079632679f;
// Across the beam the boxes reach 0.85 of a cell each way; they stand a
// cell high. A cover reaches half a cell along the door from its end.
constexpr float halfWidth = 0.85f * 3.0f;
constexpr float halfHeight = 3.0f;
constexpr float coverHalfLength = 0.5f * 3.0f;
// Boxes turn about −z, the same axis the drawing uses, so that the boxes line up with the drawn
// beam.
const math::Vector3 turnAxis(0.0f, 0.0f, -1.0f);

void turn(physics::Box &box, const math::Vector3 &at, float angle) {
  box.transform.translation = at;
  box.transform.axis = turnAxis;
  box.transform.angle = angle;
}

} // namespace

Door::Door(LevelContext &level) : GameObject(&level) {
  // Each cover is offset half a cell along the box's own axis: A's forward and B's back. Once they
  // are turned onto the door, both lie inward of their ends.
  m_coverA.center = math::Vector3(0.0f, coverHalfLength, 0.0f);
  m_coverB.center = math::Vector3(0.0f, -coverHalfLength, 0.0f);
  // All three start with the cover's size. placeGeometry later resizes the beam along the door.
  // The destructor removes the same three boxes.
  for (physics::Box *box : {&m_beam, &m_coverA, &m_coverB}) {
    box->extents = math::Vector3(halfWidth, coverHalfLength, halfHeight);
    box->category = CATEGORY_SOLID;
    box->setOwner(this);
    level.simulation().addGeometry(box);
  }
  // Sets the starting state (closed by default) before recompute, because placeGeometry reads both
  // the state and the angle.
  reset();
  recompute();
  placeGeometry();
}

Door::~Door() {
  for (physics::Box *box : {&m_beam, &m_coverA, &m_coverB})
    m_owner->simulation().removeGeometry(box);
}

// Repeating the current state keeps its elapsed time, so a change is not restarted by asking for
// it again.
void Door::setState(uint32_t state) {
  if (state == m_state)
    return;
  m_state = state;
  m_stateTime = 0.0f;
}

void Door::toggle() {
  if (m_state == OPEN)
    setState(CLOSING);
  else if (m_state == CLOSED)
    setState(OPENING);
}

void Door::reset() {
  // NONE matches no real state, so the setState below always takes effect and restarts the state
  // time.
  m_state = NONE;
  setState(m_startsClosed ? CLOSED : OPEN);
}

void Door::update(float dt) {
  if (m_dead)
    return;
  m_stateTime += dt;
  // The switch happens on the first update past 0.4 s. After that the door rests and accepts
  // toggles again.
  if (m_state == OPENING && m_stateTime > changeTime)
    setState(OPEN);
  else if (m_state == CLOSING && m_stateTime > changeTime)
    setState(CLOSED);
  placeGeometry();
}

float Door::litFraction() const {
  // Narrowed only below the change's length.
  const double t = m_stateTime;
  switch (m_state) {
  case OPENING:
    // Falls from 1 to 0 over the opening. At t = 0.2 s it is cos(π/4) ≈ 0.71.
    return t < changeTime ? std::cos(float(t) / changeTime * halfPi) : 0.0f;
  case OPEN:
    return 0.0f;
  case CLOSING:
    // Rises from 0 to 1 over the closing, while the boxes already block the whole span.
    return t < changeTime ? std::sin(float(t) / changeTime * halfPi) : 1.0f;
  default:
    // CLOSED, and NONE before the first reset, are fully lit.
    return 1.0f;
  }
}

void Door::recompute() {
  const math::Vector2 d(m_endB.x - m_endA.x, m_endB.y - m_endA.y);
  m_length = d.length();
  math::Vector2 unit = d;
  // When normalize reports no length, as with both ends at the origin, the angle is 0.
  m_angle = unit.normalize() > 0.0f ? unit.angleToUnit(math::Vector2(0.0f, 1.0f)) : 0.0f;
}

void Door::placeGeometry() {
  // A closing door blocks its whole span from the toggle on.
  const float f = m_state == CLOSING ? 1.0f : litFraction();
  const float lit = f * m_length;
  // A door 9 long at f = 0.5 has lit = 4.5. The beam is centred 2.25 from A, with a half-extent of
  // 2.25 along the door.
  const math::Vector3 tip = m_endA + (m_endB - m_endA) * f;
  turn(m_beam, (m_endA + tip) * 0.5f, m_angle);
  m_beam.extents = math::Vector3(halfWidth, lit * 0.5f, halfHeight);
  // An open door has f = 0, so its beam is switched off.
  m_beam.enabled = lit > minBeam;
  turn(m_coverA, m_endA, m_angle);
  turn(m_coverB, m_endB, m_angle);
  m_coverA.enabled = m_coverB.enabled = m_state != CLOSED;
}

void Door::setEndA(const math::Vector3 &end) {
  m_endA = math::Vector3(end.x, end.y, 0.0f);
  recompute();
  placeGeometry();
}

void Door::setEndB(const math::Vector3 &end) {
  m_endB = math::Vector3(end.x, end.y, 0.0f);
  recompute();
  placeGeometry();
}

math::Box3D Door::bounds() const {
  constexpr float margin = 6.0f;
  const math::Vector3 reach(margin, margin, 0.0f);
  // The margin widens only x and y. The box keeps no depth.
  math::Box3D box = math::Box3D::fromCorners(m_endA, m_endB);
  box.extents += reach;
  box.extents.z = 0.0f;
  return box;
}

void Door::writeLevelRecord(file::ByteReceiver &out) const {
  file::write(m_endA.x, out);
  file::write(m_endA.y, out);
  file::write(m_endB.x, out);
  file::write(m_endB.y, out);
  // Four floats and a byte: the 17 levelRecordBytes.
  file::write(uint8_t(m_startsClosed ? 1 : 0), out);
}

bool Door::readLevelRecord(file::ByteProducer &in) {
  // Checks the whole record's length first. The reads below fill locals, so the door stays as it
  // was until every field has been read.
  if (!file::requireSaved(in, levelRecordBytes, L"a door's record"))
    return false;
  math::Vector2 a, b;
  uint8_t closed;
  if (!levelreach::readPoint(*m_owner, in, a, L"a door's end") ||
      !levelreach::readPoint(*m_owner, in, b, L"a door's end"))
    return false;
  file::readSavedFlag(in, closed, L"a door's starts-closed flag");
  if (in.overrun())
    return false;
  m_endA = math::Vector3(a.x, a.y, 0.0f);
  m_endB = math::Vector3(b.x, b.y, 0.0f);
  m_startsClosed = closed != 0;
  reset();
  // recompute must come before placeGeometry, which uses the new length and angle.
  recompute();
  placeGeometry();
  return true;
}

void Door::write(file::ByteReceiver &out) const {
  stateheader::write(m_state, m_stateTime, out);
  writeLevelRecord(out);
}

bool Door::read(file::ByteProducer &in) {
  if (!file::requireSaved(in, recordBytes, L"a door's record"))
    return false;
  uint8_t state;
  float stateTime;
  // A state no door rests in is damage.
  if (!stateheader::read(in, state, stateTime, L"a door") || !readLevelRecord(in))
    return false;
  // The only states accepted are 0 to 3. NONE - 1 is the highest allowed.
  if (state >= NONE)
    return stateheader::refuseState(in, L"a door", state, NONE - 1);
  m_state = state;
  m_stateTime = stateTime;
  // Places the boxes again for the saved state, replacing the placement made by readLevelRecord's
  // reset.
  placeGeometry();
  return true;
}
