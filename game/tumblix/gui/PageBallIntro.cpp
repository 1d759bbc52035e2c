/*
 * Builds the ball-intro page once, in the foreground layer, fading in over 0.4 s and out over 0.2
 * s. On each entry, afterEnter rewinds the title card, fills its two labels from the current
 * profile, and restarts the ball meter's timer.
 */
#include "tumblix/gui/PageBallIntro.h"

#include "gui/AppearAnimations.h"
#include "gui/Label.h"
#include "gui/SkeletonWidget.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "tumblix/gui/BallMeter.h"
#include "tumblix/gui/LevelTitleCard.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/TitleCard.h"
#include "video/Window.h"

namespace GUI {

PageBallIntro::PageBallIntro() {
  const PageNames &n = pageNames();
  setName(n.pages.ballIntro);
  setLayerName(n.layers.foreground);
  stateTransition(ENTER).duration = 0.4f;
  stateTransition(EXIT).duration = 0.2f;
  addFade(this, 0.0f, 0.4f, 0.2f);

  const math::Vector2 size = video::Window::screenSize();
  const float cx = video::Window::screenCenter().x;
  // Everything is placed from y0, 120 px in from the window's height: the level label at y0 + 45,
  // the score at y0 + 20, and the meter at y0 - 10, 60 px in from the right edge.
  const float y0 = size.y - 120.0f;
  const math::Color skyBlue = skyBlueColor();

  m_card = addTitleCard(this, cx, y0, SYM(L"titleCardEnter"));
  m_levelLabel = addLabel(this, cx, y0 + 45.0f, n.fonts.font, skyBlue);
  m_scoreLabel = addLabel(this, cx, y0 + 20.0f, n.fonts.fontSmall, skyBlue);
  m_ballMeter = new BallMeter;
  m_ballMeter->setPosition(math::Vector2(size.x - 60.0f, y0 - 10.0f));
  m_ballMeter->setMode(BallMeter::BALL_INTRO);
  addChild(m_ballMeter);
}

void PageBallIntro::afterEnter() {
  showLevelTitle(m_card, m_levelLabel, m_scoreLabel);
  m_ballMeter->resetTimer();
}

} // namespace GUI
