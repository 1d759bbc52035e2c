#pragma once
// The card on the very first play: how to steer and what to do, and OK.
// Modal, so the level waits under it until OK sends it away.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class GameButton;
class Image;

class PageTutorial : public Page, public ButtonListener {
public:
  PageTutorial();

  void clicked(Button *button) override;

  Image *popup() const { return m_popup; }
  GameButton *okButton() const { return m_ok; }

private:
  Image *m_popup;
  GameButton *m_ok;
};

} // namespace GUI
