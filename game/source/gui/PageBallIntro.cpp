/*
 * Builds the page shown as a ball starts: a title card stretched to the screen's width, the level
 * number, its high score and a ball meter, all placed 120 units up from the bottom edge. Each
 * entry rewinds the card, refills both labels from the current profile and restarts the meter's
 * timer.
 */
#include "tumblix/gui/PageBallIntro.h"

#include "gui/AppearAnimations.h"
#include "gui/Label.h"
#include "gui/SkeletonWidget.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/GameProfile.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/gui/BallMeter.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/scores/ScoreTexts.h"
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
  const float y0 = size.y - 120.0f;
  const math::Color skyBlue = skyBlueColor();

  m_card = addSkeleton(this, cx, y0, SYM(L"titleCardEnter"), true);
  // The card's x scale is screen width over 320, e.g. 2 on a 640-wide screen; y stays at 1.
  m_card->setScale(math::Vector2(size.x / 320.0f, 1.0f));
  m_levelLabel = addLabel(this, cx, y0 + 45.0f, n.fonts.font, skyBlue);
  m_scoreLabel = addLabel(this, cx, y0 + 20.0f, n.fonts.fontSmall, skyBlue);
  m_ballMeter = new BallMeter;
  m_ballMeter->setPosition(math::Vector2(size.x - 60.0f, y0 - 10.0f));
  m_ballMeter->setMode(BallMeter::BALL_INTRO);
  addChild(m_ballMeter);
}

void PageBallIntro::afterEnter() {
  m_card->setAnimationTime(0.0f);
  const GameProfile *profile = FrontEnd::currentProfile();
  // Without a profile, level 0 is used, shown as Level 1 with a score of 0.
  const uint32_t level = profile ? profile->currentLevel() : 0;
  // Levels are counted from 0 but shown from 1.
  m_levelLabel->setText(String::format(L"Level %u", level + 1));
  uint32_t score = 0;
  // A level at or past the catalogue's count shows 0 instead of asking the profile.
  if (profile && level < LevelCatalogue::instance().levelCount())
    score = profile->levelScore(level);
  m_scoreLabel->setText(String(L"High score: ") + formatWithSeparators(score));
  m_ballMeter->resetTimer();
}

} // namespace GUI
