#pragma once
// Where the bonus colour's card stands on a window of the given size: at
// its middle, where its page is made, or a fifth of the window's height
// above or below it, where the level puts it at each pickup, away from the
// ball. The only places the card's page is ever moved to.

#include "math/Vector2.h"

namespace bonuscard {

enum Side { BELOW = -1, MIDDLE = 0, ABOVE = 1 };

inline math::Vector2 place(math::Vector2 window, Side side) {
  const float middle = 0.5f * window.y;
  const float shift = 0.2f * window.y;
  return math::Vector2(0.5f * window.x, side == ABOVE   ? middle + shift
                                        : side == BELOW ? middle - shift
                                                        : middle);
}

} // namespace bonuscard
