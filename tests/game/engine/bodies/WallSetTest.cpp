#include "tumblix/engine/bodies/WallSet.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "gamesupport/SavedFieldCases.h"
#include "mesh/MeshDefinition.h"
#include "support/SavedFieldPlaces.h"
#include "tumblix/engine/bodies/Atomic.h"
#include "tumblix/engine/bodies/TumblixStructureOwner.h"
#include "tumblix/engine/bodies/WallGeometry.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "video/VertexRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using math::Vector3;

namespace {

struct Edge {
  uint8_t kind;
  float zx, zy, nx, ny;
  // Face normal (kind 0) or centre (kind 2).
  float ex = 0, ey = 0;
};

struct Border {
  float x, y;
  uint16_t corner;
};

// A wall-set record, field by field.
struct Record {
  std::vector<std::pair<int, int>> corners;
  std::vector<Edge> edges;
  std::vector<Border> inner, outer;

  void write(file::BufferBinary &out) const {
    file::write(uint32_t(corners.size()), out);
    for (const auto &c : corners) {
      file::write(c.first, out);
      file::write(c.second, out);
    }
    for (size_t i = 0; i < corners.size(); ++i) {
      file::write(float(i), out);
      file::write(0.5f, out);
      file::write(-2.0f, out);
    }
    file::write(uint32_t(edges.size()), out);
    for (const Edge &e : edges) {
      file::write(e.kind, out);
      for (float f : {e.zx, e.zy, e.nx, e.ny})
        file::write(f, out);
      if (e.kind == 0 || e.kind == 2) {
        file::write(e.ex, out);
        file::write(e.ey, out);
      }
    }
    for (const auto *border : {&inner, &outer}) {
      file::write(uint32_t(border->size()), out);
      for (const Border &b : *border) {
        file::write(b.x, out);
        file::write(b.y, out);
        file::write(b.corner, out);
      }
    }
  }

  file::BufferBinary bytes() const {
    file::BufferBinary out;
    write(out);
    out.seek(0);
    return out;
  }
};

// Zones split by the planes x = 0, 10 and 20; edge 0 a straight wall along
// y = 0 facing +y, edge 1 a sharp corner at (10, 0), edge 2 a rounded corner
// about (25, 5) whose zone is never reached from x >= 0.
Record zoned() {
  Record r;
  r.corners = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  r.edges = {{0, 0, 0, 1, 0, 0, 1}, {1, 10, 0, 1, 0}, {2, 20, 0, 1, 0, 25, 5}};
  r.inner = {{1, 1, 0}, {2, 1, 1}};
  r.outer = {{-1, -1, 3}};
  return r;
}

Record rounded() {
  Record r;
  r.corners = {{0, 0}, {4, 0}, {4, 4}};
  r.edges = {{2, 0, 0, 1, 0, 5, 5}, {1, 10, 0, 1, 0}};
  return r;
}

class Owned : public Atomic, public TumblixStructureOwner {
public:
  explicit Owned(int region) : Atomic(1) {
    m_regionIndex = region;
    m_structure.setOwner(this);
  }
};

class OtherOwner : public physics::StructureOwner {};

} // namespace

TEST(WallSet, ContactZones) {
  Level level(nullptr);
  WallSet walls(level, 0);
  file::BufferBinary record = zoned().bytes();
  ASSERT_TRUE(walls.read(record));
  const struct {
    Vector3 point;
    bool contact;
    Vector3 resolved;
    uint8_t kind;
  } cases[] = {
      // In front of the straight wall: free.
      {{5, 3, 0}, false, {}, 0},
      // Behind it: onto the wall, at the point's own z.
      {{5, -2, 1}, true, {5, 0, 1}, 0},
      // On the plane x = 10: the zone on its ">= 0" side, the sharp corner's.
      {{10, 3, 0}, true, {10, 0, 0}, 1},
      {{9.99f, 3, 0}, false, {}, 0},
      // Before the first plane: no zone holds it.
      {{-1, -5, 0}, false, {}, 0},
  };
  for (const auto &c : cases) {
    Vector3 resolved(99, 99, 99);
    WallEdge edge;
    EXPECT_EQ(walls.contact(c.point, resolved, edge), c.contact) << c.point.toString().c_str();
    if (!c.contact)
      continue;
    EXPECT_EQ(resolved, c.resolved);
    EXPECT_EQ(edge.kind, c.kind);
  }
}

