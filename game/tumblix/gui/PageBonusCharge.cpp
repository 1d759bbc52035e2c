/*
 * Builds the bonus counter page in the foreground layer, starting at the window's middle card
 * place. On each entry it recolours the glow and the count from the level's bonus colour. The glow
 * and the text image share one offset. The count label's appear animations match the 0.5 s entry
 * and the 0.2 s exit.
 */
#include "tumblix/gui/PageBonusCharge.h"

#include "gui/AppearAnimations.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "tumblix/engine/level/BonusCardPlace.h"
#include "tumblix/gui/LevelInPlay.h"
#include "tumblix/gui/PageKit.h"
#include "video/Window.h"

namespace GUI {

PageBonusCharge::PageBonusCharge() {
  const PageNames &n = pageNames();
  setName(n.pages.bonusCharge);
  setLayerName(n.layers.foreground);
  stateTransition(ENTER).duration = 0.5f;
  stateTransition(ACTIVE).duration = 1.0f;
  stateTransition(EXIT).duration = 0.2f;
  setPosition(bonuscard::place(video::Window::screenSize(), bonuscard::MIDDLE));

  m_glow = addImage(this, -20.0f, 15.0f, SYM(L"textBonusGlow"));
  addImage(this, -20.0f, 15.0f, SYM(L"textBonus"));
  m_count = addLabel(this, 0.0f, -10.0f, n.fonts.fontStroke, math::Color::white);
  // In the colour of the bonus they were raised for, which a discharge
  // takes from the level while they still show.
  m_glow->setColoredByPlay(true);
  m_count->setColoredByPlay(true);
  addAppearAnimations(m_count, 0.0f, 0.5f, 0.2f, true);
}

bool PageBonusCharge::keepsSavedPlace(math::Vector2 place) const {
  const math::Vector2 window = video::Window::screenSize();
  // A saved position is kept only when it exactly equals one of the three places bonuscard::place
  // gives for the present window size; any other position returns false.
  for (bonuscard::Side side : {bonuscard::BELOW, bonuscard::MIDDLE, bonuscard::ABOVE}) {
    const math::Vector2 given = bonuscard::place(window, side);
    if (place.x == given.x && place.y == given.y)
      return true;
  }
  return false;
}

void PageBonusCharge::afterEnter() {
  const LevelValues level = levelValues();
  const math::Color color = colorValue(level.bonusColor);
  m_glow->setColor(color);
  m_count->text().format().color = color;
  // With a bonus count of 3, the label reads the colour's name followed by " x3!".
  m_count->setText(colorName(level.bonusColor) + String::format(L" x%u!", level.bonusCount));
}

} // namespace GUI
