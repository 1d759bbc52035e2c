/*
 * Accumulates quad vertices into flat arrays: 3 position floats (2 in 2-D mode), 4 colour bytes
 * and 2 texture floats per vertex, plus indices. All of them use the pass and state recorded by
 * the first quad. accepts decides whether more quads may join, record captures that state on an
 * empty batch and addVertex appends. beginFlush and endFlush surround the canvas's draw and empty
 * the batch.
 */
#include "video/QuadBatch.h"

namespace video {

QuadBatch::QuadBatch(uint16_t capacity) : m_capacity(capacity) {
  m_positions.reserve(3u * capacity);
  m_colors.reserve(4u * capacity);
  m_texCoords.reserve(2u * capacity);
  // Six indices for every four vertices, two triangles a quad: a capacity of 400 reserves 600.
  m_indices.reserve(6u * (capacity / 4u));
}

void QuadBatch::clearArrays() {
  m_positions.clear();
  m_colors.clear();
  m_texCoords.clear();
  m_indices.clear();
  m_vertexCount = 0;
}

void QuadBatch::reset() {
  clearArrays();
  m_uniformColor = 1;
}

bool QuadBatch::beginFlush() {
  // The flushing flag keeps a draw that is already running from starting a second flush of the
  // same arrays.
  if (m_vertexCount == 0 || m_flushing)
    return false;
  m_flushing = 1;
  return true;
}

void QuadBatch::endFlush() {
  clearArrays();
  m_uniformColor = 1;
  m_flushing = 0;
}

bool QuadBatch::accepts(uint16_t n, const State &s) const {
  if (m_vertexCount == 0)
    return true;
  const State &b = m_state;
  // The sum is taken in 32 bits, so 65530 vertices plus 10 more is 65540, which is over capacity,
  // rather than wrapping past the test.
  return !(uint32_t(m_vertexCount) + n > m_capacity || s.texture != b.texture ||
           s.blendMode != b.blendMode || s.blending != b.blending || s.depthWrite != b.depthWrite ||
           s.depthTest != b.depthTest || s.depthFunction != b.depthFunction ||
           s.textureStyle != b.textureStyle || s.alphaTest != b.alphaTest ||
           s.alphaFunction != b.alphaFunction || s.alphaReference != b.alphaReference ||
           s.lit != b.lit || s.cull != b.cull || s.twoD != (m_twoD != 0));
}

void QuadBatch::record(const RenderPass &pass, const State &s, const math::Color &color) {
  // Only the first quad sets the pass, the state and the 2-D layout. The colour is replaced on
  // every record.
  if (m_vertexCount == 0) {
    m_renderPass = pass;
    m_state = s;
    m_twoD = s.twoD ? 1 : 0;
  }
  m_batchColor = color;
}

void QuadBatch::addVertex(const math::Vector3 &position, const math::Color &color,
                          const math::Vector2 &texCoord) {
  // The uniform flag drops when any vertex's colour differs from the first and stays down until
  // reset or endFlush.
  if (m_vertexCount == 0)
    m_firstColor = color;
  else if (m_uniformColor && !(color == m_firstColor))
    m_uniformColor = 0;
  math::PackedColor packed(color);
  m_colors.push(packed.r);
  m_colors.push(packed.g);
  m_colors.push(packed.b);
  m_colors.push(packed.a);
  m_positions.push(position.x);
  m_positions.push(position.y);
  if (!m_twoD)
    m_positions.push(position.z);
  m_texCoords.push(texCoord.x);
  m_texCoords.push(texCoord.y);
  ++m_vertexCount;
}

} // namespace video
