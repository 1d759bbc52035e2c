/*
 * Holds a layer's extra shore triangles as three parallel arrays of position, packed colour and
 * texture coordinate, three vertices per triangle with no index list. read and write use the same
 * layout: a vertex count followed by the three arrays in that order. uploadBuffers copies the
 * arrays into a TerrainBlock's pooled buffer objects. releaseBuffers gives those objects back to
 * the pool, while forgetBufferNames only releases their names and leaves the objects in the block.
 */
#include "terrain/LayerMesh.h"

#include "file/BinaryPrimitives.h"
#include "file/ByteProducer.h"
#include "file/ByteReceiver.h"
#include "video/BufferObject.h"
#include "video/TerrainSurface.h"

namespace terrain {

namespace {

// The buffer is created on first use. It is refilled only when forced or when it has no name yet
// (0); otherwise its existing contents stay.
void fill(video::BufferObject *&buffer, const void *data, size_t bytes, bool force) {
  if (!buffer)
    buffer = video::BufferObjectPool::instance().create();
  if (force || buffer->name() == 0)
    buffer->fill(video::BufferObject::ARRAY, data, bytes);
}

void giveBack(video::BufferObject *&buffer) {
  if (buffer)
    video::BufferObjectPool::instance().destroy(buffer);
  buffer = nullptr;
}

// Position, colour and coordinate of one vertex in the file.
constexpr uint32_t vertexBytes = 12 + 4 + 8;

} // namespace

// These make the fixed byte counts in read and write match the types' layout.
static_assert(sizeof(math::Vector3) == 12 && sizeof(math::Vector2) == 8 &&
              sizeof(math::PackedColor) == 4);

void LayerMesh::addVertex(const math::Vector3 &position, const math::PackedColor &color,
                          const math::Vector2 &textureCoordinate) {
  positions.push(position);
  colors.push(color);
  textureCoordinates.push(textureCoordinate);
}

void LayerMesh::addVertex(const MeshVertex &vertex) {
  addVertex(vertex.position, math::PackedColor(vertex.color), vertex.textureCoordinate);
}

// Unindexed: every triangle adds three vertices of its own.
void LayerMesh::addTriangle(const MeshVertex &a, const MeshVertex &b, const MeshVertex &c) {
  addVertex(a);
  addVertex(b);
  addVertex(c);
}

void LayerMesh::clear() {
  positions.clear();
  colors.clear();
  textureCoordinates.clear();
}

bool LayerMesh::read(file::ByteProducer &in) {
  // Cleared first, so a read that fails leaves an empty mesh.
  clear();
  if (in.bytesRemaining() < 4)
    return false;
  uint32_t n = 0;
  file::read(n, in);
  // Checked before anything is allocated: a damaged count cannot ask for
  // more than the stream holds.
  if (uint64_t(n) * vertexBytes > in.bytesRemaining())
    return false;
  if (n == 0)
    return true;
  positions.reserve(n);
  colors.reserve(n);
  textureCoordinates.reserve(n);
  // Resized to n so the raw reads below can fill the storage directly.
  positions.setSize(n);
  colors.setSize(n);
  textureCoordinates.setSize(n);
  file::readFloats(reinterpret_cast<float *>(positions.data()), 3 * n, in);
  // Colours are copied as raw bytes, four per vertex, not as floats.
  in.produceBytes(colors.data(), 4 * n);
  file::readFloats(reinterpret_cast<float *>(textureCoordinates.data()), 2 * n, in);
  return true;
}

void LayerMesh::write(file::ByteReceiver &out) const {
  uint32_t n = positions.size();
  // Written in the order read expects: the count, then positions, colours and coordinates.
  file::write((unsigned int)n, out);
  out.receiveBytes(positions.data(), 12 * n);
  out.receiveBytes(colors.data(), 4 * n);
  out.receiveBytes(textureCoordinates.data(), 8 * n);
}

void LayerMesh::uploadBuffers(const container::Vector<math::Vector3> &positions,
                              const container::Vector<math::PackedColor> &colors,
                              const container::Vector<math::Vector2> &textureCoordinates,
                              video::TerrainBlock &block, bool force) {
  // n is the length of the shortest array. For example, 9 positions, 9 colours and 6 coordinates
  // upload 6 vertices.
  uint32_t n = positions.size();
  if (colors.size() < n)
    n = colors.size();
  if (textureCoordinates.size() < n)
    n = textureCoordinates.size();
  block.extraCount = n;
  // With nothing to upload, any existing buffers are kept but extraCount says 0.
  if (n == 0)
    return;
  fill(block.extraPositions, positions.data(), n * sizeof(math::Vector3), force);
  fill(block.extraColors, colors.data(), n * sizeof(math::PackedColor), force);
  fill(block.extraCoordinates, textureCoordinates.data(), n * sizeof(math::Vector2), force);
}

void LayerMesh::releaseBuffers(video::TerrainBlock &block) {
  giveBack(block.extraPositions);
  giveBack(block.extraColors);
  giveBack(block.extraCoordinates);
  block.extraCount = 0;
}

void LayerMesh::forgetBufferNames(video::TerrainBlock &block) {
  // The list holds copies of the pointers, so the block keeps its buffer objects; only release()
  // is called on each one.
  for (video::BufferObject *buffer :
       {block.extraPositions, block.extraColors, block.extraCoordinates})
    if (buffer)
      buffer->release();
}

} // namespace terrain
