#pragma once
// The ranges that many of a saved level's floats share: a place in the
// level's world, a place on the window, and the frame a time may run past
// the end of its own range.

#include "file/SavedFloat.h"

namespace savedextent {

// How far from the origin, in units, a place of a level may lie: levels are
// drawn about the origin, a few hundred units across, and every place play
// reaches lies within reach of their blocks. Far out, a frame's step still
// moves a point by its own size.
constexpr double worldExtent = 65536.0;
constexpr file::SavedRange world = file::saved::within(-worldExtent, worldExtent);
// The way from one place of the world to another.
constexpr file::SavedRange worldSpan = file::saved::within(-2.0 * worldExtent, 2.0 * worldExtent);

// How far from the window's corner, in pixels, a place on it may lie: far
// past any window's size.
constexpr double pixelExtent = 65536.0;
constexpr file::SavedRange pixels = file::saved::within(-pixelExtent, pixelExtent);

// The longest frame play takes (the frame's step is held to 1/30 s): a
// countdown ends at most this far below 0, an age this far past its end.
constexpr double longestFrame = 1.0 / 30.0;

} // namespace savedextent
