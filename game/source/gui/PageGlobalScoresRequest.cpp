/*
 * Asks the player, in a modal popup, whether their score and location may be posted to the globe.
 * OK and No, thanks store ALLOWED or REFUSED in the user profile, together with the state of the
 * Remember box, and then close the page. The popup scales and fades in over the page's 0.4 s entry
 * and out over its 0.2 s exit, above a dimmed screen.
 */
#include "gui/PageGlobalScoresRequest.h"

#include "animation/AnimationDefinition.h"
#include "gui/AppearAnimations.h"
#include "gui/Box.h"
#include "gui/CheckButton.h"
#include "gui/GamePages.h"
#include "gui/Image.h"
#include "gui/PlainButton.h"
#include "gui/RichTextWidget.h"
#include "gui/WidgetMakers.h"
#include "scores/UserProfile.h"
#include "video/Window.h"

namespace GUI {

namespace {
// Easing kinds for the channel makers and the plain button shape.
constexpr int LINEAR = 1, EASE_IN_OUT = 2;
constexpr uint32_t RECTANGLE = 0;
} // namespace

PageGlobalScoresRequest::PageGlobalScoresRequest() {
  using Definition = animation::AnimationDefinition;
  const PageNames &n = pageNames();
  setName(n.pages.globalScoresRequest);
  setLayerName(n.layers.foregroundMenu);
  setModal(true);
  stateTransition(ENTER).duration = 0.4f;
  stateTransition(EXIT).duration = 0.2f;

  Box *shade = addScreenBox(this, math::Color(0.0f, 0.0f, 0.0f, 0.75f));
  addFade(shade, 0.0f, 0.4f, 0.2f);

  const math::Vector2 centre = video::Window::screenCenter();
  m_popup = addImage(this, centre.x, centre.y, n.pictures.popup);
  auto *in = new Definition;
  // On entry both scale and alpha run for 0.4 s, matching the page's enter time; the exit channels
  // use 0.2 s, its exit time.
  in->setChannel(Definition::uniformScaleName(),
                 makeBounceChannel(0.0f, 0.0f, 1.0f, 0.4f, EASE_IN_OUT, 0.1f));
  in->setChannel(Definition::COLOR_A, makeChannel(0.0f, 0.0f, 1.0f, 0.4f, LINEAR));
  m_popup->setAnimation(ENTER, in);
  auto *out = new Definition;
  out->setChannel(Definition::uniformScaleName(), makeChannel(1.0f, 0.0f, -1.0f, 0.2f, LINEAR));
  out->setChannel(Definition::COLOR_A, makeChannel(1.0f, 0.0f, -1.0f, 0.2f, LINEAR));
  m_popup->setAnimation(EXIT, out);

  // The question wraps at 280 units and is centred 70 units above the popup's centre; the buttons
  // sit on the centre line and the check box below them.
  auto *words = new RichTextWidget;
  words->setPosition(math::Vector2(0.0f, 70.0f));
  words->setAlign(RichTextWidget::CENTER, RichTextWidget::MIDDLE);
  words->richText().format().setFont(n.fonts.fontMedium);
  words->richText().format().color = math::Color::black;
  words->richText().setJustification(1);
  words->richText().setWidth(280.0f);
  words->richText().setText(
      String(L"Tumblix would like to post your score and location to the globe."));
  m_popup->addChild(words);

  m_ok = addPlainButton(m_popup, RECTANGLE, String(L"OK"), -75.0f, 0.0f, 120.0f);
  // The name is interned once, on the first construction, and shared by every later page.
  static const Symbol okName = Symbol::intern(L"ok");
  m_ok->setName(okName);
  m_no = addPlainButton(m_popup, RECTANGLE, String(L"No, thanks"), 75.0f, 0.0f, 120.0f);
  const math::Color slate(0.24313725f, 0.40784314f, 0.49803922f, 1.0f);
  m_remember = addCheckButton(m_popup, -100.0f, -70.0f, String(L"Remember my answer"),
                              n.fonts.fontSmall, slate, slate);
  // The check box gets no listener, because its state is read only when one of the buttons is
  // clicked.
  m_ok->addListener(this);
  m_no->addListener(this);
}

// A click from anything but the two buttons returns early and leaves the page open.
void PageGlobalScoresRequest::clicked(Button *button) {
  uint32_t answer;
  if (button == m_ok)
    answer = UserProfile::ALLOWED;
  else if (button == m_no)
    answer = UserProfile::REFUSED;
  else
    return;
  // The answer is stored before exit is called.
  UserProfile::instance().setPostScoresPermission(answer, m_remember->isChecked());
  exit();
}

} // namespace GUI
