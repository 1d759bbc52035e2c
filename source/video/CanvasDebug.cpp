// The debug view of the physics: collision geometries, the atoms of moving
// structures and height-map grids, drawn with the canvas's cached meshes
// (mesh/CanvasDebugMeshes.cpp) and 3-D lines.

#include "math/Box3D.h"
#include "math/HeightMap.h"
#include "math/Scalar.h"
#include "physics/Box.h"
#include "physics/Capsule.h"
#include "physics/Plane.h"
#include "physics/Sphere.h"
#include "physics/Structure3D.h"
#include "physics/Wedge.h"
#include "video/BoxFaces.h"
#include "video/Canvas.h"
#include "video/DebugMeshes.h"
#include "video/RenderKeywords.h"

#include <cmath>

namespace video {

namespace {

const math::Color white(1.0f, 1.0f, 1.0f, 1.0f);
const math::Color red(1.0f, 0.0f, 0.0f, 1.0f);
const math::Color geometryTint(0.3f, 0.8f, 1.0f, 0.3f);
const math::Color structureTint(0.2f, 0.8f, 0.1f, 0.5f);
const math::Color boundsColor(0.0f, 0.0f, 0.0f, 0.5f);
const math::Color gridColor(0.6f, 0.25f, 0.25f, 1.0f);
const math::Color belowColor(0.0f, 0.0f, 1.0f, 1.0f);
const math::Color risingColor(1.0f, 0.0f, 1.0f, 1.0f);
const math::Vector3 yAxis(0.0f, 1.0f, 0.0f);

// The box's faces by their bit in its face mask: +x, -x, +y, -y, +z, -z.
const int faceOfBit[6] = {video::FACE_RIGHT,  video::FACE_LEFT,  video::FACE_TOP,
                          video::FACE_BOTTOM, video::FACE_FRONT, video::FACE_BACK};

// The unit wedge's nine edges: the two end triangles and the three joining
// their corners.
const float wedgeEdges[9][6] = {
    {-1, -1, 1, 1, -1, 1},   {1, -1, 1, 1, 1, 1},   {1, 1, 1, -1, -1, 1},
    {-1, -1, -1, 1, -1, -1}, {1, -1, -1, 1, 1, -1}, {1, 1, -1, -1, -1, -1},
    {-1, -1, 1, -1, -1, -1}, {1, -1, 1, 1, -1, -1}, {1, 1, 1, 1, 1, -1},
};

math::Vector3 cornerOf(const video::FaceCorner &c, const math::Vector3 &e) {
  return math::Vector3(c.x * e.x, c.y * e.y, c.z * e.z);
}

} // namespace

// Turns the model matrix so that local +y points along direction. A zero-length direction leaves
// it unturned. A direction along +y also leaves it unturned, and one along -y is flipped half a
// turn about x. Otherwise it turns about y × direction by the angle whose cosine is their dot
// product. For example, (1, 0, 0) gives the axis (0, 0, -1) and 90 degrees, which carries +y onto
// +x.
void Canvas::turnUpTo(const math::Vector3 &direction) {
  math::Vector3 d = direction;
  if (d.normalize() == 0.0f)
    return;
  math::Vector3 axis = yAxis.cross(d);
  float c = yAxis.dot(d);
  // A near-zero cross product means the direction is parallel to y, and normalizing that axis
  // would divide by nearly nothing.
  if (axis.lengthSquared() < 1e-12f) {
    if (c < 0.0f)
      rotate(180.0f, 1.0f, 0.0f, 0.0f);
    return;
  }
  axis.normalize();
  // The cosine is clamped to [-1, 1] because rounding can push a dot of unit vectors just past it,
  // where acos gives NaN.
  float degrees =
      float(std::acos(double(c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c))) * math::radiansToDegrees);
  rotate(degrees, axis.x, axis.y, axis.z);
}

// The push and pop leave the caller's model matrix as it was.
void Canvas::drawSphere(const math::Vector3 &center, float radius, bool depthTest) {
  pushMatrix();
  translate(center);
  scale(radius, radius, radius);
  drawUnitSphere(depthTest);
  popMatrix();
}

// The body is turned onto the segment and stretched along its y by the segment's length and across
// by the radius; the two end spheres draw without depth testing. If start equals end, turnUpTo
// does nothing and the body flattens to zero height.
void Canvas::drawCapsule(const math::Vector3 &start, const math::Vector3 &end, float radius) {
  math::Vector3 axis = end - start;
  pushMatrix();
  translate(start);
  turnUpTo(axis);
  scale(radius, axis.length(), radius);
  drawMesh(debugMeshes().capsuleBody());
  popMatrix();
  drawSphere(start, radius, false);
  drawSphere(end, radius, false);
}

