/*
 * Draws one face of a mode radio button: a black box centred on the widget's origin, with the
 * label in fontSmall on top. The state picks the look: only state 2 gets the frame and full-white
 * text. Serialization writes the widget's own state and then the label, and deserialize reads them
 * back in that same order.
 */
#include "tumblix/gui/ModeButtonAppearance.h"

#include "file/SavedField.h"
#include "file/TextBinary.h"
#include "math/GameColors.h"
#include "text/TextFormat.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"

namespace GUI {

ModeButtonAppearance::ModeButtonAppearance(const String &label, uint32_t state,
                                           const math::Vector2 &size)
    : m_state(state), m_size(size), m_label(label) {}

void ModeButtonAppearance::draw(video::Canvas &canvas) {
  const float w = m_size.x, h = m_size.y;
  canvas.fillRect(-0.5f * w, -0.5f * h, w, h, math::Color(0.0f, 0.0f, 0.0f, 1.0f),
                  video::BLEND_NORMAL);
  // The frame sits 2 px inside each edge, so a 150 by 28 face gets a 146 by 24 outline drawn 2 px
  // wide.
  if (m_state == 2)
    canvas.strokeRect(2.0f - 0.5f * w, 2.0f - 0.5f * h, w - 4.0f, h - 4.0f, 2.0f, skyBlueColor());
  // An empty label leaves only the box, with its frame when selected.
  if (m_label.isEmpty())
    return;
  static const Symbol fontSmall = Symbol::intern(L"fontSmall");
  text::TextFormat format;
  format.setFont(fontSmall);
  if (m_state != 2)
    format.color = math::Color(1.0f, 1.0f, 1.0f, 0.5f);
  format.draw(canvas, m_label, 1.0f);
}

math::Rectangle ModeButtonAppearance::localRectangle() const {
  return math::Rectangle(m_size, true);
}

void ModeButtonAppearance::serialize(file::ByteReceiver &out) const {
  Widget::serialize(out);
  file::write(m_label, out);
}

void ModeButtonAppearance::deserialize(file::ByteProducer &in) {
  Widget::deserialize(in);
  file::readSavedName(in, m_label, L"a mode button's label");
}

} // namespace GUI
