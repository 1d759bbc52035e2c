/*
 * Builds the refusal lines for whole-number saved fields and reads flags and names with those
 * checks. Every refusal goes through refuseSaved, which marks the producer damaged, keeps the
 * first reason and returns false, so readers return its result directly.
 */
#include "file/SavedField.h"

#include "file/BinaryPrimitives.h"
#include "file/TextBinary.h"

namespace file {

namespace {

// The width bytes of the text form: 0 empty, 1 for bytes, 2 for 16-bit units.
constexpr uint8_t lastWidth = 2;

String shown(uint64_t value) { return String::format(L"%llu", (unsigned long long)value); }

// The name's width byte, left unread: false, refused, for one the text form
// does not have or a file that ends before it.
bool checkWidth(ByteProducer &in, const wchar_t *field) {
  // Noted before anything is read, so a later refusal that names no field still names this one.
  noteSavedField(in, field);
  if (in.bytesRemaining() < 1)
    return refuseCutShort(in, field, 1);
  const uint32_t start = in.tell();
  uint8_t width = 0;
  read(width, in);
  // Only peeked: the seek back leaves the width byte for read, which takes the whole name.
  in.seek(start);
  if (width > lastWidth)
    return refuseSaved(in, String(field) + L" has the width byte " + shown(width) +
                               L", none a name has (0 to " + shown(lastWidth) + L")");
  return true;
}

} // namespace

bool refuseCutShort(ByteProducer &in, const String &what, uint32_t needed) {
  if (needed == 0)
    return refuseSaved(in, what + L" is cut short: the file ends inside it");
  // The count shown never exceeds needed: with 3 bytes left of a 24-byte record the line says 3 of
  // 24.
  const uint32_t left = in.bytesRemaining();
  return refuseSaved(in, what + L" is cut short: the file holds " +
                             shown(left < needed ? left : needed) + L" of its " + shown(needed) +
                             L" bytes");
}

bool requireSaved(ByteProducer &in, uint32_t needed, const String &what) {
  return in.bytesRemaining() >= needed || refuseCutShort(in, what, needed);
}

bool refusePastLast(ByteProducer &in, const String &field, uint64_t value, uint64_t last) {
  return refuseSaved(in, field + L" is " + shown(value) + L", past its last, " + shown(last));
}

bool refuseBits(ByteProducer &in, const String &field, uint64_t value, uint64_t bits) {
  auto hex = [](uint64_t v) { return String::format(L"0x%llx", (unsigned long long)v); };
  // value & ~bits shows only the stray bits: 64 with bits 0x3f gives 0x40.
  return refuseSaved(in, field + L" is " + shown(value) + L", with bits no writer sets (" +
                             hex(value & ~bits) + L"; its writer sets only " + hex(bits) + L")");
}

bool refuseCount(ByteProducer &in, const String &field, uint64_t count, uint32_t recordBytes,
                 uint32_t tailBytes) {
  const uint32_t left = in.bytesRemaining();
  // The tail's bytes are kept out of the room. A recordBytes of 0 shows the room instead of
  // dividing. With 120 bytes left, no tail and 24-byte records, the line says at most 5.
  const uint32_t room = left > tailBytes ? left - tailBytes : 0;
  return refuseSaved(in, field + L" is " + shown(count) + L"; the " + shown(left) +
                             L" bytes left hold at most " +
                             shown(recordBytes > 0 ? room / recordBytes : room));
}

bool readSavedFlag(ByteProducer &in, uint8_t &value, const wchar_t *field) {
  if (!readSavedInteger(in, value, field))
    return false;
  if (value > 1) {
    const uint8_t byte = value;
    // The refused byte is kept for the line while the field reads as 0.
    value = 0;
    return refuseSaved(in, String(field) + L" is " + shown(byte) + L", neither 0 nor 1");
  }
  return true;
}

bool readSavedFlag(ByteProducer &in, bool &value, const wchar_t *field) {
  uint8_t byte = 0;
  const bool taken = readSavedFlag(in, byte, field);
  // Any refusal leaves byte at 0, so the flag reads false.
  value = byte != 0;
  return taken;
}

bool readSavedName(ByteProducer &in, Symbol &name, const wchar_t *field) {
  if (!checkWidth(in, field))
    return false;
  read(name, in);
  // The name's length is not known here, so the cut-short line takes its needed-0 form.
  return !in.overrun() || refuseCutShort(in, field, 0);
}

bool readSavedName(ByteProducer &in, String &text, const wchar_t *field) {
  if (!checkWidth(in, field))
    return false;
  read(text, in);
  return !in.overrun() || refuseCutShort(in, field, 0);
}

} // namespace file
