/*
 * Collects each vertex's packed colour, its position and any normal or texture coordinate into
 * flat arrays, and at end() hands them to the canvas to draw and then empties them. Positions take
 * two or three floats, set by the canvas's 2-D mode at a primitive's first vertex.
 */
#include "video/OpenGLVertexRenderer.h"

#include "math/Color.h"
#include "video/Canvas.h"

namespace video {

void OpenGLVertexRenderer::end() {
  m_canvas->drawVertices(*this);
  m_positions.clear();
  m_colors.clear();
  m_normals.clear();
  m_texCoords.clear();
  VertexRenderer::end();
}

void OpenGLVertexRenderer::normal(const math::Vector3 &n) {
  m_normals.push(n.x);
  m_normals.push(n.y);
  m_normals.push(n.z);
}

void OpenGLVertexRenderer::texCoord(const math::Vector2 &t) {
  m_texCoords.push(t.x);
  m_texCoords.push(t.y);
}

void OpenGLVertexRenderer::vertex(const math::Vector3 &p) {
  math::PackedColor c(m_canvas->color());
  m_colors.push(c.r);
  m_colors.push(c.g);
  m_colors.push(c.b);
  m_colors.push(c.a);
  // The stride is settled once per primitive, so that every position in the arrays has the same
  // size.
  if (m_positions.isEmpty())
    m_twoD = m_canvas->is2D();
  m_positions.push(p.x);
  m_positions.push(p.y);
  if (!m_twoD)
    m_positions.push(p.z);
}

void OpenGLVertexRenderer::vertex(const math::Vector3 &position, const math::Vector3 &n,
                                  const math::Vector2 &t) {
  normal(n);
  texCoord(t);
  vertex(position);
}

int OpenGLVertexRenderer::vertexCount() const {
  // For example, 12 floats are 6 vertices in 2-D mode and 4 in 3-D mode.
  return int(m_positions.size() / (m_twoD ? 2u : 3u));
}

} // namespace video
