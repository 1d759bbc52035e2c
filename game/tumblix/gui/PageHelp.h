#pragma once
// The help page of the "help" screen: one help animation over the options'
// gradient, fitted between the title and the Menu button and never drawn
// larger than it is made.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class GameButton;
class SkeletonWidget;

class PageHelp : public Page, public ButtonListener {
public:
  PageHelp();

  void clicked(Button *button) override;

  SkeletonWidget *help() const { return m_help; }
  GameButton *menuButton() const { return m_menu; }

private:
  SkeletonWidget *m_help;
  GameButton *m_menu;
};

} // namespace GUI
