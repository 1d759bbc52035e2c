#pragma once
// The hidden tester options, opened only by the pause page's secret gesture:
// step the current level back and forth and start it, open every level, and
// switch the frame-rate display, the free frame rate and the automatic
// tester. Built from the engine's general widgets in a popup; modal. It
// keeps no state: each refresh reads every switch back from its owner.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class CheckButton;
class GeneralButton;
class Label;
class Popup;

class PageOptionsTester : public Page, public ButtonListener {
public:
  PageOptionsTester();

  void afterEnter() override { refresh(); }
  // A resumed page's too: the checks show the switches of this run.
  void afterRestore() override { refresh(); }
  // Dragged by its popup's frame or title bar: a saved place where the
  // whole popup shows. One partly off the window (dragged there, or where
  // it stood on a window of another size, which is no place on this one)
  // comes back laid out, its title, words and buttons in the window.
  bool keepsSavedPlace(math::Vector2 place) const override;
  void clicked(Button *button) override;
  // The level label and the level buttons from the level in play (only on
  // the "game" screen), the checks from their flags.
  void refresh();

  Popup *popup() const { return m_popup; }
  Label *levelLabel() const { return m_level; }
  GeneralButton *prevButton() const { return m_prev; }
  GeneralButton *nextButton() const { return m_next; }
  GeneralButton *unlockButton() const { return m_unlock; }
  CheckButton *frameRateCheck() const { return m_showFrameRate; }
  CheckButton *freeFrameRateCheck() const { return m_freeFrameRate; }
  CheckButton *testerCheck() const { return m_tester; }
  GeneralButton *okButton() const { return m_ok; }

private:
  Popup *m_popup;
  Label *m_level;
  GeneralButton *m_prev;
  GeneralButton *m_next;
  GeneralButton *m_unlock;
  CheckButton *m_showFrameRate;
  CheckButton *m_freeFrameRate;
  CheckButton *m_tester;
  GeneralButton *m_ok;
};

} // namespace GUI
