/*
 * Holds an emitter's settings and owns its billboard, spout and mover, deleting each one when it
 * is replaced or when the definition is destroyed. read fills the definition from a parsed
 * dictionary. write produces the dictionary form, skipping values equal to their defaults and
 * refusing a definition without a billboard or spout. The initial rotation, scale and colour can
 * carry animation channels, which are reached by name through getChannel and setChannel and saved
 * under one channels entry.
 */
#include "particle/EmitterDefinition.h"

#include "billboard/Billboard3D.h"
#include "error/Report.h"
#include "math/Channel.h"
#include "math/ColorScript.h"
#include "math/KeyRead.h"
#include "particle/MoverFactory.h"
#include "particle/ParticleKeys.h"
#include "particle/SameVector.h"
#include "particle/SpoutFactory.h"
#include "quip/NumberConversion.h"
#include "quip/Token.h"

EmitterDefinition::~EmitterDefinition() {
  delete billboard;
  delete spout;
  delete mover;
}

// Passing the pointer already held keeps it alive. Any other value, null included, deletes the old
// billboard first; the spout and mover setters follow the same rule.
void EmitterDefinition::setBillboard(Billboard3D *b) {
  if (b != billboard)
    delete billboard;
  billboard = b;
}

void EmitterDefinition::setSpout(Spout *s) {
  if (s != spout)
    delete spout;
  spout = s;
}

void EmitterDefinition::setMover(Mover *m) {
  if (m != mover)
    delete mover;
  mover = m;
}

// NaN takes the floor too: a threshold that no charge reaches, or that the
// charge never falls below, would stop emission or never end it.
void EmitterDefinition::floorChargeThreshold() {
  if (!(chargeThreshold >= MinimumChargeThreshold))
    chargeThreshold = MinimumChargeThreshold;
}

// The message names whichever part is absent: with a billboard present it is the spout, otherwise
// the billboard. Returns true when the caller must not write.
bool EmitterDefinition::refuseIncomplete() const {
  if (isComplete())
    return false;
  framework::reportError(billboard ? L"Emitter definition without a spout: not written"
                                   : L"Emitter definition without a billboard: not written");
  return true;
}

// Eight names map to the initial values' own channels: scale addresses the whole vector, while
// scaleX and scaleY address one component each. Any other name goes to Animatable.
math::Channel *EmitterDefinition::getChannel(Symbol name) const {
  const ParticleKeys &k = particleKeys();
  if (name == k.rotation)
    return initialRotation.channel();
  if (name == k.scale)
    return initialScale.channel();
  if (name == k.scaleX)
    return initialScale.channelX();
  if (name == k.scaleY)
    return initialScale.channelY();
  if (name == k.colorR)
    return initialColor.channelR();
  if (name == k.colorG)
    return initialColor.channelG();
  if (name == k.colorB)
    return initialColor.channelB();
  if (name == k.colorA)
    return initialColor.channelA();
  return Animatable::getChannel(name);
}

// Mirrors getChannel's mapping, so a channel set under a name comes back under the same name.
void EmitterDefinition::setChannel(Symbol name, math::Channel *channel) {
  const ParticleKeys &k = particleKeys();
  if (name == k.rotation)
    initialRotation.setChannel(channel);
  else if (name == k.scale)
    initialScale.setChannel(channel);
  else if (name == k.scaleX)
    initialScale.setChannelX(channel);
  else if (name == k.scaleY)
    initialScale.setChannelY(channel);
  else if (name == k.colorR)
    initialColor.setChannelR(channel);
  else if (name == k.colorG)
    initialColor.setChannelG(channel);
  else if (name == k.colorB)
    initialColor.setChannelB(channel);
  else if (name == k.colorA)
    initialColor.setChannelA(channel);
  else
    Animatable::setChannel(name, channel);
}