TEST(WallSet, RoundedCornerHoldsTheBallsRadius) {
  Level level(nullptr);
  WallSet walls(level, 0);
  file::BufferBinary record = rounded().bytes();
  ASSERT_TRUE(walls.read(record));
  Vector3 resolved;
  WallEdge edge;
  ASSERT_TRUE(walls.contact(Vector3(5.5f, 5, 0), resolved, edge));
  EXPECT_NEAR(resolved.x, 6.45f, 1e-5f);
  EXPECT_NEAR(resolved.y, 5.0f, 1e-5f);
  EXPECT_EQ(edge.kind, WallEdge::ROUNDED);
  EXPECT_EQ(edge.centre, Vector3(5, 5, 0));
  EXPECT_FALSE(walls.contact(Vector3(7, 5, 0), resolved, edge));
  EXPECT_FALSE(walls.contact(Vector3(5, 6.46f, 0), resolved, edge));
}

TEST(WallSet, TwoCornersNeverCollide) {
  Level level(nullptr);
  WallSet walls(level, 0);
  Record r = rounded();
  r.corners.pop_back();
  file::BufferBinary record = r.bytes();
  ASSERT_TRUE(walls.read(record));
  Vector3 resolved;
  WallEdge edge;
  // The walls would answer; their geometry does not ask them.
  ASSERT_TRUE(walls.contact(Vector3(5.5f, 5, 0), resolved, edge));
  const math::Sphere sphere(Vector3(5.5f, 5, 0), 1.45f);
  EXPECT_FALSE(walls.geometry().overlaps(sphere));
  EXPECT_EQ(walls.geometry().resolve(sphere, sphere.center), sphere.center);
}

TEST(WallSet, OnlyStructuresOfItsRegionTouchTheWalls) {
  Level level(nullptr);
  WallSet walls(level, 2);
  EXPECT_EQ(walls.geometry().getType(), SYM(L"walls"));
  EXPECT_EQ(walls.geometry().category, 0x80000u);
  EXPECT_EQ(walls.geometry().getOwner(), &walls);
  // Added to the level's simulation beside its floor plane.
  ASSERT_EQ(level.simulation().geometries.size(), 2u);
  EXPECT_EQ(level.simulation().geometries[1], &walls.geometry());

  file::BufferBinary record = rounded().bytes();
  ASSERT_TRUE(walls.read(record));
  Owned ball(2), stranger(1);
  Atomic debris(1);
  Atomic foreign(1);
  OtherOwner other;
  foreign.structure().setOwner(&other);
  const struct {
    Atomic *body;
    bool pushed;
  } cases[] = {{&ball, true}, {&stranger, false}, {&debris, false}, {&foreign, false}};
  for (const auto &c : cases) {
    physics::Atom &atom = c.body->atom();
    atom.radius = 1.45f;
    atom.resetPosition(Vector3(5.5f, 5, 0));
    walls.geometry().collide(c.body->structure());
    EXPECT_EQ(atom.position.x != 5.5f, c.pushed);
  }
}

TEST(WallSet, Bounds) {
  Level level(nullptr);
  WallSet walls(level, 0);
  Vector3 low(1, 1, 1), high(1, 1, 1);
  walls.bounds(low, high);
  EXPECT_EQ(low, Vector3());
  EXPECT_EQ(high, Vector3());
  Record r = zoned();
  r.corners = {{2, -1}, {-3, 5}, {4, 0}, {0, 0}};
  file::BufferBinary record = r.bytes();
  ASSERT_TRUE(walls.read(record));
  walls.bounds(low, high);
  EXPECT_EQ(low, Vector3(-10.5f, -4.5f, 0));
  EXPECT_EQ(high, Vector3(10.5f, 13.5f, 0));
}

TEST(WallSet, RecordRoundTripsByteForByte) {
  Level level(nullptr);
  WallSet walls(level, 0);
  Record r = zoned();
  r.edges.push_back({3, 30, 0, 1, 0});
  file::BufferBinary record = r.bytes();
  ASSERT_TRUE(walls.read(record));
  EXPECT_EQ(walls.cornerCount(), 4u);
  EXPECT_EQ(walls.edges().size(), 4u);
  EXPECT_EQ(walls.innerBorder().size(), 2u);
  EXPECT_EQ(walls.outerBorder().size(), 1u);
  file::BufferBinary again;
  walls.write(again);
  ASSERT_EQ(again.size(), record.size());
  EXPECT_EQ(memcmp(again.data(), record.data(), record.size()), 0);
}

