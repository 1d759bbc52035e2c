/*
 * Writes what all spout kinds share: the "type" symbol in the text form, and the kind byte ahead
 * of the binary body.
 */
#include "particle/Spout.h"

#include "file/BinaryPrimitives.h"
#include "particle/ParticleKeys.h"
#include "quip/Token.h"

void Spout::write(quip::Dictionary &d) const {
  d.set(particleKeys().type, quip::Token(getType(), false));
}

void Spout::writeBinary(file::ByteReceiver &out) const { file::write(kindCode(), out); }
