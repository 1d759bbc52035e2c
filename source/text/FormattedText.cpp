/*
 * Draws a single styled string at the object's position and adjusts its format's scale so the
 * string fits given limits. Rendering pushes the canvas matrix, translates to the position, draws
 * the whole string and pops the matrix again. The fitting helpers measure the text through the
 * format and rewrite the format's scale. clampToScreen only computes a position and changes
 * nothing. The dictionary reader takes the format's keys before the text and position, while the
 * binary form stores the text before the format record, and the binary reader keeps that same
 * order.
 */
#include "text/FormattedText.h"

#include "file/ByteProducer.h"
#include "file/SavedField.h"
#include "file/TextBinary.h"
#include "math/KeyRead.h"
#include "quip/Token.h"
#include "text/FontFactory.h"
#include "video/Canvas.h"
#include "video/Window.h"

#include <algorithm>

namespace text {

FormattedText::FormattedText(Database *database, Symbol fontName)
    : m_format(findFont(fontName, database)) {}

void FormattedText::render(video::Canvas &canvas) {
  canvas.pushMatrix();
  canvas.translate(position);
  m_format.draw(canvas, m_text, 1.0f);
  canvas.popMatrix();
}

float FormattedText::scaleToWidth(float maxWidth, bool uniform) {
  float w = width();
  if (w <= maxWidth)
    return w;
  // The scale is multiplied rather than replaced, so earlier scaling is kept. For example, a width
  // of 200 with a maxWidth of 150 gives f = 0.75, and an x scale of 1 becomes 0.75.
  float f = maxWidth / w;
  math::Vector2 &scale = m_format.scale;
  scale.x *= f;
  if (uniform)
    scale.y = scale.x;
  return scale.x;
}

void FormattedText::scaleToHeight(float maxHeight, bool uniform) {
  float h = height();
  // Unlike scaleToWidth, the scale is set outright. A height of 40 with a maxHeight of 30 gives
  // 0.75, and a text that already fits is set back to 1.
  float s = maxHeight < h ? maxHeight / h : 1.0f;
  if (uniform)
    m_format.scale = math::Vector2(s, s);
  else
    m_format.scale.y = s;
}

math::Vector2 FormattedText::clampToScreen(float marginX, float marginY) const {
  math::Vector2 window = video::Window::screenSize();
  float w = width(), h = height();
  const math::Vector2 &a = m_format.alignment;
  // The anchor sits at fraction a.x across the box, so the box has w·a.x to its left. With a
  // window width of 800, a margin of 10, w = 100 and a.x = 0.5, x is held to [60, 740]. For x the
  // max is applied last, so a box wider than the window keeps its left margin. For y the min is
  // applied last, so a too-tall box keeps its bottom margin.
  float x =
      std::max(std::min(position.x, window.x - marginX - w * (1.0f - a.x)), marginX + w * a.x);
  float y =
      std::min(std::max(position.y, marginY + h * a.y), window.y - marginY - (1.0f - a.y) * h);
  return math::Vector2(x, y);
}

void FormattedText::read(Database *database, const quip::Dictionary &d) {
  static const Symbol textKey = Symbol::intern(L"text");
  static const Symbol positionKey = Symbol::intern(L"position");
  m_format.read(database, d);
  math::readKey(d, textKey, m_text);
  math::Vector2 p;
  // The position changes only when the dictionary holds the key.
  if (math::readKey(d, positionKey, p))
    setPosition(p);
}

void FormattedText::write(file::ByteReceiver &out, const file::SavedExtents &extents) const {
  file::write(m_text, out);
  m_format.write(out, extents);
}

bool FormattedText::read(Database *database, file::ByteProducer &in,
                         const file::SavedExtents &extents) {
  // The label names the field in any message readSavedName gives, for example "a text's words".
  const String words = String(extents.owner ? extents.owner : L"a text") + L"'s words";
  file::readSavedName(in, m_text, words.c_str());
  // The result is false when the format record fails or the producer ran past its data. m_text has
  // already been replaced by then.
  return m_format.read(database, in, extents) && !in.overrun();
}

} // namespace text
