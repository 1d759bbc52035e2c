/*
 * Helpers that build the menu pages' shared pieces from names in the page kit: window-covering
 * skeleton backdrops, a scaled small logo, a scale held across page states, and popups with their
 * words. Each helper adds its widget to the given parent and returns it, so callers can adjust it
 * further.
 */
#include "tumblix/gui/ScorePageParts.h"

#include "animation/AnimationDefinition.h"
#include "billboard/Billboard2D.h"
#include "gui/AppearAnimations.h"
#include "gui/Image.h"
#include "gui/Page.h"
#include "gui/RichTextWidget.h"
#include "gui/WidgetMakers.h"
#include "tumblix/gui/PageKit.h"
#include "video/Window.h"

namespace GUI {

namespace {
// Codes handed to the widget and channel makers; the covering helper passes FIT_COVER.
constexpr int FIT_COVER = 0, LINEAR = 1, EASE_IN_OUT = 2;
}

SkeletonWidget *addCoveringSkeleton(Widget *parent, Symbol skeleton, bool animate) {
  return addSkeletonFitted(parent, skeleton, animate, FIT_COVER);
}

SkeletonWidget *addScoresBackdrop(Widget *parent) {
  return addCoveringSkeleton(parent, pageNames().pictures.pageScores, false);
}

Image *addSmallLogo(Widget *parent, float x, float y, float scale) {
  Image *logo = addImage(parent, x, y, pageNames().pictures.textLogoSmall);
  // An image with no billboard keeps its default scale and is still returned.
  if (Billboard2D *billboard = logo->billboard())
    billboard->initialScale = math::Vector2(scale, scale);
  return logo;
}

void holdScaleThroughout(Widget *widget, float scale) {
  // The same scale goes into each of the three page states, so the widget does not fall back to
  // another scale between entering, staying and leaving.
  for (int state : {Page::ENTER, Page::ACTIVE, Page::EXIT})
    holdScale(widget, state, scale);
}

// For example, from 0, by 1 over 0.6 s with fades true grows the popup from nothing to full size
// while it fades in, then shrinks it away in 0.2 s on exit.
Image *addCentredPopup(Widget *page, float from, float by, float seconds, bool fades) {
  using Definition = animation::AnimationDefinition;
  const math::Vector2 centre = video::Window::screenCenter();
  Image *popup = addImage(page, centre.x, centre.y, pageNames().pictures.popup);
  auto *in = new Definition;
  in->setChannel(Definition::uniformScaleName(),
                 makeBounceChannel(from, 0.0f, by, seconds, EASE_IN_OUT, 0.1f));
  if (fades)
    in->setChannel(Definition::COLOR_A, makeChannel(0.0f, 0.0f, 1.0f, seconds, LINEAR));
  popup->setAnimation(Page::ENTER, in);
  auto *out = new Definition;
  out->setChannel(Definition::uniformScaleName(), makeChannel(1.0f, 0.0f, -1.0f, 0.2f, LINEAR));
  // Without fading, the popup stays fully opaque and only its scale animates in and out.
  if (fades)
    out->setChannel(Definition::COLOR_A, makeChannel(1.0f, 0.0f, -1.0f, 0.2f, LINEAR));
  popup->setAnimation(Page::EXIT, out);
  return popup;
}

RichTextWidget *addPopupWords(Widget *popup, const String &text) {
  auto *words = new RichTextWidget;
  words->setPosition(math::Vector2(0.0f, 60.0f));
  words->setAlign(RichTextWidget::CENTER, RichTextWidget::MIDDLE);
  words->richText().format().setFont(pageNames().fonts.fontMedium);
  words->richText().format().color = math::Color::black;
  words->richText().setJustification(1);
  words->richText().setWidth(280.0f);
  words->richText().setText(text);
  popup->addChild(words);
  return words;
}

} // namespace GUI
