#pragma once
// A triangle list of its own vertices drawn with a terrain layer: the shore
// meshes between the ground and the water. Every three vertices form one
// triangle; the three lists always have the same length.

#include "container/Vector.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

namespace file {
class ByteProducer;
class ByteReceiver;
} // namespace file
namespace video {
class BufferObject;
struct TerrainBlock;
} // namespace video

namespace terrain {

class Grid;

// What the mesh builders take per vertex (not a file record).
struct MeshVertex {
  math::Vector3 position;
  math::Vector2 textureCoordinate;
  math::Color color;
};

struct LayerMesh {
  explicit LayerMesh(Grid &grid) : grid(&grid) {}
  LayerMesh(const LayerMesh &) = delete;
  LayerMesh &operator=(const LayerMesh &) = delete;

  void addVertex(const math::Vector3 &position, const math::PackedColor &color,
                 const math::Vector2 &textureCoordinate);
  void addVertex(const MeshVertex &vertex);
  void addTriangle(const MeshVertex &a, const MeshVertex &b, const MeshVertex &c);
  uint32_t vertexCount() const { return positions.size(); }
  void clear();

  // N (u32), then N positions, N packed colours and N texture coordinates.
  // False when N vertices do not fit the bytes left; the lists are then
  // empty.
  bool read(file::ByteProducer &in);
  void write(file::ByteReceiver &out) const;

  // Fills the block's extra buffers (made from the pool when missing) when
  // forced or when one has no GL name yet, and sets its vertex count.
  static void uploadBuffers(const container::Vector<math::Vector3> &positions,
                            const container::Vector<math::PackedColor> &colors,
                            const container::Vector<math::Vector2> &textureCoordinates,
                            video::TerrainBlock &block, bool force);
  void uploadBuffers(video::TerrainBlock &block, bool force) const {
    uploadBuffers(positions, colors, textureCoordinates, block, force);
  }
  // The block's buffers go back to the pool.
  static void releaseBuffers(video::TerrainBlock &block);
  // The GL names are given up (the context went); the buffers stay and
  // fill again on the next upload.
  static void forgetBufferNames(video::TerrainBlock &block);

  Grid *grid;
  container::Vector<math::Vector3> positions;
  container::Vector<math::PackedColor> colors;
  container::Vector<math::Vector2> textureCoordinates;
};

} // namespace terrain
