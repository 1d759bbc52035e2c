#include "tumblix/engine/records/SavedValue.h"

#include "file/BinaryPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace savedvalue {

namespace {

// Saved games are read on the main thread only.
String g_refusal;

bool readRaw(file::ByteProducer &in, float &value) {
  if (in.bytesRemaining() < 4) {
    uint32_t none = 0;
    file::read(none, in);
    return false;
  }
  uint32_t bits = 0;
  file::read(bits, in);
  std::memcpy(&value, &bits, 4);
  return !in.overrun();
}

String shown(double value) { return String::format(L"%g", value); }

bool notANumber(file::ByteProducer &in, const wchar_t *field) {
  return refuse(in, String(field) + L" is not a number");
}

} // namespace

bool refuse(file::ByteProducer &in, const String &reason) {
  in.markDamaged();
  if (g_refusal.isEmpty())
    g_refusal = reason;
  return false;
}

const String &refusal() { return g_refusal; }

void clearRefusal() { g_refusal = String(); }

bool checkClock(file::ByteProducer &in, double seconds, const wchar_t *field) {
  if (!std::isfinite(seconds))
    return notANumber(in, field);
  if (seconds < 0.0)
    return refuse(in, String(field) + L" is below zero (" + shown(seconds) + L" s)");
  if (seconds > clockLimit)
    return refuse(in, String(field) + L" is " + shown(seconds) + L" s, past the " +
                          shown(clockLimit) + L" s that no game runs");
  return true;
}

bool checkCountdown(file::ByteProducer &in, double seconds, const wchar_t *field) {
  if (!std::isfinite(seconds))
    return notANumber(in, field);
  if (std::fabs(seconds) > clockLimit)
    return refuse(in, String(field) + L" is " + shown(seconds) + L" s, past the " +
                          shown(clockLimit) + L" s that no game runs");
  return true;
}

namespace {

// One f32 read and checked; 0 where it is refused.
bool readChecked(file::ByteProducer &in, float &seconds, const wchar_t *field,
                 bool (*check)(file::ByteProducer &, double, const wchar_t *)) {
  seconds = 0.0f;
  float value = 0.0f;
  if (!readRaw(in, value) || !check(in, value, field))
    return false;
  seconds = value;
  return true;
}

} // namespace

bool readClock(file::ByteProducer &in, float &seconds, const wchar_t *field) {
  return readChecked(in, seconds, field, checkClock);
}

bool readCountdown(file::ByteProducer &in, float &seconds, const wchar_t *field) {
  return readChecked(in, seconds, field, checkCountdown);
}

bool readFinite(file::ByteProducer &in, float &value, const wchar_t *field) {
  value = 0.0f;
  float read = 0.0f;
  if (!readRaw(in, read))
    return false;
  if (!std::isfinite(read))
    return notANumber(in, field);
  value = read;
  return true;
}

float clock(double seconds) {
  // Not a number only through a fault of play; it is saved as 0, which reads.
  if (!(seconds >= 0.0))
    return 0.0f;
  return float(std::min(seconds, clockLimit));
}

float countdown(double seconds) {
  if (std::isnan(seconds))
    return 0.0f;
  return float(std::clamp(seconds, -clockLimit, clockLimit));
}

} // namespace savedvalue
