#include "tumblix/gui/PageResetCampaign.h"

#include "error/Log.h"
#include "gui/AppearAnimations.h"
#include "gui/Box.h"
#include "gui/Image.h"
#include "gui/PageFactory.h"
#include "gui/WidgetMakers.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/LevelRefusal.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/gui/ScorePageParts.h"
#include "tumblix/scores/UserProfile.h"

namespace GUI {

PageResetCampaign::PageResetCampaign() {
  const PageNames &n = pageNames();
  setName(n.pages.resetCampaign);
  setLayerName(n.layers.foreground);
  setModal(true);
  stateTransition(ENTER).duration = 0.4f;
  stateTransition(EXIT).duration = 0.2f;

  addFade(addScreenBox(this, math::Color(0.0f, 0.0f, 0.0f, 0.75f)), 0.0f, 0.4f, 0.2f);

  m_popup = addCentredPopup(this, 0.0f, 1.0f, 0.4f, true);

  addPopupWords(m_popup, String(L"Reset your game?  Your saved scores will remain."));
  m_ok = addPlainButton(m_popup, PlainButton::RECTANGLE, String(L"OK"), -75.0f, -60.0f, 120.0f);
  m_cancel =
      addPlainButton(m_popup, PlainButton::RECTANGLE, String(L"Cancel"), 75.0f, -60.0f, 120.0f);
  m_ok->addListener(this);
  m_cancel->addListener(this);
}

void PageResetCampaign::clicked(Button *button) {
  if (button == m_ok) {
    // The reset takes the player back to the first level: what must give
    // way to a new game (a saved game kept at the start) goes first, or
    // the game is not reset, and the card says why.
    LevelRefusal refusal;
    const Engine *engine = Engine::instance();
    if (engine && !engine->mayMoveOn({Engine::MoveOn::RESET, 0}, refusal.what, refusal.file)) {
      refusal.reset = true;
      logLine(String(L"Game not reset: ") + refusal.account());
      exit();
      if (FrontEnd *frontEnd = FrontEnd::installed())
        frontEnd->levelNotStarted(refusal);
      return;
    }
    UserProfile::instance().resetCampaign();
    exit();
    if (Page *reset = PageFactory::page(pageNames().pages.campaignReset))
      reset->enter();
  } else if (button == m_cancel) {
    exit();
  }
}

} // namespace GUI
