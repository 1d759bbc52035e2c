#pragma once
// The message over the level select page when Play is pressed on a level
// not yet unlocked: a dimmed screen, a card with the words and OK, which
// closes it. Modal.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class Image;
class PlainButton;
class RichTextWidget;

class PageLevelLocked : public Page, public ButtonListener {
public:
  PageLevelLocked();

  void clicked(Button *button) override;

  Image *popup() const { return m_popup; }
  RichTextWidget *words() const { return m_words; }
  PlainButton *okButton() const { return m_ok; }

private:
  Image *m_popup;
  RichTextWidget *m_words;
  PlainButton *m_ok;
};

} // namespace GUI
