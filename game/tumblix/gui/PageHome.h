#pragma once
// The home menu: the title over the home background and three buttons,
// Play (the campaign), Levels (single levels) and Options.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class GameButton;
class SkeletonWidget;

class PageHome : public Page, public ButtonListener {
public:
  PageHome();

  // The title's animation from its start (after the intro) or past its
  // opening second (a game resumed over another screen).
  void restartTitle();
  void skipTitleStart();

  void clicked(Button *button) override;

  SkeletonWidget *title() const { return m_title; }
  GameButton *playButton() const { return m_play; }
  GameButton *levelsButton() const { return m_levels; }
  GameButton *optionsButton() const { return m_options; }

private:
  SkeletonWidget *m_title;
  GameButton *m_play;
  GameButton *m_levels;
  GameButton *m_options;
};

} // namespace GUI
