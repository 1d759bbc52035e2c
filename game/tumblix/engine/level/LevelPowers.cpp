// The powers the level hands out and spreads: a charge on a visible block
// every few seconds, and the targets of a lightning chain.

#include "math/Random.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/blocks/BlockLightning.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/media/GameSound.h"

// The timer must pass chargeInterval strictly, so a timer exactly at the interval waits one more
// step. It then restarts at 0 even when no block ends up charged.
void Level::chargePower(float dt) {
  m_chargeTimer += dt;
  if (m_chargeTimer <= chargeInterval)
    return;
  m_chargeTimer = 0.0;
  math::Vector2i low = m_visibleCellLow, high = m_visibleCellHigh;
  if (!clipToGrid(low, high))
    return;
  m_candidates.clear();
  for (int32_t column = low.x; column <= high.x; ++column)
    for (int32_t row = low.y; row <= high.y; ++row) {
      Block *block = m_blockGrid.blockAt(column, row);
      if (!block)
        continue;
      // One charge on screen at a time.
      if (block->charge() < Block::noCharge)
        return;
      // Only normal, live blocks outside any group may take a charge.
      if (block->kind() == Block::NORMAL && !block->isDead() && block->group() == 0)
        m_candidates.push(block);
    }
  if (m_candidates.isEmpty())
    return;
  // The charge is drawn from 0 to noCharge - 1, and any value below noCharge counts as charged in
  // the check above.
  Block *chosen = m_candidates[uint32_t(Random::globalNext()) % m_candidates.size()];
  chosen->setCharge(uint32_t(Random::globalNext()) % Block::noCharge);
}

void Level::lightningFrom(const Block &block, unsigned depth) {
  // The cells within a radius of 4 (squared distance below 17) around the
  // block's own.
  constexpr int32_t reach = 4;
  const math::Vector2i centre = block.cell();
  math::Vector2i low(centre.x - reach, centre.y - reach), high(centre.x + reach, centre.y + reach);
  // The target count is reset before the early returns, so a chain with no targets leaves 0.
  m_lightningTargetCount = 0;
  if (!clipToGrid(low, high))
    return;
  m_candidates.clear();
  for (int32_t column = low.x; column <= high.x; ++column)
    for (int32_t row = low.y; row <= high.y; ++row) {
      const int32_t dx = column - centre.x, dy = row - centre.y;
      // The squared-distance test keeps (4, 0) at 16 and (3, 2) at 13, and drops (4, 1) at 17 and
      // (3, 3) at 18. Candidates must also be normal or stone, of the same colour, live and in no
      // group.
      Block *other = m_blockGrid.blockAt(column, row);
      if (other && dx * dx + dy * dy < 17 && other->isNormalOrStone() &&
          other->color() == block.color() && !other->isDead() && other->group() == 0)
        m_candidates.push(other);
    }
  if (m_candidates.isEmpty())
    return;
  queueGameSound(SYM(L"lightning"));
  // At most three targets. Each is removed from the candidates so that none is picked twice, and
  // each gets a bolt from the centre cell that carries the source's colour, group and depth.
  while (m_lightningTargetCount < 3 && !m_candidates.isEmpty()) {
    const uint32_t index = uint32_t(Random::globalNext()) % m_candidates.size();
    Block *target = m_candidates.removeAt(index);
    m_lightningTargets[m_lightningTargetCount++] = target;
    auto *bolt = new BlockLightning(*this);
    bolt->setup(centre, target->cell(), block.color(), block.group(), depth);
    m_objects.add(bolt);
  }
}
