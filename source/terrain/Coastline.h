#pragma once
// Where the ground meets the water: a strip of its own vertices with its
// pass, uploaded into buffer objects on first draw.

#include "math/Vector2.h"
#include "terrain/LayerMesh.h"
#include "video/TerrainSurface.h"

class Database;

namespace terrain {

class Grid;

struct Coastline : video::TerrainStrip {
  explicit Coastline(Grid &grid) : grid(&grid), mesh(grid) {}
  Coastline(const Coastline &) = delete;
  Coastline &operator=(const Coastline &) = delete;
  // Its buffer objects go back to the pool.
  ~Coastline();

  void addVertex(const math::Vector3 &position, const math::PackedColor &color,
                 const math::Vector2 &textureCoordinate) {
    mesh.addVertex(position, color, textureCoordinate);
  }
  void addVertex(const MeshVertex &vertex) { mesh.addVertex(vertex); }
  void addTriangle(const MeshVertex &a, const MeshVertex &b, const MeshVertex &c) {
    mesh.addTriangle(a, b, c);
  }

  // The mesh record, the pass's binary record (its texture found in the
  // database) and the texture scale. False for a truncated or damaged record.
  bool read(file::ByteProducer &in, const Database &database);
  void write(file::ByteReceiver &out) const;

  // Fills the buffers where forced or where one has no GL name yet; the
  // vertex count follows the lists. Without vertices the buffers go.
  void uploadBuffers(bool force);
  void releaseBuffers();
  void forgetBufferNames();

  Grid *grid;
  // The strip's vertices.
  LayerMesh mesh;
  math::Vector2 textureScale{1.0f, 1.0f};

private:
  video::TerrainBlock block();
  void take(const video::TerrainBlock &block);
};

} // namespace terrain
