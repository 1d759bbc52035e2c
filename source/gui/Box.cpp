/*
 * A rectangle widget filled with one colour or a four-colour gradient, with an optional bevelled
 * border, a drop shadow and optional pointer capture. The press flag set by onPointerDown links
 * the three pointer handlers. While it is set, moves are swallowed and the next release is taken
 * wherever it happens. load reads the colour before the gradient, so the gradient wins when a
 * dictionary has both.
 */
#include "gui/Box.h"

#include "gui/BevelFrame.h"
#include "gui/DictionaryRead.h"
#include "input/InputEvent.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"

namespace GUI {

math::Rectangle Box::localRectangle() const {
  math::Rectangle r(m_size, m_centered);
  // The border is added outside the size: 40×20 with borderWidth 3 gives 46×26, starting 3 further
  // left and up.
  if (m_border) {
    r.x -= m_borderWidth;
    r.y -= m_borderWidth;
    r.width += 2 * m_borderWidth;
    r.height += 2 * m_borderWidth;
  }
  return r;
}

void Box::setGradient(const math::Color &c1, const math::Color &c2, const math::Color &c3,
                      const math::Color &c4) {
  m_gradient[0] = c1;
  m_gradient[1] = c2;
  m_gradient[2] = c3;
  m_gradient[3] = c4;
  // Setting a gradient switches drawing to it; a later "color" in load switches back.
  m_useGradient = true;
}

void Box::setBorderColors(const math::Color &light, const math::Color &medium,
                          const math::Color &dark) {
  m_borderColorLight = light;
  m_borderColorMedium = medium;
  m_borderColorDark = dark;
}

bool Box::onPointerDown(const framework::InputEvent &event) {
  // A press outside the layout rectangle, or with consumeEvents off, passes through and sets no
  // flag.
  if (!m_consumeEvents || !layoutContains(framework::pointerPosition(event)))
    return false;
  m_pressed = true;
  return true;
}

bool Box::onPointerUp(const framework::InputEvent &event) {
  // A release that ends the box's own press is always taken, even off the box, and clears the
  // flag.
  if (m_pressed) {
    m_pressed = false;
    return true;
  }
  // Otherwise a release over the box is still taken when consumeEvents is on.
  return m_consumeEvents && layoutContains(framework::pointerPosition(event));
}

// Moves are swallowed while a press that began on the box lasts.
bool Box::onPointerMove(const framework::InputEvent &) { return m_pressed; }

void Box::draw(video::Canvas &canvas) {
  const math::Rectangle &r = layoutRect();
  m_dropShadow.draw(canvas, r);
  if (m_useGradient)
    canvas.fillRect(r, m_gradient[0], m_gradient[1], m_gradient[2], m_gradient[3], m_blend);
  else
    canvas.fillRect(r, m_color, m_blend);
  if (!m_border)
    return;
  // The layout made room for the frame inside the rectangle.
  if (m_borderUp)
    drawBevelFrame(canvas, r, m_borderWidth, m_borderColorLight, m_borderColorMedium,
                   m_borderColorDark, m_borderBevel);
  else
    drawBevelFrame(canvas, r, m_borderWidth, m_borderColorDark, m_borderColorMedium,
                   m_borderColorLight, m_borderBevel);
}

namespace {

// Four colours or nothing: a list of another length, or one holding
// something that is not a colour, leaves the gradient as it was.
bool readGradient(const quip::Dictionary &d, math::Color out[4]) {
  const quip::Token *value = typedValue(d, SYM(L"gradient"), quip::TYPE_ARRAY);
  if (!value)
    return false;
  const quip::Array &list = value->array();
  math::Color read[4];
  // The count is checked first and the loop stops at the first bad element. out is written only
  // once all four pass, so a bad fourth element leaves the old gradient whole.
  bool colors = list.count() == 4;
  for (uint32_t i = 0; colors && i < 4; ++i)
    colors = finiteColor(list[i], read[i]);
  if (!colors) {
    warnValue(SYM(L"gradient"),
              L"is not four colours of four finite numbers each: " + value->toReportString());
    return false;
  }
  for (uint32_t i = 0; i < 4; ++i)
    out[i] = read[i];
  return true;
}

} // namespace

void Box::load(const quip::Dictionary &d) {
  Widget::load(d);
  readSize(d, SYM(L"size"), m_size);
  readTruth(d, SYM(L"centered"), m_centered);
  readTruth(d, SYM(L"consumeEvents"), m_consumeEvents);
  // A negative result leaves the blend mode as it was.
  int blend = readBlend(d);
  if (blend >= 0)
    m_blend = blend;
  // A colour turns the gradient off, but a valid gradient read just after turns it back on.
  if (readShape(d, SYM(L"color"), m_color))
    m_useGradient = false;
  math::Color gradient[4];
  if (readGradient(d, gradient))
    setGradient(gradient[0], gradient[1], gradient[2], gradient[3]);
  if (const quip::Token *shadow = typedValue(d, SYM(L"dropShadow"), quip::TYPE_DICTIONARY))
    m_dropShadow.load(shadow->dictionary());
  readTruth(d, SYM(L"border"), m_border);
  readShape(d, SYM(L"borderColorLight"), m_borderColorLight);
  readShape(d, SYM(L"borderColorMedium"), m_borderColorMedium);
  readShape(d, SYM(L"borderColorDark"), m_borderColorDark);
  readNumberFrom(d, SYM(L"borderWidth"), m_borderWidth, 0.0f);
  readTruth(d, SYM(L"borderBevel"), m_borderBevel);
  readTruth(d, SYM(L"borderUp"), m_borderUp);
}

} // namespace GUI
