/*
 * Builds the modal page shown over a failed level and handles its two buttons. The constructor
 * adds a tinted veil, a fitted skeleton card, the "Level Failed" words, and Replay and Menu
 * bouncing in during the entry. afterEnter restarts the card's animation on each entry. Menu
 * switches to the home screen. Replay prepares the profile's start, then restarts through the
 * game's Engine when there is one, or else through the current framework engine.
 */
#include "tumblix/gui/PageLevelFailed.h"

#include "animation/AnimationDefinition.h"
#include "framework/GameEngine.h"
#include "gui/AppearAnimations.h"
#include "gui/Box.h"
#include "gui/RichTextWidget.h"
#include "gui/SkeletonWidget.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

namespace GUI {

namespace {
constexpr int FIT_SMALLER = 1;
}

PageLevelFailed::PageLevelFailed() {
  const PageNames &n = pageNames();
  setName(n.pages.levelFailed);
  setLayerName(n.layers.foregroundMenu);
  setModal(true);
  // Long enough for the late bounces of both buttons to play within the entry.
  stateTransition(ENTER).duration = 2.5f;

  const math::Vector2 size = video::Window::screenSize();
  const float h = size.y;
  const float cx = video::Window::screenCenter().x;
  const math::Color skyBlue = skyBlueColor();
  const math::Color plum = plumColor();

  Box *veil = addScreenBox(this, math::Color(0.1f, 0.0f, 0.1f, 0.8f));
  // The veil itself is partly transparent, so the level stays faintly visible beneath it.
  addFadeIn(veil, 0.5f, 0.5f);
  static const Symbol cardName = Symbol::intern(L"levelFailedEnter");
  m_card = addSkeletonFitted(this, cardName, true, FIT_SMALLER);

  auto *words = new RichTextWidget;
  words->setPosition(math::Vector2(cx, 0.75f * h));
  words->setAlign(RichTextWidget::CENTER, RichTextWidget::MIDDLE);
  words->richText().format().setFont(n.fonts.font);
  words->richText().format().color = skyBlue;
  words->richText().setJustification(1);
  words->richText().setWidth(110.0f);
  words->richText().setText(String(L"Level Failed"));
  addChild(words);
  addFadeIn(words, 0.0f, 1.0f);

  m_replay = addGameButton(this, cx, 0.4f * h, n.pictures.splatLarge, n.fonts.font,
                           String(L"Replay"), plum, skyBlue);
  static const Symbol replayName = Symbol::intern(L"replay");
  // The name "replay" is set only on Replay; Menu keeps no name.
  m_replay->setName(replayName);
  addBounceIn(m_replay, ENTER, 1.5f, 0.8f, 1.0f);
  m_menu = addGameButton(this, cx, 0.2f * h, n.pictures.splatSmall, n.fonts.font, String(L"Menu"),
                         plum, skyBlue);
  addBounceIn(m_menu, ENTER, 1.7f, 0.8f, 1.1f);
  holdScale(m_menu, ACTIVE, 1.1f);
  m_replay->addListener(this);
  m_menu->addListener(this);
}

void PageLevelFailed::afterEnter() { m_card->setAnimationTime(0.0f); }

void PageLevelFailed::clicked(Button *button) {
  if (button == m_menu) {
    screen::ScreenRegistry::instance().switchScreen(screen::screenNames().home);
  } else if (button == m_replay) {
    // As Restart on the pause card: a start refused leaves this card.
    UserProfile::instance().prepareStart();
    if (Engine *engine = Engine::instance()) {
      // On this path the page does not exit itself; it stays up when the start is refused.
      engine->startFromPlay(name(), false);
    } else if (framework::GameEngine *other = framework::GameEngine::current()) {
      // Only the fallback path leaves the page itself, before it asks for the restart.
      exit();
      other->levelRestart();
    }
  }
}

} // namespace GUI
