#pragma once
// The game's picture button: a face billboard with an optional icon and
// caption over it. Pressed, it draws a white silhouette of its face and its
// icon and caption in sky blue. Clicks, hover, dimming, listeners and sounds
// are the button base's.

#include "gui/Button.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "text/TextFormat.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

namespace GUI {

class GameButton : public Button {
public:
  GameButton();

  void draw(video::Canvas &canvas) override;
  // The caption's box (1.5 times as wide, twice a line high), grown by the
  // icon's rectangle and the central 75 % of the face's; empty for none.
  math::Rectangle localRectangle() const override;
  // Loads the face's and the icon's textures.
  void touch() override;

  // Billboard prototypes; the empty symbol draws none.
  Symbol image;
  math::Color imageColor;
  math::Vector2 imageScale{1.0f, 1.0f};
  // The face while dimmed, when set.
  Symbol dimmedImage;
  Symbol icon;
  math::Color iconColor;
  String text;
  text::TextFormat textFormat;
};

} // namespace GUI
