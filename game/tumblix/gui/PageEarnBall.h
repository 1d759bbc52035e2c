#pragma once
// The notice of an earned ball: a balloon with "Extra Ball!" and the balls
// left, the new one animating, and "extraLife". It leaves by itself after
// 1.0 s; its exit tells the level the notice is over, so that coins count
// towards the next ball from 0.

#include "gui/Page.h"

namespace GUI {

class BallMeter;
class SkeletonWidget;

class PageEarnBall : public Page {
public:
  PageEarnBall();

  void afterEnter() override;
  void onExit() override;

  SkeletonWidget *balloon() const { return m_balloon; }
  BallMeter *ballMeter() const { return m_ballMeter; }

private:
  SkeletonWidget *m_balloon;
  BallMeter *m_ballMeter;
};

} // namespace GUI
