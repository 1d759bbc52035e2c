#pragma once
// The head of a saved object's record: its state as one byte and the time
// it has spent in it. A time that is not a finite number of seconds is
// damage: the producer is marked and the record refused, so that it cannot
// hold a state forever.

#include "file/BinaryPrimitives.h"

#include <cstdint>

namespace stateheader {

constexpr uint32_t bytes = 1 + 4;

inline void write(uint32_t state, float time, file::ByteReceiver &out) {
  file::write(uint8_t(state), out);
  file::write(time, out);
}

// False when the stream runs out.
inline bool read(file::ByteProducer &in, uint8_t &state, float &time) {
  file::read(state, in);
  file::read(time, in);
  return !in.overrun();
}

} // namespace stateheader
