/*
 * Reads the engine's play view into plain values for the pages, leaving every field 0 when there
 * is no engine or no level.
 */
#include "tumblix/gui/LevelInPlay.h"

#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/level/PlayView.h"

namespace GUI {

PlayView *levelInPlay() {
  const Engine *engine = Engine::instance();
  return engine ? engine->playView() : nullptr;
}

LevelValues levelValues() {
  LevelValues values;
  if (const PlayView *level = levelInPlay()) {
    values.score = level->score();
    values.timeBonus = level->timeBonus();
    values.ballBonus = level->bonusPoints();
    values.total = level->total();
    values.balls = level->balls();
    values.bonusColor = level->bonusColor();
    values.bonusCount = level->bonusCount();
  }
  return values;
}

} // namespace GUI
