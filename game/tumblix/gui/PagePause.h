#pragma once
// The pause page, over play: the level and the player's best score on it,
// the balls left, and Continue, Restart and Menu. Modal, so the level stands
// still under it. A hidden gesture on it opens the tester options.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class BallMeter;
class GameButton;
class Label;
class SkeletonWidget;

class PagePause : public Page, public ButtonListener {
public:
  PagePause();

  // The card starts again; the labels show the profile's current level and
  // its recorded score.
  void afterEnter() override;
  // A resumed card names the level in play, whatever words were saved.
  void afterRestore() override { showLevelInPlay(); }
  void clicked(Button *button) override;
  // The labels show the level in play (the profile's current level) and its
  // recorded score, the card playing on: for a level started under the
  // card, from the tester options opened over it.
  void showLevelInPlay();

  GameButton *continueButton() const { return m_continue; }
  GameButton *restartButton() const { return m_restart; }
  GameButton *menuButton() const { return m_menu; }
  Label *levelLabel() const { return m_levelLabel; }
  Label *scoreLabel() const { return m_scoreLabel; }
  SkeletonWidget *card() const { return m_card; }
  BallMeter *ballMeter() const { return m_ballMeter; }

private:
  SkeletonWidget *m_card;
  Label *m_levelLabel;
  Label *m_scoreLabel;
  BallMeter *m_ballMeter;
  GameButton *m_continue;
  GameButton *m_restart;
  GameButton *m_menu;
};

} // namespace GUI
