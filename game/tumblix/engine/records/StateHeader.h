#pragma once
// The head of a saved object's record: its state as one byte and the time
// it has spent in it. A time that is not a number, below zero or past any
// game's length is damage: the producer is marked and the record refused,
// naming the field, so that it cannot hold a state forever.

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "tumblix/engine/records/SavedValue.h"

#include <cstdint>

namespace stateheader {

constexpr uint32_t bytes = 1 + 4;

// The record holds the time as f32; a time kept as a double is narrowed here,
// where it is written, to the range a reader takes.
inline void write(uint32_t state, double time, file::ByteReceiver &out) {
  file::write(uint8_t(state), out);
  file::write(savedvalue::clock(time), out);
}

// False when the stream runs out or the time is refused; object names the
// state and the time in the refusal ("a gate's state", "a gate's state
// time").
inline bool read(file::ByteProducer &in, uint8_t &state, float &time, const wchar_t *object) {
  const String stateField = String(object) + L"'s state";
  const String timeField = stateField + L" time";
  return file::readSavedInteger(in, state, stateField.c_str()) &&
         savedvalue::readClock(in, time, timeField.c_str()) && !in.overrun();
}

// A state byte past the last state the object has: the record is refused
// naming the object's state and its value ("a switch's state is 7, past its
// last, 2"). False.
inline bool refuseState(file::ByteProducer &in, const wchar_t *object, unsigned state,
                        unsigned last) {
  return file::refusePastLast(in, String(object) + L"'s state", state, last);
}

} // namespace stateheader
