#pragma once
// The look of one state of the radio button that switches a score list
// between the campaign and single levels: a black box with the label, half
// transparent until selected, when a sky-blue frame shows round it.

#include "gui/Widget.h"
#include "math/Vector2.h"
#include "xstring/String.h"

#include <cstdint>

namespace GUI {

class ModeButtonAppearance : public Widget {
public:
  // state: 0 normal, 1 highlight, 2 down (selected).
  ModeButtonAppearance(const String &label, uint32_t state, const math::Vector2 &size);

  void draw(video::Canvas &canvas) override;
  math::Rectangle localRectangle() const override;
  // The widget's own state, then the label.
  void serialize(file::ByteReceiver &out) const override;
  void deserialize(file::ByteProducer &in) override;

  uint32_t state() const { return m_state; }
  const String &label() const { return m_label; }
  void setLabel(const String &label) { m_label = label; }

private:
  uint32_t m_state;
  math::Vector2 m_size;
  String m_label;
};

} // namespace GUI
