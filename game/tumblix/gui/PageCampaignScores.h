#pragma once
// The scores page after each completed campaign level: the online panel
// with the campaign's total or the level's own score, chosen by two radio
// buttons, and Menu, Replay and Next. After the last level Menu and Next
// archive the campaign and start it afresh.

#include "gui/ButtonListener.h"
#include "gui/Page.h"
#include "gui/RadioButtonListener.h"

namespace GUI {

class GameButton;
class GlobalScores;
class ModeButtonAppearance;
class RadioButton;

class PageCampaignScores : public Page, public ButtonListener, public RadioButtonListener {
public:
  PageCampaignScores();

  // Names the current level on the level button, selects the campaign and
  // shows its total.
  void afterEnter() override;
  // A resumed page's buttons named again: the campaign's as made, the
  // level's for the level played, whatever their records say.
  void afterRestore() override;
  // While the page shows, play leaves the button of the panel's mode chosen
  // (activated, drawn down) and the other not: a shown page's record that
  // says otherwise is refused, naming the button's field.
  void deserialize(file::ByteProducer &in) override;
  void clicked(Button *button) override;
  void selectionChanged(RadioButton *radio) override;

  GlobalScores *scores() const { return m_scores; }
  RadioButton *campaignMode() const { return m_campaignMode; }
  RadioButton *levelMode() const { return m_levelMode; }
  ModeButtonAppearance *levelFace(int state) const { return m_levelFaces[state]; }
  GameButton *menuButton() const { return m_menu; }
  GameButton *replayButton() const { return m_replay; }
  GameButton *nextButton() const { return m_next; }

private:
  void nameLevelButton();

  GlobalScores *m_scores;
  RadioButton *m_campaignMode;
  RadioButton *m_levelMode;
  ModeButtonAppearance *m_campaignFaces[3];
  ModeButtonAppearance *m_levelFaces[3];
  GameButton *m_menu;
  GameButton *m_replay;
  GameButton *m_next;
};

} // namespace GUI
