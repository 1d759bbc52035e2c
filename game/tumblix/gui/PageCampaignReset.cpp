#include "tumblix/gui/PageCampaignReset.h"

#include "gui/AppearAnimations.h"
#include "gui/Box.h"
#include "gui/Image.h"
#include "gui/WidgetMakers.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/gui/ScorePageParts.h"

namespace GUI {

PageCampaignReset::PageCampaignReset() {
  const PageNames &n = pageNames();
  setName(n.pages.campaignReset);
  setLayerName(n.layers.foreground);
  setModal(true);
  stateTransition(ENTER).duration = 0.3f;
  stateTransition(EXIT).duration = 0.2f;

  addFade(addScreenBox(this, math::Color(0.0f, 0.0f, 0.0f, 0.75f)), 0.0f, 0.3f, 0.2f);

  m_popup = addCentredPopup(this, 0.9f, 0.1f, 0.3f, false);

  addPopupWords(m_popup, String(L"Your game has been reset."));
  m_ok = addPlainButton(m_popup, PlainButton::RECTANGLE, String(L"OK"), 0.0f, -60.0f, 100.0f);
  m_ok->addListener(this);
}

void PageCampaignReset::clicked(Button *button) {
  if (button == m_ok)
    exit();
}

} // namespace GUI
