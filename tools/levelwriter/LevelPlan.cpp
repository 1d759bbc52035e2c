/*
 * Answers questions about a LevelPlan: whether a cell is floor, which room holds it, which block
 * covers it, the rectangle spanning every room, and whether a block carries a colour. roomAt
 * builds on Room::isFloor.
 */
#include "LevelPlan.h"

#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/objects/BlockColors.h"

namespace levelwriter {

// A cell is floor when it lies in the room's rectangle and in none of its islands.
bool Room::isFloor(int32_t column, int32_t row) const {
  if (!area.contains(column, row))
    return false;
  for (const CellRect &island : islands)
    if (island.contains(column, row))
      return false;
  return true;
}

// Returns the index of the first room whose floor holds the cell, or -1.
int LevelPlan::roomAt(int32_t column, int32_t row) const {
  for (size_t i = 0; i < rooms.size(); ++i)
    if (rooms[i].isFloor(column, row))
      return int(i);
  return -1;
}

const PlacedBlock *LevelPlan::blockAt(int32_t column, int32_t row) const {
  for (const PlacedBlock &block : blocks) {
    // A bonus block covers 2 x 2 cells from its lower-left cell; other kinds cover one.
    const int32_t reach = block.kind == Block::BONUS ? 1 : 0;
    if (column >= block.column && column <= block.column + reach && row >= block.row &&
        row <= block.row + reach)
      return &block;
  }
  return nullptr;
}

CellRect LevelPlan::bounds() const {
  // With no rooms, the default CellRect is returned unchanged.
  CellRect all;
  for (size_t i = 0; i < rooms.size(); ++i) {
    const CellRect &r = rooms[i].area;
    if (i == 0) {
      all = r;
      continue;
    }
    all.left = r.left < all.left ? r.left : all.left;
    all.bottom = r.bottom < all.bottom ? r.bottom : all.bottom;
    all.right = r.right > all.right ? r.right : all.right;
    all.top = r.top > all.top ? r.top : all.top;
  }
  return all;
}

bool isColoured(const PlacedBlock &block) {
  // Only normal and bonus blocks with a colour index below COLOR_COUNT count as coloured.
  return (block.kind == Block::NORMAL || block.kind == Block::BONUS) && block.colour < COLOR_COUNT;
}

} // namespace levelwriter
