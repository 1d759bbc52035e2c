/*
 * Default mover serialisation: the dictionary form holds only the type symbol, and the binary form
 * holds only the kind byte.
 */
#include "particle/Mover.h"

#include "file/BinaryPrimitives.h"
#include "particle/ParticleKeys.h"
#include "quip/Token.h"

void Mover::write(quip::Dictionary &d) const {
  d.set(particleKeys().type, quip::Token(getType(), false));
}

void Mover::writeBinary(file::ByteReceiver &out) const { file::write(kindCode(), out); }
