/*
 * Builds the modal pause overlay: a half-dark screen, a title card with PAUSE, level and score
 * labels, a static ball meter, three bouncing buttons and a cheat key at the centre. afterEnter
 * and showLevelInPlay fill the labels through shared helpers. clicked exits on Continue, restarts
 * through the Engine or another GameEngine on Restart, and switches to the home screen on Menu.
 */
#include "tumblix/gui/PagePause.h"

#include "framework/GameEngine.h"
#include "gui/Box.h"
#include "gui/Label.h"
#include "gui/SkeletonWidget.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/gui/BallMeter.h"
#include "tumblix/gui/CheatKey.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/LevelTitleCard.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/TitleCard.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

namespace GUI {

PagePause::PagePause() {
  const PageNames &n = pageNames();
  setName(n.pages.pause);
  setLayerName(n.layers.foregroundMenu);
  setModal(true);

  const math::Vector2 size = video::Window::screenSize();
  const float w = size.x, h = size.y;
  const float cx = video::Window::screenCenter().x;
  // The header band sits 120 below the top, with PAUSE at +65, the level at +30 and the score at
  // +10; on a 480-high window the card is at y 360.
  const float y0 = h - 120.0f;
  const math::Color skyBlue = skyBlueColor();
  const math::Color plum = plumColor();

  addScreenBox(this, math::Color(0.0f, 0.0f, 0.0f, 0.5f));
  static const Symbol cardName = Symbol::intern(L"titleCardEnter");
  m_card = addTitleCard(this, cx, y0, cardName);
  addLabel(this, cx, y0 + 65.0f, n.fonts.font, skyBlue, String(L"PAUSE"));
  m_levelLabel = addLabel(this, cx, y0 + 30.0f, n.fonts.font, skyBlue);
  m_scoreLabel = addLabel(this, cx, y0 + 10.0f, n.fonts.fontSmall, skyBlue);

  // The ball meter is built in place in STATIC mode, 60 in from the right edge.
  m_ballMeter = new BallMeter;
  m_ballMeter->setPosition(math::Vector2(w - 60.0f, y0 - 10.0f));
  m_ballMeter->setMode(BallMeter::STATIC);
  addChild(m_ballMeter);

  m_continue = addGameButton(this, cx - 60.0f, 0.5f * h, n.pictures.splatLarge3, n.fonts.font,
                             String(L"Continue"), plum, skyBlue);
  static const Symbol continueName = Symbol::intern(L"continue");
  m_continue->setName(continueName);
  addBounceIn(m_continue, ACTIVE, 0.0f, 0.5f, 0.9f);
  m_restart = addGameButton(this, cx + 75.0f, 0.35f * h, n.pictures.splatLarge2, n.fonts.font,
                            String(L"Restart"), plum, skyBlue);
  addBounceIn(m_restart, ACTIVE, 0.1f, 0.5f, 1.0f);
  m_menu = addGameButton(this, cx, 0.2f * h, n.pictures.splatSmall, n.fonts.font, String(L"Menu"),
                         plum, skyBlue);
  addBounceIn(m_menu, ACTIVE, 0.2f, 0.5f, 1.1f);
  for (GameButton *button : {m_continue, m_restart, m_menu})
    button->addListener(this);

  auto *cheat = new CheatKey;
  cheat->setPosition(video::Window::screenCenter());
  addChild(cheat);
}

void PagePause::afterEnter() { showLevelTitle(m_card, m_levelLabel, m_scoreLabel); }

void PagePause::showLevelInPlay() { showLevelNamed(m_levelLabel, m_scoreLabel); }

void PagePause::clicked(Button *button) {
  if (button == m_continue) {
    exit();
  } else if (button == m_restart) {
    // The start exits this page first, so that the new level is not held by
    // it; a start refused leaves it, over the level in play, under the card.
    UserProfile::instance().prepareStart();
    if (Engine *engine = Engine::instance()) {
      engine->startFromPlay(name(), false);
    } else if (framework::GameEngine *other = framework::GameEngine::current()) {
      exit();
      other->levelRestart();
    }
  } else if (button == m_menu) {
    // Menu does not exit the page itself; it only switches to the home screen.
    screen::ScreenRegistry::instance().switchScreen(screen::screenNames().home);
  }
}

} // namespace GUI
