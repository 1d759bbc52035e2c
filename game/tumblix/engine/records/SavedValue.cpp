/*
 * Forwards each savedvalue call to the file layer: clocks are checked, read and written against
 * the one range file::saved::clock, and every refusal lands in the file layer's shared refusal
 * record.
 */
#include "tumblix/engine/records/SavedValue.h"

namespace savedvalue {

bool refuse(file::ByteProducer &in, const String &reason) { return file::refuseSaved(in, reason); }

const String &refusal() { return file::savedRefusal(); }

void clearRefusal() { file::clearSavedRefusal(); }

bool checkClock(file::ByteProducer &in, double seconds, const wchar_t *field) {
  return file::checkSaved(in, seconds, file::saved::clock, field);
}

bool readClock(file::ByteProducer &in, float &seconds, const wchar_t *field) {
  return file::readSaved(in, seconds, file::saved::clock, field);
}

// The same range the readers check, so a clock written here always reads back.
float clock(double seconds) { return file::savedForm(seconds, file::saved::clock); }

} // namespace savedvalue
