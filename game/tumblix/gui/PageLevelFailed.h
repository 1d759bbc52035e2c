#pragma once
// The page over a failed level: a dark veil, the "levelFailed" card and its
// words, then Replay and Menu growing in over its 2.5 s entry. Modal, so the
// level stands still under it.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class GameButton;
class SkeletonWidget;

class PageLevelFailed : public Page, public ButtonListener {
public:
  PageLevelFailed();

  // The card starts again.
  void afterEnter() override;
  void clicked(Button *button) override;

  GameButton *replayButton() const { return m_replay; }
  GameButton *menuButton() const { return m_menu; }
  SkeletonWidget *card() const { return m_card; }

private:
  SkeletonWidget *m_card;
  GameButton *m_replay;
  GameButton *m_menu;
};

} // namespace GUI
