#pragma once
// The intro that flies the title in: the "loadingToTitle" animation over the
// home background, with its sounds at set times. When it is over it hands
// the screen to the home menu, under which it may still finish.

#include "gui/Page.h"

namespace GUI {

class SkeletonWidget;

class PageHomeIntro : public Page {
public:
  // Seconds into the active state of the intro's four timed events.
  static constexpr float SAUCER_FAST_TIME = 0.0f;
  static constexpr float SAUCER_RIGHT_LEFT_TIME = 0.7f;
  static constexpr float SAUCER_TIME = 1.5f;
  static constexpr float HOME_TIME = 2.6f;

  PageHomeIntro();

  // The animation starts again and every event is due once more.
  void afterEnter() override;
  // Each event whose time has come and that has not fired since the entry
  // fires, in order, all in this update.
  void update(float dt) override;
  // The intro's textures are given back until it is drawn again.
  void onExit() override;
  // An intro restored mid-play starts over.
  void deserialize(file::ByteProducer &in) override;

  SkeletonWidget *intro() const { return m_intro; }

private:
  SkeletonWidget *m_intro;
  bool m_fired[4] = {false, false, false, false};
};

} // namespace GUI
