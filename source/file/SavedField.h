#pragma once
// The whole-number fields of a saved state (counts, states, kinds, indices,
// flags, names): each is read only when its bytes are there, and one the
// writer never gives is refused naming the field, its value and what the
// field holds, as a float outside its range is (SavedFloat.h). A record that
// ends before its field is refused as cut short, naming the field.

#include "file/ByteProducer.h"
#include "file/SavedFloat.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <cstdint>
#include <type_traits>

namespace file {

// The file ends inside what (a field or a record) of needed bytes: refused
// ("a neutron's record is cut short: the file holds 3 of its 24 bytes";
// with needed 0, "... the file ends inside it"). False.
bool refuseCutShort(ByteProducer &in, const String &what, uint32_t needed);

// True when the needed bytes remain; else refused as cut short.
bool requireSaved(ByteProducer &in, uint32_t needed, const String &what);

// A value past the last one the field has ("a switch's state is 7, past its
// last, 2"). False.
bool refusePastLast(ByteProducer &in, const String &field, uint64_t value, uint64_t last);

// A count of records that runs past the bytes left, each record taking at
// least recordBytes and tailBytes following them ("the level's count of
// neutrons is 300; the 120 bytes left hold at most 5"). False.
bool refuseCount(ByteProducer &in, const String &field, uint64_t count, uint32_t recordBytes,
                 uint32_t tailBytes = 0);

// One integer field (u8, u16, u32, i16, i32): false, the value 0 and the
// record refused as cut short when its bytes are not all there.
template <typename T> bool readSavedInteger(ByteProducer &in, T &value, const wchar_t *field) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "an integer field");
  value = 0;
  noteSavedField(in, field);
  if (in.bytesRemaining() < sizeof(T))
    return refuseCutShort(in, field, sizeof(T));
  in.produceBytes(&value, sizeof(T));
  return !in.overrun();
}

// A count of records, each at least recordBytes long: refused when cut
// short or when more records are counted than the bytes left can hold, so
// that nothing is made for them.
template <typename T>
bool readSavedCount(ByteProducer &in, T &count, uint32_t recordBytes, const wchar_t *field) {
  if (!readSavedInteger(in, count, field))
    return false;
  if (uint64_t(count) * recordBytes > in.bytesRemaining())
    return refuseCount(in, field, count, recordBytes);
  return true;
}

// An integer field with a last value (a state, a kind, a mode): one past
// it is refused as refusePastLast says, and reads as 0.
template <typename T>
bool readSavedUpTo(ByteProducer &in, T &value, uint64_t last, const wchar_t *field) {
  if (!readSavedInteger(in, value, field))
    return false;
  if (uint64_t(value) <= last)
    return true;
  const uint64_t read = value;
  value = 0;
  return refusePastLast(in, field, read, last);
}

// Flags with bits no writer sets ("a skeleton widget's flag byte is 64, with
// bits no writer sets (0x40; its writer sets only 0x3f)"). False.
bool refuseBits(ByteProducer &in, const String &field, uint64_t value, uint64_t bits);

// A field of flags, each a bit of those the writer sets: one with another
// bit is refused as refuseBits says, and reads as 0.
template <typename T>
bool readSavedBits(ByteProducer &in, T &value, uint64_t bits, const wchar_t *field) {
  if (!readSavedInteger(in, value, field))
    return false;
  if ((uint64_t(value) & ~bits) == 0)
    return true;
  const uint64_t read = value;
  value = 0;
  return refuseBits(in, field, read, bits);
}

// A truth value as the writer puts it: one byte, 0 or 1. Any other byte is
// refused naming the field and the byte ("a coin's dead flag is 2, neither
// 0 nor 1").
bool readSavedFlag(ByteProducer &in, bool &value, const wchar_t *field);
// The same for a flag kept in a byte.
bool readSavedFlag(ByteProducer &in, uint8_t &value, const wchar_t *field);

// A name in the byte stream's text form: refused when its width byte is
// none the form has or the name runs past the file.
bool readSavedName(ByteProducer &in, Symbol &name, const wchar_t *field);
bool readSavedName(ByteProducer &in, String &text, const wchar_t *field);

} // namespace file
