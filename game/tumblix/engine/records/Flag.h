#pragma once
// A truth value of a saved game's record: one byte, 0 or 1, as the writer
// puts it. Any other byte is damage: the record is refused naming the flag
// and the byte ("a coin's dead flag is 2, neither 0 nor 1").

#include "file/SavedField.h"

#include <cstdint>

namespace flag {

constexpr uint32_t bytes = 1;

// False, the value false, when the byte is refused or the record ends.
inline bool read(file::ByteProducer &in, bool &value, const wchar_t *field) {
  return file::readSavedFlag(in, value, field);
}

// The same for a flag kept in a byte.
inline bool read(file::ByteProducer &in, uint8_t &value, const wchar_t *field) {
  return file::readSavedFlag(in, value, field);
}

} // namespace flag
