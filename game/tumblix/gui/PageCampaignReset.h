#pragma once
// The confirmation that the game was reset, over the options. Modal.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class Image;
class PlainButton;

class PageCampaignReset : public Page, public ButtonListener {
public:
  PageCampaignReset();

  void clicked(Button *button) override;

  Image *popup() const { return m_popup; }
  PlainButton *okButton() const { return m_ok; }

private:
  Image *m_popup;
  PlainButton *m_ok;
};

} // namespace GUI
