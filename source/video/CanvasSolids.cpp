// Triangles, solid boxes and box edges in 3-D, drawn at once.

#include "math/Box3D.h"
#include "video/BoxFaces.h"
#include "video/Canvas.h"
#include "video/RenderState.h"
#include "video/VertexRenderer.h"

namespace video {

// Blending is turned on when the colour has alpha below 1, the top of the colour stack is not
// opaque, or the effective blend mode is not BLEND_NORMAL; an opaque colour with BLEND_NORMAL and
// an opaque stack draws without blending.
void Canvas::setSolidState(const math::Color &color, bool depth) {
  RenderState &state = renderState();
  state.setLighting(false);
  state.setTexture(nullptr, 0);
  state.setDepthWrite(effectiveDepthWrite(depth));
  state.setDepthTest(effectiveDepthTest(depth));
  int mode = effectiveBlendMode(BLEND_NORMAL);
  state.setBlendMode(mode);
  state.setBlending(color.a < 1.0f || !colorStackTopOpaque() || mode != BLEND_NORMAL);
}

void Canvas::drawTriangle(const math::Vector3 &p0, const math::Vector3 &p1, const math::Vector3 &p2,
                          const math::Color &color) {
  flush();
  // Culling is off, so the triangle shows from both sides whatever its winding, and the depth test
  // is always requested.
  renderState().setCulling(false);
  setSolidState(color, true);
  setColor(color);
  applyMatrices();
  VertexRenderer &vr = vertexRenderer();
  vr.begin(FORMAT_COLORED, PRIMITIVE_TRIANGLE_LIST);
  vr.vertex(p0);
  vr.vertex(p1);
  vr.vertex(p2);
  vr.end();
}

void Canvas::drawSolidBox(const math::Box3D &box, const math::Color &color, bool normals,
                          bool depth) {
  flush();
  RenderState &state = renderState();
  // Back faces are culled and shading is flat, so each face of the box comes out as one even
  // colour.
  state.setCulling(true);
  state.setCullMode(CULL_BACK);
  state.setShadeModel(SHADE_FLAT);
  setSolidState(color, depth);
  setColor(color);
  applyMatrices();
  const math::Vector3 &m = box.center, &e = box.extents;
  VertexRenderer &vr = vertexRenderer();
  // Each face is its own strip, begun and ended separately.
  for (const video::Face &face : video::boxFaces) {
    vr.begin(normals ? FORMAT_COLORS | FORMAT_NORMALS : FORMAT_COLORED, PRIMITIVE_TRIANGLE_STRIP);
    for (const video::FaceCorner &c : face.corners) {
      if (normals)
        vr.normal(face.nx, face.ny, face.nz);
      // The corner is scaled by the extents and moved to the centre: corner (1, -1, 1) with centre
      // (0, 0, 0) and extents (1, 2, 3) gives (1, -2, 3).
      vr.vertex(m.x + c.x * e.x, m.y + c.y * e.y, m.z + c.z * e.z);
    }
    vr.end();
    // The colour goes back to white with each draw.
    setColor(color);
  }
}

void Canvas::drawBox3D(const math::Box3D &box, const math::Color &color, float width, bool depth) {
  // Corner i runs (lo.x, lo.y), (hi.x, lo.y), (hi.x, hi.y), (lo.x, hi.y), so i and (i + 1) % 4 are
  // always neighbours.
  const math::Vector3 lo = box.minimum(), hi = box.maximum();
  // The four corners of a face at z, round in order.
  auto corner = [&](int i, float z) {
    return math::Vector3(i == 1 || i == 2 ? hi.x : lo.x, i >= 2 ? hi.y : lo.y, z);
  };
  // Four edges ring the bottom face and four ring the top; the next loop adds four verticals,
  // twelve lines in all.
  for (float z : {lo.z, hi.z})
    for (int i = 0; i < 4; ++i)
      drawLine3D(corner(i, z), corner((i + 1) % 4, z), color, width, depth, BLEND_NORMAL);
  for (int i = 0; i < 4; ++i)
    drawLine3D(corner(i, lo.z), corner(i, hi.z), color, width, depth, BLEND_NORMAL);
}

} // namespace video
