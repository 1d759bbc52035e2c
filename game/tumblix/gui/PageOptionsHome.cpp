/*
 * Lays out the options buttons and two check buttons around the screen centre, at fractions of the
 * screen height, all heard by the page itself. afterEnter copies the sound and posting settings
 * from UserProfile into the checks. clicked routes each button: saved scores, help and calibration
 * switch screens through ScreenRegistry, Reset opens the reset page from PageFactory, and the two
 * checks write back to the profile, sound also to the audio player.
 */
#include "tumblix/gui/PageOptionsHome.h"

#include "audio/Player.h"
#include "file/BuildDate.h"
#include "gui/CheckButton.h"
#include "gui/Label.h"
#include "gui/PageFactory.h"
#include "gui/PageSound.h"
#include "gui/WidgetMakers.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/OptionsLooks.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/gui/ScorePageParts.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

namespace GUI {

PageOptionsHome::PageOptionsHome() {
  const PageNames &n = pageNames();
  setName(n.pages.optionsHome);
  setLayerName(n.layers.background);
  setOptionsTransitions(this);

  // Rows stand at 0.75, 0.65, 0.55, 0.45 and 0.35 of the height, Menu at 0.18; on a 480-high
  // window the saved scores button sits at y 360.
  const float h = video::Window::screenSize().y;
  const float cx = video::Window::screenCenter().x;
  const math::Color checkColor(0.22352941f, 0.40392157f, 0.50196078f, 1.0f);
  constexpr uint32_t RECTANGLE = PlainButton::RECTANGLE;

  addOptionsBackground(this);
  static const Symbol logo = Symbol::intern(L"textLogoOptions");
  addImage(this, cx + 60.0f, h - 55.0f, logo);
  addSmallLogo(this, cx, h - 30.0f, 1.0f);
  m_compiled = addLabel(this, cx, 25.0f, n.fonts.fontSmall, math::Color(0.0f, 0.0f, 0.0f, 0.6f),
                        String(L"Compiled: ") + compileDateAndTime());

  m_saved = addPlainButton(this, RECTANGLE, String(L"View saved scores"), cx, 0.75f * h, 270.0f);
  m_reset = addPlainButton(this, RECTANGLE, String(L"Reset game"), cx - 75.0f, 0.65f * h, 120.0f);
  m_help = addPlainButton(this, RECTANGLE, String(L"Help"), cx + 75.0f, 0.65f * h, 120.0f);
  m_calibrate = addPlainButton(this, RECTANGLE, String(L"Calibrate Tilt"), cx, 0.55f * h, 270.0f);
  // addCheckButton fills these with each check's label, so the glow can go under the words.
  Label *soundLabel = nullptr, *postLabel = nullptr;
  m_sound = addCheckButton(this, cx - 110.0f, 0.45f * h, String(L"Sound"), n.fonts.fontMedium,
                           checkColor, checkColor, &soundLabel);
  m_post = addCheckButton(this, cx - 110.0f, 0.35f * h, String(L"Post scores to globe"),
                          n.fonts.fontMedium, checkColor, checkColor, &postLabel);
  addGlowUnder(soundLabel);
  addGlowUnder(postLabel);
  for (Button *button :
       std::initializer_list<Button *>{m_saved, m_reset, m_help, m_calibrate, m_sound, m_post})
    button->addListener(this);
  // Menu is not in the listener loop above; addOptionsMenuButton is given the page as well as its
  // parent.
  m_menu = addOptionsMenuButton(this, this, cx, 0.18f * h);
}

void PageOptionsHome::afterEnter() {
  const UserProfile &profile = UserProfile::instance();
  m_post->setChecked(profile.postScoresPermission() != UserProfile::REFUSED);
  m_sound->setChecked(profile.soundEnabled());
}

void PageOptionsHome::clicked(Button *button) {
  const screen::ScreenNames &screens = screen::screenNames();
  screen::ScreenRegistry &registry = screen::ScreenRegistry::instance();
  if (button == m_saved) {
    registry.switchScreen(screens.savedScores);
  } else if (button == m_reset) {
    // The reset page is looked up by name on each click; if none is registered, the click does
    // nothing.
    if (Page *reset = PageFactory::page(pageNames().pages.resetCampaign))
      reset->enter();
  } else if (button == m_help) {
    registry.switchScreen(screens.help);
  } else if (button == m_calibrate) {
    registry.switchScreen(screens.calibration);
  } else if (button == m_post) {
    UserProfile::instance().setPostScoresPermission(
        m_post->isChecked() ? UserProfile::ALLOWED : UserProfile::REFUSED, true);
  } else if (button == m_sound) {
    const bool on = m_sound->isChecked();
    // The player is unmuted before the click sound below plays, and the profile keeps the choice
    // for the next afterEnter.
    audio::Player::instance().setMuted(!on);
    UserProfile::instance().setSoundEnabled(on);
    // The button's own click was made while the sound was still off.
    if (on)
      playSound(pageNames().click);
  } else if (button == m_menu) {
    registry.switchScreen(screens.home);
  }
}

} // namespace GUI
