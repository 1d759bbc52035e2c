/*
 * Keeps a height-map terrain. Its settings come from a quip dictionary, and its heights, layer
 * colours, decoration mask and coastline come from a binary file beside the world; its physics
 * geometry sits in the simulation while the grid is attached. Edits set m_dirty, and
 * prepareBuffers consumes it: it rebuilds vertices, classifies cells, fills each layer's position,
 * colour, coordinate and strip-index buffers, and then clears the flag. World-space queries
 * subtract m_offset, taken at attach. lightAt gives full light until prepareLighting and
 * setLightDirection have run.
 */
#include "terrain/Grid.h"

#include "error/Report.h"
#include "file/AtomicSave.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/Database.h"
#include "game/ObjectWorld.h"
#include "math/Scalar.h"
#include "math/ScriptForms.h"
#include "physics/HeightMapGeometry.h"
#include "physics/Simulation.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "surface/PixelBuffer.h"
#include "texture/TextureSimple.h"
#include "video/BufferObject.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"

#include <algorithm>
#include <cmath>

namespace terrain {

namespace {

struct Keys {
  Symbol terrain = Symbol::intern(L"terrain");
  Symbol scale = Symbol::intern(L"scale");
  Symbol layers = Symbol::intern(L"layers");
  Symbol decorations = Symbol::intern(L"decorations");
  Symbol surfLine = Symbol::intern(L"surfLine");
  Symbol useCoastline = Symbol::intern(L"useCoastline");
  Symbol filterUnderwaterLight = Symbol::intern(L"filterUnderwaterLight");
  // One key per colour channel, in the order that read and write use to index
  // underwaterLightMaxDepth.
  Symbol depth[3] = {Symbol::intern(L"underwaterLightMaxDepthR"),
                     Symbol::intern(L"underwaterLightMaxDepthG"),
                     Symbol::intern(L"underwaterLightMaxDepthB")};
  Symbol base = Symbol::intern(L"base");
};

const Keys &keys() {
  static const Keys k;
  return k;
}

// The starting colour of every vertex-table entry, and what writeData emits for a layer whose
// colours do not fit the grid.
const math::Color white(1.0f, 1.0f, 1.0f, 1.0f);

// The one version of the height map record that is written.
const uint8_t HeightMapVersion = 1;

math::Color mix(const math::Color &a, const math::Color &b, float t) {
  return math::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t);
}

// A later layer's colour c over the result so far d, by the layer's blend.
math::Color combine(const math::Color &d, const math::Color &c, int blend) {
  float a = c.a;
  math::Color out;
  switch (blend) {
  case video::BLEND_SOURCE_ONLY:
    out = c;
    break;
  // The layer is laid over the result by its alpha: d.r 1, c.r 0 and alpha 0.25 give 0.75.
  case video::BLEND_NORMAL:
    out = math::Color(d.r * (1 - a) + c.r * a, d.g * (1 - a) + c.g * a, d.b * (1 - a) + c.b * a,
                      a + d.a * (1 - a));
    break;
  // The layer's colour is taken as already carrying its alpha, so only the result underneath is
  // scaled.
  case video::BLEND_PREMULTIPLIED:
    out = math::Color(c.r + d.r * (1 - a), c.g + d.g * (1 - a), c.b + d.b * (1 - a),
                      a + d.a * (1 - a));
    break;
  case video::BLEND_ADDITIVE:
    out = math::Color(d.r + c.r * a, d.g + c.g * a, d.b + c.b * a, d.a + a);
    break;
  // The alpha of the result so far is kept.
  case video::BLEND_MODULATE:
    out = math::Color(d.r * c.r, d.g * c.g, d.b * c.b, d.a);
    break;
  default: // accumulate
    out = math::Color(d.r + c.r, d.g + c.g, d.b + c.b, d.a + a);
    break;
  }
  out.clamp();
  return out;
}

// Creates the buffer from the pool on first use, then fills it only when forced or when it has no
// GL name yet. An unforced call on a named buffer keeps its old contents, which is why callers
// pass m_dirty as force.
void fillBuffer(video::BufferObject *&buffer, video::BufferObject::Target target, const void *data,
                size_t bytes, bool force) {
  if (!buffer)
    buffer = video::BufferObjectPool::instance().create();
  if (force || buffer->name() == 0)
    buffer->fill(target, data, bytes);
}

// The list is cleared after the deletes so it keeps no pointers to freed items.
template <typename T> void deleteAll(container::Vector<T *> &list) {
  for (T *item : list)
    delete item;
  list.clear();
}

// The pixel of the texture's current image at (s, t) in [0, 1], each
// clamped to the last row and column; false without an image.
bool texturePixel(Texture *texture, float s, float t, math::Color &out) {
  TextureSimple *frame = texture ? texture->currentFrame() : nullptr;
  PixelBuffer *pixels = frame ? frame->pixels() : nullptr;
  if (!pixels || pixels->width() == 0 || pixels->height() == 0)
    return false;
  // s times the width, cut toward zero and clamped to the last column: width 256 with s 1.0 gives
  // 256, kept as 255; s 0.5 gives 128.
  uint32_t x = std::min(uint32_t(s * float(pixels->width())), pixels->width() - 1);
  uint32_t y = std::min(uint32_t(t * float(pixels->height())), pixels->height() - 1);
  uint8_t r, g, b, a;
  pixels->getPixel(x, y, r, g, b, a);
  out = math::Color(r, g, b, a);
  return true;
}

} // namespace

Grid::Grid(game::ObjectWorld *world) : TerrainInterface(world) {}

// The geometry leaves the simulation before it is deleted, and only if attach added it.
Grid::~Grid() {
  deleteAll(m_layers);
  deleteAll(m_decorations);
  delete m_surfLine;
  delete m_coastline;
  if (m_attached && world() && m_geometry)
    world()->simulation().removeGeometry(m_geometry);
  delete m_geometry;
  delete m_heightMap;
  delete m_lightHeightMap;
}

Symbol Grid::className() const { return keys().terrain; }

const Database *Grid::database() const { return world() ? world()->database() : nullptr; }

