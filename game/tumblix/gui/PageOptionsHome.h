#pragma once
// The options page of the "options" screen: the saved scores, the reset of
// the game, the help and the tilt calibration, the switches for sound and
// for posting scores to the globe, the build's date, and Menu.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class CheckButton;
class GameButton;
class Label;
class PlainButton;

class PageOptionsHome : public Page, public ButtonListener {
public:
  PageOptionsHome();

  // The two switches from the profile: post on unless refused (so also when
  // never asked), sound as the player left it.
  void afterEnter() override;
  // A resumed page's switches from the profile too.
  void afterRestore() override { afterEnter(); }
  void clicked(Button *button) override;

  Label *compiledLabel() const { return m_compiled; }
  PlainButton *savedButton() const { return m_saved; }
  PlainButton *resetButton() const { return m_reset; }
  PlainButton *helpButton() const { return m_help; }
  PlainButton *calibrateButton() const { return m_calibrate; }
  CheckButton *soundCheck() const { return m_sound; }
  CheckButton *postCheck() const { return m_post; }
  GameButton *menuButton() const { return m_menu; }

private:
  Label *m_compiled;
  PlainButton *m_saved;
  PlainButton *m_reset;
  PlainButton *m_help;
  PlainButton *m_calibrate;
  CheckButton *m_sound;
  CheckButton *m_post;
  GameButton *m_menu;
};

} // namespace GUI
