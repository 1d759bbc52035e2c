// The debug view of the game's geometries: outlines in one colour, drawn by
// the objects that own them while their debug view is on.

#include "camera/Camera.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/bodies/BlockGeometry.h"
#include "tumblix/engine/bodies/BonusGeometry.h"
#include "tumblix/engine/bodies/CylinderGeometry.h"
#include "tumblix/engine/bodies/FireGeometry.h"
#include "tumblix/engine/bodies/FireSpokes.h"
#include "tumblix/engine/hazards/Fire.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"
#include "video/Window.h"

namespace {

// Outlines are a pixel wide, so that they lie on the shapes' edges instead of
// covering them.
constexpr float linePixels = 1.0f;

// A line's reach to each side of its middle: the pixels' width in world units
// at the point under the canvas's camera (taken as pixels without a camera).
float outlineWidth(const video::Canvas &canvas, const math::Vector3 &at) {
  const Camera *camera = canvas.camera();
  const float screen = video::Window::screenSize().x;
  if (!camera || screen <= 0.0f)
    return linePixels;
  return linePixels * 2.0f * camera->viewHalfExtentAt(at).x / screen;
}

void line(video::Canvas &canvas, float x0, float y0, float x1, float y1, float width) {
  canvas.drawLine(math::Vector2(x0, y0), math::Vector2(x1, y1), blockcell::debugColour(), width,
                  false, video::BLEND_NORMAL);
}

} // namespace

void blockcell::drawFaces(video::Canvas &canvas, const math::Vector3 &centre, uint32_t faceMask,
                          float width) {
  const float e = halfExtent;
  const float x = centre.x, y = centre.y;
  if (faceMask & FACE_PLUS_X)
    line(canvas, x + e, y - e, x + e, y + e, width);
  if (faceMask & FACE_MINUS_X)
    line(canvas, x - e, y - e, x - e, y + e, width);
  if (faceMask & FACE_PLUS_Y)
    line(canvas, x - e, y + e, x + e, y + e, width);
  if (faceMask & FACE_MINUS_Y)
    line(canvas, x - e, y - e, x + e, y - e, width);
}

void BlockGeometry::renderGeometry(video::Canvas &canvas) const {
  const float width = outlineWidth(canvas, transform.translation);
  canvas.pushMatrix();
  canvas.applyPlacement(transform);
  blockcell::drawFaces(canvas, math::Vector3(), m_faceMask, width);
  canvas.popMatrix();
}

void BonusGeometry::renderGeometry(video::Canvas &canvas) const {
  const float width = outlineWidth(canvas, transform.translation);
  canvas.pushMatrix();
  canvas.applyPlacement(transform);
  for (uint32_t q = 0; q < 4; ++q)
    blockcell::drawFaces(canvas, cellCentre(q), m_faceMasks[q], width);
  canvas.popMatrix();
}

void CylinderGeometry::renderGeometry(video::Canvas &canvas) const {
  const float width = outlineWidth(canvas, transform.translation);
  canvas.pushMatrix();
  canvas.applyPlacement(transform);
  canvas.drawCircle(m_radius, blockcell::debugColour(), width);
  canvas.popMatrix();
}

void FireGeometry::renderGeometry(video::Canvas &canvas) const {
  const math::Vector3 hub = m_fire.hubPosition();
  for (const math::Vector3 &tip : m_fire.spokeTips())
    canvas.drawLine3D(hub, tip, blockcell::debugColour(), 2.0f, false, video::BLEND_NORMAL);
}

void Fire::renderGeometry(video::Canvas &canvas) const {
  m_hub->renderGeometry(canvas);
  m_spokeGeometry->renderGeometry(canvas);
}

void Ball::renderGeometry(video::Canvas &canvas) const {
  canvas.pushMatrix();
  canvas.translate(atomPosition());
  canvas.drawCircle(atom().radius, blockcell::debugColour(), outlineWidth(canvas, atomPosition()));
  canvas.popMatrix();
}
