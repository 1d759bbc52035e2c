// The level file read into a Level: its sections, the floor areas and their
// look-up, the block faces, the camera's home, refusal of damaged files,
// and the writer's bytes read back.

#include "tumblix/engine/level/LevelFile.h"
#include "file/BinaryPrimitives.h"
#include "gamesupport/LevelFileBytes.h"
#include "mesh/MeshDefinition.h"
#include "support/FakeWindow.h"
#include "support/SavedFieldPlaces.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/bodies/BlockGeometry.h"
#include "tumblix/engine/bodies/BonusGeometry.h"
#include "tumblix/engine/bodies/FloorArea.h"
#include "tumblix/engine/level/Level.h"

#include "LevelText.h"
#include "LevelWriter.h"
#include "tumblix/engine/hazards/Lava.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using testing_support::FakeWindow;
using testing_support::WindowSwap;

// The sections the writer puts after the floor areas: par time, ball start,
// camera margins and the end tag.
constexpr size_t writtenSectionBytes = 1 + 4 + 1 + 8 + 1 + 8 + 1;

std::string fileOf(const std::string &description) {
  levelwriter::LevelPlan plan;
  std::string error;
  file::BufferBinary out;
  EXPECT_TRUE(levelwriter::readDescription(description, plan, error)) << error;
  EXPECT_TRUE(levelwriter::levelFile(plan, out, error)) << error;
  return gametest::bytesOf(out);
}

// The file up to its sections.
std::string headOf(const std::string &file) {
  return file.substr(0, file.size() - writtenSectionBytes);
}

// Section bytes as the tests spell them.
struct Sections {
  std::string bytes;
  template <typename T> Sections &add(const T &value) {
    file::BufferBinary out;
    file::write(value, out);
    bytes += gametest::bytesOf(out);
    return *this;
  }
  Sections &tag(uint8_t t) { return add(t); }
  Sections &word(uint32_t w) { return add(w); }
  Sections &pair(float x, float y) { return add(math::Vector2(x, y)); }
  const std::string &str() const { return bytes; }
};

std::pair<float, float> xy(const math::Vector2 &v) { return {v.x, v.y}; }
std::pair<int32_t, int32_t> xy(const math::Vector2i &v) { return {v.x, v.y}; }

bool load(Level &level, const std::string &bytes) {
  file::BufferBinary in;
  gametest::fill(in, bytes);
  return level.load(in);
}

// Two rooms side by side, an island in the first, blocks of each kind the
// grid holds.
const char *twoRooms = R"(
background backgroundSky
interior interiorSky
par 42
margins 80 120
ball 1 0
map 0 6
.......  .....
.RR.b..  .X.@.
.RR.X..  .....
.......  .%...
..##.g.  .....
..##...  .....
.......  .....
end
)";

// The two rooms drawn 2,000 rows up with no ball start section: the ball
// stays at the origin, far from the level.
std::string farFromTheBall() {
  std::string farAway = twoRooms;
  farAway.replace(farAway.find("ball 1 0"), 8, "ball 1 2000");
  farAway.replace(farAway.find("map 0 6"), 7, "map 0 2006");
  return headOf(fileOf(farAway)) + Sections().tag(levelfile::END).str();
}

// A kind of object as the list sections read and write it: its record is
// one word, and the word 0 is refused.
struct Marker {
  explicit Marker(Level &) {}
  bool readLevelRecord(file::ByteProducer &in) {
    file::read(word, in);
    return word != 0;
  }
  void writeLevelRecord(file::ByteReceiver &out) const { file::write(word, out); }
  uint32_t word = 0;
};

std::vector<uint32_t> wordsOf(const ObjectList<Marker> &list) {
  std::vector<uint32_t> words;
  for (const Marker *m : list)
    words.push_back(m->word);
  return words;
}

class LevelFile : public testing::Test {
protected:
  FakeWindow window{320, 480};
  WindowSwap swap{&window};
};

} // namespace

