// The wall set's record in the level file and the snapshot.

#include "tumblix/engine/bodies/WallSet.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/CellRecord.h"
#include "tumblix/engine/records/SavedBounds.h"

namespace {

// Per corner across the two corner loops: a grid point's two four-byte values and its extra
// point's three floats, 20 bytes, against which readSavedCount checks the corner count.
constexpr uint32_t cornerBytes = 2 * 4 + 3 * 4;
// The kind, the zone's point and normal; kinds 0 and 2 add two floats.
constexpr uint32_t edgeBytes = 1 + 4 * 4;
// The face normal or the centre, x and y; requireSaved checks these only for the kinds that carry
// them.
constexpr uint32_t edgeExtraBytes = 2 * 4;
// A position's two floats and a 16-bit corner index, 10 bytes.
constexpr uint32_t borderVertexBytes = 2 * 4 + 2;
// The border mesh indexes its vertices with 16 bits.
constexpr uint64_t maxBorderVertices = 0x10000;

// Only x and y are written; readFlat leaves z at its default.
void writeFlat(const math::Vector3 &v, file::ByteReceiver &out) {
  file::write(v.x, out);
  file::write(v.y, out);
}

// x and y of a place or a direction in the plane, each within the range.
math::Vector3 readFlat(file::ByteProducer &in, const file::SavedRange &range,
                       const wchar_t *field) {
  math::Vector3 v;
  file::readSaved(in, v.x, range, field);
  file::readSaved(in, v.y, range, field);
  return v;
}

// Reads a count, checked at 10 bytes a vertex against what remains, then each vertex; a corner
// index at or past the outline's count is refused, because rebuildBorder indexes the corner
// vertices with it.
bool readBorder(file::ByteProducer &in, uint32_t corners, container::Vector<BorderVertex> &border,
                const String &name) {
  uint32_t count;
  if (!file::readSavedCount(in, count, borderVertexBytes, (name + L" count").c_str()))
    return false;
  border.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    BorderVertex v;
    savedbounds::readPoint(in, v.position, L"a wall border's vertex");
    file::read(v.corner, in);
    // The mesh indexes the outline with it.
    if (v.corner >= corners)
      return file::refuseSaved(in, name + String::format(L"'s vertex %u names corner %u, past its "
                                                         L"outline of %u corners",
                                                         i, unsigned(v.corner), corners));
    border.push(v);
  }
  return true;
}

void writeBorder(const container::Vector<BorderVertex> &border, file::ByteReceiver &out) {
  // The layout readBorder expects: the count, then each position and its corner.
  file::write(border.size(), out);
  for (const BorderVertex &v : border) {
    file::write(v.position, out);
    file::write(v.corner, out);
  }
}

} // namespace

void WallSet::write(file::ByteReceiver &out) const {
  file::write(m_outline.size(), out);
  for (const math::Vector2i &p : m_outline)
    p.write(out);
  // Extra points go in a second pass after all grid points, zero for any corner without one,
  // matching the two loops of readRecord.
  for (uint32_t i = 0; i < m_outline.size(); ++i)
    file::write(i < m_extraPoints.size() ? m_extraPoints[i] : math::Vector3(), out);
  file::write(m_edges.size(), out);
  for (const WallEdge &e : m_edges) {
    file::write(e.kind, out);
    writeFlat(e.zone.point, out);
    writeFlat(e.zone.normal, out);
    // Only straight and rounded edges carry extra floats, the same rule readRecord uses to read
    // them.
    if (e.kind == WallEdge::STRAIGHT)
      writeFlat(e.faceNormal, out);
    else if (e.kind == WallEdge::ROUNDED)
      writeFlat(e.centre, out);
  }
  writeBorder(m_innerBorder, out);
  writeBorder(m_outerBorder, out);
}

bool WallSet::read(file::ByteProducer &in, const wchar_t *name) {
  clear();
  // Reads into emptied members; a refused field or a stream that ran short anywhere leaves the set
  // cleared. The border is rebuilt either way so the drawn mesh matches, and it is empty on
  // failure.
  bool ok = readRecord(in, name) && !in.overrun();
  if (!ok)
    clear();
  rebuildBorder();
  return ok;
}

bool WallSet::readRecord(file::ByteProducer &in, const String &name) {
  uint32_t corners;
  if (!file::readSavedCount(in, corners, cornerBytes, (name + L"'s corner count").c_str()))
    return false;
  m_outline.reserve(corners);
  const String corner = name + L"'s corner";
  for (uint32_t i = 0; i < corners; ++i) {
    math::Vector2i p;
    if (!cellrecord::read(in, p, corner.c_str()))
      return false;
    // On the lattice of cell corners, as far as the level reaches.
    const math::Vector3 at = gridToWorld(p);
    // Each corner is checked by its world position, after conversion from the grid.
    if (!levelreach::holdPoint(m_level, in, math::Vector2(at.x, at.y), corner.c_str()))
      return false;
    m_outline.push(p);
  }
  m_extraPoints.reserve(corners);
  for (uint32_t i = 0; i < corners; ++i) {
    // Kept with the record and written back, never used: a place's
    // coordinates as any other.
    math::Vector3 p;
    for (float *v : {&p.x, &p.y, &p.z})
      file::readSaved(in, *v, savedbounds::coordinate, L"a wall's extra point");
    m_extraPoints.push(p);
  }

  uint32_t edges;
  if (!file::readSavedCount(in, edges, edgeBytes, (name + L"'s edge count").c_str()))
    return false;
  m_edges.reserve(edges);
  for (uint32_t i = 0; i < edges; ++i) {
    const String edge = name + String::format(L"'s edge %u", i);
    // Each edge is checked for its 17 fixed bytes before reading, and straight and rounded edges
    // for 8 more.
    if (!file::requireSaved(in, edgeBytes, edge))
      return false;
    WallEdge e;
    file::read(e.kind, in);
    // UNREAD itself is accepted; contact skips edges of that kind.
    if (e.kind > WallEdge::UNREAD)
      return file::refusePastLast(in, edge + L"'s kind", e.kind, WallEdge::UNREAD);
    e.zone.point = readFlat(in, savedbounds::coordinate, L"a wall edge's zone point");
    e.zone.normal = readFlat(in, savedbounds::direction, L"a wall edge's zone normal");
    if (e.kind == WallEdge::STRAIGHT || e.kind == WallEdge::ROUNDED) {
      if (!file::requireSaved(in, edgeExtraBytes, edge))
        return false;
      if (e.kind == WallEdge::STRAIGHT)
        e.faceNormal = readFlat(in, savedbounds::direction, L"a wall edge's face normal");
      else
        e.centre = readFlat(in, savedbounds::coordinate, L"a wall edge's centre");
    }
    m_edges.push(e);
  }

  if (!readBorder(in, corners, m_innerBorder, name + L"'s inner border") ||
      !readBorder(in, corners, m_outerBorder, name + L"'s outer border"))
    return false;
  // Summed in 64 bits so large counts cannot wrap; for example, 300 corners with 200 inner and 200
  // outer vertices give 700, well within 65536.
  const uint64_t vertices = uint64_t(corners) + m_innerBorder.size() + m_outerBorder.size();
  if (vertices > maxBorderVertices)
    return file::refuseSaved(
        in,
        name + String::format(L" has %llu corners and border vertices, more than the %llu its "
                              L"border's mesh holds",
                              (unsigned long long)vertices, (unsigned long long)maxBorderVertices));
  return true;
}
