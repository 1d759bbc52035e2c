#pragma once
// Behind the level-complete score card: a plum backdrop fading in, a light
// behind the title "Level N Complete!" and the level's high score. When the
// level set a new record, the new score shows once, more than 4 s after the
// page became active, with sparkles and "highScore".

#include "gui/Page.h"

namespace GUI {

class Box;
class Label;
class RichTextWidget;
class SkeletonWidget;

class PageLevelCompleteOverlay : public Page {
public:
  PageLevelCompleteOverlay();

  void update(float dt) override;
  // The light starts again; the title and the high score are the profile's
  // current level's.
  void afterEnter() override;
  // The title and the high score come back with the page's record; the new
  // record was shown if the page had been active long enough for it.
  void afterRestore() override;

  Box *backdrop() const { return m_backdrop; }
  SkeletonWidget *light() const { return m_light; }
  RichTextWidget *title() const { return m_title; }
  Label *highScore() const { return m_highScore; }
  bool newRecordShown() const { return m_newRecordShown; }

private:
  void showNewRecord();

  Box *m_backdrop;
  SkeletonWidget *m_light;
  RichTextWidget *m_title;
  Label *m_highScore;
  bool m_newRecordShown = false;
};

} // namespace GUI