TEST_F(LevelFile, AFirstEndTagLeavesTheDefaultsAndEmptyLists) {
  Level level(nullptr);
  ASSERT_TRUE(load(level, headOf(fileOf(twoRooms)) + Sections().tag(levelfile::END).str()));
  EXPECT_EQ(level.parTime(), 99u);
  EXPECT_EQ(xy(level.cameraMargins()), xy(math::Vector2(100.0f, 100.0f)));
  EXPECT_EQ(xy(level.ballStart()), xy(math::Vector2(0.0f, 0.0f)));
  // The head is whole: the grid, the floor areas, the names.
  EXPECT_EQ(level.objects().all<FloorArea>().size(), 2u);
  EXPECT_EQ(level.objects().all<FloorArea>()[0]->furtherWallCount(), 1u);
  EXPECT_EQ(level.blockGrid().blockCount(), 7u);
  EXPECT_EQ(level.backgroundName(), SYM(L"backgroundSky"));
  EXPECT_EQ(level.interiorName(), SYM(L"interiorSky"));
}

TEST_F(LevelFile, SectionsComeInAnyOrderAndALaterOneWins) {
  using namespace levelfile;
  struct Case {
    const char *name;
    Sections sections;
    bool loads;
    uint32_t par;
    math::Vector2 start, margins;
  };
  const math::Vector2 origin(0.0f, 0.0f), margins(100.0f, 100.0f);
  Case cases[] = {
      {"two ball starts",
       Sections().tag(BALL_START).pair(1, 2).tag(BALL_START).pair(3, 4).tag(END),
       true,
       99,
       {3, 4},
       margins},
      {"two par times", Sections().tag(PAR_TIME).word(30).tag(PAR_TIME).word(45).tag(END), true, 45,
       origin, margins},
      {"margins before the start",
       Sections().tag(CAMERA_MARGINS).pair(10, 20).tag(BALL_START).pair(-6, 9).tag(END),
       true,
       99,
       {-6, 9},
       {10, 20}},
      {"tags without a body", Sections().tag(15).tag(200).tag(254).tag(PAR_TIME).word(7).tag(END),
       true, 7, origin, margins},
      {"an empty list of each kind",
       Sections()
           .tag(CHOMPS)
           .word(0)
           .tag(TAR_BALLS)
           .word(0)
           .tag(GATES)
           .word(0)
           .tag(SECRETS)
           .word(0)
           .tag(LAVAS)
           .word(0)
           .tag(TUBES)
           .word(0)
           .tag(FIRES)
           .word(0)
           .tag(MONEY_BUGS)
           .word(0)
           .tag(WORMS)
           .word(0)
           .tag(COINS)
           .word(0)
           .tag(DOORS)
           .word(0)
           .tag(SWITCHES)
           .word(0)
           .tag(END),
       true, 99, origin, margins},
      // Records of a kind the game does not hold cannot be skipped.
      {"a list of records", Sections().tag(GATES).word(1).word(0).word(0).tag(END), false, 0,
       origin, margins},
      {"a count past the end", Sections().tag(WORMS).word(0xFFFFFFFFu).tag(END), false, 0, origin,
       margins},
      {"no end tag", Sections().tag(PAR_TIME).word(30), false, 0, origin, margins},
      {"a value cut short", Sections().tag(BALL_START).word(0), false, 0, origin, margins},
  };
  const std::string head = headOf(fileOf(twoRooms));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Level level(nullptr);
    testing::internal::CaptureStderr();
    const bool loaded = load(level, head + c.sections.str());
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(loaded, c.loads) << log;
    if (!c.loads) {
      EXPECT_NE(log.find("Level file: "), std::string::npos);
      continue;
    }
    EXPECT_EQ(level.parTime(), c.par);
    EXPECT_EQ(xy(level.ballStart()), xy(c.start));
    EXPECT_EQ(xy(level.cameraMargins()), xy(c.margins));
  }
}

