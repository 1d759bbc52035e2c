// What the level draws in its sprite batches: the block field by cell, the
// ice, and the debris of broken blocks.

#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/blocks/Chunk.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelDrawing.h"

#include <cmath>

// Finds what lies in view and draws the block field, its ice and block debris in sprite batches.
// The block field walks the cells from drawnCells three times: first it adds each live block to
// its batch, or lets it draw itself, and draws the batches; then it draws every block's overlay
// above them; then it draws the ice on frozen blocks. Chunks go into the sparkle batch or back
// into the block batches, which are drawn a second time. A box counts as visible when it overlaps
// the visible rectangle, and a box that only touches its edge still counts; fmin and fmax let the
// rectangle's corners come in either order.
bool Level::isVisible(const math::Box3D &box) const {
  const math::Vector3 low = box.minimum(), high = box.maximum();
  return !(high.x < std::fmin(m_visibleMin.x, m_visibleMax.x) ||
           low.x > std::fmax(m_visibleMin.x, m_visibleMax.x) ||
           high.y < std::fmin(m_visibleMin.y, m_visibleMax.y) ||
           low.y > std::fmax(m_visibleMin.y, m_visibleMax.y));
}

// The cell range reaches one column left and one row below the visible cells. The result is
// whatever clipToGrid gives, and on false every caller draws nothing.
bool Level::drawnCells(math::Vector2i &low, math::Vector2i &high) const {
  // A bonus block is kept in its lower-left cell and reaches one cell up and
  // right of it.
  low = math::Vector2i(m_visibleCellLow.x - 1, m_visibleCellLow.y - 1);
  high = m_visibleCellHigh;
  return clipToGrid(low, high);
}

void leveldrawing::blockField(Level &level, video::Canvas &canvas) {
  math::Vector2i low, high;
  if (!level.drawnCells(low, high))
    return;
  for (int32_t column = low.x; column <= high.x; ++column)
    for (int32_t row = low.y; row <= high.y; ++row) {
      Block *block = level.blockGrid().blockAt(column, row);
      if (!block || block->isDead())
        continue;
      const uint32_t batch = LevelBatches::blockIndex(block->kind(), block->color());
      // A block whose kind and colour have no batch draws itself at once, before any batch is
      // drawn.
      if (batch == LevelBatches::none) {
        block->render(canvas);
        continue;
      }
      const math::Vector3 c = block->centre();
      level.batches().block(batch).add(math::Vector2(c.x, c.y), math::Color::white);
    }
  // The batches are drawn before the overlay loop so that the overlays lie over the blocks.
  level.batches().drawBlocks(canvas, level.spriteSize());
  // Unlike the other two loops, this one does not skip dead blocks.
  for (int32_t column = low.x; column <= high.x; ++column)
    for (int32_t row = low.y; row <= high.y; ++row)
      if (Block *block = level.blockGrid().blockAt(column, row))
        block->renderOverlay(canvas);
  for (int32_t column = low.x; column <= high.x; ++column)
    for (int32_t row = low.y; row <= high.y; ++row) {
      Block *block = level.blockGrid().blockAt(column, row);
      if (!block || block->isDead() || !block->frozen())
        continue;
      // A frozen bonus block draws its own ice and is never added to the ice batch.
      if (block->kind() == Block::BONUS) {
        block->renderIce(canvas);
        continue;
      }
      const math::Vector3 c = block->centre();
      level.batches().ice().add(math::Vector2(c.x, c.y), math::Color::white);
    }
  level.batches().ice().draw(canvas, level.spriteSize());
}

void leveldrawing::chunks(Level &level, video::Canvas &canvas) {
  // Room for every chunk, seen or not, so that the batch grows only with the
  // list.
  level.batches().sparkle().reserve(level.objects().all<ChunkNormal>().size());
  for (const ChunkNormal *chunk : level.objects().all<ChunkNormal>())
    if (level.isVisible(chunk->bounds())) {
      const math::Vector3 at = chunk->getPosition();
      level.batches().sparkle().add(math::Vector2(at.x, at.y), chunk->color(), chunk->scale());
    }
  level.batches().sparkle().draw(canvas, level.spriteSize());
  for (const ChunkExplosion *chunk : level.objects().all<ChunkExplosion>()) {
    // An explosion chunk uses its block's batch, tinted and scaled. With no batch for its kind and
    // colour it is not drawn at all.
    const uint32_t batch = LevelBatches::blockIndex(chunk->kind(), chunk->blockColor());
    if (batch == LevelBatches::none || !level.isVisible(chunk->bounds()))
      continue;
    const math::Vector3 at = chunk->getPosition();
    level.batches().block(batch).add(math::Vector2(at.x, at.y), chunk->color(), chunk->scale());
  }
  level.batches().drawBlocks(canvas, level.spriteSize());
}
