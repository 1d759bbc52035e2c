/*
 * Carries a particle on by its implicit velocity, which is the gap between its location and its
 * previous location, rescaled to this step's length. It adds acceleration times dt squared, then
 * damps the result by drag to the power dt, stored by prepare. The text and binary forms hold only
 * the fields that differ from their defaults.
 */
#include "particle/MoverLinear.h"

#include "file/BinaryPrimitives.h"
#include "math/KeyRead.h"
#include "particle/FrameTime.h"
#include "particle/Particle.h"
#include "particle/ParticleKeys.h"
#include "quip/Token.h"

#include <cmath>

Symbol MoverLinear::getType() const { return particleKeys().linear; }

void MoverLinear::prepare(float dt) { m_stepFactor = float(std::pow(double(drag), double(dt))); }

void MoverLinear::move(const math::Vector3 &, Particle &p, float dt) {
  float frameTime = particleFrameTime();
  // The velocity is per last step: this step's share of it.
  float k = frameTime > 0.0f ? dt / frameTime : 1.0f;
  // With a frame time of 1/60 and a dt of 1/30, k is 2, so the last step's displacement is
  // doubled; a frame time of 0 or less keeps it as it is.
  math::Vector3 v = (p.location - p.previousLocation) * k + acceleration * dt * dt;
  v *= m_stepFactor;
  p.previousLocation = p.location;
  p.location += v;
}

void MoverLinear::read(const quip::Dictionary &d) {
  const ParticleKeys &k = particleKeys();
  math::readKey(d, k.drag, drag);
  math::readKey(d, k.acceleration, acceleration);
}

void MoverLinear::write(quip::Dictionary &d) const {
  Mover::write(d);
  const ParticleKeys &k = particleKeys();
  if (drag != 1.0f)
    d.set(k.drag, quip::Token(drag));
  if (acceleration != math::Vector3())
    d.set(k.acceleration, acceleration.toToken());
}

void MoverLinear::readBinary(file::ByteProducer &in) {
  uint8_t flags = 0;
  file::read(flags, in);
  // Bit 1 marks drag and bit 2 acceleration; a field whose bit is clear keeps its current value.
  if (flags & 1)
    file::read(drag, in);
  if (flags & 2)
    file::read(acceleration, in);
}

void MoverLinear::writeBinary(file::ByteReceiver &out) const {
  Mover::writeBinary(out);
  bool accelerates = acceleration != math::Vector3();
  file::write(uint8_t((drag != 1.0f ? 1 : 0) | (accelerates ? 2 : 0)), out);
  if (drag != 1.0f)
    file::write(drag, out);
  if (accelerates)
    file::write(acceleration, out);
}
