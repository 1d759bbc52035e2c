#pragma once
// The times, speeds and angles of a saved game's records, read so that what
// is taken keeps play finite and is written back as it was read. A value that
// is not a number, or a time no play can reach, is damage: the producer is
// marked, so that the whole file is refused, and the field is named for the
// refusal's line.

#include "file/ByteProducer.h"
#include "file/ByteReceiver.h"
#include "file/SavedFloat.h"
#include "xstring/String.h"

#include <cstdint>

namespace savedvalue {

// The longest time a saved clock may hold: 2^32 s, over 136 years. No game
// is played, or left open, that long, so every time play can save lies
// below it; the largest float (about 3.4e38 s) lies far above it, and times
// that large make a clock's product with a speed overflow or stop moving. A
// clock taken up to it still advances by a frame's time in double
// precision, and its f32 form (2^32 is exact) reads back unchanged.
constexpr double clockLimit = file::savedClockLimit;

// Each reads one f32; a value refused reads as 0, as the stream's own
// readers leave one, and marks the producer, so a reader that tests
// overrun() at the end of its record refuses it.
//
// A time that only grows in play (seconds in a state, an age, a play time):
// from 0 to clockLimit.
bool readClock(file::ByteProducer &in, float &seconds, const wchar_t *field);

// The checks alone, for a value read already: false, the producer marked
// damaged and the field named, for one that is refused.
bool checkClock(file::ByteProducer &in, double seconds, const wchar_t *field);

// The f32 a writer saves for a clock kept in double precision: held to the
// range a reader takes, so that a clock read at the limit and then played on
// is written back and read again.
float clock(double seconds);

// Refuses the record for a reason of the reader's own: the producer is
// marked damaged and the reason kept for the refusal's line. False.
bool refuse(file::ByteProducer &in, const String &reason);

// The first reason kept since the last clearRefusal (empty when none). A
// reader of a whole file clears it before it reads and, when it refuses,
// names what was wrong with it.
const String &refusal();
void clearRefusal();

} // namespace savedvalue
