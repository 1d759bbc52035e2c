/*
 * Gives the options, help and calibration pages what they share: the two gradient colours, fixed
 * enter and exit times, a full-screen gradient box, a white glow under a label's text, and the
 * Menu button. Each helper changes or adds to the page or widget it is given, and the adders
 * return what they made.
 */
#include "tumblix/gui/OptionsLooks.h"

#include "gui/AppearAnimations.h"
#include "gui/Box.h"
#include "gui/ButtonListener.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/PageKit.h"
#include "xstring/String.h"

namespace GUI {

math::Color optionsDeepColor() { return math::Color(0.19215687f, 0.69803923f, 1.0f, 1.0f); }

math::Color optionsPaleColor() { return math::Color(0.67843137f, 0.89019608f, 0.96862745f, 1.0f); }

void setOptionsTransitions(Page *page) {
  page->stateTransition(Page::ENTER).duration = 0.4f;
  page->stateTransition(Page::EXIT).duration = 0.3f;
}

Box *addOptionsBackground(Page *page) {
  const math::Color deep = optionsDeepColor(), pale = optionsPaleColor();
  Box *box = addScreenBox(page, deep);
  box->setGradient(deep, pale, deep, pale);
  return box;
}

void addGlowUnder(Label *label) {
  static const Symbol glow = Symbol::intern(L"fontMediumGlow");
  // A null label is ignored, so callers may pass one that was never made.
  if (label)
    setHalo(label->text().format(), glow, math::Color(1.0f, 1.0f, 1.0f, 0.8f));
}

GameButton *addOptionsMenuButton(Page *page, ButtonListener *listener, float x, float y) {
  const PageNames &n = pageNames();
  GameButton *menu = addGameButton(page, x, y, n.pictures.splatSmall, n.fonts.fontMedium,
                                   String(L"Menu"), plumColor(), math::Color::white);
  // The listener is added only after the button is placed and animated, and it hears that button's
  // clicks.
  addAppearAnimations(menu, 0.0f, 0.4f, 0.3f, true);
  menu->addListener(listener);
  return menu;
}

} // namespace GUI
