// Hand-made level descriptions: what they make, the mistakes they are
// refused for, and the rule that a written level can be completed.

#include "LevelText.h"
#include "LevelWriter.h"
#include "Reach.h"

#include "file/BufferBinary.h"
#include "support/FakeWindow.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/objects/BlockColors.h"
#include "tumblix/engine/passages/Door.h"
#include "tumblix/engine/passages/Gate.h"
#include "tumblix/engine/passages/Secret.h"
#include "tumblix/engine/passages/Switch.h"
#include "tumblix/engine/passages/Tube.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace levelwriter;

// Reads a description that the test expects to be valid. On failure the check records the reader's
// error, but the partly filled plan is still returned, so the caller's own checks may fail as
// well.
LevelPlan planOf(const std::string &description) {
  LevelPlan plan;
  std::string error;
  EXPECT_TRUE(readDescription(description, plan, error)) << error;
  return plan;
}

} // namespace

TEST(LevelDescription, RoomsIslandsBlocksAndValues) {
  // The map's corner is column -2 and top row 4, so its five lines are rows 4 down to 0. Spaces
  // split it into two rooms, columns -2 to 2 and 6 to 8, and the '#' cells form an island inside
  // the first.
  const LevelPlan plan = planOf(R"(# two rooms
background backgroundSky
interior interiorSky
par 75
margins 90 110.5
ball 1 0
map -2 4
.....   ...
.###.   RR.
.###.   RR.
..t..   .@.
.....   ...
end
)");
  EXPECT_EQ(plan.background, "backgroundSky");
  EXPECT_EQ(plan.interior, "interiorSky");
  EXPECT_EQ(plan.parTime, 75u);
  EXPECT_EQ(plan.marginX, 90.0f);
  EXPECT_EQ(plan.marginY, 110.5f);
  EXPECT_EQ(plan.ballColumn, 1);
  EXPECT_EQ(plan.ballRow, 0);
  ASSERT_EQ(plan.rooms.size(), 2u);
  const CellRect &first = plan.rooms[0].area, &second = plan.rooms[1].area;
  EXPECT_EQ((std::vector<int32_t>{first.left, first.bottom, first.right, first.top}),
            (std::vector<int32_t>{-2, 0, 2, 4}));
  EXPECT_EQ((std::vector<int32_t>{second.left, second.bottom, second.right, second.top}),
            (std::vector<int32_t>{6, 0, 8, 4}));
  ASSERT_EQ(plan.rooms[0].islands.size(), 1u);
  const CellRect &island = plan.rooms[0].islands[0];
  EXPECT_EQ((std::vector<int32_t>{island.left, island.bottom, island.right, island.top}),
            (std::vector<int32_t>{-1, 2, 1, 3}));
  // Island cells belong to no room, so (0, 2) gives -1, while (7, 4), on the second room's top
  // row, gives that room's index, 1.
  EXPECT_EQ(plan.roomAt(0, 2), -1);
  EXPECT_EQ(plan.roomAt(7, 4), 1);

  // A bonus block sits at the lower left of its 2 x 2 cells.
  ASSERT_EQ(plan.blocks.size(), 3u);
  // Colours in the map letters' order: blue, green, magenta, orange, red, teal.
  const unsigned red = 4, teal = 5;
  struct Expected {
    unsigned kind, colour;
    int32_t column, row;
  };
  // 't' at (0, 1) is a normal teal block and '@' at (7, 1) a round block with no colour. The four
  // 'R' cells from (6, 2) to (7, 3) make one red bonus block, kept at its lower left.
  const Expected expected[] = {
      {Block::NORMAL, teal, 0, 1},
      {Block::ROUND, COLOR_NONE, 7, 1},
      {Block::BONUS, red, 6, 2},
  };
  for (const Expected &e : expected) {
    const PlacedBlock *block = plan.blockAt(e.column, e.row);
    ASSERT_NE(block, nullptr) << e.column << ", " << e.row;
    EXPECT_EQ(block->kind, e.kind);
    EXPECT_EQ(block->colour, e.colour);
  }
  // Each cell of a bonus block leads to the same block; here its upper right cell gives the same
  // block as its lower left.
  EXPECT_EQ(plan.blockAt(7, 3), plan.blockAt(6, 2));
}

