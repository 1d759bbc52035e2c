// How a pool is drawn: its mesh under the two lava textures, the rim and the
// bubbles; the mesh is made anew at the first draw after the outline changed.

#include "math/Box3D.h"
#include "math/Scalar.h"
#include "mesh/IndexList.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/MeshPart.h"
#include "tumblix/engine/hazards/Lava.h"
#include "tumblix/engine/media/GameTexture.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "video/Canvas.h"
#include "video/VertexRenderer.h"

#include <cmath>

namespace {

// A flat box spanning a rim edge's two ends at z 0, for the level's view test.
math::Box3D boxOf(const math::Vector2 &a, const math::Vector2 &b) {
  return math::Box3D::fromCorners(math::Vector3(a.x, a.y, 0.0f), math::Vector3(b.x, b.y, 0.0f));
}

} // namespace

// The buffers are released and part 0's old index lists are deleted before refilling, so a rebuild
// never keeps the triangles of an earlier outline.
void Lava::rebuildMesh() {
  mesh::MeshDefinition &d = *m_meshDefinition;
  d.releaseBuffers();
  mesh::MeshPart &part = d.part(0);
  for (mesh::IndexList *list : part.indexLists)
    delete list;
  part.indexLists.clear();
  const uint32_t n = m_outline.size();
  d.allocate(n);
  const float k = m_owner->interiorScale();
  for (uint32_t i = 0; i < n; ++i) {
    const math::Vector2 &p = m_outline[i];
    d.position2D(i) = p;
    // The y coordinate is flipped and the result doubled: with interior scale 0.5, point (3, 4)
    // maps to (3, -4).
    d.texCoord(i) = math::Vector2(k * p.x, -k * p.y) * 2.0f;
  }
  auto *triangles = new mesh::IndexList(video::PRIMITIVE_TRIANGLE_LIST);
  triangles->resize(m_triangles.size());
  for (uint32_t i = 0; i < m_triangles.size(); ++i)
    (*triangles)[i] = m_triangles[i];
  part.addIndexList(triangles);
  m_meshDirty = false;
}

void Lava::renderLayer(video::Canvas &canvas, uint32_t layer) {
  // The dirty mesh is rebuilt at the first draw with area, never while the pool has fewer than 3
  // points.
  if (!hasArea())
    return;
  if (m_meshDirty)
    rebuildMesh();
  switch (layer) {
  case 0:
  case 1:
    // Layers 0 and 1 draw the same mesh, changing only texture slot 0 between them.
    m_meshDefinition->setTexture(gameTexture(layer == 0 ? SYM(L"lavaLower") : SYM(L"lavaUpper")),
                                 0);
    m_mesh->render(canvas);
    break;
  case 2: {
    const LevelContext &level = *m_owner;
    // The sine holds the rim's alpha between 0.55 and 0.85 as play time runs.
    const math::Color rim(1.0f, 0.25f, 0.0f,
                          0.7f + 0.15f * std::sin(math::cycle(level.playTime(), 2.0 * math::pi)));
    const uint32_t n = m_outline.size();
    for (uint32_t i = 0; i < n; ++i) {
      // The modulo joins the last point back to the first, closing the outline.
      const math::Vector2 &a = m_outline[i], &b = m_outline[(i + 1) % n];
      // Edges outside the view are skipped one by one.
      if (level.isVisible(boxOf(a, b)))
        canvas.drawLine(a, b, rim, 1.0f, false, video::BLEND_ADDITIVE);
    }
    break;
  }
  case 3: {
    if (m_bubblePositions.isEmpty())
      return;
    // The bubble texture is looked up once, at the first draw with bubbles.
    if (!m_bubblePass.texture)
      m_bubblePass.texture = gameTexture(SYM(L"lavaBubble"));
    const float attenuation[3] = {1.0f, 0.0f, 0.0f};
    // Positions are read as two floats per bubble, with a colour and a size for each.
    canvas.drawPoints(&m_bubblePositions[0].x, int(m_bubblePositions.size()), 2,
                      &m_bubbleColours[0].r, m_bubbleSizes.data(), int(m_bubbleSizes.size()), 1.0f,
                      attenuation, m_bubblePass);
    break;
  }
  default:
    break;
  }
}
