#pragma once
// A grid cell as the level's records hold it: column and row, two i32.

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "math/Vector2i.h"

#include <cstdint>

namespace cellrecord {

constexpr uint32_t bytes = 8;

inline void write(const math::Vector2i &cell, file::ByteReceiver &out) {
  file::write(cell.x, out);
  file::write(cell.y, out);
}

// False, the cell unchanged, when the record is cut short (refused naming
// the field, "a chomp's cell").
inline bool read(file::ByteProducer &in, math::Vector2i &cell, const wchar_t *field) {
  file::noteSavedField(in, field);
  if (!file::requireSaved(in, bytes, field))
    return false;
  int32_t column, row;
  file::read(column, in);
  file::read(row, in);
  if (in.overrun())
    return false;
  cell = math::Vector2i(column, row);
  return true;
}

} // namespace cellrecord
