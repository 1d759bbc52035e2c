/*
 * Draws a flat button as a filled rectangle or arrow with a line outline and an optional caption,
 * on top of the base button's state handling. Fill and outline are computed apart: draw fills the
 * shape directly, while outlinePoints gives the outline's corners, which draw joins into a closed
 * loop. While the button is down, draw and drawOverlay both shift by the same press offset, so the
 * glow sits over the moved button.
 */
#include "tumblix/gui/PlainButton.h"

#include "billboard/Billboard2D.h"
#include "file/Database.h"
#include "math/Vector3.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"

namespace GUI {

namespace {

// Look of a fresh button: an 80 by 30 half-transparent black fill with a half-transparent grey
// outline; pressOffset is the shift applied while held down.
struct Defaults {
  math::Vector2 size{80.0f, 30.0f};
  math::Color fill{0.0f, 0.0f, 0.0f, 0.5f};
  math::Color outline{0.5f, 0.5f, 0.5f, 0.5f};
  math::Vector2 pressOffset{1.0f, 1.0f};
};

const Defaults &defaults() {
  static const Defaults values;
  return values;
}

// How far the notch of an arrow lies from its tip.
constexpr float NOTCH = 20.0f;

void fillTriangle(video::Canvas &canvas, float ax, float ay, float bx, float by, float cx, float cy,
                  const math::Color &color) {
  canvas.drawTriangle(math::Vector3(ax, ay, 0.0f), math::Vector3(bx, by, 0.0f),
                      math::Vector3(cx, cy, 0.0f), color);
}

} // namespace

PlainButton::PlainButton()
    : size(defaults().size), fillColor(defaults().fill), outlineColor(defaults().outline) {}

// Corners come in order round the shape. For example, size 80 by 30 with line width 2 inside gives
// e = 1, so the rectangle's corners lie at x ±39 and y ±14; for ARROW_LEFT the notch is at xa =
// -20, moved to l = -19, and the tip is at (-39, 0).
uint32_t PlainButton::outlinePoints(uint32_t shape, math::Vector2 size, float lineWidth,
                                    bool inside, math::Vector2 points[5]) {
  const float x0 = -0.5f * size.x, x1 = 0.5f * size.x;
  const float y0 = -0.5f * size.y, y1 = 0.5f * size.y;
  const float xa = x0 + NOTCH, xb = x1 - NOTCH;
  // Positive e pulls every edge toward the centre so the stroke stays within the shape; negative e
  // pushes it out by the same half width.
  const float e = inside ? 0.5f * lineWidth : -0.5f * lineWidth;
  // Left-side values move right, right-side ones left, when inside.
  const float l = xa + e, r = xb - e;
  const float left = x0 + e, right = x1 - e, bottom = y0 + e, top = y1 - e;
  switch (shape) {
  case RECTANGLE:
    points[0] = math::Vector2(left, top);
    points[1] = math::Vector2(left, bottom);
    points[2] = math::Vector2(right, bottom);
    points[3] = math::Vector2(right, top);
    return 4;
  case ARROW_LEFT:
    // Left arrow: the top and bottom edges start at the notch and the tip sits at mid-height on
    // the left edge.
    points[0] = math::Vector2(l, top);
    points[1] = math::Vector2(left, 0.0f);
    points[2] = math::Vector2(l, bottom);
    points[3] = math::Vector2(right, bottom);
    points[4] = math::Vector2(right, top);
    return 5;
  case ARROW_RIGHT:
    points[0] = math::Vector2(left, top);
    points[1] = math::Vector2(left, bottom);
    points[2] = math::Vector2(r, bottom);
    points[3] = math::Vector2(right, 0.0f);
    points[4] = math::Vector2(r, top);
    return 5;
  default:
    return 0;
  }
}

void PlainButton::draw(video::Canvas &canvas) {
  const bool pressed = state() == DOWN;
  const bool dimmedLook = state() == DIMMED;
  if (pressed) {
    canvas.pushMatrix();
    canvas.translate(defaults().pressOffset);
  }
  const float w = size.x, h = size.y;
  const float x0 = -0.5f * w, x1 = 0.5f * w, y0 = -0.5f * h, y1 = 0.5f * h;
  switch (shape) {
  case RECTANGLE:
    canvas.fillRect(x0, y0, w, h, fillColor, video::BLEND_NORMAL);
    break;
  case ARROW_LEFT:
    // Arrows are filled as a rectangle over the body minus the notch, plus a triangle spanning the
    // NOTCH width out to the tip.
    canvas.fillRect(x0 + NOTCH, y0, w - NOTCH, h, fillColor, video::BLEND_NORMAL);
    fillTriangle(canvas, x0 + NOTCH, y1, x0, 0.0f, x0 + NOTCH, y0, fillColor);
    break;
  case ARROW_RIGHT:
    canvas.fillRect(x0, y0, w - NOTCH, h, fillColor, video::BLEND_NORMAL);
    fillTriangle(canvas, x1 - NOTCH, y0, x1, 0.0f, x1 - NOTCH, y1, fillColor);
    break;
  default:
    break;
  }
  math::Vector2 points[5];
  const uint32_t count = outlinePoints(shape, size, lineWidth, outlineInside, points);
  // The modulo joins the last corner back to the first; an unknown shape gives a count of 0 and so
  // no outline.
  for (uint32_t i = 0; i < count; ++i)
    canvas.drawLine(points[i], points[(i + 1) % count], outlineColor, lineWidth, false,
                    video::BLEND_NORMAL);
  // Dimming halves only the caption's alpha; the fill and outline above are drawn at full colour.
  if (dimmedLook) {
    canvas.pushColor();
    canvas.multiplyColor(math::Color(1.0f, 1.0f, 1.0f, 0.5f));
  }
  if (!text.isEmpty())
    textFormat.draw(canvas, text, 1.0f);
  if (dimmedLook)
    canvas.popColor();
  if (pressed)
    canvas.popMatrix();
}

// The base overlay is drawn first, and the glow is added only while the button is down.
void PlainButton::drawOverlay(video::Canvas &canvas) {
  Button::drawOverlay(canvas);
  if (state() != DOWN)
    return;
  static const Symbol fuzzyDot = Symbol::intern(L"fuzzyDot");
  const math::Rectangle r = localRectangle();
  canvas.pushMatrix();
  canvas.translate(defaults().pressOffset);
  Billboard2D glow(Database::current(), fuzzyDot);
  // A unit quad scaled to twice the button's size.
  glow.size = math::Vector2(1.0f, 1.0f);
  // For the default 80 by 30 button the glow covers 160 by 60, drawn additively at half alpha so
  // it brightens neighbours.
  glow.initialScale = math::Vector2(2.0f * r.width, 2.0f * r.height);
  glow.initialColor = math::Color(1.0f, 1.0f, 1.0f, 0.5f);
  glow.setBlend(video::BLEND_ADDITIVE);
  glow.render(canvas);
  canvas.popMatrix();
}

// Hit and layout rectangle: the size centred on the origin, matching the unpressed shape.
math::Rectangle PlainButton::localRectangle() const { return math::Rectangle(size, true); }

} // namespace GUI
