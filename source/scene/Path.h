#pragma once
// A 3-D spline drawn as a ribbon in the object's frame: the curve is made
// by its "type" (a B-spline or a Catmull-Rom curve), the ribbon's look read
// with the world's database.

#include "game/Object3D.h"
#include "video/RibbonRenderPass.h"

namespace math {
class Spline3D;
}

namespace scene {

class Path : public game::Object3D {
public:
  explicit Path(game::ObjectWorld *world);
  // Deletes the spline.
  ~Path() override;

  // "spline" (a new curve in place of the old; none for an unknown type)
  // and "format".
  void read(const quip::Dictionary &dictionary) override;
  // "spline" and "format", each when it has anything to say.
  void write(quip::Dictionary &dictionary) const override;
  Symbol className() const override;
  // While visible: the transform, then the ribbon.
  void render(video::Canvas &canvas) override;
  void finishRender(video::Canvas &canvas) override;

  const math::Spline3D *spline() const { return m_spline; }
  // The path takes the spline.
  void setSpline(math::Spline3D *spline);
  video::RibbonRenderPass &format() { return m_format; }
  const video::RibbonRenderPass &format() const { return m_format; }

private:
  math::Spline3D *m_spline = nullptr;
  video::RibbonRenderPass m_format;
  // Whether the last render put the transform on the canvas.
  bool m_placed = false;
};

} // namespace scene