// Disabled geometry draws nothing. The solids draw under the geometry tint inside the geometry's
// placement. Types are tried in order and the first cast that succeeds draws; any other type gets
// only its bounds.
void Canvas::drawGeometry(const physics::WorldGeometry &geometry) {
  if (!geometry.enabled)
    return;
  pushColor();
  multiplyColor(geometryTint);
  setColor(white);
  pushMatrix();
  applyPlacement(geometry.transform);
  if (auto *sphere = dynamic_cast<const physics::Sphere *>(&geometry)) {
    translate(sphere->center);
    scale(sphere->radius, sphere->radius, sphere->radius);
    drawUnitSphere(true);
  } else if (auto *capsule = dynamic_cast<const physics::Capsule *>(&geometry)) {
    drawCapsule(capsule->start, capsule->end, capsule->radius);
    resetColorTop();
    drawLine3D(capsule->start, capsule->end, white, 2.0f, false, BLEND_NORMAL);
  } else if (auto *plane = dynamic_cast<const physics::Plane *>(&geometry)) {
    // The inner push keeps the turn to the normal for the 100-unit quad only. The 25-unit red
    // normal line and the red cube at its tip then draw in the placement frame.
    const math::Vector3 &point = plane->plane.point, &normal = plane->plane.normal;
    pushMatrix();
    translate(point);
    turnUpTo(normal);
    drawPlaneQuad(100.0f);
    popMatrix();
    math::Vector3 tip = point + normal * 25.0f;
    drawLine3D(point, tip, red, 2.0f, true, BLEND_NORMAL);
    pushColor();
    multiplyColor(red);
    pushMatrix();
    translate(tip);
    drawCube(true, false);
    popMatrix();
    popColor();
  } else if (auto *box = dynamic_cast<const physics::Box *>(&geometry)) {
    drawBoxFaces(box->center, box->extents, box->faceMask);
  } else if (auto *wedge = dynamic_cast<const physics::Wedge *>(&geometry)) {
    // The edge table lies on the ±1 unit wedge, so drawing it after this scale makes the lines
    // follow the wedge's extents.
    translate(wedge->center);
    scale(wedge->extents);
    drawWedge(true, false);
    for (const float *e : wedgeEdges)
      drawLine3D(math::Vector3(e[0], e[1], e[2]), math::Vector3(e[3], e[4], e[5]), white, 1.0f,
                 true, BLEND_NORMAL);
  }
  popMatrix();
  popColor();
  // The bounds draw after both pops, so outside the placement transform and the tint.
  drawBox3D(geometry.getBounds(), boundsColor, 1.0f, false);
}

// Bit b of faceMask enables the face faceOfBit[b], so a mask of 0b000100 draws only the top. All
// face triangles are drawn before any edge lines, and an edge shared by two enabled faces is drawn
// twice.
void Canvas::drawBoxFaces(const math::Vector3 &center, const math::Vector3 &extents,
                          uint32_t faceMask) {
  pushMatrix();
  translate(center);
  for (int bit = 0; bit < 6; ++bit) {
    if (!(faceMask & (1u << bit)))
      continue;
    const video::Face &face = video::boxFaces[faceOfBit[bit]];
    const math::Vector3 c0 = cornerOf(face.corners[0], extents),
                        c1 = cornerOf(face.corners[1], extents),
                        c2 = cornerOf(face.corners[2], extents),
                        c3 = cornerOf(face.corners[3], extents);
    // Corners 1 and 2 are shared by both triangles, so 0 and 3 are opposite corners of the face.
    drawTriangle(c0, c1, c2, white);
    drawTriangle(c2, c1, c3, white);
  }
  // The edges round each enabled face: top-left, bottom-left, bottom-right,
  // top-right.
  for (int bit = 0; bit < 6; ++bit) {
    if (!(faceMask & (1u << bit)))
      continue;
    const video::Face &face = video::boxFaces[faceOfBit[bit]];
    // Because 0 and 3 are opposite corners, the walk 0, 1, 3, 2 goes round the face's edge rather
    // than across it.
    const int round[4] = {0, 1, 3, 2};
    for (int k = 0; k < 4; ++k)
      drawLine3D(cornerOf(face.corners[round[k]], extents),
                 cornerOf(face.corners[round[(k + 1) % 4]], extents), white, 1.0f, true,
                 BLEND_NORMAL);
  }
  popMatrix();
}

void Canvas::drawStructure(const physics::Structure3D &structure) {
  pushColor();
  multiplyColor(structureTint);
  setColor(white);
  for (uint32_t i = 0; i < structure.getAtomCount(); ++i) {
    const physics::Atom &atom = structure.getAtom(i);
    // Pinned atoms are skipped; only free atoms draw.
    if (!atom.pinned)
      drawSphere(atom.position, atom.radius, true);
  }
  popColor();
}

// Each vertex links back to its i - 1 and j - 1 neighbours, so every grid edge draws once: a 3 × 2
// map gives 2·2 + 3·1 = 7 lines, drawn without depth testing.
void Canvas::drawHeightMap(const HeightMap &map) {
  const int width = map.size().width, height = map.size().height;
  for (int i = 0; i < width; ++i)
    for (int j = 0; j < height; ++j) {
      const math::Vector3 &p = map.vertex(i, j);
      if (i > 0)
        drawLine3D(p, map.vertex(i - 1, j), gridColor, 1.0f, false, BLEND_NORMAL);
      if (j > 0)
        drawLine3D(p, map.vertex(i, j - 1), gridColor, 1.0f, false, BLEND_NORMAL);
    }
}

// The same grid as above, coloured against a world height. Each end is taken through the current
// model matrix before comparing.
void Canvas::drawHeightMap(const HeightMap &map, float level) {
  const math::Matrix4 &model = matrix(MODEL);
  const int width = map.size().width, height = map.size().height;
  auto line = [&](const math::Vector3 &a, const math::Vector3 &b) {
    float ya = model.transformPoint(a).y, yb = model.transformPoint(b).y;
    // An edge is red when a is at or above level and blue when both ends are below. It is magenta
    // when a is below and b at or above.
    const math::Color &color = ya >= level ? red : (yb < level ? belowColor : risingColor);
    drawLine3D(a, b, color, 1.0f, false, BLEND_NORMAL);
  };
  for (int i = 0; i < width; ++i)
    for (int j = 0; j < height; ++j) {
      const math::Vector3 &p = map.vertex(i, j);
      if (i > 0)
        line(p, map.vertex(i - 1, j));
      if (j > 0)
        line(p, map.vertex(i, j - 1));
    }
}

} // namespace video
