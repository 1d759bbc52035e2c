#pragma once
// The calibration page of the "calibration" screen: the present tilt under
// a gravity meter, Re-center to take it as the neutral position, Use
// Default to forget it, and Menu.

#include "gui/ButtonListener.h"
#include "gui/Page.h"

namespace GUI {

class GameButton;
class GravityMeter;
class PlainButton;

class PageCalibration : public Page, public ButtonListener {
public:
  PageCalibration();

  void clicked(Button *button) override;

  PlainButton *recenterButton() const { return m_recenter; }
  PlainButton *defaultButton() const { return m_default; }
  GameButton *menuButton() const { return m_menu; }
  GravityMeter *meter() const { return m_meter; }

private:
  PlainButton *m_recenter;
  PlainButton *m_default;
  GameButton *m_menu;
  GravityMeter *m_meter;
};

} // namespace GUI
