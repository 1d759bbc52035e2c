#pragma once
// What the options, help and calibration pages share: the sky gradient
// behind them, their Menu button, and their transition times.

#include "math/Color.h"

namespace GUI {

class Box;
class ButtonListener;
class GameButton;
class Label;
class Page;

// The gradient's two colours, the deeper one first.
math::Color optionsDeepColor();
math::Color optionsPaleColor();

// Enter 0.4 s, exit 0.3 s.
void setOptionsTransitions(Page *page);
// A full-window box whose corners alternate the deep and the pale colour.
Box *addOptionsBackground(Page *page);
// A soft white light drawn under the label's letters ("fontMediumGlow", for
// words in "fontMedium"): the switches' words are of a blue too near the
// sky's to stand out by themselves.
void addGlowUnder(Label *label);
// "Menu" on the small splat, plum and white, bouncing in and shrinking out,
// heard by the listener.
GameButton *addOptionsMenuButton(Page *page, ButtonListener *listener, float x, float y);

} // namespace GUI
