// How the level's coins are drawn: idle coins on screen in one batch, moving
// ones by themselves.

#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/scoring/Coin.h"

void Level::renderCoins(video::Canvas &canvas) {
  const math::Vector2i &low = m_visibleCellLow, &high = m_visibleCellHigh;
  for (Coin *coin : m_objects.all<Coin>()) {
    if (coin->state() != Coin::IDLE) {
      coin->render(canvas);
      continue;
    }
    const math::Vector2i &cell = coin->cell();
    if (cell.x >= low.x && cell.x <= high.x && cell.y >= low.y && cell.y <= high.y)
      m_batches.coin().add(math::Vector2(coin->position.x, coin->position.y), math::Color::white);
  }
  m_batches.coin().draw(canvas, m_spriteSize);
}
