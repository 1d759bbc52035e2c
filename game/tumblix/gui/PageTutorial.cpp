/*
 * Builds the first-play tutorial card: a modal page holding a popup picture that bounces and fades
 * in, a ball picture, two centred lines of black text and an OK button. The page's enter and exit
 * transitions last as long as the popup's own animations, 0.6 s and 0.2 s, so the popup has
 * finished moving when the page changes state. Clicking OK exits the page.
 */
#include "tumblix/gui/PageTutorial.h"

#include "animation/AnimationDefinition.h"
#include "gui/AppearAnimations.h"
#include "gui/Image.h"
#include "gui/RichTextWidget.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/PageKit.h"
#include "video/Window.h"

namespace GUI {

namespace {

constexpr int LINEAR = 1, EASE_IN_OUT = 2;

// Adds a text block centred at (0, y) on the parent, black in the page font, wrapped to 280 wide.
void addWords(Widget *parent, float y, const wchar_t *text) {
  auto *words = new RichTextWidget;
  words->setPosition(math::Vector2(0.0f, y));
  words->setAlign(RichTextWidget::CENTER, RichTextWidget::MIDDLE);
  words->richText().format().setFont(pageNames().fonts.font);
  words->richText().format().color = math::Color::black;
  words->richText().setJustification(1);
  words->richText().setWidth(280.0f);
  words->richText().setText(String(text));
  parent->addChild(words);
}

} // namespace

PageTutorial::PageTutorial() {
  using Definition = animation::AnimationDefinition;
  const PageNames &n = pageNames();
  setName(n.pages.tutorial);
  setLayerName(n.layers.foregroundMenu);
  setModal(true);
  stateTransition(ENTER).duration = 0.6f;
  stateTransition(EXIT).duration = 0.2f;

  const math::Vector2 centre = video::Window::screenCenter();
  m_popup = addImage(this, centre.x, centre.y, n.pictures.popup);
  auto *in = new Definition;
  // Scale bounces from 0 up by 1 over 0.6 s with overshoot 0.1, while alpha rises linearly from 0
  // to 1 over the same time.
  in->setChannel(Definition::uniformScaleName(),
                 makeBounceChannel(0.0f, 0.0f, 1.0f, 0.6f, EASE_IN_OUT, 0.1f));
  in->setChannel(Definition::COLOR_A, makeChannel(0.0f, 0.0f, 1.0f, 0.6f, LINEAR));
  m_popup->setAnimation(ENTER, in);
  auto *out = new Definition;
  // Leaving, scale and alpha both fall linearly from 1 to 0 over 0.2 s.
  out->setChannel(Definition::uniformScaleName(), makeChannel(1.0f, 0.0f, -1.0f, 0.2f, LINEAR));
  out->setChannel(Definition::COLOR_A, makeChannel(1.0f, 0.0f, -1.0f, 0.2f, LINEAR));
  m_popup->setAnimation(EXIT, out);

  addImage(m_popup, 0.0f, -20.0f, SYM(L"tutorialBall"));
  addWords(m_popup, 80.0f, L"Tilt to control the ball.");
  addWords(m_popup, 40.0f, L"Break all the colored blocks!");
  m_ok = addGameButton(m_popup, 0.0f, -90.0f, n.pictures.splatSmall, n.fonts.font, String(L"OK"),
                       plumColor(), math::Color::white);
  // The tester finds this button by the name "ok" on the tutorial page, so renaming it stops the
  // tester from pressing it.
  static const Symbol okName = Symbol::intern(L"ok");
  m_ok->setName(okName);
  m_ok->addListener(this);
}

void PageTutorial::clicked(Button *button) {
  if (button == m_ok)
    exit();
}

} // namespace GUI
