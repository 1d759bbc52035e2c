#pragma once
// The online scores panel of the score pages: the globe with the player's
// pin, rank and message, driving location, the posting question, the post
// and the records requests of one page.

#include "gui/Widget.h"

#include <cstdint>

namespace GUI {

class GlobalScores : public Widget {
public:
  GlobalScores() = default;

  using Widget::update;
  // What the panel shows: 0 the world, 1 the campaign, 2 a saved campaign
  // (by index), 3 a level, 4 a level from further away.
  void update(uint32_t mode, uint32_t savedIndex, uint32_t level) {
    m_mode = mode;
    m_savedIndex = savedIndex;
    m_level = level;
  }

  uint32_t mode() const { return m_mode; }
  uint32_t savedIndex() const { return m_savedIndex; }
  uint32_t level() const { return m_level; }

private:
  uint32_t m_mode = 5;
  uint32_t m_level = 0;
  uint32_t m_savedIndex = 0;
};

} // namespace GUI
