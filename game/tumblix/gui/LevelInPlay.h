#pragma once
// What the game's pages read of the level in play. Pages outlive levels
// (a notice plays out after a restart was refused, or after the tester
// left the level), so without a level every value reads 0.

#include <cstdint>

class PlayView;

namespace GUI {

// The engine's level, or null.
PlayView *levelInPlay();

struct LevelValues {
  uint32_t score = 0;
  uint32_t timeBonus = 0;
  uint32_t ballBonus = 0;
  uint32_t total = 0;
  uint32_t balls = 0;
  unsigned bonusColor = 0;
  unsigned bonusCount = 0;
};
LevelValues levelValues();

} // namespace GUI
