/*
 * Moves a particle on a spiral about the system's position. Each step turns its x-y offset from
 * the centre and scales that offset by a factor that prepare derives from expansion, then adds
 * acceleration times the step time. prepare must run for a dt before move uses it, since move only
 * reads the stored factor. The text and binary forms hold only the fields that differ from their
 * defaults.
 */
#include "particle/MoverAngular.h"

#include "file/BinaryPrimitives.h"
#include "math/KeyRead.h"
#include "math/Vector2.h"
#include "particle/Particle.h"
#include "particle/ParticleKeys.h"
#include "quip/Token.h"

#include <cmath>

Symbol MoverAngular::getType() const { return particleKeys().angular; }

void MoverAngular::prepare(float dt) {
  // expansion to the power dt, so steps of any length compound to expansion per second: expansion
  // 2 and dt 0.5 give about 1.414.
  m_stepFactor = float(std::pow(double(expansion), double(dt)));
}

void MoverAngular::move(const math::Vector3 &c, Particle &p, float dt) {
  math::Vector2 r(p.location.x - c.x, p.location.y - c.y);
  r.rotate(rotation * dt);
  r *= m_stepFactor;
  p.previousLocation = p.location;
  // The particle's own z is replaced by the centre's before acceleration times dt is added.
  p.location = math::Vector3(c.x + r.x, c.y + r.y, c.z) + acceleration * dt;
}

void MoverAngular::read(const quip::Dictionary &d) {
  const ParticleKeys &k = particleKeys();
  math::readKey(d, k.rotation, rotation);
  math::readKey(d, k.expansion, expansion);
  math::readKey(d, k.acceleration, acceleration);
}

void MoverAngular::write(quip::Dictionary &d) const {
  Mover::write(d);
  const ParticleKeys &k = particleKeys();
  if (rotation != 0.0f)
    d.set(k.rotation, quip::Token(rotation));
  if (expansion != 1.0f)
    d.set(k.expansion, quip::Token(expansion));
  if (acceleration != math::Vector3())
    d.set(k.acceleration, acceleration.toToken());
}

void MoverAngular::readBinary(file::ByteProducer &in) {
  uint8_t flags = 0;
  file::read(flags, in);
  // Bits 1, 2 and 4 mark rotation, expansion and acceleration; a field whose bit is clear keeps
  // its current value.
  if (flags & 1)
    file::read(rotation, in);
  if (flags & 2)
    file::read(expansion, in);
  if (flags & 4)
    file::read(acceleration, in);
}

void MoverAngular::writeBinary(file::ByteReceiver &out) const {
  Mover::writeBinary(out);
  bool accelerates = acceleration != math::Vector3();
  file::write(
      uint8_t((rotation != 0.0f ? 1 : 0) | (expansion != 1.0f ? 2 : 0) | (accelerates ? 4 : 0)),
      out);
  if (rotation != 0.0f)
    file::write(rotation, out);
  if (expansion != 1.0f)
    file::write(expansion, out);
  if (accelerates)
    file::write(acceleration, out);
}
