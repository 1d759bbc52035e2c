#pragma once
// The vertex renderer of the OpenGL canvas: it collects the vertices in the
// arrays GL draws from and hands them to the canvas when the primitive ends.
// Kept apart from the renderer's interface, which the canvas itself uses, so
// that only this one reads the canvas back.

#include "container/Vector.h"
#include "video/VertexRenderer.h"

#include <cstdint>

namespace video {

// Plain arrays in the layout that GL vertex arrays take.
class OpenGLVertexRenderer : public VertexRenderer {
public:
  explicit OpenGLVertexRenderer(Canvas &canvas) : VertexRenderer(canvas) {}

  // Draws through the canvas, then empties the arrays (keeping their storage).
  void end() override;
  void normal(const math::Vector3 &n) override;
  void texCoord(const math::Vector2 &t) override;
  void vertex(const math::Vector3 &position) override;
  void vertex(const math::Vector3 &position, const math::Vector3 &normal,
              const math::Vector2 &texCoord) override;
  int vertexCount() const override;
  OpenGLVertexRenderer *asOpenGLVertexRenderer() override { return this; }
  using VertexRenderer::normal;
  using VertexRenderer::texCoord;
  using VertexRenderer::vertex;

  const container::Vector<float> &positions() const { return m_positions; }
  const container::Vector<uint8_t> &colors() const { return m_colors; }
  const container::Vector<float> &normals() const { return m_normals; }
  const container::Vector<float> &texCoords() const { return m_texCoords; }
  // Positions of 2 floats: the canvas was in 2-D mode at the first vertex.
  bool twoD() const { return m_twoD; }

private:
  container::Vector<float> m_positions;
  container::Vector<uint8_t> m_colors;
  container::Vector<float> m_normals;
  container::Vector<float> m_texCoords;
  bool m_twoD = false;
};

} // namespace video
