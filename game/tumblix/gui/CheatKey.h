#pragma once
// An invisible widget that watches one hidden touch gesture: a press at its
// centre, then a drag through its quarters in a fixed order, released at the
// end, opens the tester options page "optionsTester". It never consumes an
// event.

#include "gui/Widget.h"

#include <cstdint>

namespace GUI {

class CheatKey : public Widget {
public:
  CheatKey() = default;

  bool onPointerDown(const framework::InputEvent &event) override;
  bool onPointerMove(const framework::InputEvent &event) override;
  bool onPointerUp(const framework::InputEvent &event) override;
  bool isCullable() const override { return false; }

  // The region of a point in the widget's own coordinates: 4 within 60
  // pixels of the centre, else the quarter: 1 upper right, 2 lower right,
  // 0 upper left, 3 lower left.
  static uint32_t region(math::Vector2 local);

  bool tracking() const { return m_tracking; }
  uint32_t step() const { return m_step; }

private:
  uint32_t regionOf(const framework::InputEvent &event) const;

  bool m_tracking = false;
  uint32_t m_step = 0;
};

} // namespace GUI