void EmitterDefinition::read(Database *database, const quip::Dictionary &d) {
  const ParticleKeys &k = particleKeys();
  // An existing billboard is read into rather than replaced, so keys absent here keep the
  // billboard's earlier values.
  if (const quip::Dictionary *b = math::dictionaryKey(d, k.billboard)) {
    if (!billboard)
      billboard = new Billboard3D;
    billboard->read(database, *b);
  }
  // A spout or mover of no known kind is said, and the one held is kept.
  if (const quip::Dictionary *s = math::dictionaryKey(d, k.spout))
    if (Spout *spout = createSpout(*s))
      setSpout(spout);
  if (const quip::Dictionary *m = math::dictionaryKey(d, k.mover))
    if (Mover *mover = createMover(*m))
      setMover(mover);
  math::readKey(d, k.lifespan, lifespan);
  math::readKey(d, k.particleLifespan, particleLifespan);
  Symbol name;
  // An unknown alignment name is warned about and leaves align unchanged.
  if (math::readKey(d, k.align, name)) {
    if (name == k.none)
      align = ALIGN_NONE;
    else if (name == k.toVelocity)
      align = ALIGN_TO_VELOCITY;
    else
      math::warnName(k.align, name, L"is not an alignment");
  }
  math::readKey(d, k.angleVariance, angleVariance);
  math::readKey(d, k.angleIncrement, angleIncrement);
  math::readKey(d, k.scaleVariance, scaleVariance);
  math::readKey(d, k.velocityScalar, velocityScalar);
  math::readKey(d, k.initialVelocity, initialVelocity);
  math::readKey(d, k.randomInitialVelocity, randomInitialVelocity);
  float number = 0.0f;
  // maxParticles is read as a number and clamped into int range. -1 means no limit, as emit treats
  // it.
  if (math::readKey(d, k.maxParticles, number))
    maxParticles = quip::clampToInt(number);
  math::readCount(d, k.initialParticles, initialParticles, UINT32_MAX);
  math::readKey(d, k.chargeThreshold, chargeThreshold);
  // The floor applies right after the threshold is read, and also when the key is absent, so the
  // field always ends at or above MinimumChargeThreshold.
  floorChargeThreshold();
  math::readCount(d, k.particlesPerCharge, particlesPerCharge, UINT32_MAX);
  math::Color color;
  if (math::readKey(d, k.initialColor, color))
    initialColor.setValue(color);
  math::Vector2 scale;
  if (math::readKey(d, k.initialScale, scale))
    initialScale.setValue(scale);
  if (math::readKey(d, k.initialRotation, number))
    initialRotation.setValue(number);
  math::readKey(d, k.pointSpritesEnabled, pointSpritesEnabled);
  math::readKey(d, k.pointSpriteAttenuation, pointSpriteAttenuation);
  math::readKey(d, k.pointSpritesIn2D, pointSpritesIn2D);
  load(d);
}

bool EmitterDefinition::write(quip::Dictionary &d) const {
  // An incomplete definition reports the problem and adds nothing to d.
  if (refuseIncomplete())
    return false;
  const ParticleKeys &k = particleKeys();
  quip::Dictionary billboardDictionary;
  billboard->write(billboardDictionary);
  d.set(k.billboard, quip::Token(billboardDictionary));
  quip::Dictionary spoutDictionary;
  spout->write(spoutDictionary);
  d.set(k.spout, quip::Token(spoutDictionary));
  if (mover) {
    quip::Dictionary moverDictionary;
    mover->write(moverDictionary);
    d.set(k.mover, quip::Token(moverDictionary));
  }
  // Sets a key only when its value differs from the given default. For example, a lifespan of -1
  // is left out.
  auto number = [&](Symbol key, float value, float byDefault) {
    if (value != byDefault)
      d.set(key, quip::Token(value));
  };
  number(k.lifespan, lifespan, -1.0f);
  number(k.particleLifespan, particleLifespan, 1.0f);
  // ALIGN_NONE is never written.
  if (align == ALIGN_TO_VELOCITY)
    d.set(k.align, quip::Token(k.toVelocity, false));
  number(k.angleVariance, angleVariance, 0.0f);
  number(k.angleIncrement, angleIncrement, 0.0f);
  if (!sameVector(scaleVariance, math::Vector2()))
    d.set(k.scaleVariance, scaleVariance.toToken());
  number(k.velocityScalar, velocityScalar, 1.0f);
  if (initialVelocity != math::Vector3())
    d.set(k.initialVelocity, initialVelocity.toToken());
  number(k.randomInitialVelocity, randomInitialVelocity, 0.0f);
  // Counts are stored as float tokens, matching read, which takes maxParticles as a number and
  // clamps it.
  if (maxParticles != -1)
    d.set(k.maxParticles, quip::Token(float(maxParticles)));
  if (initialParticles != 0)
    d.set(k.initialParticles, quip::Token(float(initialParticles)));
  number(k.chargeThreshold, chargeThreshold, DefaultChargeThreshold);
  if (particlesPerCharge != 1)
    d.set(k.particlesPerCharge, quip::Token(float(particlesPerCharge)));
  // Colour is compared against white and scale against (1, 1) through sameVector; only differing
  // values are written.
  if (!(initialColor.value() == math::Color::white))
    d.set(k.initialColor, quip::toToken(initialColor.value()));
  if (!sameVector(initialScale.value(), math::Vector2(1.0f, 1.0f)))
    d.set(k.initialScale, initialScale.value().toToken());
  number(k.initialRotation, initialRotation.value(), 0.0f);
  if (pointSpritesEnabled)
    d.set(k.pointSpritesEnabled, quip::boolToken(true));
  if (pointSpriteAttenuation != math::Vector3(1.0f, 0.0f, 0.0f))
    d.set(k.pointSpriteAttenuation, pointSpriteAttenuation.toToken());
  if (pointSpritesIn2D)
    d.set(k.pointSpritesIn2D, quip::boolToken(true));

  // Gathers only the eight names getChannel maps. Each present channel saves itself into its own
  // dictionary, and the channels key is omitted when there are none.
  quip::Dictionary channels;
  for (Symbol name :
       {k.rotation, k.scale, k.scaleX, k.scaleY, k.colorR, k.colorG, k.colorB, k.colorA}) {
    if (const math::Channel *channel = getChannel(name)) {
      quip::Dictionary saved;
      channel->save(saved);
      channels.set(name, quip::Token(saved));
    }
  }
  if (!channels.isEmpty())
    d.set(k.channels, quip::Token(channels));
  return true;
}
