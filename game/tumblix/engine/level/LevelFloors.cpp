// Which floor area holds a point.

#include "tumblix/engine/bodies/FloorArea.h"
#include "tumblix/engine/level/Level.h"

// The index of the first area that accepts the point; 0 also when none does, which is the same
// answer as for the first area.
uint32_t Level::floorAreaAt(const math::Vector3 &point) const {
  for (uint32_t i = 0; i < m_objects.all<FloorArea>().size(); ++i)
    if (m_objects.all<FloorArea>()[i]->accepts(point))
      return i;
  return 0;
}

bool Level::onFloor(const math::Vector3 &point) const {
  for (const FloorArea *area : m_objects.all<FloorArea>())
    if (area->accepts(point))
      return true;
  return false;
}
