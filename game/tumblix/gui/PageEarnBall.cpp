/*
 * Shows the extra-ball notice. The constructor hangs a translucent balloon with its caption and a
 * ball meter, in the meter's earn-ball mode, 100 in from the top-right corner. It sets the enter,
 * active and exit states to 0.5, 1.0 and 0.3 seconds. Each entry restarts the meter's timer and
 * queues the sound. The exit runs the base exit first, then tells the level in play, if there is
 * one, that the notice is over.
 */
#include "tumblix/gui/PageEarnBall.h"

#include "gui/AppearAnimations.h"
#include "gui/SkeletonWidget.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "tumblix/engine/level/PlayView.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/gui/BallMeter.h"
#include "tumblix/gui/LevelInPlay.h"
#include "tumblix/gui/PageKit.h"
#include "video/Window.h"

namespace GUI {

PageEarnBall::PageEarnBall() {
  const PageNames &n = pageNames();
  setName(n.pages.earnBall);
  setLayerName(n.layers.foreground);
  stateTransition(ENTER).duration = 0.5f;
  stateTransition(ACTIVE).duration = 1.0f;
  stateTransition(EXIT).duration = 0.3f;

  const math::Vector2 size = video::Window::screenSize();
  m_balloon = addSkeleton(this, size.x - 100.0f, size.y - 100.0f, SYM(L"textBalloon"), false);
  m_balloon->setColor(math::Color(1.0f, 1.0f, 1.0f, 0.4f));
  addAppearAnimations(m_balloon, 0.0f, 0.5f, 0.3f, true);
  addLabel(m_balloon, 0.0f, 0.0f, n.fonts.fontStroke, skyBlueColor(), String(L"Extra Ball!"));
  m_ballMeter = new BallMeter;
  // This position is relative to the balloon, because the meter is the balloon's child and not the
  // page's.
  m_ballMeter->setPosition(math::Vector2(30.0f, -25.0f));
  m_ballMeter->setMode(BallMeter::EARN_BALL);
  m_balloon->addChild(m_ballMeter);
}

void PageEarnBall::afterEnter() {
  m_ballMeter->resetTimer();
  queueGameSound(SYM(L"extraLife"));
}

void PageEarnBall::onExit() {
  Page::onExit();
  if (PlayView *level = levelInPlay())
    level->endExtraBallNotice();
}

} // namespace GUI
