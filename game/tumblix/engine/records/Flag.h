#pragma once
// A truth value of a saved game's record: one byte, 0 or 1, as the writer
// puts it. Any other byte is damage: the producer is marked, so that the
// record is refused as the profile's flags are.

#include "file/BinaryPrimitives.h"

#include <cstdint>

namespace flag {

constexpr uint32_t bytes = 1;

inline void read(bool &value, file::ByteProducer &in) {
  uint8_t byte = 0;
  file::read(byte, in);
  value = byte != 0;
  if (byte > 1)
    in.markDamaged();
}

// The same for a flag kept in a byte.
inline void read(uint8_t &value, file::ByteProducer &in) {
  file::read(value, in);
  if (value > 1)
    in.markDamaged();
}

} // namespace flag
