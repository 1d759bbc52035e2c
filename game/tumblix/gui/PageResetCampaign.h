#pragma once
// The options' question whether to reset the game: OK archives a campaign
// that scored, starts it afresh and confirms; Cancel only closes. Modal.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class Image;
class PlainButton;

class PageResetCampaign : public Page, public ButtonListener {
public:
  PageResetCampaign();

  void clicked(Button *button) override;

  Image *popup() const { return m_popup; }
  PlainButton *okButton() const { return m_ok; }
  PlainButton *cancelButton() const { return m_cancel; }

private:
  Image *m_popup;
  PlainButton *m_ok;
  PlainButton *m_cancel;
};

} // namespace GUI
