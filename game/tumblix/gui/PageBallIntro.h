#pragma once
// The level's title card while the ball is brought in: the level counted
// from one, the player's best score on it and the balls left, the next one
// animating. The whole page fades in and out.

#include "gui/Page.h"

namespace GUI {

class BallMeter;
class Label;
class SkeletonWidget;

class PageBallIntro : public Page {
public:
  PageBallIntro();

  // The card and the meter start again; the labels show the profile's
  // current level and its recorded score.
  void afterEnter() override;

  SkeletonWidget *card() const { return m_card; }
  Label *levelLabel() const { return m_levelLabel; }
  Label *scoreLabel() const { return m_scoreLabel; }
  BallMeter *ballMeter() const { return m_ballMeter; }

private:
  SkeletonWidget *m_card;
  Label *m_levelLabel;
  Label *m_scoreLabel;
  BallMeter *m_ballMeter;
};

} // namespace GUI