void Grid::read(const quip::Dictionary &d) {
  const Keys &k = keys();
  TerrainInterface::read(d);
  const quip::Owner owner = lazyOwner(L"Terrain");
  math::Vector3 scale(1.0f, 1.0f, 1.0f);
  quip::readShaped(d, k.scale, scale, owner, L"three numbers");
  // A fresh, empty height map with the read spacing replaces the old one at once; the heights
  // arrive only from the data file read at the end.
  replaceHeightMap(new HeightMap(scale));

  const quip::Token *token = quip::typedKey(d, k.layers, quip::TYPE_ARRAY, owner);
  // Layers are replaced only when the key is present, and then as a whole.
  if (token) {
    // The items are made anew: naming them costs little beside that.
    const String who = owner.text();
    deleteAll(m_layers);
    const quip::Array &list = token->array();
    for (uint32_t i = 0; i < list.count(); ++i) {
      Layer *layer = new Layer(*this);
      if (list[i].isDictionary())
        layer->read(database(), list[i].dictionary(), who + String::format(L": layer %u", i));
      else
        framework::reportWarning(__FILE__, __LINE__, __func__,
                                 who + String::format(L": layer %u is not a dictionary: ", i) +
                                     list[i].toReportString() + L" (an element of \"layers\")");
      // An element that is not a dictionary still gets an empty layer, so list position i keeps
      // matching layer record i in the data file.
      m_layers.push(layer);
    }
  }
  token = quip::typedKey(d, k.decorations, quip::TYPE_ARRAY, owner);
  if (token) {
    const String who = owner.text();
    // Decorations are handled the same way, because a decoration's position is the index whose bit
    // the cells' mask tests.
    deleteAll(m_decorations);
    const quip::Array &list = token->array();
    for (uint32_t i = 0; i < list.count(); ++i) {
      Decoration *decoration = new Decoration(*this);
      if (list[i].isDictionary())
        decoration->read(world() ? world()->database() : nullptr, list[i].dictionary(),
                         who + String::format(L": decoration %u", i),
                         String::format(L"decoration %u", i));
      else
        framework::reportWarning(__FILE__, __LINE__, __func__,
                                 who + String::format(L": decoration %u is not a dictionary: ", i) +
                                     list[i].toReportString() +
                                     L" (an element of \"decorations\")");
      m_decorations.push(decoration);
    }
  }
  token = quip::typedKey(d, k.surfLine, quip::TYPE_DICTIONARY, owner);
  if (token) {
    // Any surf line held before is deleted.
    SurfLine &surf = createSurfLine();
    surf.read(database(), token->dictionary(), owner.text() + L": surf line");
  }
  quip::readTruthKey(d, k.useCoastline, useCoastline, owner);
  quip::readTruthKey(d, k.filterUnderwaterLight, filterUnderwaterLightOn, owner);
  for (int c = 0; c < 3; ++c)
    quip::readNumberKey(d, k.depth[c], underwaterLightMaxDepth[c], owner);
  // Read after the layers so that the file's layer records meet the list they are paired with by
  // index.
  readDataFile();
  m_dirty = true;
}

void Grid::write(quip::Dictionary &d) const {
  const Keys &k = keys();
  TerrainInterface::write(d);
  quip::Array layers(m_layers.size());
  for (uint32_t i = 0; i < m_layers.size(); ++i) {
    quip::Dictionary entry;
    m_layers[i]->write(entry);
    layers.set(quip::Token(entry), i);
  }
  d.set(k.layers, quip::Token(layers, false));
  if (!m_decorations.isEmpty()) {
    quip::Array list(m_decorations.size());
    for (uint32_t i = 0; i < m_decorations.size(); ++i) {
      quip::Dictionary entry;
      m_decorations[i]->write(entry);
      list.set(quip::Token(entry), i);
    }
    d.set(k.decorations, quip::Token(list, false));
  }
  // The written scale is the height map's spacing, or one on each axis when there is no map.
  math::Vector3 scale = m_heightMap ? m_heightMap->spacing() : math::Vector3(1.0f, 1.0f, 1.0f);
  d.set(k.scale, quip::toToken(scale));
  if (m_surfLine) {
    quip::Dictionary surf;
    m_surfLine->write(surf);
    d.set(k.surfLine, quip::Token(surf));
  }
  // useCoastline is written only when false, filtering only when true, and each depth only when
  // non-zero; reading leaves the field of an absent key as it was.
  if (!useCoastline)
    d.set(k.useCoastline, quip::boolToken(false));
  if (filterUnderwaterLightOn)
    d.set(k.filterUnderwaterLight, quip::boolToken(true));
  for (int c = 0; c < 3; ++c)
    if (underwaterLightMaxDepth[c] != 0.0f)
      d.set(k.depth[c], quip::Token(underwaterLightMaxDepth[c]));
}

void Grid::attach() {
  // Every world-space query subtracts this translation to reach the grid's local space.
  m_offset = worldTransform().translation;
  // m_attached keeps the geometry from being added to the simulation twice.
  if (world() && m_geometry && !m_attached) {
    m_geometry->transform.set(worldTransform());
    world()->simulation().addGeometry(m_geometry);
    m_attached = true;
  }
  TerrainInterface::attach();
}

void Grid::detach() {
  if (m_attached && world() && m_geometry)
    world()->simulation().removeGeometry(m_geometry);
  m_attached = false;
  TerrainInterface::detach();
}

// The old geometry refers to the height map that is about to go, so it leaves the simulation and
// is deleted first. The identity check keeps a call with the current map from deleting that map.
void Grid::replaceHeightMap(HeightMap *map) {
  if (m_attached && world() && m_geometry)
    world()->simulation().removeGeometry(m_geometry);
  delete m_geometry;
  if (map != m_heightMap)
    delete m_heightMap;
  m_heightMap = map;
  m_geometry = new physics::HeightMapGeometry(m_heightMap);
  // The new geometry is added again only while attached, with the current world transform.
  if (m_attached && world()) {
    m_geometry->transform.set(worldTransform());
    world()->simulation().addGeometry(m_geometry);
  }
  // The tables are rebuilt for the new size, which discards any colours and mask read before.
  resetTables();
}

