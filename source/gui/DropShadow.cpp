/*
 * Reads an optional drop shadow under the "dropShadow" reading scope, and fills a given rectangle
 * in its colour, shifted by its offset.
 */
#include "gui/DropShadow.h"

#include "gui/DictionaryRead.h"
#include "math/Rectangle.h"
#include "quip/ReadContext.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"

namespace GUI {

void DropShadow::load(const quip::Dictionary &d) {
  static const String scope(L"dropShadow");
  quip::ReadContext reading(scope);
  readTruth(d, SYM(L"enabled"), enabled);
  readShape(d, SYM(L"position"), offset);
  readShape(d, SYM(L"color"), color);
}

void DropShadow::draw(video::Canvas &canvas, const math::Rectangle &rectangle) const {
  if (!enabled)
    return;
  // The push and pop keep the offset from shifting whatever the caller draws next.
  canvas.pushMatrix();
  canvas.translate(offset);
  canvas.fillRect(rectangle, color, video::BLEND_NORMAL);
  canvas.popMatrix();
}

} // namespace GUI
