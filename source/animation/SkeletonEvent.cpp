/*
 * Builds skeleton events by kind and converts them to and from dictionaries and binary records. It
 * also loads what they refer to through callbacks set once with setEventTouchers. Each subclass
 * runs the base read, write, serialize or deserialize first, so the time always comes before the
 * kind's own fields. In the binary form the base writes the kind byte, while deserialize starts
 * after it, because the channel reads that byte to choose the class.
 */
#include "animation/SkeletonEvent.h"

#include "animation/SkeletonKeys.h"
#include "error/Report.h"
#include "file/BinaryPrimitives.h"
#include "file/TextBinary.h"
#include "math/ColorBinary.h"
#include "math/ColorScript.h"
#include "math/NumberKey.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

namespace animation {

namespace {

// Empty until setEventTouchers is called; each touch checks its callback before calling it.
EventTouchers g_touchers;

} // namespace

const SkeletonKeys &skeletonKeys() {
  // Built on first use and shared by every reader and writer of these forms.
  static const SkeletonKeys keys;
  return keys;
}

void setEventTouchers(const EventTouchers &touchers) { g_touchers = touchers; }

// Any other value gives null, including KIND_COUNT from kindOf for an unknown name and any stray
// binary kind byte.
SkeletonEvent *SkeletonEvent::make(unsigned kind) {
  switch (kind) {
  case SOUND:
    return new SkeletonEventSound;
  case PARTICLE_SYSTEM:
    return new SkeletonEventParticleSystem;
  case GENERIC:
    return new SkeletonEventGeneric;
  case FINAL:
    return new SkeletonEventFinal;
  default:
    return nullptr;
  }
}

SkeletonEvent::Kind SkeletonEvent::kindOf(Symbol type) {
  const SkeletonKeys &k = skeletonKeys();
  // The key table is indexed by kind, so a name's position is its kind.
  for (unsigned kind = 0; kind < KIND_COUNT; ++kind)
    if (k.kinds[kind] == type)
      return Kind(kind);
  return KIND_COUNT;
}

void SkeletonEvent::read(Database *, const quip::Dictionary &d) {
  // A missing time leaves the current value.
  math::readNumberKey(d, skeletonKeys().time, time);
}

void SkeletonEvent::write(quip::Dictionary &d) const {
  const SkeletonKeys &k = skeletonKeys();
  // The type is always written, because parseEvent refuses a dictionary without one.
  d.set(k.type, quip::Token(k.kinds[kind()], false));
  if (time != 0.0f)
    d.set(k.time, quip::Token(time));
}

bool SkeletonEvent::deserialize(Database *, file::ByteProducer &in) {
  // The kind byte is not read here; the channel has already consumed it.
  file::read(time, in);
  return !in.overrun();
}

void SkeletonEvent::serialize(file::ByteReceiver &out) const {
  // Kind byte, then time, matching the channel's read of the kind followed by deserialize.
  file::write(uint8_t(kind()), out);
  file::write(time, out);
}

void SkeletonEventSound::read(Database *database, const quip::Dictionary &d) {
  SkeletonEvent::read(database, d);
  const SkeletonKeys &k = skeletonKeys();
  math::readKey(d, k.sound, sound);
  math::readNumberKey(d, k.volume, volume);
  math::readNumberKey(d, k.frequency, frequency);
}

void SkeletonEventSound::write(quip::Dictionary &d) const {
  SkeletonEvent::write(d);
  const SkeletonKeys &k = skeletonKeys();
  // The sound name is always written; volume and frequency are omitted when they are exactly 1.
  d.set(k.sound, quip::Token(sound, false));
  if (volume != 1.0f)
    d.set(k.volume, quip::Token(volume));
  if (frequency != 1.0f)
    d.set(k.frequency, quip::Token(frequency));
}

bool SkeletonEventSound::deserialize(Database *database, file::ByteProducer &in) {
  // The single overrun check at the end covers the base read and every field after it.
  SkeletonEvent::deserialize(database, in);
  file::read(sound, in);
  file::read(volume, in);
  file::read(frequency, in);
  return !in.overrun();
}

void SkeletonEventSound::serialize(file::ByteReceiver &out) const {
  SkeletonEvent::serialize(out);
  file::write(sound, out);
  file::write(volume, out);
  file::write(frequency, out);
}

void SkeletonEventSound::touch(Database *database) {
  // Nothing is loaded for an empty name or when no sound toucher is set.
  if (g_touchers.sound && !sound.isEmpty())
    g_touchers.sound(database, sound);
}

void SkeletonEventParticleSystem::read(Database *database, const quip::Dictionary &d) {
  SkeletonEvent::read(database, d);
  const SkeletonKeys &k = skeletonKeys();
  math::readKey(d, k.system, system);
  math::readNumberKey(d, k.scale, scale);
  // The colour is looked up in its array form.
  quip::lookupColor(d, k.color, quip::TYPE_ARRAY, color);
}

void SkeletonEventParticleSystem::write(quip::Dictionary &d) const {
  SkeletonEvent::write(d);
  const SkeletonKeys &k = skeletonKeys();
  d.set(k.system, quip::Token(system, false));
  if (scale != 1.0f)
    d.set(k.scale, quip::Token(scale));
  // White is omitted.
  if (!(color == math::Color::white))
    d.set(k.color, quip::toToken(color));
}

bool SkeletonEventParticleSystem::deserialize(Database *database, file::ByteProducer &in) {
  SkeletonEvent::deserialize(database, in);
  file::read(system, in);
  file::read(scale, in);
  file::read(color, in);
  return !in.overrun();
}

void SkeletonEventParticleSystem::serialize(file::ByteReceiver &out) const {
  SkeletonEvent::serialize(out);
  file::write(system, out);
  file::write(scale, out);
  file::write(color, out);
}

void SkeletonEventParticleSystem::touch(Database *database) {
  if (g_touchers.particleSystem && !system.isEmpty())
    g_touchers.particleSystem(database, system);
}

void SkeletonEventGeneric::read(Database *database, const quip::Dictionary &d) {
  SkeletonEvent::read(database, d);
  math::readKey(d, skeletonKeys().key, key);
}

void SkeletonEventGeneric::write(quip::Dictionary &d) const {
  SkeletonEvent::write(d);
  if (!key.isEmpty())
    d.set(skeletonKeys().key, quip::Token(key, false));
}

bool SkeletonEventGeneric::deserialize(Database *database, file::ByteProducer &in) {
  SkeletonEvent::deserialize(database, in);
  file::read(key, in);
  return !in.overrun();
}

void SkeletonEventGeneric::serialize(file::ByteReceiver &out) const {
  SkeletonEvent::serialize(out);
  file::write(key, out);
}

SkeletonEvent *parseEvent(Database *database, const quip::Dictionary &d) {
  Symbol type;
  // A dictionary without a type is skipped with a warning.
  if (!math::readKey(d, skeletonKeys().type, type)) {
    math::warnRead(L"A skeleton event without a type is skipped.");
    return nullptr;
  }
  // kindOf gives KIND_COUNT for an unknown name, and make turns that into null.
  SkeletonEvent *event = SkeletonEvent::make(SkeletonEvent::kindOf(type));
  if (!event) {
    math::warnRead(String(L"A skeleton event of unknown type is skipped: ") +
                   quip::shownName(type.text()));
    return nullptr;
  }
  event->read(database, d);
  return event;
}

} // namespace animation
