#pragma once
// Makes a spout of the kind named by the "type" of a dictionary or by the
// kind byte of the binary form. Kept apart from Spout so that the base does
// not reach down into its kinds.

#include "particle/Spout.h"

// Null for a type or kind byte of no listed kind.
Spout *createSpout(const quip::Dictionary &dictionary);
Spout *createSpout(file::ByteProducer &in);
