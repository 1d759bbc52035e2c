/*
 * Scatters a new particle at random within a box about its spawn point, drawing each axis on its
 * own. Each axis is either centred on the point or reaches from it to one side by twice the
 * extent. Text and binary forms keep only extents other than zero and a centered of false.
 */
#include "particle/SpoutBox.h"

#include "file/BinaryPrimitives.h"
#include "math/KeyRead.h"
#include "math/Random.h"
#include "particle/Particle.h"
#include "particle/ParticleKeys.h"
#include "quip/Token.h"

Symbol SpoutBox::getType() const { return particleKeys().box; }

namespace {

// An axis of extent 0 draws no number.
float offset(float e, bool centered) {
  if (e == 0.0f)
    return 0.0f;
  if (centered)
    return Random::globalFloat(-e, e);
  // Uncentred, extent 3 draws from 0 to 6 and extent -3 from -6 to 0; centred, 3 draws from -3 to
  // 3.
  return e < 0.0f ? Random::globalFloat(2.0f * e, 0.0f) : Random::globalFloat(0.0f, 2.0f * e);
}

} // namespace

void SpoutBox::place(const ParticleSystem &, Particle &p) const {
  p.location.x += offset(extents.x, centered);
  p.location.y += offset(extents.y, centered);
  p.location.z += offset(extents.z, centered);
}

void SpoutBox::read(const quip::Dictionary &d) {
  const ParticleKeys &k = particleKeys();
  math::readKey(d, k.extents, extents);
  math::readKey(d, k.centered, centered);
}

void SpoutBox::write(quip::Dictionary &d) const {
  Spout::write(d);
  const ParticleKeys &k = particleKeys();
  if (extents != math::Vector3())
    d.set(k.extents, extents.toToken());
  if (!centered)
    d.set(k.centered, quip::boolToken(false));
}

void SpoutBox::readBinary(file::ByteProducer &in) {
  uint8_t flags = 0;
  file::read(flags, in);
  if (flags & 1)
    file::read(extents, in);
  if (flags & 2)
    file::read(centered, in);
}

void SpoutBox::writeBinary(file::ByteReceiver &out) const {
  Spout::writeBinary(out);
  bool extended = extents != math::Vector3();
  file::write(uint8_t((extended ? 1 : 0) | (centered ? 0 : 2)), out);
  if (extended)
    file::write(extents, out);
  if (!centered)
    file::write(centered, out);
}
