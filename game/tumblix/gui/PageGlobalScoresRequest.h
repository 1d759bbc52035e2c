#pragma once
// The question whether the game may post the player's score and location,
// over a dimmed screen: OK, "No, thanks" and whether to remember the
// answer. The answer goes to the profile; the online scores panel that
// asked reads it at its next update.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class CheckButton;
class Image;
class PlainButton;

class PageGlobalScoresRequest : public Page, public ButtonListener {
public:
  PageGlobalScoresRequest();

  void clicked(Button *button) override;

  Image *popup() const { return m_popup; }
  PlainButton *okButton() const { return m_ok; }
  PlainButton *noButton() const { return m_no; }
  CheckButton *rememberButton() const { return m_remember; }

private:
  Image *m_popup;
  PlainButton *m_ok;
  PlainButton *m_no;
  CheckButton *m_remember;
};

} // namespace GUI
