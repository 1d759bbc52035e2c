// The binary record of one 3-D effect: the system's name, position, age, a
// mask of what differs from the defaults (bits 6 and 7 carry the depth
// flags themselves), then the values the mask names. The record is a part
// of a saved game (a level's effects): each value is written and read
// within the range play leaves it in, and a value outside it refuses the
// record, naming it.

#include "particle/Effect3D.h"

#include "error/Report.h"
#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "file/SavedFloat.h"
#include "file/TextBinary.h"

namespace {

enum Mask : uint8_t {
  VELOCITY = 1,
  SCALE = 2,
  ANGLE = 4,
  UNUSED = 8,
  COLOR = 16,
  LIFESPAN = 32,
  DEPTH_TEST = 64,
  DEPTH_WRITE = 128
};

// The largest step a frame takes.
constexpr double longestFrame = 1.0 / 30.0;

// Where an effect is placed and how fast it drifts: within the world's
// extent, further than any level or scene spreads, and across it in a
// second at most.
constexpr double worldExtent = 65536.0;
constexpr file::SavedRange positionRange = file::saved::within(-worldExtent, worldExtent);
constexpr file::SavedRange velocityRange = file::saved::within(-worldExtent, worldExtent);
// Without a lifespan an effect lives as long as its system, which may be
// for as long as the game runs; with one, a frame past it at most.
constexpr file::SavedRange ageRange = file::saved::clock;
// Below 0: none (written as -1).
constexpr file::SavedRange lifespanRange = file::saved::timeWithin(-1.0, file::savedClockLimit);
// Mirrored or not, up to 1024 times the system's own size.
constexpr file::SavedRange scaleRange = file::saved::within(-1024.0, 1024.0);
constexpr file::SavedRange angleRange = file::saved::degrees;
constexpr file::SavedRange colorRange = file::saved::unit;

constexpr file::SavedRange ageWithin(float lifespan) {
  return file::saved::timeUpTo(double(lifespan) + longestFrame);
}

void writeSaved(const math::Vector3 &v, const file::SavedRange &range, file::ByteReceiver &out) {
  for (float component : {v.x, v.y, v.z})
    file::write(file::savedForm(component, range), out);
}

void readSaved(file::ByteProducer &in, math::Vector3 &v, const file::SavedRange &range,
               const wchar_t *field) {
  float *components[] = {&v.x, &v.y, &v.z};
  for (float *component : components)
    file::readSaved(in, *component, range, field);
}

} // namespace

void Effect3D::write(file::ByteReceiver &out) const {
  file::write(systemName(), out);
  writeSaved(location, positionRange, out);
  const bool lasts = lifespan >= 0.0f;
  file::write(file::savedForm(age, lasts ? ageWithin(lifespan) : ageRange), out);
  uint8_t mask = 0;
  if (velocity != math::Vector3())
    mask |= VELOCITY;
  if (scale != 1.0f)
    mask |= SCALE;
  if (angle != 0.0f)
    mask |= ANGLE;
  if (!(color == math::Color::white))
    mask |= COLOR;
  if (lasts)
    mask |= LIFESPAN;
  if (depthTest)
    mask |= DEPTH_TEST;
  if (depthWrite)
    mask |= DEPTH_WRITE;
  file::write(mask, out);
  if (mask & VELOCITY)
    writeSaved(velocity, velocityRange, out);
  if (mask & SCALE)
    file::write(file::savedForm(scale, scaleRange), out);
  if (mask & ANGLE)
    file::write(file::savedForm(angle, angleRange), out);
  if (mask & COLOR)
    for (float channel : {color.r, color.g, color.b, color.a})
      file::write(file::savedForm(channel, colorRange), out);
  if (mask & LIFESPAN)
    file::write(file::savedForm(lifespan, lifespanRange), out);
}

Effect3D *Effect3D::readNew(file::ByteProducer &in) {
  Symbol name;
  math::Vector3 at, drift;
  double age = 0.0;
  float size = 1.0f, turn = 0.0f, life = -1.0f;
  math::Color tint = math::Color::white;
  uint8_t mask = 0;
  // A reason kept before this record is another's.
  const bool ownReason = file::savedRefusal().isEmpty();
  bool taken = file::readSavedName(in, name, L"a 3-D effect's system");
  readSaved(in, at, positionRange, L"a 3-D effect's position");
  taken = file::readSaved(in, age, ageRange, L"a 3-D effect's age") && taken;
  taken = file::readSavedInteger(in, mask, L"a 3-D effect's mask") && taken;
  // The writer never sets the one bit no value has.
  if (taken && (mask & UNUSED))
    taken = file::refuseSaved(in, String::format(L"a 3-D effect's mask is %u, with the bit %u "
                                                 L"that no effect sets",
                                                 unsigned(mask), unsigned(UNUSED)));
  if (mask & VELOCITY)
    readSaved(in, drift, velocityRange, L"a 3-D effect's velocity");
  if (mask & SCALE)
    file::readSaved(in, size, scaleRange, L"a 3-D effect's scale");
  if (mask & ANGLE)
    file::readSaved(in, turn, angleRange, L"a 3-D effect's angle");
  if (mask & COLOR) {
    float *channels[] = {&tint.r, &tint.g, &tint.b, &tint.a};
    for (float *channel : channels)
      file::readSaved(in, *channel, colorRange, L"a 3-D effect's colour");
  }
  if (mask & LIFESPAN)
    taken = file::readSaved(in, life, lifespanRange, L"a 3-D effect's lifespan") && taken;
  // An effect with a lifespan stops ageing a frame past it.
  if (taken && life >= 0.0f)
    file::checkSaved(in, age, ageWithin(life), L"a 3-D effect's age");
  if (in.overrun()) {
    const String &reason = file::savedRefusal();
    framework::reportError(String(L"3-D effect record: ") +
                           (ownReason && !reason.isEmpty() ? reason : String(L"cut short")));
    return nullptr;
  }
  auto *effect = new Effect3D(name, life);
  effect->location = at;
  effect->age = age;
  effect->velocity = drift;
  effect->scale = size;
  effect->angle = turn;
  effect->color = tint;
  effect->depthTest = (mask & DEPTH_TEST) != 0;
  effect->depthWrite = (mask & DEPTH_WRITE) != 0;
  return effect;
}
