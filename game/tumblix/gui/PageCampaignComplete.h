#pragma once
// The closing page after the campaign's last level: a playing backdrop,
// the congratulations and OK back home.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class GameButton;
class RichTextWidget;

class PageCampaignComplete : public Page, public ButtonListener {
public:
  PageCampaignComplete();

  void clicked(Button *button) override;

  GameButton *okButton() const { return m_ok; }
  RichTextWidget *words() const { return m_words; }

private:
  RichTextWidget *m_words;
  GameButton *m_ok;
};

} // namespace GUI
