/*
 * Runs a wheel of spokes round a solid hub. Both the hub and the spokes are solid bodies in the
 * level's simulation, but only the spokes listen for contacts. While TURNING, the spoke angle
 * follows runningAngle, which is taken from the level's play time. A shielded hit sets STOPPED;
 * after 2 s the wheel is WAITING, and update returns it to TURNING once the running angle sweeps
 * past the stopped spokes. After each change, recomputeTips turns the spoke vectors into world
 * tips. The level record carries the position, speed, length, phase and spoke count, and the
 * snapshot adds the state and both angles.
 */
#include "tumblix/engine/hazards/Fire.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "math/Scalar.h"
#include "physics/Simulation.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/bodies/CylinderGeometry.h"
#include "tumblix/engine/bodies/FireGeometry.h"
#include "tumblix/engine/bodies/GameCategories.h"
#include "tumblix/engine/hazards/HazardRule.h"
#include "tumblix/engine/media/BoardDrawing.h"
#include "tumblix/engine/media/GameTexture.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "tumblix/engine/records/SavedValue.h"
#include "tumblix/engine/records/StateHeader.h"
#include "video/Canvas.h"

#include <cmath>

namespace {

constexpr float degreesToRadians = 3.14159265358979f / 180.0f;

// The vector turned by the degrees about (0, 0, -1): clockwise seen from
// above.
math::Vector3 turned(const math::Vector3 &v, float degrees) {
  // At 90 degrees c is 0 and s is 1, so (0, L, 0) becomes (L, 0, 0): the +y axis turns onto +x.
  const float c = std::cos(degrees * degreesToRadians), s = std::sin(degrees * degreesToRadians);
  return math::Vector3(v.x * c + v.y * s, v.y * c - v.x * s, v.z);
}

// The quad of one spoke is this wide each side of it.
constexpr float spokeHalfWidth = 4.0f;
// The hub's picture spans this many units.
constexpr float centreWidth = 4.0f;

} // namespace

// The spoke geometry is built on this fire itself. The spoke quad is drawn unlit and from both
// sides. One spoke and its tip are built so the fire has a shape before any record is read.
Fire::Fire(LevelContext &level)
    : GameObject(&level), m_hub(new CylinderGeometry(hubRadius)),
      m_spokeGeometry(new FireGeometry(*this)) {
  m_hub->category = CATEGORY_SOLID;
  m_spokeGeometry->category = CATEGORY_SOLID;
  m_spokeGeometry->addContactListener(this);
  level.simulation().addGeometry(m_hub);
  level.simulation().addGeometry(m_spokeGeometry);
  video::RenderPass &pass = m_spokeQuad.renderPass();
  pass.lit = false;
  pass.cull = false;
  buildSpokes(1);
  recomputeTips();
}

Fire::~Fire() {
  m_owner->simulation().removeGeometry(m_spokeGeometry);
  m_owner->simulation().removeGeometry(m_hub);
  delete m_spokeGeometry;
  delete m_hub;
}

math::Vector3 Fire::getPosition() const { return m_hub->transform.translation; }

float Fire::reach() const { return m_spokeLength + FireGeometry::spokeRadius; }

// Built from the hub position and a size of spoke length plus 2 on x and y, with 0 in z.
math::Box3D Fire::bounds() const {
  const float half = 2.0f + m_spokeLength;
  return math::Box3D(getPosition(), math::Vector3(half, half, 0.0f));
}

float Fire::runningAngle() const {
  // In double to the wrap: as a float, the sum stops moving once the play
  // time has run for days, and a speed near the largest float overflows.
  return float(math::wrapTime(double(m_phase) + double(m_speed) * m_owner->playTime(), 360.0));
}

// Each angle is wrapped to a turn first: a = 350 and b = 10 give 10 - 350 = -340, which is brought
// up to 20.
float Fire::angleDifference(float a, float b) {
  float d = math::wrap(b, 360.0f) - math::wrap(a, 360.0f);
  if (d > 180.0f)
    d -= 360.0f;
  else if (d < -180.0f)
    d += 360.0f;
  return d;
}