TEST_F(LevelFile, AListSectionReplacesItsListAndIsWrittenOnlyWhenItHoldsObjects) {
  Level level(nullptr);
  ObjectList<Marker> written;
  file::BufferBinary out;
  levelfile::writeList(levelfile::COINS, written, out);
  EXPECT_EQ(out.size(), 0u);
  for (uint32_t w : {7u, 9u}) {
    written.append(new Marker(level));
    written.last()->word = w;
  }
  levelfile::writeList(levelfile::COINS, written, out);
  EXPECT_EQ(out.size(), 1u + 4u + 2u * 4u);

  struct Case {
    const char *name;
    std::string body;
    bool reads;
    std::vector<uint32_t> words;
  };
  const std::string records = gametest::bytesOf(out).substr(1);
  const Case cases[] = {
      {"two records", records, true, {7, 9}},
      {"an empty list", Sections().word(0).str(), true, {}},
      {"a refused record", Sections().word(2).word(5).word(0).str(), false, {5, 0}},
      // What was made before the refusal stays; the level is refused whole.
      {"a record cut short", records.substr(0, records.size() - 1), false, {7, 9}},
      // Nothing is made for a count more than the bytes left.
      {"a count past the bytes", Sections().word(9).word(1).word(1).str(), false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ObjectList<Marker> list;
    list.append(new Marker(level));
    file::BufferBinary in;
    gametest::fill(in, c.body);
    EXPECT_EQ(levelfile::readList(level, list, in, L"a count of markers"), c.reads);
    EXPECT_EQ(wordsOf(list), c.words);
  }
}

TEST_F(LevelFile, FloorAreaLookUp) {
  Level empty(nullptr);
  ASSERT_TRUE(load(empty, gametest::emptyLevelFile()));
  EXPECT_EQ(empty.objects().all<FloorArea>().size(), 0u);
  for (const math::Vector3 &p : {math::Vector3(0, 0, 0), math::Vector3(-50, 300, 0)}) {
    EXPECT_EQ(empty.floorAreaAt(p), 0u);
    EXPECT_FALSE(empty.onFloor(p));
  }

  Level level(nullptr);
  ASSERT_TRUE(load(level, fileOf(twoRooms)));
  struct Case {
    const char *name;
    math::Vector2i cell;
    uint32_t area;
    bool onFloor;
  };
  const Case cases[] = {
      {"first room", {1, 0}, 0, true},
      {"second room", {11, 3}, 1, true},
      {"under a block: blocks are no walls", {4, 5}, 0, true},
      {"the island", {2, 1}, 0, false},
      {"the gap between the rooms", {8, 3}, 0, false},
      {"far off", {40, 40}, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const math::Vector3 p = Level::cellCentre(c.cell);
    EXPECT_EQ(level.floorAreaAt(p), c.area);
    EXPECT_EQ(level.onFloor(p), c.onFloor);
  }
}

TEST_F(LevelFile, CellsAndWorldPoints) {
  EXPECT_EQ(Level::cellCentre({2, -1}), math::Vector3(6.0f, -3.0f, 0.0f));
  EXPECT_EQ(Level::cellCorner({2, -1}), math::Vector3(4.5f, -4.5f, 0.0f));
  struct Case {
    float x, y;
    math::Vector2i cell;
  };
  const Case cases[] = {
      {0.0f, 0.0f, {0, 0}},
      // Exact halves round down, on both sides of 0.
      {1.5f, 4.5f, {0, 1}},
      {-1.5f, -4.5f, {-1, -2}},
      {1.51f, -1.49f, {1, 0}},
      {299.0f, -301.0f, {100, -100}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(xy(Level::worldToCell(math::Vector3(c.x, c.y, 0.0f))), xy(c.cell))
        << c.x << ", " << c.y;
}

TEST_F(LevelFile, BlockFacesOpenWhereNoSolidCellIsBeside) {
  // A bonus block at (1, 1) with a round block left of it, an unbreakable
  // block below and a blue block right; blocks along the grid's top row and
  // the bottom edge.
  Level level(nullptr);
  ASSERT_TRUE(load(level, fileOf(R"(
ball 4 0
map 0 3
rg...
.RRb.
@RR..
.X...
end
)")));
  using namespace blockcell;
  const BlockGrid &grid = level.blockGrid();
  struct Case {
    const char *name;
    int32_t column, row;
    uint32_t mask;
  };
  const Case cases[] = {
      {"top-left corner of the grid", 0, 3, FACE_MINUS_X | FACE_PLUS_Y | FACE_MINUS_Y},
      {"on the top row beside it", 1, 3, FACE_PLUS_X | FACE_PLUS_Y},
      {"right of the bonus block", 3, 2, FACE_PLUS_X | FACE_PLUS_Y | FACE_MINUS_Y},
      {"below it, on the bottom row", 1, 0, FACE_MINUS_X | FACE_PLUS_X | FACE_MINUS_Y},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(grid.occupied(c.column, c.row));
    EXPECT_EQ(static_cast<BlockGeometry &>(grid.blockAt(c.column, c.row)->geometry()).faceMask(),
              c.mask);
  }
  // Each quadrant's two outer sides; a round block is not solid.
  const auto &bonus = static_cast<BonusGeometry &>(grid.blockAt(1, 1)->geometry());
  const uint32_t quadrants[4] = {FACE_MINUS_X, FACE_MINUS_X, FACE_PLUS_Y,
                                 FACE_PLUS_X | FACE_MINUS_Y};
  for (uint32_t q = 0; q < 4; ++q)
    EXPECT_EQ(bonus.faceMask(q), quadrants[q]) << "quadrant " << q;
}

TEST_F(LevelFile, TheCameraStaysHomeWhenTheFloorFitsAndStartsAtTheBallOtherwise) {
  // The view from (0, 0, 55) of a 320 x 480 window spans x -20.0 to 20.0
  // and y -31.8 to 31.8, the score bar's 20 pixels hiding y below -29.1;
  // the walls reach a cell and a half beyond the floor.
  auto room = [](int columns, int rows, int ballRow, int bottom = 0) {
    std::string text =
        "ball 1 " + std::to_string(ballRow) + "\nmap 0 " + std::to_string(bottom + rows - 1) + "\n";
    for (int r = 0; r < rows; ++r)
      text += (r == 0 ? "r" : ".") + std::string(size_t(columns - 1), '.') + "\n";
    return text + "end\n";
  };
  struct Case {
    const char *name;
    std::string description;
    bool fits;
    math::Vector3 camera;
  };
  const Case cases[] = {
      {"a small room", room(5, 9, 2), true, {0.0f, 0.0f, 55.0f}},
      {"a room wider than the view", room(15, 9, 2), false, {3.0f, 6.0f, 55.0f}},
      {"a room taller than the view", room(5, 30, 20), false, {3.0f, 60.0f, 55.0f}},
      // Its floor inside the view, its right wall not.
      {"a room whose wall reaches past the window's side",
       room(7, 9, 2),
       false,
       {3.0f, 6.0f, 55.0f}},
      // Its floor reaching y -31.5: inside the window, under the bar.
      {"a room whose foot lies under the score bar",
       room(5, 11, -8, -10),
       false,
       {3.0f, -24.0f, 55.0f}},
      {"a room whose foot and walls show above the bar",
       room(5, 11, -6, -8),
       true,
       {0.0f, 0.0f, 55.0f}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Level level(nullptr);
    ASSERT_TRUE(load(level, fileOf(c.description)));
    EXPECT_EQ(level.fitsOnScreen(), c.fits);
    EXPECT_EQ(level.camera().position(), c.camera);
  }
}

TEST_F(LevelFile, EveryPrefixOfALevelFileIsRefused) {
  const std::string whole = fileOf(twoRooms);
  Level level(nullptr);
  testing::internal::CaptureStderr();
  for (size_t n = 0; n < whole.size(); ++n)
    EXPECT_FALSE(load(level, whole.substr(0, n))) << n << " of " << whole.size() << " bytes";
  testing::internal::GetCapturedStderr();
  // The level that refused them all still reads the whole file.
  EXPECT_TRUE(load(level, whole));
  EXPECT_EQ(level.objects().all<FloorArea>().size(), 2u);
}

TEST_F(LevelFile, FloorIndicesNameTheirPointsAndThePointsFitSixteenBits) {
  struct Case {
    const char *name;
    uint32_t points;
    uint32_t lastIndex;
    bool loads;
  };
  const Case cases[] = {
      {"the last point", 4, 3, true},
      {"one past the points", 4, 4, false},
      {"far past them", 4, 0x10003, false},
      {"as many points as 16 bits index", FloorArea::maxPoints, FloorArea::maxPoints - 1, true},
      {"one point more", FloorArea::maxPoints + 1, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Level written(nullptr);
    container::Vector<math::Vector2i> points;
    for (uint32_t i = 0; i < c.points; ++i)
      points.push(math::Vector2i(int32_t(i % 256), int32_t(i / 256)));
    container::Vector<uint32_t> indices;
    for (uint32_t i : {0u, 1u, c.lastIndex})
      indices.push(i);
    written.addFloorArea().setFloor(points, indices);
    file::BufferBinary out;
    written.writeFile(out);

    Level level(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(load(level, gametest::bytesOf(out)), c.loads);
    testing::internal::GetCapturedStderr();
    if (c.loads) {
      EXPECT_EQ(level.objects().all<FloorArea>()[0]->floorMesh().vertexCount(), c.points);
    }
  }
}

TEST_F(LevelFile, AWrittenLevelReadBackWritesTheSameBytes) {
  const std::string whole = fileOf(twoRooms);
  Level level(nullptr);
  ASSERT_TRUE(load(level, whole));
  EXPECT_EQ(level.parTime(), 42u);
  EXPECT_EQ(xy(level.cameraMargins()), xy(math::Vector2(80.0f, 120.0f)));
  EXPECT_EQ(xy(level.ballStart()), xy(math::Vector2(3.0f, 0.0f)));
  file::BufferBinary again;
  level.writeFile(again);
  EXPECT_EQ(gametest::bytesOf(again), whole);
}

TEST_F(LevelFile, LavaPoolsOfTheDescriptionAreWrittenAndReadBack) {
  const std::string description = std::string(twoRooms) + "lava 1 0 2 1\nlava 10 5 10 5\n";
  const std::string bytes = fileOf(description);
  Level level(nullptr);
  ASSERT_TRUE(load(level, bytes));
  ASSERT_EQ(level.objects().all<Lava>().size(), 2u);
  // Round the cells' outer corners.
  const Lava &pool = *level.objects().all<Lava>()[0];
  ASSERT_EQ(pool.outline().size(), 4u);
  EXPECT_EQ(xy(pool.outline()[0]), xy(math::Vector2(1.5f, -1.5f)));
  EXPECT_EQ(xy(pool.outline()[2]), xy(math::Vector2(7.5f, 4.5f)));
  EXPECT_EQ(pool.triangles().size(), 6u);
  EXPECT_EQ(pool.bounds().width, 6.0f);
  EXPECT_EQ(pool.bounds().height, 6.0f);
  file::BufferBinary again;
  level.writeFile(again);
  EXPECT_EQ(gametest::bytesOf(again), bytes);

  // A triangle index past the pool's points refuses the level.
  std::string damaged = bytes;
  // The second pool's count of six indices, then its first three.
  const size_t at = damaged.rfind(std::string("\x06\x00\x00\x00\x01\x00\x02\x00", 8));
  ASSERT_NE(at, std::string::npos);
  damaged[at + 4] = '\x04';
  Level refused(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(load(refused, damaged));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
}

TEST_F(LevelFile, AFloatThatIsNotFiniteOrOutOfItsRangeRefusesTheLevel) {
  using namespace levelfile;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string head = headOf(fileOf(twoRooms));
  struct Ball {
    const char *what;
    float x, y;
  };
  const Ball starts[] = {{"NaN", nan, 0.0f},
                         {"inf", 0.0f, inf},
                         {"-inf", -inf, 0.0f},
                         {"far", 1.0e30f, 0.0f},
                         {"far below", 0.0f, -1.0e5f}};
  for (const Ball &b : starts) {
    SCOPED_TRACE(b.what);
    Level level(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load(level, head + Sections().tag(BALL_START).pair(b.x, b.y).tag(END).str()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
  }
  // No ball start at all: the ball stays at the origin, far from a level
  // drawn 2,000 rows up, and the file is refused as one that names it is
  // (a level that read would otherwise write a file that does not).
  Level far(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(load(far, farFromTheBall()));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);

  // Other sections of floats: camera margins, and the lava's bounds, whose
  // size sets the bubbles reserved.
  Level margins(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(load(margins, head + Sections().tag(CAMERA_MARGINS).pair(nan, 1.0f).tag(END).str()));
  testing::internal::GetCapturedStderr();

  const std::string pool = fileOf(std::string(twoRooms) + "lava 1 0 2 1\n");
  const std::string bounds = Sections().pair(1.5f, -1.5f).pair(6.0f, 6.0f).str();
  const size_t at = pool.find(bounds);
  ASSERT_NE(at, std::string::npos);
  struct Bounds {
    const char *what;
    float x, y, width, height;
  };
  const Bounds damaged[] = {{"huge", 1.5f, -1.5f, 100000.0f, 100000.0f},
                            {"NaN width", 1.5f, -1.5f, nan, 6.0f},
                            {"inf corner", inf, -1.5f, 6.0f, 6.0f},
                            {"negative", 1.5f, -1.5f, -6.0f, 6.0f}};
  for (const Bounds &d : damaged) {
    SCOPED_TRACE(d.what);
    std::string bytes = pool;
    bytes.replace(at, bounds.size(), Sections().pair(d.x, d.y).pair(d.width, d.height).str());
    Level level(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load(level, bytes));
    testing::internal::GetCapturedStderr();
  }
  Level whole(nullptr);
  EXPECT_TRUE(load(whole, pool));
}

namespace {

// "(x, y)" as a refusal shows a place.
std::string shownPlace(float x, float y) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g, %g)", double(x), double(y));
  return text;
}

} // namespace

// A place of a level file beyond the level's reach (its grid and the cells
// round it) is refused naming the field and the place, as in a saved game:
// the ball's start, set by its section or left at the origin by a file
// drawn far from it, and a floor area's point. At the edge of reach each is
// taken; past the world's extent, or not a number, the start is refused
// naming the value.
TEST_F(LevelFile, APlaceBeyondTheLevelsReachIsRefusedNamingTheFieldAndThePlace) {
  using namespace levelfile;
  const std::string file = fileOf(twoRooms);
  const std::string head = headOf(file);
  Level rooms(nullptr);
  ASSERT_TRUE(load(rooms, file));
  const math::Vector2i low = rooms.blockGrid().origin(), high = rooms.blockGrid().end();
  const int32_t reach = Level::reachCells;
  const float cell = 3.0f;
  const float right = cell * float(high.x + reach), below = cell * float(low.y - reach - 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::string start = "the level's ball start is ";
  struct Start {
    const char *what;
    float x, y;
    // Empty: taken.
    std::string said;
  };
  const Start starts[] = {
      {"at the right edge of reach", right, 0.0f, ""},
      {"a cell past it", right + cell, 0.0f,
       start + shownPlace(right + cell, 0.0f) + ", beyond the level's reach"},
      {"a cell below the lower edge", 0.0f, below,
       start + shownPlace(0.0f, below) + ", beyond the level's reach"},
      {"past the world's extent", 1.0e30f, 0.0f,
       start + "1e+30, outside the -65536 to 65536 that play leaves it in"},
      {"not a number", nan, 0.0f, start + "not a number"},
      {"an infinity", 0.0f, -inf,
       start + "-inf, outside the -65536 to 65536 that play leaves it in"},
  };
  for (const Start &s : starts) {
    SCOPED_TRACE(s.what);
    Level level(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(load(level, head + Sections().tag(BALL_START).pair(s.x, s.y).tag(END).str()),
              s.said.empty());
    const std::string log = testing::internal::GetCapturedStderr();
    if (!s.said.empty()) {
      EXPECT_NE(log.find("Level file: " + s.said + "; refused"), std::string::npos) << log;
    }
  }

  // No ball start at all: the ball stays at the origin, far from a level
  // drawn 2,000 rows up.
  Level far(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(load(far, farFromTheBall()));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Level file: " + start + "(0, 0), beyond the level's reach; refused"),
            std::string::npos)
      << log;

  // A floor area's point a cell past the right edge; at the edge it is taken.
  FloorArea &area = *rooms.objects().all<FloorArea>()[0];
  const container::Vector<math::Vector2i> points = area.points();
  for (int32_t x : {high.x + reach, high.x + reach + 1}) {
    SCOPED_TRACE(x);
    container::Vector<math::Vector2i> moved = points;
    moved[0] = math::Vector2i(x, points[0].y);
    area.setFloor(moved, area.indices());
    file::BufferBinary bytes;
    rooms.writeFile(bytes);
    Level level(nullptr);
    testing::internal::CaptureStderr();
    const bool taken = load(level, gametest::bytesOf(bytes));
    log = testing::internal::GetCapturedStderr();
    const math::Vector3 at = Level::cellCorner(moved[0]);
    EXPECT_EQ(taken, x == high.x + reach);
    if (!taken) {
      EXPECT_NE(log.find("Level file: floor area 0's point is " + shownPlace(at.x, at.y) +
                         ", beyond the level's reach; refused"),
                std::string::npos)
          << log;
    }
  }
}

namespace {

// "(x, y)" as a refusal shows a cell or a corner of the lattice.
std::string shownLattice(int32_t x, int32_t y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

} // namespace

// Every place an object's record sets is held to the level's reach, by one
// rule for each of its three forms: a cell by its centre, a corner of the
// lattice by its world point, a point of the plane as it is. At the edge of
// reach each is taken; a cell past it (or far past the world) is refused
// naming the field and the place as the file holds it. (Which fields of
// every kind are held is tried by the level state's test of every place.)
TEST_F(LevelFile, APlaceAnObjectSetsIsTakenToTheEdgeOfReachAndRefusedPastIt) {
  using namespace levelfile;
  const std::string head = headOf(fileOf(twoRooms));
  Level rooms(nullptr);
  ASSERT_TRUE(load(rooms, head + Sections().tag(END).str()));
  const math::Vector2i low = rooms.blockGrid().origin(), high = rooms.blockGrid().end();
  const int32_t reach = Level::reachCells, right = high.x + reach, bottom = low.y - reach;
  auto chomp = [](int32_t x, int32_t y) {
    return Sections().tag(CHOMPS).word(1).add(x).add(y).str();
  };
  // State, time and found, then the four corners.
  auto secret = [](int32_t x, int32_t y) {
    Sections s;
    s.tag(SECRETS).word(1).add(uint8_t(0)).add(0.0f).add(uint8_t(0)).add(x).add(y);
    for (int i = 0; i < 3; ++i)
      s.add(int32_t(0)).add(int32_t(0));
    return s.str();
  };
  // The ends, the phase and the four durations.
  auto gate = [](float x, float y) {
    Sections s;
    s.tag(GATES).word(1).pair(x, y).pair(0.0f, 0.0f).add(0.0f);
    for (float d : {2.0f, 1.0f, 1.0f, 0.1f})
      s.add(d);
    return s.str();
  };
  const std::string past = ", beyond the level's reach";
  struct Case {
    const char *what;
    std::string section;
    // Empty: taken.
    std::string said;
  };
  const Case cases[] = {
      {"a cell at the right edge", chomp(right, 0), ""},
      {"a cell past it", chomp(right + 1, 0),
       "a chomp's cell is " + shownLattice(right + 1, 0) + past},
      {"a cell at the lower edge", chomp(0, bottom), ""},
      {"a cell below it", chomp(0, bottom - 1),
       "a chomp's cell is " + shownLattice(0, bottom - 1) + past},
      {"a cell far past the world", chomp(0x7FFFFFFF, 0),
       "a chomp's cell is " + shownLattice(0x7FFFFFFF, 0) + past},
      // A corner lies half a cell below and left of its cell's centre.
      {"a corner at the right edge", secret(right, 0), ""},
      {"a corner past it", secret(right + 1, 0),
       "a secret's corner is " + shownLattice(right + 1, 0) + past},
      {"a corner at the lower edge", secret(0, bottom + 1), ""},
      {"a corner below it", secret(0, bottom),
       "a secret's corner is " + shownLattice(0, bottom) + past},
      {"a point at the right edge", gate(Level::cellSize * float(right), 0.0f), ""},
      {"a point a cell past it", gate(Level::cellSize * float(right + 1), 0.0f),
       "a gate's end is " + shownPlace(Level::cellSize * float(right + 1), 0.0f) + past},
      {"a point a cell below the lower edge", gate(0.0f, Level::cellSize * float(bottom - 1)),
       "a gate's end is " + shownPlace(0.0f, Level::cellSize * float(bottom - 1)) + past},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Level level(nullptr);
    file::clearSavedRefusal();
    testing::internal::CaptureStderr();
    EXPECT_EQ(load(level, head + c.section + Sections().tag(END).str()), c.said.empty());
    const std::string log = testing::internal::GetCapturedStderr();
    if (c.said.empty())
      continue;
    EXPECT_EQ(savedtest::utf8(file::savedRefusal()), c.said);
    EXPECT_NE(log.find("Level file: " + c.said + "; refused"), std::string::npos) << log;
  }
}
