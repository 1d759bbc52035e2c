#pragma once
// Shown over a game resumed from its snapshot: black that fades away in a
// second, with the "intro" sound, so the game comes up out of the dark. It
// leaves by itself.

#include "gui/Page.h"

namespace GUI {

class Box;

class PageLoadedSnapshot : public Page {
public:
  // Seconds active before the page leaves (and the fade's length).
  static constexpr float SHOWN_TIME = 1.0f;

  PageLoadedSnapshot();

  void afterEnter() override;
  void update(float dt) override;
  // A fade saved mid-way is not restored at a later start: the resume that
  // reads it enters the page afresh.
  bool outlastsItsRun() const override { return false; }

  Box *cover() const { return m_cover; }

private:
  Box *m_cover;
};

} // namespace GUI