void Grid::resetTables() {
  uint32_t vertices = rows() * columns();
  m_vertexTable.clear();
  m_vertexTable.reserve(vertices);
  for (uint32_t i = 0; i < vertices; ++i)
    m_vertexTable.push(white);
  // One cell per square of four vertices: 3 by 4 vertices give 2 by 3, six cells; there are none
  // below two rows or two columns.
  uint32_t cells = rows() > 1 && columns() > 1 ? (rows() - 1) * (columns() - 1) : 0u;
  decorationMask.clear();
  decorationMask.reserve(cells);
  for (uint32_t i = 0; i < cells; ++i)
    decorationMask.push(0xFF);
  m_dirty = true;
}

// Heights are copied and the vertices rebuilt before the diagonals are copied cell by cell, then
// everything is rebuilt once. The layers give way to a single culled layer named base.
void Grid::setHeightMap(const HeightMap &source, const math::Vector3 &scale) {
  HeightMap *map = new HeightMap(source.size(), scale);
  const math::Size2i &size = source.size();
  for (int i = 0; i < size.width; ++i)
    for (int j = 0; j < size.height; ++j)
      map->setHeight(i, j, source.height(i, j));
  map->rebuildVertices();
  for (int i = 0; i + 1 < size.width; ++i)
    for (int j = 0; j + 1 < size.height; ++j)
      map->setDiagonal(i, j, source.diagonal(i, j));
  map->rebuildAll();
  replaceHeightMap(map);
  deleteAll(m_layers);
  Layer &base = addLayer();
  base.name = keys().base;
  base.renderPass.cull = true;
}

// A cell needs the vertex below it and the one to its right: with 3 rows, rows 0 and 1 have cells
// and row 2 does not.
bool Grid::cellDiagonal(int row, int column) const {
  if (!m_heightMap || row < 0 || column < 0 || uint32_t(row) + 1 >= rows() ||
      uint32_t(column) + 1 >= columns())
    return false;
  return m_heightMap->diagonal(row, column);
}

void Grid::setCellDiagonal(int row, int column, bool flag) {
  if (!m_heightMap || row < 0 || column < 0 || uint32_t(row) + 1 >= rows() ||
      uint32_t(column) + 1 >= columns())
    return;
  m_heightMap->setDiagonal(row, column, flag);
  m_heightMap->rebuildCells(row, row + 2, column, column + 2);
  // Strips depend on the diagonals, so the next prepareBuffers rebuilds them.
  m_dirty = true;
}

Layer &Grid::addLayer() { return insertLayer(m_layers.size()); }

// The layer's arrays are sized to the grid at once, so it can be classified and drawn without a
// data file record.
Layer &Grid::insertLayer(uint32_t index) {
  Layer *layer = new Layer(*this);
  layer->resetArrays(rows(), columns());
  m_layers.insertAt(index, layer);
  m_dirty = true;
  return *layer;
}

// An index past the end is ignored.
void Grid::removeLayer(uint32_t index) {
  if (index >= m_layers.size())
    return;
  delete m_layers.removeAt(index);
  m_dirty = true;
}

Decoration &Grid::addDecoration() { return insertDecoration(m_decorations.size()); }

Decoration &Grid::insertDecoration(uint32_t index) {
  Decoration *decoration = new Decoration(*this);
  m_decorations.insertAt(index, decoration);
  return *decoration;
}

void Grid::removeDecoration(uint32_t index) {
  if (index < m_decorations.size())
    delete m_decorations.removeAt(index);
}

// At most one surf line exists: any previous one is deleted.
SurfLine &Grid::createSurfLine() {
  delete m_surfLine;
  m_surfLine = new SurfLine;
  return *m_surfLine;
}

void Grid::removeSurfLine() {
  delete m_surfLine;
  m_surfLine = nullptr;
}

// At most one coastline exists: any previous one is deleted.
Coastline &Grid::createCoastline() {
  delete m_coastline;
  m_coastline = new Coastline(*this);
  return *m_coastline;
}

// Only a change dirties the grid, since cells are classified against the water level.
void Grid::setWaterLevel(float level) {
  if (level != m_waterLevel)
    m_dirty = true;
  m_waterLevel = level;
}

// Data file ---------------------------------------------------------------

String Grid::dataFilePath() const {
  // The database path, the world path and the terrain name joined by slashes: data, maps/isle and
  // ground give data/maps/isle/ground.dat. A missing database or world leaves its part empty.
  const Database *db = database();
  String folder = db ? db->path() : String();
  String path = world() ? world()->path() : String();
  return folder + L"/" + path + L"/" + name().toString() + L".dat";
}

void Grid::warnData(const String &source, const String &problem) const {
  framework::reportWarning(__FILE__, __LINE__, "readDataFile",
                           String(L"Terrain data file ") + quip::shownName(source) + L": " +
                               problem + L"; the terrain has no heights");
}

// A file that cannot be opened is treated as refused: an empty map with the same spacing, empty
// layer arrays, no coastline, a warning and false.
bool Grid::readDataFile() {
  String path = dataFilePath();
  file::BufferBinary bytes;
  if (!bytes.open(path)) {
    math::Vector3 scale = m_heightMap ? m_heightMap->spacing() : math::Vector3(1.0f, 1.0f, 1.0f);
    replaceHeightMap(new HeightMap(scale));
    for (Layer *layer : m_layers)
      layer->resetArrays(0, 0);
    delete m_coastline;
    m_coastline = nullptr;
    warnData(path, L"cannot be opened");
    return false;
  }
  return readData(bytes, path);
}

