// How the level's coins are drawn: idle coins on screen in one batch, moving
// ones by themselves.

#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelDrawing.h"
#include "tumblix/engine/scoring/Coin.h"

void leveldrawing::coins(Level &level, video::Canvas &canvas) {
  const math::Vector2i &low = level.visibleCellLow(), &high = level.visibleCellHigh();
  for (Coin *coin : level.objects().all<Coin>()) {
    if (coin->state() != Coin::IDLE) {
      coin->render(canvas);
      continue;
    }
    const math::Vector2i &cell = coin->cell();
    if (cell.x >= low.x && cell.x <= high.x && cell.y >= low.y && cell.y <= high.y)
      level.batches().coin().add(math::Vector2(coin->position.x, coin->position.y),
                                 math::Color::white);
  }
  level.batches().coin().draw(canvas, level.spriteSize());
}
