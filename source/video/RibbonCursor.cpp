#include "video/RibbonCursor.h"

#include "math/Quaternion.h"
#include "video/CameraView.h"
#include "video/RibbonRenderPass.h"
#include "video/TextureAccess.h"

namespace video {

namespace {

const math::Vector2 down(0.0f, -1.0f);

// Half a unit across the direction, turned the way the direction is from
// straight down.
math::Vector2 across(const math::Vector2 &direction) {
  math::Vector2 s(-0.5f, 0.0f);
  s.rotate(direction.angleTo(down));
  return s;
}

// The camera's up and forward axes, as its view matrix holds them.
math::Vector3 cameraUp(const CameraView &view) {
  const float *m = view.view.m;
  return math::Vector3(m[4], m[5], m[6]);
}
math::Vector3 cameraForward(const CameraView &view) {
  const float *m = view.view.m;
  return math::Vector3(-m[8], -m[9], -m[10]);
}

} // namespace

float ribbonTextureFactor(const RibbonRenderPass &pass) {
  unsigned int size = textureListedSize(pass.texture);
  return pass.texture && size > 0 ? 1.0f / float(size) : 1.0f;
}

math::Vector2 screenPoint(const CameraView *view, const math::Vector3 &point) {
  if (!view)
    return math::Vector2(point.x, point.y);
  math::Vector3 p = (view->projection * view->view).transformPoint(point);
  return math::Vector2(p.x, p.y);
}

void RibbonCursor::begin(const CameraView *cameraView, const math::Vector3 &first,
                         const RibbonRenderPass &pass) {
  view = cameraView;
  t = pass.tOffset;
  textureFactor = ribbonTextureFactor(pass);
  started = false;
  lastPoint = first;
  if (pass.alignment == RIBBON_FACE_CAMERA) {
    lastScreenPoint = screenPoint(view, first);
    side = view ? cameraForward(*view).cross(cameraUp(*view)) : math::Vector3(1, 0, 0);
  }
}

uint32_t RibbonCursor::addPoint(const math::Vector3 &p, const RibbonRenderPass &pass,
                                float fraction, Pair (&pairs)[2]) {
  math::Vector3 left;
  math::Vector2 q;
  switch (pass.alignment) {
  case RIBBON_XY: {
    math::Vector2 s = across(math::Vector2(p.x - lastPoint.x, p.y - lastPoint.y));
    left = math::Vector3(s.x, s.y, 0.0f);
    break;
  }
  case RIBBON_FACE_CAMERA: {
    q = screenPoint(view, p);
    math::Vector3 forward = view ? cameraForward(*view) : math::Vector3(0, 0, -1);
    math::Quaternion turn;
    turn.setAxisAngle(forward, (q - lastScreenPoint).angleTo(down));
    left = turn.rotate(side * -0.5f);
    break;
  }
  default: {
    math::Vector2 s = across(math::Vector2(p.x - lastPoint.x, p.z - lastPoint.z));
    left = math::Vector3(s.x, 0.0f, s.y);
    break;
  }
  }
  uint32_t count = 0;
  if (!started) {
    pairs[count++] = pairAt(lastPoint, left, pass.lineWidthStart, pass.fade(0.0f));
    started = true;
  }
  if (pass.texture)
    t += (p - lastPoint).length() * pass.tScale * textureFactor;
  pairs[count++] = pairAt(p, left, pass.width(fraction), pass.fade(fraction));
  lastPoint = p;
  lastScreenPoint = q;
  return count;
}

// The pair stays in world units even while the canvas has a projection
// camera: the canvas sends the camera's view and projection with the
// vertices (setCamera loads both stacks), so projecting them here too would
// put the ribbon through the camera twice. Only the facing of a ribbon turned
// to the camera uses projected points.
RibbonCursor::Pair RibbonCursor::pairAt(const math::Vector3 &at, const math::Vector3 &left,
                                        float width, float alpha) const {
  return Pair{at + left * width, at - left * width, alpha, t};
}

} // namespace video
