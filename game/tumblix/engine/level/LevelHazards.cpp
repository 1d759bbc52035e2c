// The level's chomps, fires and money bugs: where a bug's coins may land,
// and their drawing in the objects pass.

#include "tumblix/engine/hazards/Chomp.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/hazards/TarBall.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelDrawing.h"
#include "tumblix/engine/objects/CellLookup.h"
#include "tumblix/engine/passages/Gate.h"
#include "tumblix/engine/passages/Switch.h"
#include "tumblix/engine/scoring/Coin.h"

// A cell is free only when its centre lies on a floor area, no block covers it (a bonus block
// covers all four of its cells), no coin, chomp, switch or tar ball is in it, and no gate starts
// or ends there.
bool Level::cellIsFree(const math::Vector2i &cell) const {
  if (!onFloor(cellCentre(cell)) || m_blockGrid.blockCovering(cell.x, cell.y) ||
      m_objects.has<Coin>(cell) || m_objects.has<Chomp>(cell) || m_objects.has<Switch>(cell) ||
      m_objects.has<TarBall>(cell))
    return false;
  for (const Gate *gate : m_objects.all<Gate>())
    if (celllookup::sameCell(worldToCell(gate->from()), cell) ||
        celllookup::sameCell(worldToCell(gate->to()), cell))
      return false;
  return true;
}

// Layer 0, the glow, is drawn for every chomp before any body, so no glow lies over a body. Layers
// 1 to layerCount - 1 are drawn only for chomps whose cell lies inside the visible cell rectangle,
// both ends inclusive.
void leveldrawing::chomps(Level &level, video::Canvas &canvas) {
  for (Chomp *chomp : level.objects().all<Chomp>())
    chomp->renderLayer(canvas, 0);
  const math::Vector2i &low = level.visibleCellLow(), &high = level.visibleCellHigh();
  for (uint32_t layer = 1; layer < Chomp::layerCount; ++layer)
    for (Chomp *chomp : level.objects().all<Chomp>()) {
      const math::Vector2i &cell = chomp->cell();
      if (cell.x >= low.x && cell.x <= high.x && cell.y >= low.y && cell.y <= high.y)
        chomp->renderLayer(canvas, layer);
    }
}

void leveldrawing::fires(Level &level, video::Canvas &canvas) {
  for (Fire *fire : level.objects().all<Fire>())
    if (level.isVisible(fire->bounds()))
      fire->render(canvas);
}

// With the layer as the outer loop, a layer of every visible bug is drawn before the next layer of
// any of them, so no bug's lower layer covers another bug's upper one.
void leveldrawing::moneyBugs(Level &level, video::Canvas &canvas) {
  for (uint32_t layer = 0; layer < MoneyBug::layerCount; ++layer)
    for (MoneyBug *bug : level.objects().all<MoneyBug>())
      if (level.isVisible(bug->bounds()))
        bug->renderLayer(canvas, layer);
}
