#pragma once
// The level-complete score card: it rises into place and adds the result up
// in four timed stages, each counted into the total with a "coin": the
// running total (the campaign's total before this level, or 0), then the
// level's score, its time bonus and its ball bonus, 0.5 s apart. OK leads on
// to the campaign's scores or to level select, by the engine's mode.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

#include <cstdint>

namespace GUI {

class GameButton;
class Label;
class SkeletonWidget;

class PageLevelCompleteStage1 : public Page, public ButtonListener {
public:
  static constexpr int NO_STAGE = 4;

  PageLevelCompleteStage1();

  void update(float dt) override;
  // From no stage to stage 0.
  void afterEnter() override;
  // The stage and the count are not in the page's record: a restored card
  // adds the restored level up again from stage 0.
  void afterRestore() override { afterEnter(); }
  void clicked(Button *button) override;

  // Nothing when already in the stage. 0 shows the base; 1 to 3 count the
  // score, the time bonus and the ball bonus into the total.
  void setStage(int stage);
  void startCount(float from, float to, float duration);

  int stage() const { return m_stage; }
  // The total before this level in the campaign (never below 0), else 0.
  static uint32_t campaignBase();

  Widget *card() const { return m_card; }
  SkeletonWidget *cardSkeleton() const { return m_cardSkeleton; }
  Label *scoreValue() const { return m_scoreValue; }
  Label *timeBonusValue() const { return m_timeBonusValue; }
  Label *ballBonusValue() const { return m_ballBonusValue; }
  Label *totalValue() const { return m_totalValue; }
  GameButton *okButton() const { return m_ok; }

private:
  void showTotal();

  Widget *m_card;
  SkeletonWidget *m_cardSkeleton;
  Label *m_scoreValue;
  Label *m_timeBonusValue;
  Label *m_ballBonusValue;
  Label *m_totalValue;
  GameButton *m_ok;

  int m_stage = NO_STAGE;
  double m_stageTimer = 0.0;
  float m_nextStageDelay = 0.0f;
  float m_countFrom = 0.0f;
  float m_countTo = 0.0f;
  float m_countDuration = 0.0f;
  double m_countTime = 0.0;
  uint32_t m_totalShown = 0;
};

} // namespace GUI
