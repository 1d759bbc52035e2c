#pragma once
// A word to the player over a menu: a dimmed screen, the popup card with
// the words and OK, which closes it. Modal. The locked level, the reset
// game and the level that could not be started each show one.

#include "gui/ButtonListener.h"
#include "gui/Page.h"
#include "xstring/String.h"

namespace GUI {

class Image;
class PlainButton;
class RichTextWidget;

class PageMessageCard : public Page, public ButtonListener {
public:
  // OK is named okName unless it is empty.
  PageMessageCard(Symbol name, const String &words, Symbol okName);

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
