#include "tumblix/gui/PageBonusCharge.h"

#include "gui/AppearAnimations.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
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
  setPosition(video::Window::screenCenter());

  m_glow = addImage(this, -20.0f, 15.0f, SYM(L"textBonusGlow"));
  addImage(this, -20.0f, 15.0f, SYM(L"textBonus"));
  m_count = addLabel(this, 0.0f, -10.0f, n.fonts.fontStroke, math::Color::white);
  addAppearAnimations(m_count, 0.0f, 0.5f, 0.2f, true);
}

void PageBonusCharge::afterEnter() {
  const LevelValues level = levelValues();
  const math::Color color = colorValue(level.bonusColor);
  m_glow->setColor(color);
  m_count->text().format().color = color;
  m_count->setText(colorName(level.bonusColor) + String::format(L" x%u!", level.bonusCount));
}

} // namespace GUI
