#pragma once
// How far from the world's origin a level reaches: a saved position (the
// camera's, a ball's start, an object's) lies within it along x and y, and
// a level file whose ball starts beyond it is refused, so that whatever play
// saves is taken when it is read back.

#include "file/SavedFloat.h"

namespace worldextent {

// Units either way from the origin: 21845 cells, far beyond the floor of any
// level the level writer makes (its rooms are centred on the origin and a
// few dozen cells across), and still where a float holds a position to a
// hundredth of a unit.
constexpr double units = 65536.0;

// A coordinate along x or y of a saved position.
constexpr file::SavedRange coordinate = file::saved::within(-units, units);

} // namespace worldextent
