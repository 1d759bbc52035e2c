/*
 * Maps a dictionary's "type" or a binary kind byte to a new spout, which the caller owns, and
 * fills it from the rest of the entry. Both routes go through makeSpout, so one kind byte per
 * class decides the mapping; 0xff or an unknown value gives null.
 */
#include "particle/SpoutFactory.h"

#include "file/BinaryPrimitives.h"
#include "math/KeyRead.h"
#include "particle/ParticleKeys.h"
#include "particle/SpoutBox.h"
#include "particle/SpoutCircle.h"
#include "particle/SpoutPoint.h"
#include "particle/SpoutSphere.h"
#include "quip/Dictionary.h"

namespace {

Spout *makeSpout(uint8_t kind) {
  // Case labels must differ, so two spout kinds sharing a Kind value would not compile.
  switch (kind) {
  case SpoutPoint::Kind:
    return new SpoutPoint;
  case SpoutCircle::Kind:
    return new SpoutCircle;
  case SpoutSphere::Kind:
    return new SpoutSphere;
  case SpoutBox::Kind:
    return new SpoutBox;
  default:
    return nullptr;
  }
}

} // namespace

Spout *createSpout(const quip::Dictionary &d) {
  const ParticleKeys &k = particleKeys();
  Symbol type;
  const bool named = math::readKey(d, k.type, type);
  uint8_t kind = 0xff;
  if (type == k.sphere)
    kind = SpoutSphere::Kind;
  else if (type == k.circle)
    kind = SpoutCircle::Kind;
  else if (type == k.box)
    kind = SpoutBox::Kind;
  else if (type == k.point)
    kind = SpoutPoint::Kind;
  Spout *spout = makeSpout(kind);
  // A "type" key that is present but was not read as a name gets no warning of its own here.
  if (spout)
    spout->read(d);
  else if (named)
    math::warnName(k.type, type, L"is not a kind of spout");
  else if (!d.lookup(k.type))
    math::warnRead(L"a spout without a \"type\"; not read");
  return spout;
}

Spout *createSpout(file::ByteProducer &in) {
  uint8_t kind = 0xff;
  file::read(kind, in);
  Spout *spout = makeSpout(kind);
  if (spout)
    spout->readBinary(in);
  return spout;
}
