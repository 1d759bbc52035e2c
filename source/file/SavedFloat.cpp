#include "file/SavedFloat.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace file {

namespace {

// Saved states are read on the main thread only.
String g_refusal;
String g_lastField;

// The f32's bits, read as bytes: a saved float never goes through the
// plain float readers (produceFloats), so a producer can tell that none did.
bool readBits(ByteProducer &in, float &value, const wchar_t *field) {
  if (in.bytesRemaining() < 4)
    return refuseCutShort(in, field, 4);
  uint32_t bits = 0;
  file::read(bits, in);
  std::memcpy(&value, &bits, 4);
  return !in.overrun();
}

String shown(double value, const SavedRange &range) {
  return String::format(L"%g", value) + range.unit;
}

bool isClock(const SavedRange &range) {
  return range.low == saved::clock.low && range.high == saved::clock.high && !range.periodic;
}

// The range's ends as the f32s just outside them or on them: a value is
// saved and read as an f32, so an end that no f32 holds is taken as the
// nearest one beyond it.
double lowEnd(const SavedRange &range) {
  const float low = float(range.low);
  return double(low) <= range.low ? double(low) : double(std::nextafter(low, -HUGE_VALF));
}
double highEnd(const SavedRange &range) {
  const float high = float(range.high);
  return double(high) >= range.high ? double(high) : double(std::nextafter(high, HUGE_VALF));
}

double intoPeriod(double value, const SavedRange &range) {
  const double period = range.high - range.low;
  double offset = std::fmod(value - range.low, period);
  if (offset < 0.0)
    offset += period;
  // fmod of a value just below a whole period may round up to it.
  if (offset >= period)
    offset = 0.0;
  return range.low + offset;
}

} // namespace

bool refuseSaved(ByteProducer &in, const String &reason) {
  in.markDamaged();
  if (g_refusal.isEmpty())
    g_refusal = reason;
  return false;
}

const String &savedRefusal() { return g_refusal; }

void clearSavedRefusal() {
  g_refusal = String();
  g_lastField = String();
}

void noteSavedField(ByteProducer &in, const wchar_t *field) {
  in.noteSavedField(field);
  g_lastField = field;
}

const String &savedFieldReadLast() { return g_lastField; }

String savedRefusalOf(const String &what) {
  if (!g_refusal.isEmpty())
    return g_refusal;
  if (g_lastField.isEmpty())
    return what + L" is cut short or damaged";
  return what + L" is cut short or damaged after " + g_lastField;
}

bool checkSaved(ByteProducer &in, double value, const SavedRange &range, const wchar_t *field) {
  if (std::isnan(value))
    return refuseSaved(in, String(field) + L" is not a number");
  // An infinity is named as the value it is: past a range's end, or none
  // that a turn holds.
  if (range.periodic && !std::isfinite(value))
    return refuseSaved(in, String(field) + L" is " + shown(value, range) + L", not a finite value");
  if (range.periodic || (value >= lowEnd(range) && value <= highEnd(range)))
    return true;
  if (isClock(range)) {
    if (value < 0.0)
      return refuseSaved(in, String(field) + L" is below zero (" + shown(value, range) + L")");
    return refuseSaved(in, String(field) + L" is " + shown(value, range) + L", past the " +
                               shown(range.high, range) + L" that no game runs");
  }
  return refuseSaved(in, String(field) + L" is " + shown(value, range) + L", outside the " +
                             shown(range.low, range) + L" to " + shown(range.high, range) +
                             L" that play leaves it in");
}

bool readSaved(ByteProducer &in, double &value, const SavedRange &range, const wchar_t *field) {
  value = 0.0;
  noteSavedField(in, field);
  float read = 0.0f;
  if (!readBits(in, read, field) || !checkSaved(in, read, range, field))
    return false;
  value = range.periodic ? intoPeriod(read, range) : double(read);
  return true;
}

bool readSaved(ByteProducer &in, float &value, const SavedRange &range, const wchar_t *field) {
  double read = 0.0;
  const bool taken = readSaved(in, read, range, field);
  // In range, or brought into it, the value is an f32 already, or (taken
  // modulo a period) is held there as nearly as one can.
  value = float(read);
  return taken;
}

bool readSaved(ByteProducer &in, float *values, uint32_t n, const SavedRange &range,
               const wchar_t *field) {
  bool taken = true;
  for (uint32_t i = 0; i < n; ++i)
    taken = readSaved(in, values[i], range, field) && taken;
  return taken;
}

float savedForm(double value, const SavedRange &range) {
  // Not a number only through a fault of play: it stays one, so that the
  // state is not saved at all rather than saved with a value play never had.
  if (std::isnan(value))
    return float(value);
  if (range.periodic) {
    if (!std::isfinite(value))
      return std::numeric_limits<float>::quiet_NaN();
    const float form = float(intoPeriod(value, range));
    // Rounding to an f32 may reach the period's end, which reads as its start.
    return form < float(range.high) ? form : float(range.low);
  }
  return float(std::clamp(value, lowEnd(range), highEnd(range)));
}

} // namespace file
