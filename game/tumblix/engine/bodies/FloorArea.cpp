/*
 * A floor area holds an outline wall set, any number of island wall sets, and the cell-corner
 * points and triangle indices of its floor. read fills these from a saved record, buildMesh turns
 * the points and indices into the floor mesh, and the render calls draw the floor and the walls.
 * accepts refuses any point that touches a wall. The area owns its wall sets, its mesh and the
 * mesh's definition.
 */
#include "tumblix/engine/bodies/FloorArea.h"

#include "file/SavedField.h"
#include "math/Vector2.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "tumblix/engine/bodies/WallSet.h"
#include "tumblix/engine/objects/LevelGrid.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/CellRecord.h"
#include "video/VertexRenderer.h"

namespace {

// The four counts of an empty wall-set record.
constexpr uint32_t wallSetBytes = 4 * 4;
// These are the bytes of one saved point (two 4-byte coordinates) and of one saved index, as given
// to readSavedCount.
constexpr uint32_t pointBytes = 2 * 4;
constexpr uint32_t indexBytes = 4;

} // namespace

FloorArea::FloorArea(LevelContext &level, int index)
    : m_level(level), m_index(index), m_outline(new WallSet(level, index)) {
  m_floorDefinition = new mesh::MeshDefinition(SYM(L"floor"), mesh::MESH_PLAIN, true, true);
  m_floorDefinition->addPart(new mesh::MeshPart(0));
  m_floor = new mesh::Mesh(m_floorDefinition);
  // The floor lies under everything else of the level in the one plane.
  m_floor->cull = false;
  m_floor->depthTest = false;
  m_floor->depthWrite = false;
}

// The island walls go first, through their own helper. The mesh is deleted before the definition
// it was made from.
FloorArea::~FloorArea() {
  deleteFurtherWalls();
  delete m_outline;
  delete m_floor;
  delete m_floorDefinition;
}

void FloorArea::deleteFurtherWalls() {
  for (WallSet *walls : m_furtherWalls)
    delete walls;
  m_furtherWalls.clear();
}

// The area owns the new set, and deleteFurtherWalls frees it.
WallSet &FloorArea::addFurtherWall() {
  auto *walls = new WallSet(m_level, m_index);
  m_furtherWalls.push(walls);
  return *walls;
}

void FloorArea::setFloor(const container::Vector<math::Vector2i> &points,
                         const container::Vector<uint32_t> &indices) {
  m_points.clear();
  m_indices.clear();
  for (const math::Vector2i &p : points)
    m_points.push(p);
  for (uint32_t i : indices)
    m_indices.push(i);
}

bool FloorArea::read(file::ByteProducer &in) {
  // A cut-off or refused record leaves no half-read points or indices. The outline and island
  // walls stay as readRecord left them.
  bool ok = readRecord(in) && !in.overrun();
  if (!ok) {
    m_points.clear();
    m_indices.clear();
  }
  return ok;
}