// Each damaged record is refused naming its field after the wall set's
// name (here the default, "a wall set"), and leaves the wall set empty.
TEST(WallSet, DamagedRecordsAreRefusedNamingTheirField) {
  Level level(nullptr);
  const Record good = zoned();
  const file::BufferBinary whole = good.bytes();

  struct Bad {
    std::string what;
    file::BufferBinary bytes;
    // The refusal, or its start when it ends with the bytes left; empty for
    // a record cut short.
    std::string said;
  };
  std::vector<Bad> bad;
  for (uint32_t length = 0; length < whole.size(); ++length) {
    file::BufferBinary cut;
    cut.receiveBytes(whole.data(), length);
    bad.push_back({"cut at " + std::to_string(length), std::move(cut), ""});
  }
  Record r = good;
  r.inner[1].corner = 4;
  bad.push_back({"inner corner past the outline", r.bytes(),
                 "a wall set's inner border's vertex 1 names corner 4, past its outline of 4 "
                 "corners"});
  r = good;
  r.outer[0].corner = 60000;
  bad.push_back({"outer corner past the outline", r.bytes(),
                 "a wall set's outer border's vertex 0 names corner 60000, past its outline of 4 "
                 "corners"});
  r = good;
  r.edges[1].kind = 4;
  bad.push_back(
      {"unknown edge kind", r.bytes(), "a wall set's edge 1's kind is 4, past its last, 3"});
  // A corner of the lattice beyond the level's reach (an empty grid's reach
  // is its 256 cells round the origin).
  r = good;
  r.corners[2] = {1000, 4};
  bad.push_back({"a corner beyond reach", r.bytes(),
                 "a wall set's corner is (2998.5, 10.5), beyond the level's reach"});
  r = good;
  r.corners[1] = {0, -0x7FFFFFFF};
  bad.push_back({"a corner at the lattice's end", r.bytes(),
                 "a wall set's corner is (-1.5, -6.44245e+09), beyond the level's reach"});
  const std::pair<uint32_t, const char *> counts[] = {{0u, "a wall set's corner count"},
                                                      {4u + 4u * 20u, "a wall set's edge count"}};
  for (const auto &[field, name] : counts) {
    // A count far past the bytes remaining, at the corner and edge counts.
    file::BufferBinary hostile;
    hostile.receiveBytes(whole.data(), whole.size());
    hostile.seek(field);
    file::write(0x7FFFFFFFu, hostile);
    bad.push_back({"count at " + std::to_string(field), std::move(hostile),
                   std::string(name) + " is 2147483647; the "});
  }
  r = Record();
  r.corners = {{0, 0}};
  r.inner.assign(0x10000, Border{0, 0, 0});
  bad.push_back({"more border vertices than 16-bit indices reach", r.bytes(),
                 "a wall set has 65537 corners and border vertices, more than the 65536 its "
                 "border's mesh holds"});

  for (Bad &b : bad) {
    SCOPED_TRACE(b.what);
    WallSet walls(level, 0);
    file::BufferBinary first = good.bytes();
    ASSERT_TRUE(walls.read(first));
    b.bytes.seek(0);
    file::clearSavedRefusal();
    EXPECT_FALSE(walls.read(b.bytes));
    const std::string said = savedtest::utf8(file::savedRefusal());
    if (b.said.empty()) {
      // Cut short: in a field, or with a count whose records no longer fit.
      EXPECT_TRUE(said.find(" is cut short: the file ") != std::string::npos ||
                  said.find(" bytes left hold at most ") != std::string::npos)
          << said;
    } else {
      EXPECT_EQ(said.substr(0, b.said.size()), b.said);
    }
    EXPECT_EQ(walls.cornerCount(), 0u);
    EXPECT_EQ(walls.edges().size(), 0u);
    EXPECT_EQ(walls.innerBorder().size(), 0u);
  }
}

