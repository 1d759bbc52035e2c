#pragma once
// The cover between level select and play: black, the chosen level's
// preview growing in and "Loading...". Once it has been up for 0.4 s it
// switches to the "game" screen and starts the level. Modal.

#include "gui/Page.h"

namespace GUI {

class Image;
class Label;

class PageLevelLoading : public Page {
public:
  PageLevelLoading();

  void update(float dt) override;
  // The preview of the profile's current level, fitted to the window; the
  // label hidden until the next update.
  void afterEnter() override;
  // A resumed page's preview fitted again, to the window it now shows in.
  void afterRestore() override { fitPreview(); }

  Image *preview() const { return m_preview; }
  Label *label() const { return m_label; }

private:
  void fitPreview();

  Image *m_preview;
  Label *m_label;
};

} // namespace GUI
