#pragma once
// The count in front of a list of records, read only when it is there and
// its records can be: a count running past the bytes remaining refuses the
// list before anything is made for it, naming the count ("the level's count
// of neutrons is 300; the 120 bytes left hold at most 5").

#include "file/SavedField.h"

#include <cstdint>

namespace bounded {

// Each record takes at least recordBytes bytes.
template <typename Count>
bool readCount(file::ByteProducer &in, uint32_t recordBytes, Count &count, const wchar_t *field) {
  return file::readSavedCount(in, count, recordBytes, field);
}

} // namespace bounded