bool Grid::readData(file::ByteProducer &in, const String &source) {
  // The spacing survives every outcome, a refusal included.
  math::Vector3 scale = m_heightMap ? m_heightMap->spacing() : math::Vector3(1.0f, 1.0f, 1.0f);
  // The coastline and shore meshes go before reading, so a refusal partway through leaves none of
  // the old ones.
  delete m_coastline;
  m_coastline = nullptr;
  for (Layer *layer : m_layers)
    for (int k = 0; k < 2; ++k)
      layer->shoreMeshes[k].clear();

  String problem;
  HeightMap *map = new HeightMap(scale);
  // The height map record starts with its version; it is looked at first
  // and left for the record's own read (which refuses an empty file).
  uint8_t version = HeightMapVersion;
  // Reads one byte and seeks back so that map->read still sees its version. With no byte the
  // default passes, and map->read refuses the empty record.
  if (in.bytesRemaining() >= 1) {
    uint32_t start = in.tell();
    file::read(version, in);
    in.seek(start);
  }
  if (version != HeightMapVersion) {
    problem = String::format(L"the height map record has version %u, not %u", unsigned(version),
                             unsigned(HeightMapVersion));
  } else if (!map->read(in)) {
    problem = L"the height map record is damaged or truncated";
  } else if (uint64_t(map->size().width) * uint64_t(map->size().height) > MaxVertices) {
    problem = String::format(L"a grid of %d x %d vertices is more than %u", map->size().width,
                             map->size().height, unsigned(MaxVertices));
  } else {
    const float *heights = map->heights();
    uint32_t n = uint32_t(map->size().width) * uint32_t(map->size().height);
    // Stops at the first height that is not finite.
    for (uint32_t i = 0; i < n && problem.isEmpty(); ++i)
      if (!std::isfinite(heights[i]))
        // An infinity is named as the value it is.
        problem = std::isnan(heights[i]) ? String(L"a height is not a number")
                                         : String::format(L"a height is %g", double(heights[i]));
  }
  if (problem.isEmpty()) {
    // The grid owns the map now; clearing the local keeps the delete below from freeing it.
    replaceHeightMap(map);
    map = nullptr;
    // Layers are sized to the new grid before their records are read into them.
    for (Layer *layer : m_layers)
      layer->resetArrays(rows(), columns());
    uint32_t count = 0;
    if (in.bytesRemaining() < 4)
      problem = L"the layer count is missing";
    else
      file::read(count, in);
    // A count that differs gets a warning but is still read. Surplus records are dropped, and
    // layers without a record keep the arrays resetArrays gave them.
    if (count != m_layers.size() && problem.isEmpty())
      framework::reportWarning(
          __FILE__, __LINE__, "readDataFile",
          String(L"Terrain data file ") + quip::shownName(source) +
              String::format(L": %u layer records for %u layers", count, m_layers.size()));
    // Each record must read whole. A number that sets the stream's overrun flag also refuses the
    // file.
    for (uint32_t i = 0; i < count && problem.isEmpty(); ++i) {
      bool read;
      if (i < m_layers.size()) {
        read = m_layers[i]->readBinary(in);
      } else {
        // Read and dropped; a count of records beyond the bytes left stops
        // at the first that does not fit.
        Layer surplus(*this);
        read = surplus.readBinary(in);
      }
      if (!read)
        problem = String::format(L"layer record %u is truncated", i);
      else if (in.overrun())
        problem = String::format(L"layer record %u holds a number that is not finite", i);
    }
    // replaceHeightMap resized decorationMask for the new grid, so cells is (rows - 1) * (columns
    // - 1).
    uint32_t cells = decorationMask.size();
    if (problem.isEmpty() && in.bytesRemaining() < cells)
      problem = L"the decoration mask is truncated";
    // The mask bytes are read straight into the table, one byte per cell.
    if (problem.isEmpty() && cells > 0)
      in.produceBytes(decorationMask.data(), cells);
    bool hasCoastline = false;
    if (problem.isEmpty() && in.bytesRemaining() < 1)
      problem = L"the coastline flag is missing";
    if (problem.isEmpty())
      file::read(hasCoastline, in);
    if (problem.isEmpty() && hasCoastline) {
      // Coastline::read takes a database reference, so a grid without a database passes this empty
      // one.
      static Database none{Symbol(), String()};
      const Database *db = database();
      m_coastline = new Coastline(*this);
      if (!m_coastline->read(in, db ? *db : none))
        problem = L"the coastline record is damaged or truncated";
    }
    if (problem.isEmpty() && in.overrun())
      problem = L"a value is damaged";
  }
  // The map is non-null here only when its record was refused.
  delete map;
  m_dirty = true;
  if (problem.isEmpty())
    return true;
  // Refused whole: no heights, no colours, no meshes, no coastline.
  replaceHeightMap(new HeightMap(scale));
  for (Layer *layer : m_layers) {
    layer->resetArrays(0, 0);
    for (int k = 0; k < 2; ++k)
      layer->shoreMeshes[k].clear();
  }
  delete m_coastline;
  m_coastline = nullptr;
  warnData(source, problem);
  return false;
}

// Written in the order readData reads it: height map, layer count, each layer record, one mask
// byte per cell, the coastline flag, then the coastline record.
void Grid::writeData(file::ByteReceiver &out) const {
  // A grid without a map writes an empty one with unit spacing.
  HeightMap empty(math::Vector3(1.0f, 1.0f, 1.0f));
  (m_heightMap ? *m_heightMap : empty).write(out);
  file::write((unsigned int)m_layers.size(), out);
  uint32_t vertices = rows() * columns();
  for (const Layer *layer : m_layers) {
    // A layer whose colours fit the grid writes its own record. Any other layer writes white for
    // each vertex, followed by its two shore meshes.
    if (layer->colors.size() == vertices) {
      layer->writeBinary(out);
      continue;
    }
    // A layer without colours for this grid writes white.
    for (uint32_t i = 0; i < vertices; ++i)
      out.receiveBytes(&white, 16);
    layer->shoreMeshes[0].write(out);
    layer->shoreMeshes[1].write(out);
  }
  // Cells are counted from the grid, not from the table; bytes the table lacks are written as 0,
  // which allows no decoration.
  uint32_t cells = rows() > 1 && columns() > 1 ? (rows() - 1) * (columns() - 1) : 0u;
  for (uint32_t i = 0; i < cells; ++i)
    file::write((unsigned char)(i < decorationMask.size() ? decorationMask[i] : 0), out);
  file::write(m_coastline != nullptr, out);
  if (m_coastline)
    m_coastline->write(out);
}

// Returns false when saveWhole fails.
bool Grid::writeDataFile() const {
  file::BufferBinary bytes;
  writeData(bytes);
  return file::saveWhole(dataFilePath(), bytes.data(), bytes.size());
}

