// A floor area's record, as the level file and the saved game hold it: its
// walls, then its floor's points on the lattice of cell corners and its
// triangles into them. A record its writer never gives is refused naming
// the area's field, and leaves the floor empty.

#include "tumblix/engine/bodies/FloorArea.h"

#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/SavedFloat.h"
#include "support/SavedFieldPlaces.h"
#include "tumblix/engine/level/Level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A floor area's record with no walls: the counts of an empty outline, no
// island, the points and the indices, each count as given.
struct Record {
  std::vector<std::pair<int32_t, int32_t>> points{{0, 0}, {2, 0}, {0, 2}};
  std::vector<uint32_t> indices{0, 1, 2};
  // In place of the counts the lists give.
  int64_t pointCount = -1, indexCount = -1;
  // Bytes left off the end.
  uint32_t cut = 0;

  std::string bytes() const {
    file::BufferBinary out;
    for (int i = 0; i < 4; ++i)
      file::write(0u, out);
    file::write(uint16_t(0), out);
    file::write(uint32_t(pointCount < 0 ? points.size() : pointCount), out);
    for (const auto &[x, y] : points) {
      file::write(x, out);
      file::write(y, out);
    }
    file::write(uint32_t(indexCount < 0 ? indices.size() : indexCount), out);
    for (uint32_t i : indices)
      file::write(i, out);
    const std::string all(reinterpret_cast<const char *>(out.data()), out.size());
    return all.substr(0, all.size() - cut);
  }
};

} // namespace

TEST(FloorArea, ARecordItsWriterNeverGivesIsRefusedNamingTheAreasField) {
  // A level without a grid reaches 256 cells round the origin.
  Level level(nullptr);
  struct Case {
    const char *what;
    Record record;
    // Empty: taken; else the refusal, or its start.
    std::string said;
  };
  Record farRight, farBelow, lattice, corner, two, counted, indexed, island, cut;
  farRight.points[1] = {1000, 0};
  farBelow.points[2] = {0, -300};
  lattice.points[0] = {-0x7FFFFFFF, 0x7FFFFFFF};
  corner.indices = {0, 1, 3};
  two.indices = {0, 1};
  counted.pointCount = 1000;
  indexed.indexCount = 0x7FFFFFFF;
  cut.cut = 3;
  Record edge;
  edge.points[1] = {256, -255};
  std::vector<Case> cases = {
      {"the record as written", Record(), ""},
      {"a point at the edge of reach", edge, ""},
      {"a point past the right edge", farRight,
       "floor area 2's point is (2998.5, -1.5), beyond the level's reach"},
      {"a point below the lower edge", farBelow,
       "floor area 2's point is (-1.5, -901.5), beyond the level's reach"},
      {"a point at the lattice's far corner", lattice,
       "floor area 2's point is (-6.44245e+09, 6.44245e+09), beyond the level's reach"},
      {"a triangle corner past the points", corner,
       "floor area 2's triangle corner is 3, past its 3 points"},
      {"indices that are no whole triangles", two,
       "floor area 2's index count is 2, not three for each triangle"},
      {"a point count past the bytes", counted, "floor area 2's point count is 1000; the "},
      {"an index count past the bytes", indexed,
       "floor area 2's index count is 2147483647; the 12 bytes left hold at most 3"},
      {"cut short in the indices", cut,
       "floor area 2's index count is 3; the 9 bytes left hold "
       "at most 2"},
  };
  Record many;
  many.points.assign(FloorArea::maxPoints + 1, {0, 0});
  cases.push_back({"more points than its mesh holds", many,
                   "floor area 2's point count is 65537, more than the 65536 its mesh holds"});
  island.indices.clear();
  island.points.clear();
  island.cut = 4 + 4 + 1;
  cases.push_back({"cut short in its island count", island,
                   "floor area 2's count of island walls is cut short: the file holds 1 of its 2 "
                   "bytes"});

  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FloorArea area(level, 2);
    file::BufferBinary in;
    savedtest::fill(in, c.record.bytes());
    file::clearSavedRefusal();
    EXPECT_EQ(area.read(in), c.said.empty());
    const std::string said = savedtest::utf8(file::savedRefusal());
    EXPECT_EQ(said.substr(0, c.said.size()), c.said);
    if (c.said.empty()) {
      EXPECT_TRUE(said.empty()) << said;
      EXPECT_EQ(area.points().size(), c.record.points.size());
    } else {
      EXPECT_TRUE(area.points().isEmpty());
      EXPECT_TRUE(area.indices().isEmpty());
    }
  }
}
