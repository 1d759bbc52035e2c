/*
 * Shows one text that may be animated. Update advances it only while the label is visible, draw
 * renders it, and its bounds give the rectangle. Layout animation control is shared by script
 * calls, which pass time 0, and by a load's "action" entry, both through layoutAnimationAction. It
 * is saved as a binary text record, and as placement, pictures and looks through the shared
 * text-format helpers.
 */
#include "gui/Label.h"

#include "file/Database.h"
#include "gui/DictionaryRead.h"
#include "gui/Looks.h"
#include "gui/Placement.h"
#include "gui/TextFormatRead.h"
#include "quip/ReadContext.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "text/TextAnimation.h"
#include "video/RenderKeywords.h"

namespace GUI {

void Label::update(float dt) {
  Widget::update(dt);
  // A hidden label's text animation stands still.
  if (visible())
    m_text.update(dt);
}

void Label::draw(video::Canvas &canvas) { m_text.render(canvas); }

math::Rectangle Label::localRectangle() const {
  math::Rectangle r = m_text.getBounds();
  r.normalize();
  return r;
}

void Label::touch() {
  Widget::touch();
  if (Font *font = m_text.format().font())
    font->touch();
}

// Returns false only for an unknown method. A known method returns true even when there is no
// animation and nothing happens.
bool Label::layoutAnimationAction(Symbol method, double time) {
  TextAnimation *animation = m_text.format().animation();
  if (method == SYM(L"setLayoutAnimationTime")) {
    if (animation)
      animation->animationTime = time;
  } else if (method == SYM(L"startLayoutAnimation")) {
    if (animation)
      animation->animate = true;
  } else if (method == SYM(L"restartLayoutAnimation")) {
    if (animation) {
      animation->animate = true;
      // Restarting means animating again from time 0.
      animation->animationTime = 0;
    }
  } else if (method == SYM(L"stopLayoutAnimation")) {
    // Stopping freezes the animation where it is.
    if (animation)
      animation->animate = false;
  } else {
    return false;
  }
  return true;
}

// Without a time to set, "setLayoutAnimationTime" sets it back to 0.
bool Label::callNativeMethod(Symbol method) {
  // The label's own methods are tried first, then the widget's.
  return layoutAnimationAction(method, 0.0) || Widget::callNativeMethod(method);
}

void Label::serialize(file::ByteReceiver &out) const {
  Widget::serialize(out);
  m_text.write(out, savedExtents(savedField(L"label", L"text")));
}

void Label::deserialize(file::ByteProducer &in) {
  Widget::deserialize(in);
  const String owner = savedField(L"label", L"text");
  m_text.read(Database::current(), in, savedExtents(owner));
}

void Label::writePlacement(Placement &out) const {
  Widget::writePlacement(out);
  addTextPlacement(out, m_text.format());
}

void Label::readPlacement(PlacementReader &in) {
  Widget::readPlacement(in);
  takeTextPlacement(in, m_text.format());
}

void Label::writePictures(Pictures &out) const { addTextPictures(out, m_text.format()); }

void Label::readPictures(PicturesReader &in) { takeTextPictures(in, m_text.format()); }

void Label::writeLooks(Looks &out) const { addTextLooks(out, m_text.format(), coloredByPlay()); }

void Label::readLooks(LooksReader &in) { takeTextLooks(in, m_text.format(), coloredByPlay()); }

void Label::load(const quip::Dictionary &d) {
  Widget::load(d);
  text::TextFormat &format = m_text.format();
  readFontScaleColor(d, format);
  if (const quip::Token *layout = typedValue(d, SYM(L"layout"), quip::TYPE_DICTIONARY)) {
    static const String scope(L"layout");
    // The layout is read under its own scope, so its warnings name it.
    quip::ReadContext reading(scope);
    auto *animation = new TextAnimation;
    animation->read(layout->dictionary());
    format.setAnimation(animation);
  }
  Symbol background;
  if (readSymbol(d, SYM(L"background"), background)) {
    FontFactory *fonts = FontFactory::current();
    Font *font = fonts ? fonts->font(background) : nullptr;
    // The warning does not stop the setting, so a name with no font clears any earlier background.
    if (!font)
      warnValue(SYM(L"background"), L"names no font: " + quip::shownName(background.text()),
                L"no background is drawn");
    format.setBackground(font);
  }
  readShape(d, SYM(L"backgroundPosition"), format.backgroundPosition);
  readShape(d, SYM(L"backgroundColor"), format.backgroundColor);
  readTruth(d, SYM(L"renderText"), format.renderText);
  String text;
  // The text is changed only when given, so a load that only moves the label keeps its text.
  if (readString(d, SYM(L"text"), text))
    m_text.setText(text);
  readShape(d, SYM(L"alignment"), format.alignment);
  readNumber(d, SYM(L"underline"), format.underline);
  readShape(d, SYM(L"underlineColor"), format.underlineColor);
  readNumber(d, SYM(L"strikeout"), format.strikeout);
  readTruth(d, SYM(L"snapToPixel"), format.snapToPixel);
  // A negative value means no blend was given.
  int blend = readBlend(d);
  if (blend >= 0)
    format.setBlend(blend);
  if (const quip::Token *style = typedValue(d, SYM(L"textureStyle"), quip::TYPE_SYMBOL)) {
    // A symbol is accepted only when turning it into a style and back gives the same symbol, so
    // unknown names are warned about instead of silently mapped.
    if (video::textureStyleSymbol(video::textureStyleFromSymbol(style->symbol())) ==
        style->symbol())
      format.textureStyle = video::textureStyleFromSymbol(style->symbol());
    else
      warnValue(SYM(L"textureStyle"),
                L"is none of normal, constantColorOverlay, primaryColorOverlay, addColor, "
                L"subtractColor: " +
                    style->toReportString());
  }
  readTruth(d, SYM(L"dropShadow"), format.dropShadow);
  readShape(d, SYM(L"dropShadowColor"), format.dropShadowColor);
  readShape(d, SYM(L"dropShadowPosition"), format.dropShadowPosition);
  if (const quip::Token *action = typedValue(d, SYM(L"action"), quip::TYPE_DICTIONARY)) {
    static const String scope(L"action");
    quip::ReadContext reading(scope);
    const quip::Dictionary &call = action->dictionary();
    Symbol method;
    readSymbol(call, SYM(L"method"), method);
    // Without a time the animation keeps its own.
    TextAnimation *animation = format.animation();
    // Example: with an animation at time 2.5 and no "animationTime", the call uses 2.5.
    double time = animation ? animation->animationTime : 0.0;
    float given;
    if (readNumber(call, SYM(L"animationTime"), given))
      time = given;
    // This return ends load, which is safe only because the action is read last.
    if (method.isEmpty())
      return;
    // A known method is applied, and then warned about if the label has no animation.
    if (!layoutAnimationAction(method, time))
      warnValue(SYM(L"method"), L"is none of setLayoutAnimationTime, startLayoutAnimation, "
                                L"restartLayoutAnimation, stopLayoutAnimation: " +
                                    quip::shownName(method.text()));
    else if (!animation)
      warnValue(SYM(L"method"), L"calls on a layout animation the label does not have",
                L"nothing is done");
  }
}

void Label::write(quip::Dictionary &d) const {
  Widget::write(d);
  // Only the text is written back, on top of the widget's own keys.
  d.set(SYM(L"text"), quip::Token(m_text.text()));
}

} // namespace GUI
