/*
 * Keeps the smoke puffs in four parallel lists indexed alike: point, size, age and colour. update
 * adds a puff at the system's position whenever the emit timer runs out, then ages, grows and
 * fades the others. A puff that reaches its lifetime is removed from all four lists together.
 * render draws every puff as a point sprite in one call. write stores each list in turn after a
 * 16-bit count, followed by the emitting flag and the timer. read rebuilds the lists in the same
 * order, checking the count against the bytes left before it reads any puff.
 */
#include "tumblix/engine/effects/SmokeSystem.h"

#include "file/BinaryPrimitives.h"
#include "file/Database.h"
#include "file/SavedField.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "video/Canvas.h"

#include <cmath>

namespace video {

namespace {

constexpr float puffInterval = 0.1f;
constexpr float growTime = 0.4f;
constexpr float lifetime = 1.0f;
constexpr float halfPi = 1.5707963f;

// A point, a size, an age and a colour; after the puffs, the emitting flag
// and the emit timer.
constexpr uint32_t puffRecordBytes = 2 * 4 + 4 + 4 + 4;
constexpr uint32_t tailBytes = 1 + 4;

// A puff goes in the update that brings it to its lifetime; the emit timer
// is set to the interval once it runs out.
constexpr file::SavedRange ageRange = file::saved::timeUpTo(lifetime);
constexpr file::SavedRange emitTimerRange = file::saved::timeUpTo(puffInterval);
// In pixels: at most the level's sprite size.
constexpr file::SavedRange sizeRange = file::saved::within(0.0, savedbounds::pixelExtent);

} // namespace

void SmokeSystem::update(float dt, float spriteSize) {
  if (emitting) {
    emitTimer -= dt;
    if (emitTimer <= 0.0f) {
      // A new puff takes only x and y of the position, with size 0 and opaque white.
      m_points.push(math::Vector2(position.x, position.y));
      m_sizes.push(0.0f);
      m_ages.push(0.0f);
      m_colours.push(math::PackedColor(255, 255, 255, 255));
      // The timer is set rather than added to, so an update adds at most one puff however long dt
      // is.
      emitTimer = puffInterval;
    }
  }
  uint32_t i = 0;
  while (i < m_ages.size()) {
    // The age is added in place, and the sum is kept for the lifetime test and the sizing below.
    const double age = m_ages[i] += dt;
    if (age >= lifetime) {
      removePuff(i);
      // The index stays the same, because the removal shifts the next puff into slot i.
      continue;
    }
    // Below the lifetime, the age is a fraction of a second.
    const float shortAge = float(age);
    m_sizes[i] =
        shortAge < growTime ? spriteSize * std::sin((shortAge / growTime) * halfPi) : spriteSize;
    // Alpha falls linearly over the one-second lifetime, so at 0.25 s it is (1 - 0.25) * 255 =
    // 191.
    m_colours[i].a = (unsigned char)((1.0f - shortAge) * 255.0f);
    ++i;
  }
}

void SmokeSystem::removePuff(uint32_t i) {
  m_points.removeAt(i);
  m_sizes.removeAt(i);
  m_ages.removeAt(i);
  m_colours.removeAt(i);
}

void SmokeSystem::render(Canvas &canvas) {
  if (m_points.isEmpty())
    return;
  // Until the database yields the texture, the lookup is tried again on every render.
  if (!m_pass.texture) {
    // Sprites of the level take no lighting.
    m_pass.lit = false;
    if (const Database *database = Database::current())
      m_pass.setTextureByName(*database, SYM(L"smoke"));
  }
  const float attenuation[3] = {1.0f, 0.0f, 0.0f};
  // The points go in as x,y pairs with stride 2 from the first puff's x. Each colour is four
  // bytes, and each puff has one size.
  canvas.drawPoints(&m_points[0].x, int(m_points.size()), 2,
                    reinterpret_cast<const uint8_t *>(m_colours.data()), m_sizes.data(),
                    int(m_sizes.size()), 1.0f, attenuation, m_pass);
}

void SmokeSystem::clear() {
  m_points.clear();
  m_sizes.clear();
  m_ages.clear();
  m_colours.clear();
  emitTimer = 0.0;
}

void SmokeSystem::write(file::ByteReceiver &out) const {
  // The count has 16 bits, so puffs past 65535 are not written.
  const uint32_t count = m_points.size() < 0xFFFFu ? m_points.size() : 0xFFFFu;
  file::write((unsigned short)count, out);
  for (uint32_t i = 0; i < count; ++i) {
    file::write(file::savedForm(m_points[i].x, savedbounds::coordinate), out);
    file::write(file::savedForm(m_points[i].y, savedbounds::coordinate), out);
  }
  for (uint32_t i = 0; i < count; ++i)
    file::write(file::savedForm(m_sizes[i], sizeRange), out);
  for (uint32_t i = 0; i < count; ++i)
    file::write(file::savedForm(m_ages[i], ageRange), out);
  for (uint32_t i = 0; i < count; ++i)
    out.receiveBytes(&m_colours[i], 4);
  file::write(emitting, out);
  file::write(file::savedForm(emitTimer, emitTimerRange), out);
}

bool SmokeSystem::read(file::ByteProducer &in) {
  clear();
  unsigned short count = 0;
  static const wchar_t *const counted = L"the smoke's puff count";
  if (!file::readSavedInteger(in, count, counted))
    return false;
  // For 3 puffs, this needs 3 * 20 + 5 = 65 bytes left. The product is taken in 64 bits, so a
  // large count cannot wrap.
  if (uint64_t(count) * puffRecordBytes + tailBytes > in.bytesRemaining())
    return file::refuseCount(in, counted, count, puffRecordBytes, tailBytes);
  for (unsigned i = 0; i < count; ++i) {
    math::Vector2 p;
    file::readSaved(in, &p.x, 2, savedbounds::coordinate, L"a smoke puff's place");
    m_points.push(p);
  }
  for (unsigned i = 0; i < count; ++i) {
    float size;
    file::readSaved(in, size, sizeRange, L"a smoke puff's size");
    m_sizes.push(size);
  }
  for (unsigned i = 0; i < count; ++i) {
    double age;
    file::readSaved(in, age, ageRange, L"a smoke puff's age");
    m_ages.push(age);
  }
  for (unsigned i = 0; i < count; ++i) {
    math::PackedColor colour;
    in.produceBytes(&colour, 4);
    m_colours.push(colour);
  }
  file::readSavedFlag(in, emitting, L"the smoke's emitting flag");
  file::readSaved(in, emitTimer, emitTimerRange, L"the smoke's emit timer");
  // The field reads do not stop early. One overrun check decides, and clearing leaves no puffs
  // from a part-read record.
  if (!in.overrun())
    return true;
  clear();
  return false;
}

} // namespace video
