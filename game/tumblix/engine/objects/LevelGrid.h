#pragma once
// The level's grid in world units: cell (c, r) is centred on (3c, 3r, 0),
// and the lattice point (x, y) of the floor outlines is the lower-left
// corner of cell (x, y).

#include "math/Vector2i.h"
#include "math/Vector3.h"

namespace levelgrid {

// Grid cells are this wide.
inline constexpr float cellSize = 3.0f;

math::Vector3 cellCentre(const math::Vector2i &cell);
math::Vector3 cellCorner(const math::Vector2i &point);
// The cell holding the point; exact halves round down.
math::Vector2i worldToCell(const math::Vector3 &point);
// Inclusive cells covering the box of two world corners.
void cellRange(const math::Vector3 &a, const math::Vector3 &b, math::Vector2i &low,
               math::Vector2i &high);

} // namespace levelgrid
