/*
 * Builds a new mover from the text or the binary form and hands it to the caller; an unrecognised
 * type or kind yields null.
 */
#include "particle/MoverFactory.h"

#include "file/BinaryPrimitives.h"
#include "math/KeyRead.h"
#include "particle/MoverAngular.h"
#include "particle/MoverLinear.h"
#include "particle/ParticleKeys.h"
#include "quip/Dictionary.h"

Mover *createMover(const quip::Dictionary &d) {
  const ParticleKeys &k = particleKeys();
  Symbol type;
  const bool named = math::readKey(d, k.type, type);
  Mover *mover = nullptr;
  if (type == k.linear)
    mover = new MoverLinear;
  else if (type == k.angular)
    mover = new MoverAngular;
  // A "type" key that is present but was not read as a name gets no warning of its own here.
  if (mover)
    mover->read(d);
  else if (named)
    math::warnName(k.type, type, L"is not a kind of mover");
  else if (!d.lookup(k.type))
    math::warnRead(L"a mover without a \"type\"; not read");
  return mover;
}

Mover *createMover(file::ByteProducer &in) {
  // 0xff matches no kind, so a read that leaves it unchanged yields null.
  uint8_t kind = 0xff;
  file::read(kind, in);
  Mover *mover = nullptr;
  if (kind == MoverLinear::Kind)
    mover = new MoverLinear;
  else if (kind == MoverAngular::Kind)
    mover = new MoverAngular;
  if (mover)
    mover->readBinary(in);
  return mover;
}
