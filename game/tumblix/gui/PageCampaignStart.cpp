/*
 * Builds and drives the welcome page before a campaign. The constructor lays out the scores
 * backdrop, the online panel, the welcome logo and two buttons, and the page listens to both
 * buttons itself. Each entry refreshes the panel. A click on Menu switches to the home screen. A
 * click on Go! prepares the profile's start, switches to the game screen, then asks the current
 * engine, if there is one, to initialise its level.
 */
#include "tumblix/gui/PageCampaignStart.h"

#include "framework/GameEngine.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/ScorePageParts.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

namespace GUI {

PageCampaignStart::PageCampaignStart() {
  const PageNames &n = pageNames();
  setName(n.pages.campaignStart);
  setLayerName(n.layers.foregroundMenu);

  const math::Vector2 size = video::Window::screenSize();
  const math::Color plum = plumColor();

  addScoresBackdrop(this);
  // The panel is built for the world mode alone, passed as the bit mask that modeBit returns.
  m_scores = new GlobalScores(GlobalScores::modeBit(GlobalScores::WORLD));
  addChild(m_scores);
  static const Symbol logo = Symbol::intern(L"textLogoWelcome");
  addImage(this, 120.0f, size.y - 35.0f, logo);
  addSmallLogo(this, 67.0f, size.y - 17.0f, 0.65f);

  m_menu = addGameButton(this, 50.0f, 30.0f, n.pictures.splatSmall, n.fonts.fontMedium,
                         String(L"Menu"), plum, math::Color::white);
  holdScaleThroughout(m_menu, 0.75f);
  m_go = addGameButton(this, size.x - 65.0f, 30.0f, n.pictures.splatLarge3, n.fonts.font,
                       String(L"Go!"), plum, math::Color::white);
  static const Symbol playName = Symbol::intern(L"play");
  m_go->setName(playName);
  holdScaleThroughout(m_go, 0.6f);
  m_menu->addListener(this);
  m_go->addListener(this);
}

// Each entry asks the panel to refresh in world mode, so it shows fresh data each time the page
// comes up.
void PageCampaignStart::afterEnter() { m_scores->update(GlobalScores::WORLD, 0, 0); }

void PageCampaignStart::clicked(Button *button) {
  if (button == m_menu) {
    screen::ScreenRegistry::instance().switchScreen(screen::screenNames().home);
  } else if (button == m_go) {
    // Goes in as it is: nothing of the player's changes before the start.
    UserProfile::instance().prepareStart();
    // The screen switches before levelInit runs, so the level is set up with the game screen
    // already selected. With no current engine, only the switch happens.
    screen::ScreenRegistry::instance().switchScreen(screen::screenNames().game);
    if (framework::GameEngine *engine = framework::GameEngine::current())
      engine->levelInit();
  }
}

} // namespace GUI