TEST(WallSet, BorderMeshAlongTheOutline) {
  Level level(nullptr);
  WallSet walls(level, 0);
  file::BufferBinary record = zoned().bytes();
  ASSERT_TRUE(walls.read(record));
  const mesh::MeshDefinition &border = walls.borderMesh();
  EXPECT_EQ(border.name(), SYM(L"border"));
  // Four corners, two inner and one outer vertex.
  ASSERT_EQ(border.vertexCount(), 7u);
  const struct {
    float x, y, s;
  } vertices[] = {{-1.5f, -1.5f, 0.5f}, {10.5f, -1.5f, 0.5f}, {10.5f, 10.5f, 0.5f},
                  {-1.5f, 10.5f, 0.5f}, {1, 1, 0.8f},         {2, 1, 0.8f},
                  {-1, -1, 0.2f}};
  for (uint32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(border.position2D(i).x, vertices[i].x) << i;
    EXPECT_EQ(border.position2D(i).y, vertices[i].y) << i;
    EXPECT_EQ(border.texCoord(i).x, vertices[i].s) << i;
  }
  ASSERT_EQ(border.partCount(), 1u);
  const mesh::MeshPart &part = border.part(0);
  ASSERT_EQ(part.indexLists.size(), 2u);
  auto indices = [](const mesh::IndexList &list) {
    std::vector<int> out;
    for (uint32_t i = 0; i < list.count(); ++i)
      out.push_back(list[i]);
    return out;
  };
  // Each strip closes on its first pair.
  EXPECT_EQ(indices(*part.indexLists[0]), (std::vector<int>{0, 4, 1, 5, 0, 4}));
  EXPECT_EQ(indices(*part.indexLists[1]), (std::vector<int>{6, 3, 6, 3}));
  EXPECT_EQ(part.indexLists[0]->primitive, uint32_t(video::PRIMITIVE_TRIANGLE_STRIP));

  // Without an outer border there is no strip at all; reading again replaces.
  Record r = zoned();
  r.outer.clear();
  file::BufferBinary again = r.bytes();
  ASSERT_TRUE(walls.read(again));
  EXPECT_EQ(walls.borderMesh().vertexCount(), 0u);
  EXPECT_EQ(walls.borderMesh().part(0).indexLists.size(), 0u);
}

// The same record in the level file and the snapshot: its extra points,
// zone points, centres and border vertices lie in the world, its normals
// are unit directions. Past a range a value is refused with the field
// named; at either end it is taken, written back as read, and the walls
// answer contacts in numbers.
TEST(WallSet, EachFloatOfTheRecordIsRefusedPastItsRangeOrTaken) {
  Level level(nullptr);
  const file::BufferBinary whole = zoned().bytes();
  std::unique_ptr<WallSet> read;
  gametest::SavedRecordCalls calls;
  calls.read = [&](file::ByteProducer &in) {
    read = std::make_unique<WallSet>(level, 0);
    return read->read(in);
  };
  calls.play = [&](float) {
    for (const Vector3 &p : {Vector3(5, 1, 0), Vector3(15, -1, 0), Vector3(30, 2, 0)}) {
      Vector3 resolved;
      WallEdge edge;
      if (read->contact(p, resolved, edge)) {
        EXPECT_TRUE(std::isfinite(resolved.x) && std::isfinite(resolved.y));
      }
    }
  };
  calls.write = [&](file::ByteReceiver &out) { read->write(out); };
  const file::SavedRange place = savedbounds::coordinate, unit = savedbounds::direction;
  // The count and four corners, four extra points, the edge count; the
  // straight edge (with its face normal), the sharp one, the rounded one
  // (with its centre); the inner border's count and vertices.
  const size_t extra = 4 + 4 * 8, edges = extra + 4 * 12 + 4;
  const size_t sharp = edges + 1 + 6 * 4, round = sharp + 1 + 4 * 4, inner = round + 1 + 6 * 4 + 4;
  gametest::expectSavedFields(
      std::string(reinterpret_cast<const char *>(whole.data()), whole.size()),
      {{"an extra point's z", L"a wall's extra point", extra + 8, place},
       {"a zone point's x", L"a wall edge's zone point", sharp + 1, place},
       {"a zone normal's x", L"a wall edge's zone normal", edges + 1 + 8, unit},
       {"a face normal's y", L"a wall edge's face normal", edges + 1 + 20, unit},
       {"a centre's x", L"a wall edge's centre", round + 1 + 16, place},
       {"a border vertex's y", L"a wall border's vertex", inner + 4, place}},
      calls);
}
