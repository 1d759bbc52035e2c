// What the level does for and around its blocks: the bonus charge, block
// groups, their freezing and shattering, and the blast that shakes blocks.

#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/level/Level.h"

void Level::resetBonusCharge() {
  m_bonusColor = COLOR_NONE;
  m_bonusCount = 1;
}

// The ball gets the colour before the reset clears it to COLOR_NONE.
void Level::dischargeBonus() {
  m_ball->bonusDischarge(m_bonusColor);
  resetBonusCharge();
}

// Counts freezes still spreading in a group; the first one for a group creates its entry at 1.
void Level::freezeCounted(unsigned group) {
  if (unsigned *count = m_groupCounts.lookup(group))
    ++*count;
  else
    m_groupCounts.put(group, 1u);
}

// Never goes below 0 and ignores an unknown group; a count reaching 0 lets updateGroupTimers
// schedule the group's shatter.
void Level::freezeSpreadDone(unsigned group) {
  if (unsigned *count = m_groupCounts.lookup(group))
    if (*count > 0)
      --*count;
}

// Freezes live, same-coloured, ungrouped normal or stone neighbours into this block's group; for a
// bonus block with origin (5, 5) the cells tried are (5, 7), (6, 7), (7, 6), (7, 5), (6, 4), (5,
// 4), (4, 5) and (4, 6). Round blocks and other kinds spread nowhere.
void Level::spreadFreeze(const Block &block) {
  static const math::Vector2i single[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  // Around the 2 x 2 cells of a bonus block from its origin cell.
  static const math::Vector2i bonus[] = {{0, 2},  {1, 2},  {2, 1},  {2, 0},
                                         {1, -1}, {0, -1}, {-1, 0}, {-1, 1}};
  const math::Vector2i *cells = nullptr;
  uint32_t count = 0;
  if (block.kind() == Block::BONUS) {
    cells = bonus;
    count = 8;
  } else if (block.kind() == Block::NORMAL || block.kind() == Block::UNBREAKABLE ||
             block.kind() == Block::STONE) {
    cells = single;
    count = 4;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t column = block.cell().x + cells[i].x, row = block.cell().y + cells[i].y;
    if (!m_blockGrid.occupied(column, row))
      continue;
    Block *next = m_blockGrid.blockAt(column, row);
    // Only group 0 blocks are taken, so a neighbour that already belongs to a group is left as it
    // is.
    if (next->isNormalOrStone() && next->color() == block.color() && !next->isDead() &&
        next->group() == 0)
      next->freezeInGroup(block.group());
  }
}

void Level::updateGroupTimers(float dt) {
  uint32_t i = 0;
  // i only advances past a timer that is still running; removeAt closes the gap, so the same index
  // is read again.
  while (i < m_groupTimers.size()) {
    GroupTimer &timer = m_groupTimers[i];
    timer.seconds -= dt;
    if (timer.seconds > 0.0f) {
      ++i;
      continue;
    }
    const uint32_t group = timer.group;
    m_groupTimers.removeAt(i);
    const math::Vector2i first = m_blockGrid.origin(), past = m_blockGrid.end();
    for (int32_t column = first.x; column < past.x; ++column)
      for (int32_t row = first.y; row < past.y; ++row) {
        Block *block = m_blockGrid.blockAt(column, row);
        if (block && !block->isDead() && block->group() == group)
          block->shatterIce();
      }
  }
  // Groups whose every freeze has spread break together a moment later.
  m_groupKeys.clear();
  // Keys are gathered first so the map is not changed while forEach walks it.
  m_groupCounts.forEach([this](const unsigned &group, const unsigned &count) {
    if (count == 0)
      m_groupKeys.push(group);
  });
  for (uint32_t group : m_groupKeys) {
    // Removing the count schedules each finished group once; the new timer is first decremented on
    // the next call.
    m_groupTimers.push(GroupTimer{group, 0.2f});
    m_groupCounts.remove(group);
  }
}

void Level::blast(const math::Vector3 &centre, float radius, float strength) {
  const math::Vector3 reach(radius, radius, 0.0f);
  math::Vector2i low, high;
  cellRange(centre - reach, centre + reach, low, high);
  if (!clipToGrid(low, high))
    return;
  for (int32_t column = low.x; column <= high.x; ++column)
    for (int32_t row = low.y; row <= high.y; ++row) {
      if (!m_blockGrid.occupied(column, row))
        continue;
      Block *block = m_blockGrid.blockAt(column, row);
      if (block->isDead() || block->frozen() ||
          (block->kind() != Block::NORMAL && block->kind() != Block::UNBREAKABLE))
        continue;
      math::Vector3 d = block->getPosition() - centre;
      d.z = 0.0f;
      const float squared = d.lengthSquared();
      // Squared distances reject far blocks without a square root, and a block exactly at the
      // centre is skipped before the division below.
      if (squared == 0.0f || squared > radius * radius)
        continue;
      const float distance = d.length();
      // The push points away from the centre and falls off linearly: strength 10, radius 100 and a
      // block 50 away give 10 × 0.5 / 50 = 0.1, a shake vector of length 5.
      const float push = strength * (1.0f - distance / radius) / distance;
      // Blocks within one cell start at once; beyond that the delay grows by 1 for every 30 units,
      // so the shake spreads outward.
      const float delay = (distance > cellSize ? distance - cellSize : 0.0f) / 30.0f;
      block->startShake(math::Vector2(d.x * push, d.y * push), delay);
    }
}

void Level::addSplat(const math::Vector3 &position, unsigned colour) {
  m_splatter.add(math::Vector2(position.x, position.y), colorValue(colour));
}