// Drawing -------------------------------------------------------------------

void Grid::render(video::Canvas &canvas) {
  TerrainInterface::render(canvas);
  canvas.drawTerrain(*this, 1);
  // The coastline strip is drawn only when one exists, and the ribbons only with a surf line.
  if (m_coastline)
    canvas.drawTerrainStrip(*this);
  canvas.addToRenderList(this);
  if (m_surfLine)
    canvas.drawTerrainRibbons(*this);
}

// Each decoration gets its list index, which is the bit it tests in the cells' mask; draw refuses
// any index past 7.
void Grid::visit(video::Canvas &canvas) {
  for (uint32_t i = 0; i < m_decorations.size(); ++i)
    m_decorations[i]->draw(canvas, int(i));
}

void Grid::drawSubmerged(video::Canvas &canvas) {
  // The world transform is pushed for these draws and popped afterwards, leaving the canvas matrix
  // as it was found.
  canvas.pushMatrix();
  canvas.applyTransform(worldTransform());
  canvas.drawTerrain(*this, 0);
  if (m_coastline)
    canvas.drawTerrainStrip(*this);
  canvas.popMatrix();
}

void Grid::drawDry(video::Canvas &canvas) {
  canvas.pushMatrix();
  canvas.applyTransform(worldTransform());
  canvas.drawTerrain(*this, 1);
  if (m_surfLine)
    canvas.drawTerrainRibbons(*this);
  canvas.popMatrix();
}

void Grid::update(float dt) {
  for (Layer *layer : m_layers)
    layer->renderPass.advanceTime(dt);
  if (m_surfLine)
    m_surfLine->update(dt);
  if (m_coastline)
    m_coastline->renderPass.advanceTime(dt);
  TerrainInterface::update(dt);
}

// Unforced, so only coastline buffers with no GL name yet are filled.
void Grid::refreshStrip() {
  if (m_coastline)
    m_coastline->uploadBuffers(false);
}

// Does nothing for a grid smaller than two by two, which has no cells.
void Grid::prepareBuffers() {
  if (!m_heightMap || rows() < 2 || columns() < 2)
    return;
  // Stale vertices are rebuilt first and dirty the grid, so every step below works from them.
  if (!m_heightMap->verticesCurrent()) {
    m_heightMap->rebuildVertices();
    m_heightMap->rebuildAll();
    m_dirty = true;
  }
  // Cells are classified before the layers build, because buildStrips reads their flags.
  if (m_dirty)
    classifyCells();
  if (m_coastline)
    m_coastline->uploadBuffers(m_dirty);
  for (Layer *layer : m_layers)
    buildLayer(*layer);
  // Cleared only after every layer has built with the same flag.
  m_dirty = false;
}

// Gives every layer one flag byte per cell. A cell is dry when all four corners are at or above
// the water level, and submerged when all four are at or below it, so a cell lying exactly at the
// level is both. Corners at 1, 2, -1 and 0 against a level of 0 are neither.
void Grid::classifyCells() {
  uint32_t cellColumns = columns() - 1, cellCount = (rows() - 1) * cellColumns;
  uint32_t vertices = rows() * columns();
  for (Layer *layer : m_layers) {
    // Colours that do not fit the grid are reset so that corner indexing stays in range.
    if (layer->colors.size() != vertices)
      layer->resetArrays(rows(), columns());
    layer->cellFlags.clear();
    for (uint32_t i = 0; i < cellCount; ++i)
      layer->cellFlags.push(0);
  }
  for (uint32_t r = 0; r + 1 < rows(); ++r)
    for (uint32_t c = 0; c < cellColumns; ++c) {
      const uint32_t corners[4][2] = {{r, c}, {r + 1, c}, {r, c + 1}, {r + 1, c + 1}};
      bool dry = true, submerged = true;
      for (const uint32_t *k : corners) {
        float h = m_heightMap->vertex(int(k[0]), int(k[1])).y;
        dry = dry && h >= m_waterLevel;
        submerged = submerged && h <= m_waterLevel;
      }
      bool covered = false;
      // Layers are walked from the last to the first, and once a later layer is opaque over a
      // cell, every earlier layer is marked covered there. With three layers and layer 2 opaque,
      // layers 1 and 0 are covered.
      for (uint32_t l = m_layers.size(); l-- > 0;) {
        Layer &layer = *m_layers[l];
        // covered is read before this layer's own opacity joins it, so a layer never covers
        // itself.
        uint8_t flags = uint8_t((covered ? CELL_COVERED : 0) | (dry ? CELL_DRY : 0) |
                                (submerged ? CELL_SUBMERGED : 0));
        // Opaque needs a pass that draws opaque and full alpha at all four corners; invisible
        // needs zero alpha at all four.
        bool opaque = layer.renderPass.drawsOpaque();
        bool invisible = true;
        for (const uint32_t *k : corners) {
          float alpha = layer.colors[k[0] * columns() + k[1]].a;
          opaque = opaque && alpha >= 1.0f;
          invisible = invisible && alpha == 0.0f;
        }
        if (invisible)
          flags |= CELL_INVISIBLE;
        layer.cellFlags[r * cellColumns + c] = flags;
        covered = covered || opaque;
      }
    }
}

