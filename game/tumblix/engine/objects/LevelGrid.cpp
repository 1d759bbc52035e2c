#include "tumblix/engine/objects/LevelGrid.h"

#include "math/Scalar.h"

#include <cmath>
#include <cstdint>

namespace levelgrid {

namespace {

// A point far off or no number at all (a damaged saved game) still gives a
// cell number the cast can hold, far past any grid.
int32_t cellNumber(float v) {
  constexpr float limit = 1.0e9f;
  if (std::isnan(v))
    return int32_t(limit);
  return int32_t(v < -limit ? -limit : (v > limit ? limit : v));
}

} // namespace

math::Vector3 cellCentre(const math::Vector2i &cell) {
  return math::Vector3(cellSize * float(cell.x), cellSize * float(cell.y), 0.0f);
}

math::Vector3 cellCorner(const math::Vector2i &point) {
  const float half = 0.5f * cellSize;
  return math::Vector3(cellSize * float(point.x) - half, cellSize * float(point.y) - half, 0.0f);
}

math::Vector2i worldToCell(const math::Vector3 &point) {
  return math::Vector2i(math::round(point.x / cellSize), math::round(point.y / cellSize));
}

void cellRange(const math::Vector3 &a, const math::Vector3 &b, math::Vector2i &low,
               math::Vector2i &high) {
  low.x = cellNumber(std::floor(std::fmin(a.x, b.x) / cellSize));
  low.y = cellNumber(std::floor(std::fmin(a.y, b.y) / cellSize));
  high.x = cellNumber(std::ceil(std::fmax(a.x, b.x) / cellSize));
  high.y = cellNumber(std::ceil(std::fmax(a.y, b.y) / cellSize));
}

} // namespace levelgrid
