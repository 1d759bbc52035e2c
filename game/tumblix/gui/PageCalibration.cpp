/*
 * Builds the calibration page on the background layer with the options look, and the page itself
 * listens to its three buttons. Re-center stores the application's present tilt angle in the user
 * profile as the calibration angle. Use Default resets the profile's calibration. Menu switches to
 * the home screen. The gravity meter is only created and placed here.
 */
#include "tumblix/gui/PageCalibration.h"

#include "gui/RichTextWidget.h"
#include "gui/WidgetMakers.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Tumblix.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GravityMeter.h"
#include "tumblix/gui/OptionsLooks.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/gui/ScorePageParts.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

namespace GUI {

PageCalibration::PageCalibration() {
  const PageNames &n = pageNames();
  setName(n.pages.calibration);
  setLayerName(n.layers.background);
  setOptionsTransitions(this);

  const math::Vector2 size = video::Window::screenSize();
  const float w = size.x, h = size.y;
  const float cx = video::Window::screenCenter().x;

  addOptionsBackground(this);
  static const Symbol logo = Symbol::intern(L"textLogoCalibration");
  addImage(this, cx + 60.0f, h - 55.0f, logo);
  addSmallLogo(this, cx, h - 30.0f, 1.0f);

  // The instruction is centred at 80% of the window height, wrapped to 90% of its width, in black
  // at 75% opacity.
  auto *words = new RichTextWidget;
  words->setPosition(math::Vector2(cx, 0.8f * h));
  words->setAlign(RichTextWidget::CENTER, RichTextWidget::MIDDLE);
  words->richText().format().setFont(n.fonts.fontMedium);
  words->richText().format().color = math::Color(0.0f, 0.0f, 0.0f, 0.75f);
  words->richText().setJustification(1);
  words->richText().setWidth(0.9f * w);
  words->richText().setText(
      String(L"Hold the device in the neutral position and press re-center."));
  addChild(words);

  // Both buttons are centred in x: Re-center at 33% of the height and Use Default at 23%, with
  // Menu at 8%.
  m_recenter =
      addPlainButton(this, PlainButton::RECTANGLE, String(L"Re-center"), cx, 0.33f * h, 200.0f);
  m_default =
      addPlainButton(this, PlainButton::RECTANGLE, String(L"Use Default"), cx, 0.23f * h, 150.0f);
  m_recenter->addListener(this);
  m_default->addListener(this);
  m_menu = addOptionsMenuButton(this, this, cx, 0.08f * h);

  m_meter = new GravityMeter;
  m_meter->setPosition(math::Vector2(cx, 0.54f * h));
  addChild(m_meter);
}

void PageCalibration::clicked(Button *button) {
  if (button == m_recenter) {
    // The present tilt, as the application smooths the device's readings.
    if (Tumblix::exists())
      UserProfile::instance().setCalibrationAngle(Tumblix::instance()->tiltAngle());
  } else if (button == m_default) {
    UserProfile::instance().resetCalibration();
  } else if (button == m_menu) {
    screen::ScreenRegistry::instance().switchScreen(screen::screenNames().home);
  }
}

} // namespace GUI
