#pragma once
// A flat button: a rectangle or an arrow drawn from a fill and an outline,
// with a caption. Pressed, it moves by a pixel and glows over its
// neighbours. Clicks, dimming, listeners and sounds are the button base's.

#include "gui/Button.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "text/TextFormat.h"
#include "xstring/String.h"

#include <cstdint>

namespace GUI {

class PlainButton : public Button {
public:
  enum Shape : uint32_t { RECTANGLE = 0, ARROW_LEFT = 1, ARROW_RIGHT = 2 };

  PlainButton();

  void draw(video::Canvas &canvas) override;
  // The glow, only while pressed.
  void drawOverlay(video::Canvas &canvas) override;
  // Centred, of the size.
  math::Rectangle localRectangle() const override;

  // The outline's corners of a shape, moved inward by half the line width
  // when inside, outward otherwise; their count (0 for an unknown shape).
  static uint32_t outlinePoints(uint32_t shape, math::Vector2 size, float lineWidth, bool inside,
                                math::Vector2 points[5]);

  uint32_t shape = RECTANGLE;
  math::Vector2 size;
  math::Color fillColor;
  math::Color outlineColor;
  float lineWidth = 1.0f;
  bool outlineInside = true;
  String text;
  text::TextFormat textFormat;
};

} // namespace GUI
