#pragma once
// The floats of a saved state (a saved game, a player's profile): each is
// taken only within the range that play can leave it in, so that what is
// taken plays as a game does and is written back as it was read. Every
// saved float is read here, never plainly: a value outside its range (or
// not a number) is damage, the producer is marked so that the whole file is
// refused, and the field is named for the refusal's line. A periodic value
// (an angle, a phase) is taken modulo its period instead.

#include "file/ByteProducer.h"
#include "xstring/String.h"

#include <cstdint>

namespace file {

// The longest time a clock that runs without end may hold: 2^32 s, over 136
// years. No game is played, or left open, that long; a clock taken up to it
// still advances by a frame's time in double precision, and its f32 form
// (2^32 is exact) reads back unchanged.
constexpr double savedClockLimit = 4294967296.0;

// What a saved float may hold: low to high, both taken. A periodic range
// takes any finite value, brought into [low, high) by whole periods.
struct SavedRange {
  double low;
  double high;
  bool periodic = false;
  // Appended to a value in a refusal's line (" s" for seconds).
  const wchar_t *unit = L"";
};

namespace saved {
// A clock that runs as long as the game does.
constexpr SavedRange clock{0.0, savedClockLimit, false, L" s"};
// A time that only grows from 0, up to the longest play lets it reach.
constexpr SavedRange timeUpTo(double longest) { return {0.0, longest, false, L" s"}; }
// A countdown or a time that may end a frame past its bounds.
constexpr SavedRange timeWithin(double low, double high) { return {low, high, false, L" s"}; }
constexpr SavedRange within(double low, double high) { return {low, high, false, L""}; }
// An angle in degrees, taken modulo a turn.
constexpr SavedRange degrees{0.0, 360.0, true, L""};
// A value between 0 and 1 (a fraction, a colour channel).
constexpr SavedRange unit{0.0, 1.0, false, L""};
} // namespace saved

// The ranges of a drawn part's places (positions, offsets, origins), lengths
// (sizes, widths), scales and a text's spacings (the widths of the lines
// under and through it, its fixed advance from letter to letter, the gap
// between its lines) in its record, and whose the part is. A part's record
// (a billboard's, a text's) read on its own (from a billboard file) takes
// wide ranges; as a part of a saved page, its widget gives the narrower ones
// its pages leave it in, and its own name for the refusal.
struct SavedExtents {
  SavedRange place;
  SavedRange length;
  SavedRange scale;
  // Stands before the field in a refusal's line ("the image "logo"'s
  // billboard" + "'s size"); null: the part's own kind ("a billboard").
  const wchar_t *owner = nullptr;
  SavedRange spacing = saved::within(-1048576.0, 1048576.0);
};

// Reads one f32 and takes it within the range: false, the value 0 and the
// producer marked damaged when it is refused or the record is cut short.
bool readSaved(ByteProducer &in, float &value, const SavedRange &range, const wchar_t *field);
// The same, for a value kept in double precision.
bool readSaved(ByteProducer &in, double &value, const SavedRange &range, const wchar_t *field);
// n values in a row, each within the range.
bool readSaved(ByteProducer &in, float *values, uint32_t n, const SavedRange &range,
               const wchar_t *field);

// The check alone, for a value read already: false, the producer marked
// damaged and the field named, for one outside the range (a periodic range
// refuses only a value that is not finite).
bool checkSaved(ByteProducer &in, double value, const SavedRange &range, const wchar_t *field);

// The f32 a writer saves for a value it holds: brought into the range (by
// whole periods for a periodic one, else held to its ends), so that whatever
// play leaves is taken when it is read back. A value that is not a number
// (or an infinite angle) is left not a number: no play leaves one, and the
// snapshot's writer then keeps the file there rather than save a game whose
// value it would have to make up.
float savedForm(double value, const SavedRange &range);

// Refuses the record for a reason of the reader's own: the producer is
// marked damaged and the reason kept for the refusal's line. False.
bool refuseSaved(ByteProducer &in, const String &reason);

// Said by the reader of a saved field as it starts to read it: the producer
// may note where it lies, and the field is kept as the one read last, for a
// refusal that can name no field of its own (a record whose reader only
// finds at its end that it ran short).
void noteSavedField(ByteProducer &in, const wchar_t *field);
// The field noted last since the last clearSavedRefusal (empty when none).
const String &savedFieldReadLast();

// The first reason kept since the last clearSavedRefusal (empty when none).
// A reader of a whole file clears it (and the field read last) before it
// reads and, when it refuses, names what was wrong with it.
const String &savedRefusal();
void clearSavedRefusal();
// The reason kept; or, when none was, what was refused as cut short or
// damaged after the field read last ("the level's state is cut short or
// damaged after a coin's speed").
String savedRefusalOf(const String &what);

} // namespace file