// Spoke i points i x 360 / count degrees clockwise from +y, so three spokes sit at 0, 120 and 240.
// The tips get room for the same count, which recomputeTips fills.
void Fire::buildSpokes(uint32_t count) {
  if (count == 0)
    count = 1;
  m_spokes.clear();
  m_spokes.reserve(count);
  m_tips.reserve(count);
  for (uint32_t i = 0; i < count; ++i)
    m_spokes.push(
        turned(math::Vector3(0.0f, m_spokeLength, 0.0f), float(i) * 360.0f / float(count)));
}

void Fire::recomputeTips() {
  const math::Vector3 at = getPosition();
  m_tips.clear();
  for (const math::Vector3 &spoke : m_spokes)
    m_tips.push(at + turned(spoke, m_spokeAngle));
}

void Fire::setSpokes(const math::Vector3 &position, float speed, float length, float phase,
                     uint32_t count) {
  m_hub->transform.translation = position;
  m_speed = speed;
  m_spokeLength = length;
  m_phase = phase;
  // Both angles start at the phase, so a waiting fire measures its sweeps from there.
  m_lastAngle = m_spokeAngle = phase;
  buildSpokes(count);
  recomputeTips();
}

void Fire::setState(int32_t state) {
  if (state == m_state)
    return;
  m_state = state;
  m_stateTime = 0.0f;
  // Snapping to the running angle puts the spokes back on the turn shared through play time,
  // rather than resuming from where they stopped.
  if (state == TURNING)
    m_spokeAngle = runningAngle();
}

void Fire::reset() {
  recomputeTips();
  setState(WAITING);
}

void Fire::update(float dt) {
  if (m_dead)
    return;
  m_stateTime += dt;
  const float running = runningAngle();
  // Waiting: the running turn has swept past the stopped spokes this frame.
  // Only a sweep in the turning direction counts: spokes the turn passed
  // just before the wait began would otherwise resume a frame late, with a
  // jump of up to two frames' turn.
  if (m_state == WAITING) {
    // With the last angle at 350, the running angle at 10 and the spokes at 5, the sweep is 20 and
    // the spokes lie 15 ahead in the same direction, so the wheel turns. Spokes 3 behind give -3
    // against 20, a negative product, and the wait goes on for most of a turn.
    const float swept = angleDifference(m_lastAngle, running);
    const float toSpokes = angleDifference(m_lastAngle, m_spokeAngle);
    if (swept * toSpokes >= 0.0f && std::fabs(swept) > std::fabs(toSpokes))
      setState(TURNING);
  }
  if (m_state == TURNING)
    m_spokeAngle = running;
  // A second shielded hit while stopped does not restart the 2 s, because setState ignores a state
  // the fire is already in.
  if (m_state == STOPPED && m_stateTime > stopTime)
    setState(WAITING);
  // The tips are rebuilt every frame. The last angle keeps this frame's running angle for the next
  // frame's sweep test.
  recomputeTips();
  m_lastAngle = running;
}

void Fire::onContact(physics::WorldGeometry *, physics::Structure3D *structure, int) {
  Ball *ball = ballTouching(*m_owner, structure);
  // Only a lost shield stops the wheel; a kill, a spared ball or no ball leaves it as it is.
  if (ball && hurtBall(*ball) == HazardHit::SHIELD_LOST)
    setState(STOPPED);
}

