/*
 * Keeps the grid's cells as one null-filled array of block pointers, cut into columns by a second
 * array of column pointers, so m_columns[c][r] is the cell (origin.x + c, origin.y + r). grow
 * allocates a larger rectangle, copies each pointer to the same absolute cell and frees the old
 * arrays through freeCells. clear deletes the blocks themselves before freeing the arrays. place,
 * take and blockAt index without a bounds test, so callers check contains or occupied first.
 */
#include "tumblix/engine/blocks/BlockGrid.h"

#include "tumblix/engine/blocks/Block.h"

#include <cstdint>

namespace {

// Summed in 64 bits so first + count cannot overflow; e.g. first 2147483640 with count 10 gives
// 2147483650, past INT32_MAX, so false.
bool fitsCellNumbers(int64_t first, int64_t count) {
  // The first cell past the range is a cell number too (end()).
  return first >= INT32_MIN && first + count <= INT32_MAX;
}

} // namespace

void BlockGrid::clear() {
  // The grid owns its blocks, so they are deleted before the arrays that point at them go; at size
  // 0 x 0 the loops do nothing.
  for (int32_t c = 0; c < m_size.width; ++c)
    for (int32_t r = 0; r < m_size.height; ++r)
      delete m_columns[c][r];
  freeCells();
  m_size = math::Size2i();
  m_origin = math::Vector2i();
  m_colouredCount = 0;
}

void BlockGrid::freeCells() {
  if (!m_columns)
    return;
  // One block of cells behind the column pointers.
  delete[] m_columns[0];
  // m_columns[0] is the start of the single cell array made in grow, so it is freed first, while
  // the pointer array can still be read.
  delete[] m_columns;
  // Reset so that a later call, such as clear from the destructor, returns early.
  m_columns = nullptr;
}

// A bonus block sits in its lower-left cell, so an empty cell is covered by a bonus to its left,
// below or below-left; e.g. (5, 3) checks (4, 3), then (5, 2), then (4, 2), and only the first
// occupied one is tested for being a bonus.
Block *BlockGrid::blockCovering(int32_t column, int32_t row) const {
  if (occupied(column, row))
    return blockAt(column, row);
  const Block *found = nullptr;
  if (occupied(column - 1, row))
    found = blockAt(column - 1, row);
  else if (occupied(column, row - 1))
    found = blockAt(column, row - 1);
  else if (occupied(column - 1, row - 1))
    found = blockAt(column - 1, row - 1);
  return found && found->kind() == Block::BONUS ? const_cast<Block *>(found) : nullptr;
}

uint32_t BlockGrid::blockCount() const {
  uint32_t count = 0;
  for (int32_t c = 0; c < m_size.width; ++c)
    for (int32_t r = 0; r < m_size.height; ++r)
      if (m_columns[c][r])
        ++count;
  return count;
}

bool BlockGrid::grow(int32_t x, int32_t y, int32_t w, int32_t h) {
  // An empty rectangle needs no cells, so it succeeds without allocating.
  if (w <= 0 || h <= 0)
    return true;
  if (!fitsCellNumbers(x, w) || !fitsCellNumbers(y, h))
    return false;
  // Both corners inside means the whole rectangle is; the far corner fits int32 after the test
  // above.
  if (contains(x, y) && contains(int32_t(int64_t(x) + w - 1), int32_t(int64_t(y) + h - 1)))
    return true;
  // right and top are exclusive. E.g. a 4 x 3 grid at (0, 0) grown by (-2, 1, 3, 5) gives left -2,
  // bottom 0, right max(1, 4) = 4, top max(6, 3) = 6: 6 x 6 cells from (-2, 0).
  int64_t left = x, bottom = y, right = int64_t(x) + w, top = int64_t(y) + h;
  // With no cells yet, the default origin plays no part in the union.
  if (m_columns) {
    left = left < m_origin.x ? left : m_origin.x;
    bottom = bottom < m_origin.y ? bottom : m_origin.y;
    const int64_t oldRight = int64_t(m_origin.x) + m_size.width;
    const int64_t oldTop = int64_t(m_origin.y) + m_size.height;
    right = right > oldRight ? right : oldRight;
    top = top > oldTop ? top : oldTop;
  }
  const int64_t columns = right - left, rows = top - bottom;
  // Refused before allocating, so the old cells stay as they were.
  if (columns * rows > maxCells)
    return false;
  // The () sets every new cell to null, so cells outside the old rectangle start empty.
  Block **cells = new Block *[size_t(columns * rows)]();
  Block ***arrays = new Block **[size_t(columns)];
  // Each column starts rows cells further into the one array, the layout freeCells relies on.
  for (int64_t c = 0; c < columns; ++c)
    arrays[c] = cells + c * rows;
  for (int32_t c = 0; c < m_size.width; ++c)
    for (int32_t r = 0; r < m_size.height; ++r)
      arrays[m_origin.x + c - left][m_origin.y + r - bottom] = m_columns[c][r];
  // Only the old arrays go; the blocks now sit in the new cells.
  freeCells();
  m_columns = arrays;
  m_origin = math::Vector2i(int32_t(left), int32_t(bottom));
  m_size = math::Size2i(int32_t(columns), int32_t(rows));
  return true;
}

void BlockGrid::place(Block *block, int32_t column, int32_t row) {
  m_columns[column - m_origin.x][row - m_origin.y] = block;
  // take never lowers this count, so it only grows until clear.
  if (block->isNormalOrBonus())
    ++m_colouredCount;
}

Block *BlockGrid::take(int32_t column, int32_t row) {
  Block *&cell = m_columns[column - m_origin.x][row - m_origin.y];
  Block *block = cell;
  cell = nullptr;
  return block;
}
