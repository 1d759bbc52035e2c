/*
 * Reads a drop's shared description from a dictionary and makes live drops from it. The definition
 * owns its billboard, oscillators, text, animation and script channel. It only points at the
 * skeleton and the particle-system definition, which come from the asset database's stores. Drops
 * keep a pointer back to it, so it must outlive them.
 */
#include "particle/DropDefinition.h"

#include "animation/AnimationDefinition.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonStore.h"
#include "billboard/Billboard2D.h"
#include "file/Database.h"
#include "math/KeyRead.h"
#include "particle/Drop.h"
#include "particle/OscillatorDefinition.h"
#include "particle/ParticleKeys.h"
#include "particle/ParticleSystemFactory.h"
#include "quip/ScriptFrame.h"
#include "quip/Token.h"
#include "text/FormattedText.h"

namespace {

struct DropKeys {
  Symbol name = Symbol::intern(L"name");
  Symbol lifespan = Symbol::intern(L"lifespan");
  Symbol rotation = Symbol::intern(L"rotation");
  Symbol delay = Symbol::intern(L"delay");
  Symbol alignToVelocity = Symbol::intern(L"alignToVelocity");
  Symbol center = Symbol::intern(L"center");
  Symbol billboard = Symbol::intern(L"billboard");
  Symbol skeleton = Symbol::intern(L"skeleton");
  Symbol oscillator = Symbol::intern(L"oscillator");
  Symbol formattedText = Symbol::intern(L"formattedText");
  Symbol font = Symbol::intern(L"font");
  Symbol particleSystem = Symbol::intern(L"particleSystem");
  Symbol animation = Symbol::intern(L"animation");
  Symbol scriptChannel = Symbol::intern(L"scriptChannel");
};

// The keys are interned once, on first use, and shared by every read.
const DropKeys &keys() {
  static const DropKeys k;
  return k;
}

} // namespace

// Deletes only what it owns. The skeleton and particleSystem belong to their stores and are left
// alone.
DropDefinition::~DropDefinition() {
  delete m_billboard;
  for (OscillatorDefinition *oscillator : m_oscillators)
    delete oscillator;
  delete m_formattedText;
  delete m_animation;
  delete m_scriptChannel;
}

// Passing the pointer already held does not delete it. Any other value frees the old one, and the
// same holds for the setters below.
void DropDefinition::setBillboard(Billboard2D *billboard) {
  if (billboard != m_billboard)
    delete m_billboard;
  m_billboard = billboard;
}

void DropDefinition::setFormattedText(text::FormattedText *formattedText) {
  if (formattedText != m_formattedText)
    delete m_formattedText;
  m_formattedText = formattedText;
}

void DropDefinition::setAnimation(animation::AnimationDefinition *animation) {
  if (animation != m_animation)
    delete m_animation;
  m_animation = animation;
}

void DropDefinition::setScriptChannel(quip::ScriptFrameTrack *scriptChannel) {
  if (scriptChannel != m_scriptChannel)
    delete m_scriptChannel;
  m_scriptChannel = scriptChannel;
}

void DropDefinition::read(Database *database, const quip::Dictionary &d) {
  const DropKeys &k = keys();
  // Only the skeleton and particle-system lookups fall back to the current database. The billboard
  // and the text receive the database exactly as it was passed, even when it is null.
  Database *assets = database ? database : Database::current();
  math::readKey(d, k.name, name);
  math::readKey(d, k.lifespan, lifespan);
  math::readKey(d, k.rotation, rotation);
  math::readKey(d, k.delay, delay);
  math::readKey(d, k.alignToVelocity, alignToVelocity);
  math::readKey(d, k.center, center);
  if (const quip::Dictionary *b = math::dictionaryKey(d, k.billboard)) {
    auto *billboard = new Billboard2D;
    billboard->read(database, *b);
    setBillboard(billboard);
  }
  Symbol skeletonName;
  if (math::readKey(d, k.skeleton, skeletonName))
    if (SkeletonStore *store = assets ? SkeletonStore::of(*assets) : nullptr)
      skeleton = store->skeleton(skeletonName);
  // A nested oscillator dictionary only switches the oscillator on. The oscillator then reads its
  // values from the whole drop dictionary.
  if (math::dictionaryKey(d, k.oscillator)) {
    auto *oscillator = new OscillatorDefinition;
    oscillator->read(d);
    addOscillator(oscillator);
  }
  if (const quip::Dictionary *f = math::dictionaryKey(d, k.formattedText)) {
    // The font defaults to the symbol "font" itself when the text dictionary names none.
    Symbol font = k.font;
    math::readKey(*f, k.font, font);
    auto *text = new text::FormattedText(database, font);
    text->read(database, *f);
    setFormattedText(text);
  }
  Symbol systemName;
  if (math::readKey(d, k.particleSystem, systemName))
    if (ParticleSystemFactory *factory = assets ? ParticleSystemFactory::of(*assets) : nullptr)
      particleSystem = factory->definition(systemName);
  if (const quip::Dictionary *a = math::dictionaryKey(d, k.animation)) {
    auto *animation = new animation::AnimationDefinition;
    animation->load(*a);
    setAnimation(animation);
  }
  if (const quip::Dictionary *s = math::dictionaryKey(d, k.scriptChannel)) {
    auto *channel = new quip::ScriptFrameTrack;
    channel->read(*s);
    setScriptChannel(channel);
  }
}

// The caller owns the new drop. The drop keeps this definition's pointer.
Drop *DropDefinition::instantiate(const math::Vector2 &position) {
  return new Drop(this, position);
}
