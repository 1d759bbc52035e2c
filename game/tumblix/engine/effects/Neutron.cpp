#include "tumblix/engine/effects/Neutron.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "tumblix/engine/objects/BlockColors.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/SavedBounds.h"

#include <cmath>

namespace {

// It dies in the update that brings it to its lifetime; a dead one written
// before the level drops it is at most a frame past.
constexpr file::SavedRange ageRange =
    file::saved::timeUpTo(Neutron::lifetime + savedbounds::longestFrame);
// A block throws it at 6 units a second, and it only slows.
constexpr file::SavedRange velocityRange = file::saved::within(-6.0625, 6.0625);

} // namespace

void Neutron::update(float dt) {
  if (m_dead)
    return;
  m_age += dt;
  if (m_age >= lifetime) {
    m_dead = true;
    return;
  }
  m_velocity *= std::pow(0.3f, dt);
  m_position += m_velocity * dt;
}

math::Vector3 Neutron::getPosition() const {
  return math::Vector3(m_position.x, m_position.y, 0.0f);
}

void Neutron::launch(const math::Vector2 &position, const math::Vector2 &velocity, unsigned colour,
                     unsigned source) {
  m_position = position;
  m_velocity = velocity;
  m_colorIndex = uint8_t(colour);
  m_source = uint16_t(source);
}

void Neutron::stop() {
  m_stopped = true;
  m_velocity = math::Vector2();
}

float Neutron::opacity() const {
  if (m_age < opaqueTime)
    return 1.0f;
  if (m_age >= lifetime)
    return 0.0f;
  return float(1.0 - (m_age - opaqueTime) / (lifetime - opaqueTime));
}

void Neutron::write(file::ByteReceiver &out) const {
  file::write(file::savedForm(m_position.x, savedbounds::coordinate), out);
  file::write(file::savedForm(m_position.y, savedbounds::coordinate), out);
  file::write(file::savedForm(m_age, ageRange), out);
  file::write(file::savedForm(m_velocity.x, velocityRange), out);
  file::write(file::savedForm(m_velocity.y, velocityRange), out);
  file::write(m_colorIndex, out);
  file::write(m_source, out);
  file::write(uint8_t(m_stopped ? 1 : 0), out);
  file::write(uint8_t(m_dead ? 1 : 0), out);
}

bool Neutron::read(file::ByteProducer &in) {
  if (!file::requireSaved(in, recordBytes, L"a neutron's record"))
    return false;
  math::Vector2 position, velocity;
  double age;
  uint8_t colour, stopped, dead;
  uint16_t source;
  // Thrown from a block, it slows to a stop within two cells of it.
  if (!levelreach::readPoint(*m_owner, in, position, L"a neutron's position"))
    return false;
  file::readSaved(in, age, ageRange, L"a neutron's age");
  file::readSaved(in, &velocity.x, 2, velocityRange, L"a neutron's velocity");
  if (!file::readSavedInteger(in, colour, L"a neutron's colour") ||
      !file::readSavedInteger(in, source, L"a neutron's group") ||
      !file::readSavedFlag(in, stopped, L"a neutron's stopped flag") ||
      !file::readSavedFlag(in, dead, L"a neutron's dead flag"))
    return false;
  // The colour of the block that threw it, or none: another is damage.
  if (colour > COLOR_NONE)
    return file::refusePastLast(in, L"a neutron's colour", colour, COLOR_NONE);
  m_position = position;
  m_age = age;
  m_velocity = velocity;
  m_colorIndex = colour;
  m_source = source;
  m_stopped = stopped != 0;
  if (dead != 0)
    m_dead = true;
  return true;
}