void Grid::buildLayer(Layer &layer) {
  video::TerrainLayerBuffers &b = layer.buffers;
  bool haveBuffers = b.positions && b.positions->name() && b.colors && b.colors->name() &&
                     b.coordinates && b.coordinates->name();
  // A clean grid with all three buffers named only gives the shore meshes an unforced upload.
  if (!m_dirty && haveBuffers) {
    layer.shoreMeshes[0].uploadBuffers(b.blocks[0], false);
    layer.shoreMeshes[1].uploadBuffers(b.blocks[1], false);
    return;
  }
  // Shared by every layer and kept between builds.
  static container::Vector<math::Vector3> positions;
  static container::Vector<math::PackedColor> colors;
  static container::Vector<math::Vector2> coordinates;
  // Positions, colours and coordinates are laid out row by row, vertex r * columns + c.
  uint32_t n = rows() * columns();
  positions.clear();
  colors.clear();
  coordinates.clear();
  positions.reserve(n);
  colors.reserve(n);
  coordinates.reserve(n);
  // Texture coordinates span textureScale over the grid: a scale of 4 over 5 rows gives su 1, so
  // row 4 has u 4 and the texture repeats four times along the rows.
  float su = rows() > 1 ? layer.textureScale.x / float(rows() - 1) : 1.0f;
  float sv = columns() > 1 ? layer.textureScale.y / float(columns() - 1) : 1.0f;
  for (uint32_t r = 0; r < rows(); ++r)
    for (uint32_t c = 0; c < columns(); ++c) {
      positions.push(m_heightMap->vertex(int(r), int(c)));
      colors.push(math::PackedColor(layer.colors[r * columns() + c]));
      coordinates.push(math::Vector2(su * float(r), sv * float(c)));
    }
  // Forced only when dirty; otherwise only buffers without a GL name are filled.
  fillBuffer(b.positions, video::BufferObject::ARRAY, positions.data(), n * sizeof(math::Vector3),
             m_dirty);
  fillBuffer(b.colors, video::BufferObject::ARRAY, colors.data(), n * sizeof(math::PackedColor),
             m_dirty);
  fillBuffer(b.coordinates, video::BufferObject::ARRAY, coordinates.data(),
             n * sizeof(math::Vector2), m_dirty);
  layer.shoreMeshes[0].uploadBuffers(b.blocks[0], m_dirty);
  layer.shoreMeshes[1].uploadBuffers(b.blocks[1], m_dirty);
  // Strip indices depend on cell flags and diagonals, and both change only with m_dirty.
  if (m_dirty)
    buildStrips(layer);
}

// Builds one triangle strip of 16-bit vertex indices per pass, one cell row after another: pass 0
// goes into indicesAbove, and pass 1, run only with the coastline on, into indicesBelow. Covered
// cells are always skipped. With the coastline on, pass 0 also skips cells that are not dry and
// pass 1 skips those that are not submerged.
void Grid::buildStrips(Layer &layer) {
  uint32_t cellColumns = columns() - 1;
  int passes = useCoastline ? 2 : 1;
  // Cleared before the passes so that, without a coastline, the below list is empty rather than
  // stale.
  layer.indicesBelow().clear();
  for (int pass = 0; pass < passes; ++pass) {
    container::Vector<uint16_t> &list = pass == 0 ? layer.indicesAbove() : layer.indicesBelow();
    list.clear();
    auto skip = [&](uint32_t r, uint32_t c) {
      uint8_t flags = layer.cellFlags[r * cellColumns + c];
      if (flags & CELL_COVERED)
        return true;
      if (!useCoastline)
        return false;
      return pass == 0 ? !(flags & CELL_DRY) : !(flags & CELL_SUBMERGED);
    };
    int previousDiagonal = 0;
    for (uint32_t r = 0; r + 1 < rows(); ++r) {
      bool previousSkipped = true;
      for (uint32_t c = 0; c < columns(); ++c) {
        bool last = c + 1 == columns();
        // The last column has no cell of its own; it closes the run when the cell before it was
        // drawn.
        bool skipped = last ? previousSkipped : skip(r, c);
        auto pushPair = [&](bool doubled) {
          // The previous cell's diagonal decides whether the top or the bottom vertex of the pair
          // comes first.
          uint16_t a = previousDiagonal == 1 ? index(r, c) : index(r + 1, c);
          uint16_t b = previousDiagonal == 1 ? index(r + 1, c) : index(r, c);
          list.push(a);
          if (doubled)
            list.push(a);
          list.push(b);
        };
        if (!skipped) {
          // A run that resumes after a gap repeats the list's last index and its own first index.
          // This makes zero-area triangles that join the runs without drawing anything between
          // them.
          bool doubled = previousSkipped && !list.isEmpty();
          if (doubled)
            list.push(list.last());
          pushPair(doubled);
          if (last)
            break;
          int diagonal = m_heightMap->diagonal(int(r), int(c)) ? 1 : 0;
          // A change of diagonal repeats the index two back, adding a degenerate triangle so that
          // the next pair splits the cell along its own diagonal.
          if (diagonal != previousDiagonal)
            list.push(list[list.size() - 2]);
          previousSkipped = false;
          previousDiagonal = diagonal;
        } else {
          // A drawn run that reaches a skipped cell is closed with that cell's left pair.
          if (!previousSkipped)
            pushPair(false);
          if (last)
            break;
          previousSkipped = true;
        }
      }
    }
    video::TerrainBlock &block = layer.buffers.blocks[pass];
    // The index buffer is filled, forced, only when the list has indices.
    if (!list.isEmpty())
      fillBuffer(block.indexBuffer, video::BufferObject::ELEMENTS, list.data(),
                 list.size() * sizeof(uint16_t), true);
  }
}

// Queries -------------------------------------------------------------------

void Grid::localBounds(math::Vector3 &center, math::Vector3 &halfExtents) const {
  Bounds bounds = localBounds();
  center = bounds.centre;
  halfExtents = bounds.halfExtents;
}

TerrainInterface::Bounds Grid::localBounds() const {
  Bounds bounds;
  // The bounds stay empty without a map or vertices.
  if (m_heightMap && rows() > 0 && columns() > 0) {
    bounds.centre = m_heightMap->bounds().center;
    bounds.halfExtents = m_heightMap->bounds().extents;
  }
  return bounds;
}

bool Grid::localHeightAt(const math::Vector3 &local, float &height) const {
  // Needs at least one cell.
  return m_heightMap && rows() > 1 && columns() > 1 &&
         m_heightMap->project(local, &height, nullptr);
}

// The local height plus the offset's y: an offset 10 up and a local height of 2 give 12.
bool Grid::heightAt(const math::Vector3 &position, float &height) const {
  float local = 0.0f;
  if (!localHeightAt(position - m_offset, local))
    return false;
  height = local + m_offset.y;
  return true;
}

