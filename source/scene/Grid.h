#pragma once
// A grid of lines in the object's z = 0 plane, for orientation in a 3-D
// view: extents lines on each side of the centre, unitSize apart (x along
// x, the third component along y). Its keys are read, never written.
// drawScreenGrid draws a grid of whole-number lines over a rectangle, with
// a step that grows with the rectangle and lines that thin away from 0.

#include "game/Object3D.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

namespace scene {

class Grid : public game::Object3D {
public:
  // Told each line of a grid in drawing order.
  class LineSink {
  public:
    virtual ~LineSink() = default;
    virtual void line(const math::Vector3 &from, const math::Vector3 &to, float width) = 0;
  };

  static const math::Vector3 defaultUnitSize;
  static const int defaultExtents;
  static const math::Color defaultColor;

  explicit Grid(game::ObjectWorld *world);

  // Each line is a ribbon drawn on its own: more than this many on each
  // side would not draw at frame rate.
  static const int MaxExtents = 256;

  // "unitSize", "color", "extents" (to the nearest whole number, halves
  // down), each when present. A unit size holding a number that is not
  // finite, and extents beyond MaxExtents either way, are refused with a
  // warning and the field kept.
  void read(const quip::Dictionary &dictionary) override;
  Symbol className() const override;
  // The transform, then the lines.
  void render(video::Canvas &canvas) override;

  // The lines render draws, each of width 1.
  void lines(LineSink &sink) const;
  // Nothing for a width above 600; else lines at every step (10 above 300,
  // 5 above 70, else 1) from the centre's corner rounded down.
  static void drawScreenGrid(video::Canvas &canvas, const math::Vector2 &centre,
                             const math::Vector2 &size, const math::Color &color);
  static void screenGridLines(const math::Vector2 &centre, const math::Vector2 &size,
                              LineSink &sink);

  const math::Vector3 &unitSize() const { return m_unitSize; }
  void setUnitSize(const math::Vector3 &size) { m_unitSize = size; }
  int extents() const { return m_extents; }
  void setExtents(int extents) { m_extents = extents; }
  const math::Color &color() const { return m_color; }
  void setColor(const math::Color &color) { m_color = color; }

private:
  math::Vector3 m_unitSize;
  int m_extents;
  math::Color m_color;
};

} // namespace scene
