#pragma once
// The finished campaigns, one at a time: the online scores panel shows the
// chosen one's rank on the globe, a dark band across the page its date and
// time, and two arrows step to the older and newer ones. The chosen index
// is the panel's; the page keeps none.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class Box;
class GameButton;
class GlobalScores;
class Label;

class PageSavedScores : public Page, public ButtonListener {
public:
  PageSavedScores();

  // The saved campaigns are read, and the newest one is shown.
  void afterEnter() override;
  void deserialize(file::ByteProducer &in) override;
  void clicked(Button *button) override;

  // The date and time of the panel's campaign, the band and the arrows
  // (each dimmed at its end of the list); all hidden and empty without
  // saved campaigns.
  void refresh();

  GlobalScores *scores() const { return m_scores; }
  Box *band() const { return m_band; }
  Label *dateLabel() const { return m_date; }
  Label *timeLabel() const { return m_time; }
  GameButton *menuButton() const { return m_menu; }
  GameButton *leftButton() const { return m_left; }
  GameButton *rightButton() const { return m_right; }

private:
  GlobalScores *m_scores;
  Box *m_band;
  Label *m_date;
  Label *m_time;
  GameButton *m_menu;
  GameButton *m_left;
  GameButton *m_right;
};

} // namespace GUI
