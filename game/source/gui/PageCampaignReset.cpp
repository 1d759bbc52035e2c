/*
 * Shows a modal notice that the game was reset. A dark shade fades in over the screen, a popup
 * bounces in and shrinks away on exit, and its single OK button closes the page.
 */
#include "gui/PageCampaignReset.h"

#include "animation/AnimationDefinition.h"
#include "gui/AppearAnimations.h"
#include "gui/Box.h"
#include "gui/GamePages.h"
#include "gui/Image.h"
#include "gui/PlainButton.h"
#include "gui/ScorePageParts.h"
#include "gui/WidgetMakers.h"
#include "video/Window.h"

namespace GUI {

namespace {
// Easing kinds passed to the channel makers.
constexpr int LINEAR = 1, EASE_IN_OUT = 2;
}

PageCampaignReset::PageCampaignReset() {
  using Definition = animation::AnimationDefinition;
  const PageNames &n = pageNames();
  setName(n.pages.campaignReset);
  setLayerName(n.layers.foreground);
  setModal(true);
  stateTransition(ENTER).duration = 0.3f;
  stateTransition(EXIT).duration = 0.2f;

  // A black box at 75% opacity over the whole screen dims the game behind it; it fades using the
  // page's 0.3 s enter and 0.2 s exit times.
  addFade(addScreenBox(this, math::Color(0.0f, 0.0f, 0.0f, 0.75f)), 0.0f, 0.3f, 0.2f);

  const math::Vector2 centre = video::Window::screenCenter();
  m_popup = addImage(this, centre.x, centre.y, n.pictures.popup);
  auto *in = new Definition;
  in->setChannel(Definition::uniformScaleName(),
                 makeBounceChannel(0.9f, 0.0f, 0.1f, 0.3f, EASE_IN_OUT, 0.1f));
  m_popup->setAnimation(ENTER, in);
  auto *out = new Definition;
  out->setChannel(Definition::uniformScaleName(), makeChannel(1.0f, 0.0f, -1.0f, 0.2f, LINEAR));
  m_popup->setAnimation(EXIT, out);

  addPopupWords(m_popup, String(L"Your game has been reset."));
  m_ok = addPlainButton(m_popup, PlainButton::RECTANGLE, String(L"OK"), 0.0f, -60.0f, 100.0f);
  m_ok->addListener(this);
}

// Only the OK button has this page as a listener, and any other button is ignored here.
void PageCampaignReset::clicked(Button *button) {
  if (button == m_ok)
    exit();
}

} // namespace GUI
