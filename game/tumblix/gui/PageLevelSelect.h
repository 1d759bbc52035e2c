#pragma once
// The level select page: the level carousel over the online scores of the
// chosen level, with Menu back home and Play, which opens the chosen level
// (or the locked message). On the "levelSelect" screen.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class GameButton;
class GlobalScores;
class LevelList;
class SkeletonWidget;

class PageLevelSelect : public Page, public ButtonListener {
public:
  PageLevelSelect();

  // The panel shows the profile's current level from far away.
  void afterEnter() override;
  void clicked(Button *button) override;

  SkeletonWidget *background() const { return m_background; }
  GlobalScores *scores() const { return m_scores; }
  GameButton *menuButton() const { return m_menu; }
  GameButton *playButton() const { return m_play; }
  LevelList *list() const { return m_list; }

private:
  SkeletonWidget *m_background;
  GlobalScores *m_scores;
  GameButton *m_menu;
  GameButton *m_play;
  LevelList *m_list;
};

} // namespace GUI
