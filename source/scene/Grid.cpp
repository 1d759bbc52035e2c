/*
 * Reads and draws a line grid in the object's plane, and draws screen-space grids through a static
 * helper. Both kinds send their lines to a LineSink; the canvas sink draws each line with one
 * colour, so tests can collect the same lines without a canvas. Reading keeps the old value of any
 * key it refuses and reports why.
 */
#include "scene/Grid.h"

#include "error/Report.h"
#include "math/ColorScript.h"
#include "math/ScriptForms.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"

#include <cmath>

namespace scene {

const math::Vector3 Grid::defaultUnitSize(10.0f, 10.0f, 10.0f);
const int Grid::defaultExtents = 10;
const math::Color Grid::defaultColor(1.0f, 1.0f, 1.0f, 1.0f);

namespace {

struct Keys {
  Symbol unitSize = Symbol::intern(L"unitSize");
  Symbol extents = Symbol::intern(L"extents");
  Symbol color = Symbol::intern(L"color");
};

// The symbols are interned once, on the first call, and then shared.
const Keys &keys() {
  static const Keys k;
  return k;
}

// Nearest whole number, an exact half going down.
int roundHalfDown(float value) {
  // Examples: 2.5 gives 2, 2.6 gives 3, and -2.5 gives -3 (floor -3, remainder exactly 0.5).
  double v = value;
  double down = std::floor(v);
  return int(v - down > 0.5 ? down + 1.0 : down);
}

// Holds references to the canvas and the colour, so it must not outlive either; each one here
// lives for a single call.
class CanvasLines : public Grid::LineSink {
public:
  CanvasLines(video::Canvas &canvas, const math::Color &color) : m_canvas(canvas), m_color(color) {}
  void line(const math::Vector3 &from, const math::Vector3 &to, float width) override {
    m_canvas.drawLine3D(from, to, m_color, width, true, video::BLEND_NORMAL);
  }

private:
  video::Canvas &m_canvas;
  const math::Color &m_color;
};

// 0 gives 1.5, other multiples of 10 give 1, other multiples of 5 give 0.5, and the rest 0.25. -20
// % 10 is 0, so negative coordinates thin the same way.
float screenLineWidth(int coordinate) {
  if (coordinate == 0)
    return 1.5f;
  if (coordinate % 10 == 0)
    return 1.0f;
  if (coordinate % 5 == 0)
    return 0.5f;
  return 0.25f;
}

} // namespace

Grid::Grid(game::ObjectWorld *world)
    : game::Object3D(world), m_unitSize(defaultUnitSize), m_extents(defaultExtents),
      m_color(defaultColor) {}

void Grid::read(const quip::Dictionary &d) {
  game::Object3D::read(d);
  const Keys &k = keys();
  const quip::Owner owner = lazyOwner(L"Grid");
  // Read into a copy, so that a refused value leaves m_unitSize as it was.
  math::Vector3 unit = m_unitSize;
  if (quip::readShaped(d, k.unitSize, unit, owner, L"three numbers")) {
    // A unit of no size, or one turned round, draws the lines on one another.
    if (unit.x > 0.0f && unit.y > 0.0f && unit.z > 0.0f)
      m_unitSize = unit;
    else
      quip::warnKey(owner, k.unitSize,
                    String::format(L"of %g %g %g is not above 0 in each part", double(unit.x),
                                   double(unit.y), double(unit.z)));
  }
  quip::readShaped(d, k.color, m_color, owner, L"four numbers");
  float n = 0.0f;
  // The size is checked before the rounding: 300 and -300 both get the "more than" warning. Then
  // -0.4 rounds to 0 and is taken, while -0.5 rounds to -1 and is refused.
  if (quip::readNumberKey(d, k.extents, n, owner)) {
    // A negative count of lines draws none at all.
    if (std::fabs(n) > float(MaxExtents))
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               owner.text() +
                                   String::format(L": \"extents\" of %g are more than %d; "
                                                  L"kept %d",
                                                  double(n), MaxExtents, m_extents));
    else if (roundHalfDown(n) < 0)
      framework::reportWarning(
          __FILE__, __LINE__, __func__,
          owner.text() +
              String::format(L": \"extents\" of %g are below 0; kept %d", double(n), m_extents));
    else
      m_extents = roundHalfDown(n);
  }
}

Symbol Grid::className() const { return SYM(L"grid"); }

void Grid::render(video::Canvas &canvas) {
  // The base render puts the transform on first, so the lines are drawn in the object's frame.
  game::Object3D::render(canvas);
  CanvasLines sink(canvas, m_color);
  lines(sink);
}

void Grid::lines(LineSink &sink) const {
  const int e = m_extents;
  const math::Vector3 &u = m_unitSize;
  const float ex = float(e) * u.x;
  const float ey = float(e) * u.y;
  // Each loop gives 2(e+1) lines, and i = 0 draws the centre line twice. With e = 10 that is 44
  // lines in all.
  for (int i = 0; i <= e; ++i) {
    float x = float(i) * u.x;
    sink.line(math::Vector3(x, ey, 0.0f), math::Vector3(x, -ey, 0.0f), 1.0f);
    sink.line(math::Vector3(-x, ey, 0.0f), math::Vector3(-x, -ey, 0.0f), 1.0f);
  }
  for (int j = 0; j <= e; ++j) {
    // The third component of the unit size spaces these lines along y; the second is never used.
    float y = float(j) * u.z;
    sink.line(math::Vector3(ex, y, 0.0f), math::Vector3(-ex, y, 0.0f), 1.0f);
    sink.line(math::Vector3(ex, -y, 0.0f), math::Vector3(-ex, -y, 0.0f), 1.0f);
  }
}

void Grid::drawScreenGrid(video::Canvas &canvas, const math::Vector2 &centre,
                          const math::Vector2 &size, const math::Color &color) {
  CanvasLines sink(canvas, color);
  screenGridLines(centre, size, sink);
}

void Grid::screenGridLines(const math::Vector2 &centre, const math::Vector2 &size, LineSink &sink) {
  if (size.x > 600.0f)
    return;
  // Coordinates that whole numbers cannot hold, or that are not numbers,
  // give no lines rather than a loop without end.
  const float far = 1.0e7f;
  // Written as a negated test so that NaN also returns, since every comparison with NaN is false.
  if (!(std::fabs(centre.x) < far && std::fabs(centre.y) < far && std::fabs(size.x) < far &&
        std::fabs(size.y) < far))
    return;
  // A width of 100, for example, gives a step of 5.
  int step = size.x > 300.0f ? 10 : size.x > 70.0f ? 5 : 1;
  int x0 = int(std::floor(centre.x - size.x / 2.0f));
  int y0 = int(std::floor(centre.y - size.y / 2.0f));
  // C++'s remainder takes the dividend's sign.
  x0 -= x0 % step;
  y0 -= y0 % step;
  // The end runs two units past the size. For centre (0, 0) and width 100: x0 = -50 and x1 = 52,
  // so lines are drawn at -50, -45, …, 50.
  int x1 = x0 + int(size.x) + 2;
  int y1 = y0 + int(size.y) + 2;
  for (int x = x0; x <= x1; x += step)
    sink.line(math::Vector3(float(x), float(y0), 0.0f), math::Vector3(float(x), float(y1), 0.0f),
              screenLineWidth(x));
  for (int y = y0; y <= y1; y += step)
    sink.line(math::Vector3(float(x0), float(y), 0.0f), math::Vector3(float(x1), float(y), 0.0f),
              screenLineWidth(y));
}

} // namespace scene
