#pragma once
// Walks the points of one ribbon and works out a pair of vertices, left and
// right of the line, for each: one triangle strip, which the canvas emits
// through its vertex renderer. The cursor reads only the camera's view, so
// it needs no canvas.

#include "math/Vector2.h"
#include "math/Vector3.h"

#include <cstdint>

namespace video {

struct CameraView;
class RibbonRenderPass;

class RibbonCursor {
public:
  // The two vertices across the ribbon at one point, the alpha they take
  // (the pass's fade there) and their texture coordinate along the ribbon.
  struct Pair {
    math::Vector3 left;
    math::Vector3 right;
    float alpha;
    float t;
  };

  // Begins the strip at the first point; view is the camera's, or null
  // without a camera.
  void begin(const CameraView *view, const math::Vector3 &first, const RibbonRenderPass &pass);
  // The pairs the point adds, in order, and their count: the pair at the
  // first point comes with the second point, which tells its direction;
  // fraction is how far along the ribbon the point lies.
  uint32_t addPoint(const math::Vector3 &point, const RibbonRenderPass &pass, float fraction,
                    Pair (&pairs)[2]);

  const CameraView *view = nullptr;
  float t = 0.0f;
  float textureFactor = 1.0f;
  math::Vector3 lastPoint;
  bool started = false;
  math::Vector2 lastScreenPoint;
  math::Vector3 side;

private:
  Pair pairAt(const math::Vector3 &at, const math::Vector3 &left, float width, float alpha) const;
};

// 1 / the listed size of the pass's texture in pixels; 1 without one.
float ribbonTextureFactor(const RibbonRenderPass &pass);

// Where the camera of the view shows a point (normalised screen
// coordinates); the point's x and y without a camera (a null view).
math::Vector2 screenPoint(const CameraView *view, const math::Vector3 &point);

} // namespace video