bool FloorArea::readRecord(file::ByteProducer &in) {
  // The old outline and islands are dropped before reading, so a second read starts from an empty
  // area.
  delete m_outline;
  m_outline = new WallSet(m_level, m_index);
  deleteFurtherWalls();
  m_points.clear();
  m_indices.clear();
  // Each field is named with the area ("floor area 1's point count"), as
  // the ball's and the tar balls' regions name it.
  const String area = String::format(L"floor area %d", m_index);
  auto field = [&area](const wchar_t *part) { return area + L"'s " + part; };
  if (!m_outline->read(in, field(L"outline").c_str()))
    return false;

  uint16_t further;
  if (!file::readSavedCount(in, further, wallSetBytes, field(L"count of island walls").c_str()))
    return false;
  // Each island wall is read into a set the area already owns, so a set that fails to read is
  // still freed with the rest.
  for (uint16_t i = 0; i < further; ++i)
    if (!addFurtherWall().read(in, field(L"island wall").c_str()))
      return false;

  uint32_t points;
  const String pointCount = field(L"point count");
  if (!file::readSavedCount(in, points, pointBytes, pointCount.c_str()))
    return false;
  // The cap keeps every later index under maxPoints, which buildMesh relies on when it narrows
  // indices to 16 bits.
  if (points > maxPoints)
    return file::refuseSaved(in, pointCount + String::format(L" is %u, more than the %u its mesh "
                                                             L"holds",
                                                             points, maxPoints));
  m_points.reserve(points);
  const String point = field(L"point");
  for (uint32_t i = 0; i < points; ++i) {
    math::Vector2i p;
    if (!cellrecord::read(in, p, point.c_str()))
      return false;
    // On the lattice of cell corners, as far as the level reaches.
    const math::Vector3 at = levelgrid::cellCorner(p);
    if (!levelreach::holdPoint(m_level, in, math::Vector2(at.x, at.y), point.c_str()))
      return false;
    m_points.push(p);
  }

  uint32_t indices;
  const String indexCount = field(L"index count");
  if (!file::readSavedCount(in, indices, indexBytes, indexCount.c_str()))
    return false;
  // The mesh draws a list of whole triangles.
  if (indices % 3 != 0)
    return file::refuseSaved(in, indexCount + String::format(L" is %u, not three for each "
                                                             L"triangle",
                                                             indices));
  m_indices.reserve(indices);
  for (uint32_t i = 0; i < indices; ++i) {
    uint32_t index;
    file::read(index, in);
    // The mesh takes each index as 16 bits into its points.
    if (index >= points)
      return file::refuseSaved(in,
                               field(L"triangle corner") +
                                   String::format(L" is %u, past its %u points", index, points));
    m_indices.push(index);
  }
  return true;
}

void FloorArea::write(file::ByteReceiver &out) const {
  m_outline->write(out);
  // The island count goes out as 16 bits, matching the uint16_t that the reader reads back.
  file::write(uint16_t(m_furtherWalls.size()), out);
  for (const WallSet *walls : m_furtherWalls)
    walls->write(out);
  file::write(m_points.size(), out);
  for (const math::Vector2i &p : m_points)
    p.write(out);
  file::write(m_indices.size(), out);
  for (uint32_t index : m_indices)
    file::write(index, out);
}

bool FloorArea::accepts(const math::Vector3 &point) const {
  math::Vector3 resolved;
  WallEdge edge;
  // Touching the outline or any island wall counts as off the floor. Only the first contact is
  // needed.
  if (m_outline->contact(point, resolved, edge))
    return false;
  for (const WallSet *walls : m_furtherWalls)
    if (walls->contact(point, resolved, edge))
      return false;
  return true;
}

void FloorArea::bounds(math::Vector3 &minimum, math::Vector3 &maximum) const {
  // Only the outline sets the bounds; island walls are not consulted.
  m_outline->bounds(minimum, maximum);
}

void FloorArea::buildMesh(Texture *interior, float interiorScale) {
  mesh::MeshDefinition &d = *m_floorDefinition;
  mesh::MeshPart &part = d.part(0);
  // The old buffers and index lists are released first, so a rebuild after another read does not
  // keep the previous mesh.
  d.releaseBuffers();
  part.deleteIndexLists();
  d.allocate(m_points.size());
  for (uint32_t i = 0; i < m_points.size(); ++i) {
    const math::Vector3 p = levelgrid::cellCorner(m_points[i]);
    d.position2D(i) = math::Vector2(p.x, p.y);
    // Texture coordinates scale with world position, so the interior pattern follows the world.
    // The v coordinate is flipped: a corner at y = 6 with scale 0.5 gets v = -3.
    d.texCoord(i) = math::Vector2(interiorScale * p.x, -(interiorScale * p.y));
  }
  auto *triangles = new mesh::IndexList(video::PRIMITIVE_TRIANGLE_LIST);
  triangles->resize(m_indices.size());
  // The reader keeps every index below the point count, at most maxPoints.
  for (uint32_t i = 0; i < m_indices.size(); ++i)
    (*triangles)[i] = (unsigned short)m_indices[i];
  part.addIndexList(triangles);
  part.setTexture(interior, 0);
}

void FloorArea::renderFloor(video::Canvas &canvas) {
  // Nothing is drawn before buildMesh has given the definition vertices, or when the area has no
  // points.
  if (m_floorDefinition->vertexCount() > 0)
    m_floor->render(canvas);
}

void FloorArea::renderWalls(video::Canvas &canvas) {
  m_outline->render(canvas);
  for (WallSet *walls : m_furtherWalls)
    walls->render(canvas);
}
