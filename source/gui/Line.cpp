/*
 * A straight line widget: keys set both ends, colour and width, and drawing goes straight to the
 * canvas with normal blending.
 */
#include "gui/Line.h"

#include "gui/DictionaryRead.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"

#include <algorithm>

namespace GUI {

math::Rectangle Line::localRectangle() const {
  float left = std::min(m_start.x, m_end.x), bottom = std::min(m_start.y, m_end.y);
  float w = std::abs(m_end.x - m_start.x), h = std::abs(m_end.y - m_start.y);
  math::Rectangle r;
  // Grown by the whole width on each side: start (0,0), end (10,4) and width 2 give (-2,-2,14,8).
  r.set(left - m_width, bottom - m_width, w + 2 * m_width, h + 2 * m_width);
  return r;
}

void Line::load(const quip::Dictionary &d) {
  Widget::load(d);
  readShape(d, SYM(L"start"), m_start);
  readShape(d, SYM(L"end"), m_end);
  readShape(d, SYM(L"color"), m_color);
  readNumberFrom(d, SYM(L"width"), m_width, 0.0f);
}

void Line::draw(video::Canvas &canvas) {
  canvas.drawLine(m_start, m_end, m_color, m_width, false, video::BLEND_NORMAL);
}

} // namespace GUI