// Each text must be refused with an error that contains the expected words. The search uses find,
// so an expected message may be only the start of a longer one. Mistakes in settings carry their
// line number, and mistakes in the map's shape name a cell instead.
TEST(LevelDescription, MistakesAreRefusedWithTheirLine) {
  struct Case {
    const char *name;
    const char *text;
    const char *error;
  };
  // The limits shown here: fires with 0 or 256 spokes, a length of 0 or 60.5, or a speed of -3601
  // are refused, and a gate's phase must be finite and its durations lie from 0 to 3600 seconds.
  const Case cases[] = {
      {"unknown setting", "ball 0 0\nspeed 3\n", "line 2: unknown setting 'speed'"},
      {"a value missing", "par\n", "line 1: 'par' takes 1 value"},
      {"par not whole", "par 1.5\n", "line 1: the par time is whole seconds"},
      {"negative margins", "margins -1 3\n", "line 1: the margins are two numbers of pixels"},
      {"ball not a cell", "ball a 0\n", "line 1: the ball starts at a cell"},
      {"lava corners crossed", "lava 2 0 1 3\n", "line 1: a lava pool is the cells from"},
      {"lava short of a corner", "lava 0 0 1\n", "line 1: 'lava' takes 4 values"},
      {"secret corners crossed", "secret 0 3 1 2\n", "line 1: a secret area is the cells from"},
      {"a tube of three cells", "tube 0 0 1 0 2 0\n", "line 1: a tube runs through four cells"},
      {"a tube's cell half given", "tube 0 0 1 0 2 0 3 0 4\n",
       "line 1: a tube runs through four cells"},
      {"a tube's cell not a number", "tube 0 0 1 0 2 x 3 0\n",
       "line 1: a tube runs through four cells"},
      {"no map", "ball 0 0\n", "no map"},
      {"no ball", "map 0 0\n.r\nend\n", "no 'ball' line"},
      {"map without end", "ball 0 0\nmap 0 0\n.r\n", "line 2: the map has no line 'end'"},
      {"two maps", "ball 0 0\nmap 0 0\n.r\nend\nmap 5 5\n.\nend\n", "line 5: a second map"},
      {"unknown cell", "ball 0 0\nmap 0 0\n.r?\nend\n", "the map has '?' at (2, 0)"},
      {"room not a rectangle", "ball 0 0\nmap 0 1\n..\n.\nend\n",
       "the room at (0, 1) is not a rectangle: no floor at (1, 0)"},
      {"island against the wall", "ball 0 0\nmap 0 2\n...\n#..\n...\nend\n",
       "the island at (0, 1) touches its room's wall"},
      {"island not a rectangle", "ball 0 0\nmap 0 4\n.....\n.##..\n.#...\n.....\n.....\nend\n",
       "the island at (1, 3) is not a rectangle"},
      {"bonus block short of a cell", "ball 0 0\nmap 0 2\n...\n.GG\n.G.\nend\n",
       "the bonus block at (1, 0) needs 2 x 2 cells of its letter"},
      {"chomp not a cell", "chomp 1\n", "line 1: 'chomp' takes 2 values"},
      {"chomp of words", "chomp a b\n", "line 1: a chomp sits in a cell"},
      {"fire without spokes", "fire 0 0 90 9 0 0\n", "line 1: a fire is its cell"},
      {"fire of too many spokes", "fire 0 0 90 9 0 256\n", "line 1: a fire is its cell"},
      {"fire of no length", "fire 0 0 90 0 0 3\n", "line 1: a fire is its cell"},
      {"fire short of a value", "fire 0 0 90 9 0\n", "line 1: 'fire' takes 6 values"},
      {"fire faster than the game takes", "fire 0 0 -3601 9 0 3\n",
       "line 1: a fire turns at most 3600 degrees a second either way"},
      {"fire longer than the game takes", "fire 0 0 90 60.5 0 3\n",
       "line 1: a fire turns at most 3600 degrees a second either way and its spokes reach at "
       "most 60 units"},
      {"bug neither open nor closed", "moneybug round 0 0 1 1\n", "line 1: a money bug is"},
      {"bug without a path", "moneybug open\n", "line 1: a money bug is"},
      {"bug short of a row", "moneybug open 0 0 1\n", "line 1: a money bug is"},
      {"bug of words", "moneybug closed 0 0 a 1\n", "line 1: a money bug's path is cells"},
      {"door neither open nor closed", "door 0 0 0 3 ajar\n",
       "line 1: a door is two cells, then 'open' or 'closed'"},
      {"door short of a cell", "door 0 0 3 closed\n", "line 1: 'door' takes 5 values"},
      {"switch not a cell", "switch 1.5 0\n", "line 1: a switch is at a cell"},
      {"gate with three durations", "gate 0 0 3 0 1 2 1 1\n",
       "line 1: 'gate' takes two cells, then a phase and then four durations"},
      {"gate with a negative duration", "gate 0 0 3 0 0 2 -1 1 0.1\n",
       "line 1: a gate is two cells, a phase and four durations"},
      {"gate with an endless phase", "gate 0 0 3 0 inf\n",
       "line 1: a gate is two cells, a phase and four durations"},
      {"gate with a duration past an hour", "gate 0 0 3 0 0 2 3601 1 0.1\n",
       "line 1: a gate is two cells, a phase and four durations of 0 to 3600 seconds"},
  };
  // Each case gets a fresh plan, so fields left over from an earlier case's partial read cannot
  // hide a failure.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LevelPlan plan;
    std::string error;
    EXPECT_FALSE(readDescription(c.text, plan, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(LevelDescription, DoorsSwitchesAndGatesAreWrittenWhereTheySay) {
  // Six map lines from top row 4 put the room on rows 4 to -1 and columns -2 to 2. The first gate
  // gives only its two cells and takes the default phase 0 and default durations; the second gives
  // phase 2.5 and durations 3, 1, 2, 0.5.
  const LevelPlan plan = planOf(R"(ball 0 0
door -1 2 1 2 closed
door 2 -1 2 1 open
switch 1 -1
gate -2 3 2 3
gate -2 4 2 4 2.5 3 1 2 0.5
map -2 4
.....
.....
..r..
.....
.....
.....
end
)");
  ASSERT_EQ(plan.doors.size(), 2u);
  EXPECT_TRUE(plan.doors[0].closed);
  EXPECT_FALSE(plan.doors[1].closed);
  ASSERT_EQ(plan.switches.size(), 1u);
  ASSERT_EQ(plan.gates.size(), 2u);
  EXPECT_EQ(plan.gates[0].phase, 0.0f);
  EXPECT_EQ(plan.gates[0].durations[3], 0.1f);
  EXPECT_EQ(plan.gates[1].durations[1], 1.0f);

  file::BufferBinary bytes;
  std::string error;
  ASSERT_TRUE(levelFile(plan, bytes, error)) << error;
  testing_support::FakeWindow window(320, 480);
  testing_support::WindowSwap swap(&window);
  bytes.seek(0);
  Level level(nullptr);
  ASSERT_TRUE(level.load(bytes));
  ASSERT_EQ(level.objects().all<Door>().size(), 2u);
  EXPECT_EQ(level.objects().all<Door>()[0]->state(), uint32_t(Door::CLOSED));
  // Door ends are in world units, three a cell: column -1 becomes -3 and row 2 becomes 6.
  EXPECT_FLOAT_EQ(level.objects().all<Door>()[0]->endA().x, -3.0f);
  EXPECT_FLOAT_EQ(level.objects().all<Door>()[0]->endB().y, 6.0f);
  EXPECT_EQ(level.objects().all<Door>()[1]->state(), uint32_t(Door::OPEN));
  ASSERT_EQ(level.objects().all<Switch>().size(), 1u);
  // A switch keeps its cell rather than a world position.
  EXPECT_EQ(level.objects().all<Switch>()[0]->cell().x, 1);
  EXPECT_EQ(level.objects().all<Switch>()[0]->cell().y, -1);
  ASSERT_EQ(level.objects().all<Gate>().size(), 2u);
  EXPECT_EQ(level.objects().all<Gate>()[0]->state(), uint32_t(Gate::OFF));
  // 2.5 s into a cycle whose off state lasts 3 s: still off.
  EXPECT_EQ(level.objects().all<Gate>()[1]->state(), uint32_t(Gate::OFF));
  // The phase becomes the time already spent in the first state, and the third duration, 2, is the
  // one read back for the on state.
  EXPECT_FLOAT_EQ(level.objects().all<Gate>()[1]->stateTime(), 2.5f);
  EXPECT_FLOAT_EQ(level.objects().all<Gate>()[1]->duration(Gate::ON), 2.0f);
  // The second gate's cells are on row 4, so its far end lies at 12.
  EXPECT_FLOAT_EQ(level.objects().all<Gate>()[1]->to().y, 12.0f);
}

TEST(LevelDescription, OnlyACompletableLevelIsWritten) {
  struct Case {
    const char *name;
    const char *map;
    const char *ball;
    const char *refusal;
  };
  // Only the map and the ball change between cases. A null refusal means levelFile must write a
  // non-empty file; otherwise it must fail with exactly that message, compared whole, unlike the
  // reader's errors.
  const Case cases[] = {
      {"open floor", "....\n.r..\n....\n", "0 0", nullptr},
      {"through breakable and stone blocks", "....\nbbb.\n%r%.\n%%%.\n", "3 0", nullptr},
      {"no coloured block", "....\n.X%@\n....\n", "0 0", "it has no coloured block"},
      {"the ball off the map", "....\n.r..\n....\n", "9 9",
       "the ball starts off the floor at (9, 9)"},
      {"the ball on an island", ".....\n.#.r.\n.....\n", "1 1",
       "the ball starts off the floor at (1, 1)"},
      {"the ball in a block", "....\n.r..\n....\n", "1 1", "the ball starts in a block at (1, 1)"},
      {"the ball in a bonus block", "....\n.GG.\n.GG.\n", "2 1",
       "the ball starts in a block at (2, 1)"},
      {"walled in by unbreakable blocks", "....\nXXX.\nXrX.\nXXX.\n", "3 0",
       "the ball cannot reach the block at (1, 1)"},
      {"behind round blocks", "....\n@@..\nr@..\n", "3 0",
       "the ball cannot reach the block at (0, 0)"},
      {"behind an island and unbreakable blocks", ".......\n.#XX...\n.#rX...\n.XXX...\n.......\n",
       "6 0", "the ball cannot reach the block at (2, 2)"},
      {"in another room", "...  ...\n...  .r.\n...  ...\n", "0 0",
       "the ball cannot reach the block at (6, 1)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The map's bottom row is row 0.
    const std::string map = c.map;
    // The number of map lines sets the top row so that the last line is row 0: three lines give
    // 'map 0 2'.
    const auto rows = std::count(map.begin(), map.end(), '\n');
    const std::string text = std::string("ball ") + c.ball + "\nmap 0 " + std::to_string(rows - 1) +
                             "\n" + map + "end\n";
    LevelPlan plan;
    std::string error;
    // Every map here can be read; only levelFile may refuse it.
    ASSERT_TRUE(readDescription(text, plan, error)) << error;
    file::BufferBinary out;
    const bool written = levelFile(plan, out, error);
    if (!c.refusal) {
      EXPECT_TRUE(written) << error;
      EXPECT_GT(out.size(), 0u);
      continue;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, c.refusal);
  }
}

TEST(LevelDescription, TheFillFollowsLinksAsTheBallFollowsTubes) {
  // Two rooms, columns 0 to 2 and 5 to 7, with the only block at (6, 1) in the second. The ball
  // starts at (0, 0) in the first, so without links the fill never crosses the gap.
  LevelPlan plan = planOf("ball 0 0\nmap 0 2\n...  ...\n...  .r.\n...  ...\nend\n");
  EXPECT_FALSE(Reach(plan, {}).reached(6, 1));
  // A link from (2, 2) to (5, 0) lets the fill step from the first room into the second.
  const Reach linked(plan, {CellLink{2, 2, 5, 0}});
  EXPECT_TRUE(linked.reached(6, 1));
  // A link leads one way only.
  const Reach backwards(plan, {CellLink{5, 0, 2, 2}});
  // The reversed link starts in the second room, which the fill never enters, so it adds nothing.
  EXPECT_FALSE(backwards.reached(6, 1));
}

TEST(LevelDescription, CoinsLieOnTheFloorCellsOfTheMap) {
  // Corner column -1, top row 2. The '$' cells are coins on the floor, so the room is still three
  // columns wide, and the 'b' at (1, 2) is the only block.
  const LevelPlan plan = planOf(R"(ball 0 0
map -1 2
$.b
.$.
.$$
end
)");
  ASSERT_EQ(plan.rooms.size(), 1u);
  EXPECT_EQ(plan.rooms[0].area.columns(), 3);
  // Coins are listed from the bottom row up, and left to right within a row.
  const std::vector<std::pair<int32_t, int32_t>> cells = {{0, 0}, {1, 0}, {0, 1}, {-1, 2}};
  EXPECT_EQ(plan.coins, cells);
  EXPECT_EQ(plan.blocks.size(), 1u);
  EXPECT_EQ(plan.blockAt(-1, 2), nullptr);
}

TEST(LevelDescription, SecretsAndTubesAreWrittenAndATubeLeadsTheBallToAnotherRoom) {
  // The tube runs from (1, 1) and (2, 1) in the first room to (5, 1) and (6, 1) in the second.
  // That puts the 'r' block at (6, 1) within reach, so levelFile accepts the level.
  const std::string text = "ball 0 0\nsecret 0 1 2 2\nsecret 0 0 0 1\n"
                           "tube 1 1 2 1 5 1 6 1\nmap 0 2\n...  ...\n...  .r.\n...  ...\nend\n";
  const LevelPlan plan = planOf(text);
  ASSERT_EQ(plan.secrets.size(), 2u);
  ASSERT_EQ(plan.tubes.size(), 1u);
  EXPECT_EQ(plan.tubes[0].size(), 4u);
  file::BufferBinary out;
  std::string error;
  // The block in the second room is reached through the tube.
  ASSERT_TRUE(levelFile(plan, out, error)) << error;

  out.seek(0);
  Level level(nullptr);
  ASSERT_TRUE(level.load(out));
  ASSERT_EQ(level.objects().all<Secret>().size(), 2u);
  ASSERT_EQ(level.objects().all<Tube>().size(), 1u);
  // The long sides of a secret run its longer way: across for the first,
  // upright for the second.
  struct Corners {
    int32_t c[8];
  };
  // Corners are on cell edges, in cell units. The first secret's columns 0 to 2 and rows 1 to 2
  // give x 0 and 3, y 1 and 3. The second secret's single column 0 over rows 0 to 1 gives x 0 and
  // 1, y 0 and 2.
  const Corners expected[] = {{{0, 1, 0, 3, 3, 1, 3, 3}}, {{0, 0, 1, 0, 0, 2, 1, 2}}};
  for (uint32_t s = 0; s < 2; ++s)
    for (uint32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(level.objects().all<Secret>()[s]->corner(i).x, expected[s].c[2 * i])
          << s << " " << i;
      EXPECT_EQ(level.objects().all<Secret>()[s]->corner(i).y, expected[s].c[2 * i + 1])
          << s << " " << i;
    }
  const Tube &tube = *level.objects().all<Tube>()[0];
  ASSERT_EQ(tube.path().controlPointCount(), 4u);
  // Tube control points are in world units, three a cell: the second cell's column 2 gives x 6,
  // and the third cell (5, 1) gives (15, 3).
  EXPECT_EQ(tube.path().controlPoint(1).x, 6.0f);
  EXPECT_EQ(tube.path().controlPoint(2).x, 15.0f);
  EXPECT_EQ(tube.path().controlPoint(2).y, 3.0f);
  EXPECT_TRUE(tube.hasPath());
}