// Takes each layer's bilinear colour at the point inside its cell, with u toward the next row and
// v toward the next column, and combines the layers by their blends. Layers whose colours do not
// fit the grid, or whose blended alpha is zero, add nothing, and the first layer that adds is
// taken as it is. color is left alone when the result is false.
bool Grid::localColorAt(const math::Vector3 &local, bool sampleTextures, math::Color &color) const {
  int i, j;
  float u, v;
  if (!m_heightMap || rows() < 2 || columns() < 2 || !m_heightMap->cellAt(local, i, j, u, v))
    return false;
  u = std::clamp(u, 0.0f, 1.0f);
  v = std::clamp(v, 0.0f, 1.0f);
  uint32_t cols = columns();
  bool any = false;
  math::Color result;
  for (const Layer *layer : m_layers) {
    if (layer->colors.size() != rows() * cols)
      continue;
    auto at = [&](int r, int c) { return layer->colors[uint32_t(r) * cols + uint32_t(c)]; };
    math::Color c = mix(mix(at(i, j), at(i + 1, j), u), mix(at(i, j + 1), at(i + 1, j + 1), u), v);
    if (c.a == 0.0f)
      continue;
    if (sampleTextures && layer->renderPass.texture) {
      float su = layer->textureScale.x / float(rows() - 1);
      float sv = layer->textureScale.y / float(cols - 1);
      // The same coordinate buildLayer gives this point, su times the row, wrapped into one tile.
      float s = math::wrap(su * (float(i) + u), 1.0f);
      float t = math::wrap(sv * (float(j) + v), 1.0f);
      math::Color pixel;
      // A pixel with zero alpha leaves the layer's colour unmodulated.
      if (texturePixel(layer->renderPass.texture, s, t, pixel) && pixel.a != 0.0f)
        c = math::Color(c.r * pixel.r, c.g * pixel.g, c.b * pixel.b, c.a * pixel.a);
    }
    result = any ? combine(result, c, layer->renderPass.blend) : c;
    any = true;
  }
  if (any)
    color = result;
  return any;
}

bool Grid::colorAt(const math::Vector3 &position, bool sampleTextures, math::Color &color) const {
  return localColorAt(position - m_offset, sampleTextures, color);
}

// Tests bit index of the cell's mask byte: a byte of 5 (bits 0 and 2) allows decorations 0 and 2.
bool Grid::decorationAllowed(const math::Vector3 &position, int index) const {
  int i, j;
  if (!m_heightMap || rows() < 2 || columns() < 2 || index < 0 || index > 7 ||
      !m_heightMap->cellAt(position - m_offset, i, j))
    return false;
  uint32_t cell = uint32_t(i) * (columns() - 1) + uint32_t(j);
  return cell < decorationMask.size() && (decorationMask[cell] >> index) & 1;
}

bool Grid::intersectSegment(const math::Vector3 &from, const math::Vector3 &to, float *fraction,
                            math::Vector3 &hit) const {
  if (!m_heightMap || rows() < 2 || columns() < 2)
    return false;
  math::Vector3 start = from - m_offset, end = to - m_offset;
  math::Vector3 direction = end - start;
  float length = direction.length();
  // Refuses a zero length and a length that is not a number.
  if (!(length > 0.0f))
    return false;
  direction *= 1.0f / length;
  math::Vector3 local;
  if (!m_heightMap->intersectSegment(start, end, direction, local))
    return false;
  // fraction is the hit's distance from the start over the segment length: 4 of 10 gives 0.4.
  if (fraction)
    *fraction = (local - start).length() / length;
  hit = local + m_offset;
  return true;
}

void Grid::surfacePlaneAt(const math::Vector3 &worldPosition, math::Vector3 &point,
                          math::Vector3 &normal) const {
  const HeightMap::Triangle *triangle = m_heightMap && rows() > 1 && columns() > 1
                                            ? m_heightMap->triangleAt(worldPosition - m_offset)
                                            : nullptr;
  // Without a triangle under the position, the plane is level through the offset and faces up.
  if (triangle) {
    point = triangle->corner[0];
    normal = triangle->faceNormal;
  } else {
    point = math::Vector3(0.0f, 0.0f, 0.0f);
    normal = math::Vector3(0.0f, 1.0f, 0.0f);
  }
  point += m_offset;
}

// Returns the grid cells around the position within the two radii, and a texture mapping that
// spans twice each radius with the position at its centre.
Grid::CellRange Grid::cellRange(const math::Vector3 &position, float radiusX, float radiusZ) const {
  CellRange range;
  if (!(radiusX > 0.0f) || !(radiusZ > 0.0f) || !m_heightMap || rows() == 0 || columns() == 0)
    return range;
  const math::Vector3 &scale = m_heightMap->spacing();
  if (scale.x == 0.0f || scale.z == 0.0f)
    return range;
  math::Vector2 g = m_heightMap->toGrid(position);
  float rx = radiusX / scale.x, rz = radiusZ / scale.z;
  auto clampTo = [](float value, uint32_t count) {
    float high = float(count - 1);
    return int(value < 0.0f ? 0.0f : value > high ? high : value);
  };
  // Floor and ceiling widen the range before it is clamped to the grid: g.x 5.3 with rx 2 gives
  // rows 3 to 8, and 8 is cut to the last row when the grid is shorter.
  range.rowLow = clampTo(std::floor(g.x - rx), rows());
  range.columnLow = clampTo(std::floor(g.y - rz), columns());
  range.rowHigh = clampTo(std::ceil(g.x + rx), rows());
  range.columnHigh = clampTo(std::ceil(g.y + rz), columns());
  // A spacing of 1 and a radius of 2 give a scale of 0.25. With g.x 5.3 and rowLow 3, the offset
  // is 0.5 - 2.3 * 0.25 = -0.075, which puts the position at 0.5.
  range.textureScale = math::Vector2(scale.x / (2.0f * radiusX), scale.z / (2.0f * radiusZ));
  // The box's own texture space puts the position at 0.5.
  range.textureOffset = math::Vector2(0.5f - (g.x - float(range.rowLow)) * range.textureScale.x,
                                      0.5f - (g.y - float(range.columnLow)) * range.textureScale.y);
  return range;
}

// Light ---------------------------------------------------------------------

