#pragma once
// The balls the player has left, as a row of small animated skeletons drawn
// from right to left, or one ball and a red count when there are six or
// more. Its mode says which ball animates: the one about to be played (ball
// intro), none (static) or the one just earned (earn ball).

#include "gui/Widget.h"
#include "text/FormattedText.h"

#include <cstdint>

namespace GUI {

class BallMeter : public Widget {
public:
  enum Mode : uint32_t { BALL_INTRO = 0, STATIC = 1, EARN_BALL = 2, NONE = 3 };

  BallMeter();

  void update(float dt) override;
  void draw(video::Canvas &canvas) override;
  math::Rectangle localRectangle() const override;
  // "mode": "ballIntro", "static", "earnBall" (any other symbol: none);
  // "action": a dictionary whose "method" "refresh" resets the timer.
  void load(const quip::Dictionary &dictionary) override;
  // The widget's state, the mode as one byte, the timer.
  void serialize(file::ByteReceiver &out) const override;
  void deserialize(file::ByteProducer &in) override;
  // Its mode: a page makes its meter in the mode it shows.
  void writeLooks(Looks &out) const override;
  void readLooks(LooksReader &in) override;

  // The balls the level in play has left; 0 without one (also while a page
  // plays out after the level was left).
  static uint32_t ballsLeft();
  // How many slots the row has, and the skeleton slot i shows (slot 0 is
  // the rightmost); the empty symbol in mode none.
  static uint32_t slotCount(uint32_t mode, uint32_t balls);
  static Symbol slotSkeleton(uint32_t mode, uint32_t balls, uint32_t slot);

  uint32_t mode() const { return m_mode; }
  void setMode(uint32_t mode) { m_mode = mode; }
  double timer() const { return m_timer; }
  void resetTimer() { m_timer = 0; }

private:
  uint32_t m_mode = NONE;
  // Runs for as long as the meter is shown.
  double m_timer = 0.0;
  // The count's text, redone only when the count changes.
  text::FormattedText m_count;
  uint32_t m_countShown = 0;
};

} // namespace GUI
