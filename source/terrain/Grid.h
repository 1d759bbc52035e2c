#pragma once
// The height-field terrain of a world: a height map with a stack of coloured,
// textured layers drawn over it (each vertex with its colour per layer),
// decorations scattered near the camera, an optional surf line and an
// optional coastline. Its settings come from a script dictionary, its
// heights, colours, shore meshes, mask and coastline from its data file
// beside the world ("<object name>.dat"), read at the end of every read.
// Before every draw the canvas asks it to bring its buffers up to date:
// after any change the cells are classified against the water level and
// each layer's vertex buffers and strip lists are rebuilt.

#include "container/Vector.h"
#include "math/HeightMap.h"
#include "math/Vector2.h"
#include "terrain/Coastline.h"
#include "terrain/Decoration.h"
#include "terrain/Layer.h"
#include "terrain/SurfLine.h"
#include "terrain/TerrainInterface.h"
#include "video/TerrainSurface.h"
#include "xstring/String.h"

#include <cstdint>

namespace physics {
class HeightMapGeometry;
}

namespace terrain {

class Grid : public TerrainInterface, public video::TerrainSurface {
public:
  // Vertices of a grid at most: strip indices are 16-bit.
  static constexpr uint32_t MaxVertices = 65536;

  // A light height and the normal of the light's plane at a vertex.
  struct LightRecord {
    float lightHeight = 0.0f;
    math::Vector3 lightNormal{0.0f, 1.0f, 0.0f};
  };

  // The cells under a box, with a texture scale and offset for it.
  struct CellRange {
    int rowLow = 0, columnLow = 0, rowHigh = 0, columnHigh = 0;
    math::Vector2 textureScale;
    math::Vector2 textureOffset;
  };

  explicit Grid(game::ObjectWorld *world = nullptr);
  Grid(const Grid &) = delete;
  Grid &operator=(const Grid &) = delete;
  ~Grid() override;

  // The object's keys and "waterLevel"; "scale" (a new empty height map),
  // "layers", "decorations", "surfLine" (each replacing what was when
  // present), the coastline and light switches; then the data file.
  void read(const quip::Dictionary &dictionary) override;
  void write(quip::Dictionary &dictionary) const override;
  Symbol className() const override;
  // The collision shape into the world's simulation; the offset cached.
  void attach() override;
  void detach() override;
  // Each decoration with its index (the canvas's late pass).
  void visit(video::Canvas &canvas) override;
  // The transform, the dry part, the coastline, itself onto the canvas's
  // late list (its decorations), the surf line.
  void render(video::Canvas &canvas) override;
  // The passes' times (layers, surf line, coastline), then the children.
  void update(float dt) override;

  bool heightAt(const math::Vector3 &worldPosition, float &height) const override;
  bool localHeightAt(const math::Vector3 &localPosition, float &height) const override;
  bool colorAt(const math::Vector3 &worldPosition, bool sampleTextures,
               math::Color &color) const override;
  // The layers' colours at the point, combined by their passes' blends,
  // each multiplied by its texture's pixel there when sampling; false where
  // no layer is visible (the colour then untouched).
  bool localColorAt(const math::Vector3 &localPosition, bool sampleTextures,
                    math::Color &color) const override;
  Bounds localBounds() const override;
  bool intersectSegment(const math::Vector3 &from, const math::Vector3 &to, float *fraction,
                        math::Vector3 &hit) const override;
  // The first corner and face normal of the triangle under the position,
  // in the world; (0, 0, 0) and up, plus the offset, off the grid.
  void surfacePlaneAt(const math::Vector3 &worldPosition, math::Vector3 &point,
                      math::Vector3 &normal) const;
  CellRange cellRange(const math::Vector3 &position, float radiusX, float radiusZ) const;

  // The submerged or the dry part in the object's frame, with the coastline
  // or the surf line: for drawing reflections and refractions.
  void drawSubmerged(video::Canvas &canvas);
  void drawDry(video::Canvas &canvas);

  // A copy of the source in that scale; every layer goes and one "base"
  // layer takes their place.
  void setHeightMap(const HeightMap &source, const math::Vector3 &scale);
  HeightMap *heightMap() const { return m_heightMap; }
  uint32_t rows() const { return m_heightMap ? uint32_t(m_heightMap->size().width) : 0u; }
  uint32_t columns() const { return m_heightMap ? uint32_t(m_heightMap->size().height) : 0u; }
  bool cellDiagonal(int row, int column) const;
  void setCellDiagonal(int row, int column, bool flag);
  physics::HeightMapGeometry *geometry() const { return m_geometry; }

