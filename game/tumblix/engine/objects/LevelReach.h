#pragma once
// The places an object's record sets (a grid cell, a corner of the cell
// lattice, a point of the level's plane), read and held to the level's
// reach: its grid and the cells round it (LevelContext::withinReach). One
// beyond is damage, never a place of the level: the record is refused
// naming the field and the place as the file holds it ("a chomp's cell is
// (300, 2), beyond the level's reach").
//
// Each reader notes its field, so a test can find every place a record
// holds by its name; a place that play moves (the ball, a coin in flight,
// a tar ball's atoms) is no record's set place and is read as any other
// coordinate (savedbounds::readPoint).

#include "file/ByteProducer.h"
#include "math/Vector2.h"
#include "math/Vector2i.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelGrid.h"
#include "tumblix/engine/records/CellRecord.h"
#include "tumblix/engine/records/SavedBounds.h"

namespace levelreach {

// A place as the file holds it, refused for lying beyond the level's
// reach. False.
inline bool refuseLattice(file::ByteProducer &in, const math::Vector2i &held,
                          const wchar_t *field) {
  return file::refuseSaved(in, String(field) + String::format(L" is (%d, %d), beyond the level's "
                                                              L"reach",
                                                              held.x, held.y));
}

// A point of the plane read already: false, refused, beyond reach.
inline bool holdPoint(const LevelContext &level, file::ByteProducer &in, const math::Vector2 &point,
                      const wchar_t *field) {
  return level.withinReach(point) || savedbounds::refuseBeyondReach(in, point, field);
}

// A grid cell read already, by its centre.
inline bool holdCell(const LevelContext &level, file::ByteProducer &in, const math::Vector2i &cell,
                     const wchar_t *field) {
  const math::Vector3 at = levelgrid::cellCentre(cell);
  return level.withinReach(math::Vector2(at.x, at.y)) || refuseLattice(in, cell, field);
}

// A corner of the lattice read already, by its world point.
inline bool holdCorner(const LevelContext &level, file::ByteProducer &in,
                       const math::Vector2i &corner, const wchar_t *field) {
  const math::Vector3 at = levelgrid::cellCorner(corner);
  return level.withinReach(math::Vector2(at.x, at.y)) || refuseLattice(in, corner, field);
}

// Each reads its place and holds it: false, the place unchanged or left as
// read, when the record is cut short or the place is refused.
inline bool readPoint(const LevelContext &level, file::ByteProducer &in, math::Vector2 &point,
                      const wchar_t *field) {
  return savedbounds::readPoint(in, point, field) && holdPoint(level, in, point, field);
}

inline bool readCell(const LevelContext &level, file::ByteProducer &in, math::Vector2i &cell,
                     const wchar_t *field) {
  return cellrecord::read(in, cell, field) && holdCell(level, in, cell, field);
}

inline bool readCorner(const LevelContext &level, file::ByteProducer &in, math::Vector2i &corner,
                       const wchar_t *field) {
  return cellrecord::read(in, corner, field) && holdCorner(level, in, corner, field);
}

} // namespace levelreach
