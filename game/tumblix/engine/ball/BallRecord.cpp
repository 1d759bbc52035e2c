// The ball's record in the level's snapshot.

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/bodies/Tuning.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "tumblix/engine/records/SavedValue.h"

namespace {

// Position, region, state, state time, moving flag, control time, power,
// power time, bomb anchor, invulnerable time.
constexpr uint32_t fieldBytes = 12 + 2 + 1 + 4 + 1 + 4 + 1 + 4 + 12 + 4;

// A power lasts its length and is held at 0 when it runs out.
constexpr file::SavedRange powerTimeRange = file::saved::timeUpTo(tuning::powerTime);
// A lost shield gives the grace time, which runs out at most a frame below 0.
constexpr file::SavedRange graceTimeRange =
    file::saved::timeWithin(-savedbounds::longestFrame, Ball::graceTime);

void writePlace(const math::Vector3 &place, file::ByteReceiver &out) {
  for (float v : {place.x, place.y, place.z})
    file::write(file::savedForm(v, savedbounds::coordinate), out);
}

} // namespace

void Ball::write(file::ByteReceiver &out) const {
  writePlace(atomPosition(), out);
  file::write(uint16_t(m_regionIndex), out);
  file::write(uint8_t(m_state), out);
  file::write(savedvalue::clock(m_stateTime), out);
  file::write(atom().pinned == 0, out);
  file::write(savedvalue::clock(m_controlTime), out);
  file::write(uint8_t(m_power), out);
  file::write(file::savedForm(m_powerTime, powerTimeRange), out);
  writePlace(m_bombAnchor, out);
  file::write(file::savedForm(m_invulnerableTime, graceTimeRange), out);
  m_sparks.write(out);
  m_trail.write(out);
}

bool Ball::read(file::ByteProducer &in) {
  if (!file::requireSaved(in, fieldBytes, L"the ball's record"))
    return false;
  math::Vector3 position, anchor;
  uint16_t region;
  uint8_t state, power;
  float stateTime, controlTime;
  double powerTime, invulnerableTime;
  bool moving;
  file::readSaved(in, &position.x, 3, savedbounds::coordinate, L"the ball's position");
  file::read(region, in);
  file::read(state, in);
  savedvalue::readClock(in, stateTime, L"the ball's state time");
  file::readSavedFlag(in, moving, L"the ball's moving flag");
  savedvalue::readClock(in, controlTime, L"the ball's control time");
  file::read(power, in);
  file::readSaved(in, powerTime, powerTimeRange, L"the ball's power time");
  file::readSaved(in, &anchor.x, 3, savedbounds::coordinate, L"the ball's bomb anchor");
  // A grace time longer than a lost shield gives would keep the ball
  // blinking and spared for as long.
  file::readSaved(in, invulnerableTime, graceTimeRange, L"the ball's grace time");
  if (in.overrun())
    return false;
  if (state > COMPLETE)
    return file::refusePastLast(in, L"the ball's state", state, COMPLETE);
  if (power > NO_POWER)
    return file::refusePastLast(in, L"the ball's power", power, NO_POWER);
  setPosition(position);
  m_regionIndex = region;
  m_state = state;
  m_stateTime = stateTime;
  atom().pinned = moving ? 0 : 1;
  m_controlTime = controlTime;
  m_power = power;
  m_powerTime = powerTime;
  m_bombAnchor = anchor;
  m_invulnerableTime = invulnerableTime;
  updateCollisionMasks();
  return m_sparks.read(in) && m_trail.read(in);
}
