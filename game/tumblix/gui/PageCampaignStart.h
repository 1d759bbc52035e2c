#pragma once
// The welcome page before a new campaign: the scores backdrop, the online
// panel showing the world, Menu back home and Go! into the first level.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class GameButton;
class GlobalScores;

class PageCampaignStart : public Page, public ButtonListener {
public:
  PageCampaignStart();

  // The panel shows the world.
  void afterEnter() override;
  void clicked(Button *button) override;

  GlobalScores *scores() const { return m_scores; }
  GameButton *menuButton() const { return m_menu; }
  GameButton *goButton() const { return m_go; }

private:
  GlobalScores *m_scores;
  GameButton *m_menu;
  GameButton *m_go;
};

} // namespace GUI
