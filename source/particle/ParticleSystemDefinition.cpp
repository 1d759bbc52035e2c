/*
 * Holds a particle system's name and the emitters it owns, which are deleted by clearEmitters and
 * the destructor. It reads them from a dictionary or a binary record, writes them back, and makes
 * systems from itself. Reading reports incomplete emitters but keeps them. Writing either form
 * refuses the whole definition if any emitter is incomplete.
 */
#include "particle/ParticleSystemDefinition.h"

#include "error/Report.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/TextBinary.h"
#include "math/KeyRead.h"
#include "particle/EmitterDefinition.h"
#include "particle/ParticleKeys.h"
#include "particle/ParticleSystem.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

ParticleSystemDefinition::~ParticleSystemDefinition() { clearEmitters(); }

void ParticleSystemDefinition::clearEmitters() {
  for (EmitterDefinition *emitter : emitters)
    delete emitter;
  emitters.clear();
}

ParticleSystem *ParticleSystemDefinition::instantiate(const math::Vector3 &position, float angle) {
  return new ParticleSystem(this, position, angle);
}

ParticleSystem *ParticleSystemDefinition::instantiate(const math::Vector2 &position, float angle) {
  return instantiate(math::Vector3(position.x, position.y, 0.0f), angle);
}

ParticleSystem *ParticleSystemDefinition::instantiate() {
  return instantiate(math::Vector3(), 0.0f);
}

void ParticleSystemDefinition::reportIncomplete() const {
  for (uint32_t i = 0; i < emitters.size(); ++i) {
    if (emitters[i]->isComplete())
      continue;
    // The message names the spout as missing for an emitter that has a billboard, and otherwise
    // the billboard.
    framework::reportWarning(
        __FILE__, __LINE__, __func__,
        math::inScopes(String(L"ParticleSystem ") + quip::shownName(name.text()) + L": emitter " +
                       String::format(L"%u", i) +
                       (emitters[i]->billboard ? L" has no spout" : L" has no billboard") +
                       L"; it emits and draws nothing"));
  }
}

bool ParticleSystemDefinition::refuseIncomplete() const {
  for (const EmitterDefinition *emitter : emitters)
    if (!emitter->isComplete()) {
      framework::reportError(String(L"ParticleSystem ") + name.text() +
                             L": an emitter without a billboard or a spout: not written");
      return true;
    }
  return false;
}

void ParticleSystemDefinition::read(Database *database, const quip::Dictionary &d) {
  const ParticleKeys &k = particleKeys();
  math::readKey(d, k.name, name);
  const quip::Array *list = math::arrayKey(d, k.emitters);
  // Without an emitters array, the name is still read and any old emitters are kept.
  if (!list)
    return;
  clearEmitters();
  for (uint32_t i = 0; i < list->count(); ++i) {
    // An element that is not a dictionary still gets a default emitter, so emitter indices in
    // later reports match array positions.
    auto *emitter = new EmitterDefinition;
    emitters.push(emitter);
    // The element's type is said under the system; what it holds, under the emitter.
    if (const quip::Token *e = math::elementOfType(*list, i, quip::TYPE_DICTIONARY, k.emitters)) {
      const String label = String::format(L"emitter %u", i);
      quip::ReadContext emitterScope(label);
      emitter->read(database, e->dictionary());
    }
  }
  reportIncomplete();
}

bool ParticleSystemDefinition::write(quip::Dictionary &d) const {
  if (refuseIncomplete())
    return false;
  const ParticleKeys &k = particleKeys();
  d.set(k.name, quip::Token(name, false));
  if (emitters.isEmpty())
    return true;
  quip::Array list;
  for (const EmitterDefinition *emitter : emitters) {
    quip::Dictionary written;
    emitter->write(written);
    list.append(quip::Token(written));
  }
  d.set(k.emitters, quip::Token(list, false));
  return true;
}

bool ParticleSystemDefinition::readBinary(file::ByteProducer &in, Database *database) {
  // Layout: the name, a one-byte emitter count, then that many emitter records. Old emitters go
  // first, so a failed read leaves only what was read.
  clearEmitters();
  file::read(name, in);
  uint8_t count = 0;
  file::read(count, in);
  // Only the header is checked for overrun here; each emitter's record is judged by the result of
  // its own readBinary.
  if (in.overrun()) {
    framework::reportError(L"ParticleSystem record: truncated");
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    auto *emitter = new EmitterDefinition;
    emitters.push(emitter);
    // On failure, the emitters read so far, the failed one included, stay owned by this
    // definition.
    if (!emitter->readBinary(in, database))
      return false;
  }
  reportIncomplete();
  return true;
}

bool ParticleSystemDefinition::writeBinary(file::ByteReceiver &out, Database *database) const {
  if (refuseIncomplete())
    return false;
  // The count goes out as one byte, so 255 is the most a record can hold; 256 would wrap to 0.
  if (emitters.size() > 255) {
    framework::reportError(String(L"ParticleSystem ") + name.text() +
                           L": more than 255 emitters: not written");
    return false;
  }
  // Made whole first, so that an emitter that refuses leaves nothing behind.
  file::BufferBinary record;
  file::write(name, record);
  file::write(uint8_t(emitters.size()), record);
  for (const EmitterDefinition *emitter : emitters)
    if (!emitter->writeBinary(record, database))
      return false;
  out.receiveBytes(record.data(), record.size());
  return true;
}
