/*
 * Ages a score drop until its animation ends, gathers points into it, and saves it as a 15-byte
 * snapshot record; read fills locals and commits them only when the whole record arrived, then
 * restarts the age, which the record does not keep.
 */
#include "tumblix/engine/effects/GroupScoreDrop.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "tumblix/engine/records/SavedBounds.h"

void GroupScoreDrop::update(float dt) {
  if (m_dead)
    return;
  m_age += dt;
  // Example: with the one-second placeholder animation, the first update that takes the age past 1
  // marks the drop dead.
  if (m_age > animationTime())
    m_dead = true;
}

void GroupScoreDrop::addPoints(const math::Vector3 &where, uint32_t points) {
  (void)where;
  m_points += points;
  // Zeroing the age restarts the animation and postpones the drop's death.
  m_age = 0.0;
}

void GroupScoreDrop::write(file::ByteReceiver &out) const {
  file::write(file::savedForm(position.x, savedbounds::coordinate), out);
  file::write(file::savedForm(position.y, savedbounds::coordinate), out);
  file::write(uint16_t(m_group), out);
  file::write(m_points, out);
  file::write(uint8_t(m_dead ? 1 : 0), out);
}

bool GroupScoreDrop::read(file::ByteProducer &in) {
  if (!file::requireSaved(in, recordBytes, L"a group score drop's record"))
    return false;
  float x, y;
  uint16_t group;
  uint32_t points;
  uint8_t dead;
  file::readSaved(in, x, savedbounds::coordinate, L"a group score drop's position");
  file::readSaved(in, y, savedbounds::coordinate, L"a group score drop's position");
  file::read(group, in);
  file::read(points, in);
  file::readSavedFlag(in, dead, L"a group score drop's dead flag");
  if (in.overrun())
    return false;
  position = math::Vector3(x, y, 0.0f);
  m_group = group;
  m_points = points;
  m_dead = dead != 0;
  m_age = 0.0;
  return true;
}