math::Color Grid::filterUnderwaterLight(float height, const math::Color &light) const {
  // Light below the water fades per channel, linearly to nothing at that channel's maximum depth,
  // and at or past it the channel is zero. A level of 10, a height of 6 and a maximum of 8 give
  // depth 4 and half the light. Alpha is kept, and a height that is not below the level, or not a
  // number, returns the light unchanged.
  if (!filterUnderwaterLightOn || !(height < m_waterLevel))
    return light;
  float depth = m_waterLevel - height;
  const float in[3] = {light.r, light.g, light.b};
  float out[3] = {0.0f, 0.0f, 0.0f};
  for (int c = 0; c < 3; ++c) {
    float most = underwaterLightMaxDepth[c];
    if (depth < most)
      out[c] = in[c] * (1.0f - depth / most);
  }
  return math::Color(out[0], out[1], out[2], light.a);
}

void Grid::prepareLighting() {
  if (!m_heightMap || rows() == 0 || columns() == 0)
    return;
  // A copy, so later height edits leave the lighting alone until this runs again.
  if (!m_lightHeightMap)
    m_lightHeightMap = new HeightMap(*m_heightMap);
  else
    *m_lightHeightMap = *m_heightMap;
  uint32_t n = rows() * columns();
  // Records are rebuilt only when the vertex count changes.
  if (m_lightRecords.size() != n) {
    m_lightRecords.clear();
    m_lightRecords.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
      m_lightRecords.push(LightRecord());
  }
}

// Gives each vertex a light height and a light normal against the copied heights. direction.x runs
// along the rows and direction.y is vertical.
void Grid::setLightDirection(const math::Vector2 &direction, float depth) {
  if (!m_lightHeightMap)
    return;
  int nr = m_lightHeightMap->size().width, nc = m_lightHeightMap->size().height;
  if (nr <= 0 || nc <= 0 || m_lightRecords.size() != uint32_t(nr) * uint32_t(nc))
    return;
  auto record = [&](int r, int c) -> LightRecord & { return m_lightRecords[uint32_t(r * nc + c)]; };
  auto height = [&](int r, int c) { return m_lightHeightMap->vertex(r, c).y; };
  // For a nearly vertical light, light heights sit depth above the ground when the light points
  // down, and on the ground otherwise.
  if (std::fabs(direction.x) < 0.001f) {
    float raise = direction.y < 0.0f ? depth : 0.0f;
    for (int r = 0; r < nr; ++r)
      for (int c = 0; c < nc; ++c)
        record(r, c).lightHeight = height(r, c) + raise;
  } else {
    math::Vector2 d(-direction.x, -direction.y);
    // s is the change in light height per row step. The sign of d.x picks which end of each column
    // the sweep starts from.
    float s = d.y / d.x * m_lightHeightMap->spacing().x;
    bool upwards = d.x >= 0.0f;
    if (!upwards)
      s = -s;
    for (int c = 0; c < nc; ++c) {
      float running = 0.0f;
      for (int k = 0; k < nr; ++k) {
        int r = upwards ? k : nr - 1 - k;
        float h = height(r, c);
        // Each light height follows the previous one by s, held between the ground and depth above
        // it: h 2, depth 3, running 6 and s -1 give 5.
        float lit = std::max(h, std::min(h + depth, running + s));
        record(r, c).lightHeight = lit;
        running = lit;
      }
    }
  }
  math::Vector3 light(direction.x, direction.y, 0.0f);
  for (int r = 0; r < nr; ++r)
    for (int c = 1; c < nc; ++c) {
      math::Vector3 p0 = m_lightHeightMap->vertex(r, c - 1);
      math::Vector3 p1 = m_lightHeightMap->vertex(r, c);
      p0.y = record(r, c - 1).lightHeight;
      p1.y = record(r, c).lightHeight;
      math::Vector3 e = p1 - p0;
      math::Vector3 normal = direction.x < 0.0f ? light.cross(e) : e.cross(light);
      normal.normalize();
      record(r, c - 1).lightNormal = normal;
    }
  m_lightDirection = direction;
}

float Grid::lightAt(const math::Vector3 &worldPosition) const {
  return localLightAt(worldPosition - m_offset);
}

float Grid::localLightAt(const math::Vector3 &p) const {
  if (!m_lightHeightMap)
    return 1.0f;
  const math::Vector3 &scale = m_lightHeightMap->spacing();
  if (scale.x == 0.0f || scale.z == 0.0f)
    return 1.0f;
  int nr = m_lightHeightMap->size().width, nc = m_lightHeightMap->size().height;
  // Full light whenever there are no light records that fit the copied map.
  if (m_lightRecords.size() != uint32_t(nr) * uint32_t(nc))
    return 1.0f;
  math::Vector2 g = m_lightHeightMap->toGrid(p);
  // The sampled row is rounded down or up according to the sign of the light's horizontal part.
  float rowAt = m_lightDirection.x < 0.0f ? std::floor(g.x) : std::ceil(g.x);
  float columnAt = std::floor(g.y);
  if (!(rowAt >= 0.0f) || !(columnAt >= 0.0f) || rowAt + 1.0f >= float(nr) ||
      columnAt + 1.0f >= float(nc))
    return 1.0f;
  int row = int(rowAt), column = int(columnAt);
  float surface = 0.0f;
  // A point under the copied surface is dark.
  if (m_lightHeightMap->project(p, &surface, nullptr) && p.y < surface)
    return 0.0f;
  const LightRecord &record = m_lightRecords[uint32_t(row * nc + column)];
  math::Vector3 point = m_lightHeightMap->vertex(row, column);
  point.y = record.lightHeight;
  float plane = 0.0f;
  // When the point cannot be projected onto the plane, light pointing up gives full light and any
  // other light gives none.
  if (!project(p, point, record.lightNormal, plane))
    return m_lightDirection.y > 0.0f ? 1.0f : 0.0f;
  if (p.y >= plane)
    return 1.0f;
  // Below the plane the light fades over one row spacing: spacing 2, plane 10 and height 9 give 1
  // / 2 = 0.5.
  float v = p.y - (plane - scale.x);
  return v < 0.0f ? 0.0f : v / scale.x;
}

} // namespace terrain
