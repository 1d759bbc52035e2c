#include "tumblix/engine/records/SavedValue.h"

#include <limits>

namespace savedvalue {

namespace {

constexpr file::SavedRange countdownRange{-clockLimit, clockLimit, false, L" s"};
constexpr file::SavedRange anyFinite{-std::numeric_limits<double>::max(),
                                     std::numeric_limits<double>::max(), false, L""};

} // namespace

bool refuse(file::ByteProducer &in, const String &reason) { return file::refuseSaved(in, reason); }

const String &refusal() { return file::savedRefusal(); }

void clearRefusal() { file::clearSavedRefusal(); }

bool checkClock(file::ByteProducer &in, double seconds, const wchar_t *field) {
  return file::checkSaved(in, seconds, file::saved::clock, field);
}

bool checkCountdown(file::ByteProducer &in, double seconds, const wchar_t *field) {
  return file::checkSaved(in, seconds, countdownRange, field);
}

bool readClock(file::ByteProducer &in, float &seconds, const wchar_t *field) {
  return file::readSaved(in, seconds, file::saved::clock, field);
}

bool readCountdown(file::ByteProducer &in, float &seconds, const wchar_t *field) {
  return file::readSaved(in, seconds, countdownRange, field);
}

bool readFinite(file::ByteProducer &in, float &value, const wchar_t *field) {
  return file::readSaved(in, value, anyFinite, field);
}

float clock(double seconds) { return file::savedForm(seconds, file::saved::clock); }

float countdown(double seconds) { return file::savedForm(seconds, countdownRange); }

} // namespace savedvalue
