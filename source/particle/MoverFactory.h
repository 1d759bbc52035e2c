#pragma once
// Makes a mover of the kind named by the "type" of a dictionary or by the
// kind byte of the binary form. Kept apart from Mover so that the base does
// not reach down into its kinds.

#include "particle/Mover.h"

// Null for a type or kind byte of no listed kind.
Mover *createMover(const quip::Dictionary &dictionary);
Mover *createMover(file::ByteProducer &in);
