#pragma once
// The ranges that places, distances and directions of the level's saved
// records keep, and the frame a countdown may end past its bound. No level
// the level writer makes, nor any play in one, reaches them; a value beyond
// is damage, refused naming its field.

#include "file/BinaryPrimitives.h"
#include "file/SavedFloat.h"
#include "math/Vector2.h"

namespace savedbounds {

// How far from the origin any place of a level may lie, in world units on
// each axis: over 20000 cells, where the largest level spans a few hundred.
constexpr double worldExtent = 65536.0;
// A coordinate of a place in the level's plane.
constexpr file::SavedRange coordinate = file::saved::within(-worldExtent, worldExtent);
// A distance between two places, or a box's side: no longer than the
// world's diagonal.
constexpr file::SavedRange distance = file::saved::within(0.0, 3.0 * worldExtent);
// The way from one place of the world to another, on one axis.
constexpr file::SavedRange span = file::saved::within(-2.0 * worldExtent, 2.0 * worldExtent);
// How far from the window's corner, in pixels, a place on it may lie: far
// past any window's size.
constexpr double pixelExtent = 65536.0;
constexpr file::SavedRange pixels = file::saved::within(-pixelExtent, pixelExtent);
// A component of a unit direction, with the rounding of its normalisation.
constexpr file::SavedRange direction = file::saved::within(-1.001, 1.001);

// The longest step a frame takes: a countdown may end this far below zero,
// an age this far past its lifetime.
constexpr double longestFrame = 1.0 / 30.0;

// A point's x and y, each a coordinate.
inline bool readPoint(file::ByteProducer &in, math::Vector2 &point, const wchar_t *field) {
  const bool x = file::readSaved(in, point.x, coordinate, field);
  const bool y = file::readSaved(in, point.y, coordinate, field);
  return x && y;
}

// A place taken as a coordinate that lies beyond the level's reach (its
// grid and the margin round it): the record is refused naming the field and
// the place. False.
inline bool refuseBeyondReach(file::ByteProducer &in, const math::Vector2 &point,
                              const wchar_t *field) {
  return file::refuseSaved(in,
                           String(field) + String::format(L" is (%g, %g), beyond the level's reach",
                                                          double(point.x), double(point.y)));
}

// The point as a reader takes it: play may carry a moving object's place
// anywhere, and what it leaves is always read back.
inline void writePlace(const math::Vector2 &point, file::ByteReceiver &out) {
  file::write(file::savedForm(point.x, coordinate), out);
  file::write(file::savedForm(point.y, coordinate), out);
}

} // namespace savedbounds
