/*
 * Holds a node's owned events and fires them over a window of ages. When looping, the window's
 * ends are wrapped into the channel length. The events that fire are copied into CollectedEvents,
 * whose clear deletes them. The channel converts its events to and from the dictionary form and
 * the binary track record.
 */
#include "animation/SkeletonEventChannel.h"

#include "animation/SkeletonEvent.h"
#include "animation/SkeletonKeys.h"
#include "animation/TrackRecord.h"
#include "file/BinaryPrimitives.h"
#include "math/KeyRead.h"
#include "math/Scalar.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

namespace animation {

// The collected events are owned copies; they are deleted before the lists are emptied.
void CollectedEvents::clear() {
  for (SkeletonEventSound *e : sounds)
    delete e;
  for (SkeletonEventParticleSystem *e : particleSystems)
    delete e;
  for (SkeletonEventGeneric *e : generic)
    delete e;
  sounds.clear();
  particleSystems.clear();
  generic.clear();
}

void SkeletonEventChannel::read(Database *database, const quip::Dictionary &d) {
  const SkeletonKeys &k = skeletonKeys();
  math::readKey(d, k.loop, loop);
  const quip::Array *events = math::arrayKey(d, k.events);
  if (!events)
    return;
  // The old events go only when an "events" array is present.
  clear();
  for (uint32_t i = 0; i < events->count(); ++i) {
    const quip::Token *element = math::elementOfType(*events, i, quip::TYPE_DICTIONARY, k.events);
    if (!element)
      continue;
    const String label = String::format(L"event %u", i);
    quip::ReadContext eventScope(label);
    if (SkeletonEvent *event = parseEvent(database, element->dictionary()))
      m_events.push(event);
  }
}

void SkeletonEventChannel::write(quip::Dictionary &d) const {
  const SkeletonKeys &k = skeletonKeys();
  if (loop)
    d.set(k.loop, quip::boolToken(true));
  if (m_events.isEmpty())
    return;
  quip::Array events(m_events.size());
  for (uint32_t i = 0; i < m_events.size(); ++i) {
    quip::Dictionary e;
    m_events[i]->write(e);
    events[i] = quip::Token(e);
  }
  d.set(k.events, quip::Token(events, false));
}

bool SkeletonEventChannel::deserialize(Database *database, file::ByteProducer &in) {
  uint32_t count = 0;
  if (!readTrackHead(in, loop, count))
    return false;
  clear();
  for (uint32_t i = 0; i < count; ++i) {
    if (!recordFollows(in))
      return false;
    uint8_t kind = 0;
    file::read(kind, in);
    // An unknown kind byte ends the read, keeping the events already read.
    SkeletonEvent *event = SkeletonEvent::make(kind);
    if (!event)
      return false;
    if (!event->deserialize(database, in)) {
      delete event;
      return false;
    }
    m_events.push(event);
  }
  return true;
}

void SkeletonEventChannel::serialize(file::ByteReceiver &out) const {
  writeTrackHead(out, loop, m_events.size());
  for (const SkeletonEvent *e : m_events)
    e->serialize(out);
}

float SkeletonEventChannel::length() const {
  // The last event's time serves as the length, so the events are taken as ordered by time.
  return m_events.isEmpty() ? 0.0f : m_events.last()->time;
}

void SkeletonEventChannel::touch(Database *database) {
  for (SkeletonEvent *e : m_events)
    e->touch(database);
}

void SkeletonEventChannel::collect(float from, float to, CollectedEvents &out) const {
  float a = from, b = to;
  float l = length();
  if (loop && l > 0.0f) {
    a = math::wrap(from, l);
    b = math::wrap(to, l);
  }
  // The direction comes from the unwrapped ends, so a forward window can wrap past the end.
  bool forward = from <= to;
  for (SkeletonEvent *e : m_events) {
    float t = e->time;
    bool fires;
    // Forward windows include their start and exclude their end, so back-to-back calls fire an
    // event once. With a = 1.5 and b = 0.5 going forward, events at 1.5 and above or below 0.5
    // fire.
    if (forward)
      fires = a < b ? (a <= t && t < b) : (t >= a || t < b);
    else
      fires = a > b ? (b < t && t <= a) : (t <= a || t > b);
    if (!fires)
      continue;
    // Only sounds, particle systems and generic events are collected; any other kind is skipped.
    switch (e->kind()) {
    case SkeletonEvent::SOUND:
      // The kind checked above makes the cast match the clone's class.
      out.sounds.push(static_cast<SkeletonEventSound *>(e->clone()));
      break;
    case SkeletonEvent::PARTICLE_SYSTEM:
      out.particleSystems.push(static_cast<SkeletonEventParticleSystem *>(e->clone()));
      break;
    case SkeletonEvent::GENERIC:
      out.generic.push(static_cast<SkeletonEventGeneric *>(e->clone()));
      break;
    default:
      break;
    }
  }
}

void SkeletonEventChannel::insert(uint32_t index, SkeletonEvent *event) {
  // The channel takes the event over.
  m_events.insertAt(index, event);
}

void SkeletonEventChannel::remove(uint32_t index) {
  if (index >= m_events.size())
    return;
  delete m_events.removeAt(index);
}

void SkeletonEventChannel::clear() {
  for (SkeletonEvent *e : m_events)
    delete e;
  m_events.clear();
}

void SkeletonEventChannel::reset() {
  // loop is cleared as well, which clear alone leaves set.
  loop = false;
  clear();
}

} // namespace animation