void Fire::render(video::Canvas &canvas) {
  if (m_dead)
    return;
  video::RenderPass &pass = m_spokeQuad.renderPass();
  // The texture is looked up on the first render and then kept.
  if (!pass.texture)
    pass.texture = gameTexture(SYM(L"spikeSpoke"));
  const float length = m_spokeLength;
  m_spokeQuad.position(0) = math::Vector3(-spokeHalfWidth, length, 0.0f);
  m_spokeQuad.position(1) = math::Vector3(-spokeHalfWidth, 0.0f, 0.0f);
  m_spokeQuad.position(2) = math::Vector3(spokeHalfWidth, 0.0f, 0.0f);
  m_spokeQuad.position(3) = math::Vector3(spokeHalfWidth, length, 0.0f);
  m_spokeQuad.texCoord(0) = math::Vector2(0.0f, 0.0f);
  // v runs to length / 8, so the texture repeats every 8 units along the spoke; a spoke of 9 ends
  // at v 1.125.
  m_spokeQuad.texCoord(1) = math::Vector2(0.0f, 0.125f * length);
  m_spokeQuad.texCoord(2) = math::Vector2(1.0f, 0.125f * length);
  m_spokeQuad.texCoord(3) = math::Vector2(1.0f, 0.0f);

  const uint32_t count = m_spokes.size();
  canvas.pushMatrix();
  canvas.translate(getPosition());
  // These are the same angles and turn direction as buildSpokes and recomputeTips use, so the
  // drawn spokes lie over the computed tips.
  canvas.rotate(m_spokeAngle, 0.0f, 0.0f, -1.0f);
  for (uint32_t i = 0; i < count; ++i) {
    canvas.pushMatrix();
    canvas.rotate(float(i) * 360.0f / float(count), 0.0f, 0.0f, -1.0f);
    m_spokeQuad.render(canvas);
    canvas.popMatrix();
  }
  canvas.popMatrix();

  BoardLook centre;
  centre.width = centreWidth;
  static const Symbol hub = SYM(L"spikeCenter");
  drawBoard(canvas, hub, getPosition(), centre);
}

void Fire::writeLevelRecord(file::ByteReceiver &out) const {
  const math::Vector3 at = getPosition();
  file::write(at.x, out);
  file::write(at.y, out);
  file::write(m_speed, out);
  file::write(m_spokeLength, out);
  file::write(m_phase, out);
  // The count is one byte, the last of the record's 21.
  file::write(uint8_t(m_spokes.size()), out);
}

bool Fire::readLevelRecord(file::ByteProducer &in) {
  // The whole record's size is checked up front. The fields are applied through setSpokes only
  // after the overrun check.
  if (!file::requireSaved(in, levelRecordBytes, L"a fire's record"))
    return false;
  math::Vector2 at;
  float speed, length, phase;
  uint8_t count;
  if (!levelreach::readPoint(*m_owner, in, at, L"a fire's position"))
    return false;
  file::readSaved(in, speed, speedRange, L"a fire's speed");
  file::readSaved(in, length, spokeLengthRange, L"a fire's spoke length");
  file::readSaved(in, phase, file::saved::degrees, L"a fire's phase");
  file::read(count, in);
  if (in.overrun())
    return false;
  setSpokes(math::Vector3(at.x, at.y, 0.0f), speed, length, phase, count);
  return true;
}

void Fire::write(file::ByteReceiver &out) const {
  stateheader::write(m_state, m_stateTime, out);
  writeLevelRecord(out);
  file::write(file::savedForm(m_lastAngle, file::saved::degrees), out);
  file::write(file::savedForm(m_spokeAngle, file::saved::degrees), out);
}

bool Fire::read(file::ByteProducer &in) {
  // State, state time and the level fields come first, in the order write uses. The state is
  // range-checked only after all 34 bytes have been read.
  if (!file::requireSaved(in, recordBytes, L"a fire's record"))
    return false;
  uint8_t state;
  float stateTime, lastAngle, spokeAngle;
  file::read(state, in);
  savedvalue::readClock(in, stateTime, L"a fire's state time");
  if (!readLevelRecord(in))
    return false;
  file::readSaved(in, lastAngle, file::saved::degrees, L"a fire's last angle");
  file::readSaved(in, spokeAngle, file::saved::degrees, L"a fire's spoke angle");
  // A state no fire has is damage, as in every saved record.
  if (in.overrun())
    return false;
  if (state > TURNING)
    return stateheader::refuseState(in, L"a fire", state, TURNING);
  m_state = int32_t(state);
  m_stateTime = stateTime;
  m_lastAngle = lastAngle;
  m_spokeAngle = spokeAngle;
  // The tips come from the saved spoke angle, not from the running one.
  recomputeTips();
  return true;
}
