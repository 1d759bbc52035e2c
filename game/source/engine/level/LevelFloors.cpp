// Cells and world points, and which floor area holds a point.

#include "tumblix/engine/bodies/FloorArea.h"
#include "tumblix/engine/level/Level.h"

#include "math/Scalar.h"

// Cells are cellSize apart and a cell's centre sits at the cell coordinates times cellSize, so
// cell (2, -1) lies at (2*cellSize, -cellSize, 0).
math::Vector3 Level::cellCentre(const math::Vector2i &cell) {
  return math::Vector3(cellSize * float(cell.x), cellSize * float(cell.y), 0.0f);
}

// The corner is half a cell below and to the left of cellCentre for the same coordinates.
math::Vector3 Level::cellCorner(const math::Vector2i &point) {
  const float half = 0.5f * cellSize;
  return math::Vector3(cellSize * float(point.x) - half, cellSize * float(point.y) - half, 0.0f);
}

// Rounds to the nearest cell, so it undoes cellCentre: any point within half a cell of a centre
// maps to that cell.
math::Vector2i Level::worldToCell(const math::Vector3 &point) {
  return math::Vector2i(math::round(point.x / cellSize), math::round(point.y / cellSize));
}

// Gives the index of the first area that accepts the point, but a point on no floor also gives 0,
// so use onFloor to tell the two apart.
uint32_t Level::floorAreaAt(const math::Vector3 &point) const {
  for (uint32_t i = 0; i < m_floorAreas.size(); ++i)
    if (m_floorAreas[i]->accepts(point))
      return i;
  return 0;
}

bool Level::onFloor(const math::Vector3 &point) const {
  for (const FloorArea *area : m_floorAreas)
    if (area->accepts(point))
      return true;
  return false;
}
