// Boxes and wedges: faces of three or four vertices, each its own strip,
// shaded flat.

#include "mesh/MeshBuild.h"
#include "mesh/MeshBuilders.h"
#include "video/BoxFaces.h"
#include "video/VertexRenderer.h"

namespace mesh {

namespace {

using video::boxFaces;
using video::Face;
using video::FACE_BACK;
using video::FACE_BOTTOM;
using video::FACE_FRONT;
using video::FACE_LEFT;
using video::FACE_RIGHT;
using video::FACE_TOP;
using video::FaceCorner;
using video::wedgeBack;
using video::wedgeFront;
using video::wedgeSlope;

// References into the shared face table, so every box and wedge builder uses the same corners and
// normals.
const Face &front = boxFaces[FACE_FRONT];
const Face &right = boxFaces[FACE_RIGHT];
const Face &back = boxFaces[FACE_BACK];
const Face &left = boxFaces[FACE_LEFT];
const Face &top = boxFaces[FACE_TOP];
const Face &bottom = boxFaces[FACE_BOTTOM];

MeshDefinition *buildFaces(Symbol name, uint32_t format, const math::Vector3 &e,
                           const Face *const *faces, int faceCount, bool partPerFace) {
  // Each face adds its own run of vertices, so the definition is sized to the sum of corner
  // counts; six faces of four corners would give 24.
  uint32_t count = 0;
  for (int f = 0; f < faceCount; ++f)
    count += uint32_t(faces[f]->count);
  MeshDefinition *definition = newBuiltDefinition(name, format, count);
  // Building stops with null when the definition cannot be made.
  if (!definition)
    return nullptr;
  // Perpendicular to (e.x, e.y) in the xy plane, for the sloped wedge face; with e = (1, 2, 1) it
  // is (-2, 1, 0), normalised to about (-0.894, 0.447, 0).
  math::Vector3 slopeNormal(-e.y, e.x, 0.0f);
  slopeNormal.normalize();
  MeshPart *part = nullptr;
  uint32_t vertex = 0;
  for (int f = 0; f < faceCount; ++f) {
    const Face &face = *faces[f];
    // Without partPerFace all faces share one part numbered 0; with it, each face gets a part
    // numbered by its position in faces.
    if (!part || partPerFace) {
      part = new MeshPart(partPerFace ? uint32_t(f) : 0u);
      // The canvas draws 1 as flat shading.
      part->shadeModel = 1;
      definition->addPart(part);
    }
    math::Vector3 normal = face.slope ? slopeNormal : math::Vector3(face.nx, face.ny, face.nz);
    for (int k = 0; k < face.count; ++k) {
      const FaceCorner &c = face.corners[k];
      // Corners are scaled componentwise by the half extents, and every corner of a face shares
      // that face's normal.
      setBuiltVertex(*definition, vertex + uint32_t(k),
                     math::Vector3(c.x * e.x, c.y * e.y, c.z * e.z), normal,
                     math::Vector2(c.u, c.v));
    }
    // Each face is one triangle strip over its own consecutive vertices.
    part->addIndexList(runOfIndices(video::PRIMITIVE_TRIANGLE_STRIP, vertex, uint32_t(face.count)));
    vertex += uint32_t(face.count);
  }
  return definition;
}

} // namespace

MeshDefinition *meshBuildThreeQuarterBox(uint32_t format, const math::Vector3 &halfExtents,
                                         bool partPerFace) {
  // Interned once, on the first call.
  static const Symbol name = Symbol::intern(L"threeQuartersBox");
  // Back and bottom are left out.
  const Face *faces[] = {&front, &right, &left, &top};
  return buildFaces(name, format, halfExtents, faces, 4, partPerFace);
}

MeshDefinition *meshBuildBottomlessBox(uint32_t format, const math::Vector3 &halfExtents) {
  static const Symbol name = Symbol::intern(L"bottomlessBox");
  const Face *faces[] = {&front, &right, &back, &left, &top};
  return buildFaces(name, format, halfExtents, faces, 5, false);
}

MeshDefinition *meshBuildBox(uint32_t format, const math::Vector3 &halfExtents, bool partPerFace) {
  static const Symbol name = Symbol::intern(L"box");
  const Face *faces[] = {&front, &right, &back, &left, &top, &bottom};
  return buildFaces(name, format, halfExtents, faces, 6, partPerFace);
}

MeshDefinition *meshBuildBottomlessWedge(uint32_t format, const math::Vector3 &halfExtents) {
  static const Symbol name = Symbol::intern(L"bottomlessWedge");
  const Face *faces[] = {&wedgeFront, &wedgeBack, &right, &wedgeSlope};
  return buildFaces(name, format, halfExtents, faces, 4, false);
}

MeshDefinition *meshBuildWedge(uint32_t format, const math::Vector3 &halfExtents) {
  static const Symbol name = Symbol::intern(L"wedge");
  const Face *faces[] = {&wedgeFront, &wedgeBack, &right, &wedgeSlope, &bottom};
  return buildFaces(name, format, halfExtents, faces, 5, false);
}

} // namespace mesh
