#pragma once
// The prompt to shake tar off the ball, up while the level's shake stage
// lasts.

#include "gui/Page.h"

namespace GUI {

class SkeletonWidget;

class PageShakeIt : public Page {
public:
  PageShakeIt();

  // The prompt starts again.
  void afterEnter() override;

  SkeletonWidget *prompt() const { return m_prompt; }

private:
  SkeletonWidget *m_prompt;
};

} // namespace GUI
