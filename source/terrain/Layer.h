#pragma once
// One coloured, textured layer of a terrain grid: its pass, its colour at
// every grid vertex, per-cell flags, and the buffers the canvas draws from
// (the dry and the submerged strip lists with their shore meshes).

#include "container/Vector.h"
#include "math/Color.h"
#include "math/ColorKeyFrames.h"
#include "math/Vector2.h"
#include "terrain/LayerMesh.h"
#include "video/RenderPass.h"
#include "video/TerrainSurface.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <cstdint>

class Database;
namespace file {
class ByteProducer;
class ByteReceiver;
} // namespace file
namespace quip {
class Dictionary;
}

namespace terrain {

class Grid;

// Bits of a layer's cell flags.
enum CellFlag : uint8_t {
  CELL_DRY = 1,       // all four corners at or above the water level
  CELL_SUBMERGED = 2, // all four at or below it
  CELL_COVERED = 4,   // a later layer covers the cell opaquely
  CELL_INVISIBLE = 8, // all four corner colours have alpha 0
};

class Layer {
public:
  explicit Layer(Grid &grid) : grid(&grid), shoreMeshes{LayerMesh(grid), LayerMesh(grid)} {}
  Layer(const Layer &) = delete;
  Layer &operator=(const Layer &) = delete;
  // Its buffer objects go back to the pool.
  ~Layer();

  container::Vector<uint16_t> &indicesAbove() { return buffers.blocks[0].indices; }
  container::Vector<uint16_t> &indicesBelow() { return buffers.blocks[1].indices; }

  // "name", "renderPass" (with the database; skipped without one),
  // "heightGradient", "textureScale", the height and angle limits; a missing
  // key leaves its field, and so does one holding a number that is not
  // finite (warned, naming the owner).
  void read(const Database *database, const quip::Dictionary &dictionary,
            const String &owner = L"Terrain layer");
  // What differs from the defaults.
  void write(quip::Dictionary &dictionary) const;

  // Opaque white colours and every cell flag set, for a grid of that size.
  void resetArrays(uint32_t rows, uint32_t columns);
  // The grid's vertex count of colours (16 bytes each), then the two shore
  // meshes. False, the layer partly read, when the stream holds fewer bytes
  // than a count asks for.
  bool readBinary(file::ByteProducer &in);
  void writeBinary(file::ByteReceiver &out) const;

  Symbol name;
  Grid *grid;
  // rows x columns, row-major; opaque white until filled.
  container::Vector<math::Color> colors;
  // (rows - 1) x (columns - 1).
  container::Vector<uint8_t> cellFlags;
  video::RenderPass renderPass;
  math::Vector2 textureScale{1.0f, 1.0f};
  // The first drawn with the dry part, the second with the submerged part.
  LayerMesh shoreMeshes[2];
  video::TerrainLayerBuffers buffers;
  // Read and written back; the drawing uses only the per-vertex colours.
  math::ColorKeyFrames heightGradient;
  float minHeight = 0.0f;
  float maxHeight = 1.0f;
  float minAngle = 0.0f;
  float maxAngle = 1.0f;
};

} // namespace terrain
