#pragma once
// The wall records of rooms and islands. Each wall is stored already offset
// by the ball's radius, so that the wall set's contact test holds the
// ball's centre that far from the cells' edges: inside a room's rectangle,
// outside an island's, whose corners are rounded to the radius. The border
// strip runs along the cells' edges on the side away from the floor, where
// the ball never rolls: outside a room's cells, inside an island's.

#include "LevelPlan.h"

class WallSet;

namespace levelwriter {

// Width of the border strip, world units.
constexpr float borderWidth = 1.5f;

void writeRoomWalls(const CellRect &room, WallSet &walls);
void writeIslandWalls(const CellRect &island, WallSet &walls);

} // namespace levelwriter