  // A new last layer, its colours opaque white.
  Layer &addLayer();
  // Before the index; the count appends.
  Layer &insertLayer(uint32_t index);
  void removeLayer(uint32_t index);
  Layer &layer(uint32_t index) { return *m_layers[index]; }
  Decoration &addDecoration();
  Decoration &insertDecoration(uint32_t index);
  void removeDecoration(uint32_t index);
  uint32_t decorationCount() const { return m_decorations.size(); }
  Decoration &decoration(uint32_t index) { return *m_decorations[index]; }
  // Replaces the surf line with a new empty one.
  SurfLine &createSurfLine();
  void removeSurfLine();
  SurfLine *surfLine() const { return m_surfLine; }
  Coastline &createCoastline();
  Coastline *coastline() const { return m_coastline; }

  // The world's database path, "/", the world's path, "/", the name, ".dat".
  String dataFilePath() const;
  // Reads the data file; a file that cannot be opened or is damaged leaves
  // the terrain without heights (a warning names it). False then.
  bool readDataFile();
  // The whole file or nothing; false (reported) when it could not be saved.
  bool writeDataFile() const;
  // The file's records from and to a stream. Counts are checked against
  // the bytes left before anything is made; a stream that does not hold
  // them, or a grid of more than MaxVertices, is refused whole. Surplus
  // layer records are read and dropped; missing ones keep their defaults.
  bool readData(file::ByteProducer &in, const String &source);
  void writeData(file::ByteReceiver &out) const;

  // Buffers, cell flags and strips are rebuilt before the next draw.
  void markDirty() { m_dirty = true; }
  bool dirty() const { return m_dirty; }
  void setWaterLevel(float level);
  const math::Vector3 &offset() const { return m_offset; }

  // Light under water darkened channel by channel with depth.
  math::Color filterUnderwaterLight(float height, const math::Color &light) const;
  // Copies the heights for the light queries; the records on the first call.
  void prepareLighting();
  // Light heights and normals for a light along (rows, up) sinking at most
  // depth below a shadow's caster.
  void setLightDirection(const math::Vector2 &direction, float depth);
  // 1 lit, 0 in shadow, a linear band in between.
  float lightAt(const math::Vector3 &worldPosition) const;
  float localLightAt(const math::Vector3 &localPosition) const;
  const LightRecord &lightRecord(uint32_t row, uint32_t column) const {
    return m_lightRecords[row * columns() + column];
  }
  const math::Vector2 &lightDirection() const { return m_lightDirection; }

  // (rows - 1) x (columns - 1): bit i lets decoration i stand in the cell.
  container::Vector<uint8_t> decorationMask;
  bool useCoastline = true;
  bool filterUnderwaterLightOn = false;
  float underwaterLightMaxDepth[3] = {0.0f, 0.0f, 0.0f};

  // The canvas's side.
  void prepareLayers() override { prepareBuffers(); }
  void prepareBuffers();
  uint32_t layerCount() const override { return m_layers.size(); }
  video::RenderPass &layerPass(uint32_t index) override { return m_layers[index]->renderPass; }
  video::TerrainLayerBuffers &layerBuffers(uint32_t index) override {
    return m_layers[index]->buffers;
  }
  video::TerrainStrip *strip() override { return m_coastline; }
  void refreshStrip() override;
  video::TerrainRibbons *ribbons() override { return m_surfLine; }
  math::Vector3 origin() const override { return m_offset; }
  void localBounds(math::Vector3 &center, math::Vector3 &halfExtents) const override;
  // Samples the layers' textures.
  bool colorAt(const math::Vector3 &position, math::Color &color) const override {
    return colorAt(position, true, color);
  }
  bool decorationAllowed(const math::Vector3 &position, int index) const override;
  float waterLevel() const override { return m_waterLevel; }

private:
  const Database *database() const;
  // An empty height map of the scale, the collision shape over it.
  void replaceHeightMap(HeightMap *map);
  // Per-vertex tables and masks for the height map's size.
  void resetTables();
  void warnData(const String &source, const String &problem) const;
  void classifyCells();
  void buildLayer(Layer &layer);
  void buildStrips(Layer &layer);
  uint16_t index(uint32_t row, uint32_t column) const {
    return uint16_t((row * columns() + column) & 0xFFFFu);
  }

  HeightMap *m_heightMap = nullptr;
  HeightMap *m_lightHeightMap = nullptr;
  container::Vector<LightRecord> m_lightRecords;
  container::Vector<math::Color> m_vertexTable;
  math::Vector2 m_lightDirection;
  container::Vector<Layer *> m_layers;
  container::Vector<Decoration *> m_decorations;
  physics::HeightMapGeometry *m_geometry = nullptr;
  SurfLine *m_surfLine = nullptr;
  Coastline *m_coastline = nullptr;
  bool m_dirty = true;
  bool m_attached = false;
  math::Vector3 m_offset;
};

} // namespace terrain
