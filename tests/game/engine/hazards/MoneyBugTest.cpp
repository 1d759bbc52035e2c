#include "gamesupport/BlockWorld.h"

#include "LevelWriter.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "gamesupport/SavedFieldCases.h"
#include "math/Sphere.h"
#include "tumblix/engine/bodies/CylinderGeometry.h"
#include "tumblix/engine/hazards/Chomp.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/scoring/Coin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using blocktest::BlockWorld;

namespace {

constexpr float frame = 1.0f / 30.0f;

container::Vector<math::Vector2> pointsOf(std::initializer_list<math::Vector2> points) {
  container::Vector<math::Vector2> path;
  for (const math::Vector2 &p : points)
    path.push(p);
  return path;
}

// A level record as a level file may hold it: its lengths and path length
// whatever the writer put there.
void writeBugRecord(file::BufferBinary &out, const std::vector<math::Vector2> &points,
                    const std::vector<float> &lengths, float pathLength, bool closed) {
  file::write(0.0f, out);
  file::write(0.0f, out);
  file::write(uint16_t(points.size()), out);
  for (const math::Vector2 &p : points) {
    file::write(p.x, out);
    file::write(p.y, out);
  }
  file::write(uint16_t(lengths.size()), out);
  for (float length : lengths)
    file::write(length, out);
  file::write(pathLength, out);
  file::write(uint8_t(closed ? 1 : 0), out);
  file::write(0.0f, out);
}

void expectAt(const MoneyBug &bug, float x, float y) {
  EXPECT_NEAR(bug.getPosition().x, x, 1e-3f);
  EXPECT_NEAR(bug.getPosition().y, y, 1e-3f);
}

class MoneyBugTest : public BlockWorld {
protected:
  MoneyBug *bugOn(const container::Vector<math::Vector2> &path, bool closed) {
    auto *bug = new MoneyBug(*level);
    bug->setPath(path, closed);
    level->objects().add(bug);
    return bug;
  }
  void touch(MoneyBug &bug) { bug.onContact(nullptr, &ball().structure(), 0); }
  void playingBall() {
    ball().setState(Ball::WAITING);
    ball().setState(Ball::PLAYING);
  }
  // A level of one room read from its written file.
  void loadRoom(const levelwriter::LevelPlan &plan) {
    file::BufferBinary bytes;
    std::string error;
    ASSERT_TRUE(levelwriter::levelFile(plan, bytes, error)) << error;
    bytes.seek(0);
    ASSERT_TRUE(level->load(bytes));
  }
};

} // namespace

TEST_F(MoneyBugTest, AnOpenPathTurnsBackAtEachEndWithItsHeadingFlipped) {
  // Up 9, then right 9: one second a segment.
  MoneyBug *bug = bugOn(pointsOf({{0.0f, 0.0f}, {0.0f, 9.0f}, {9.0f, 9.0f}}), false);
  EXPECT_EQ(bug->pathLength(), 18.0f);
  EXPECT_EQ(bug->heading(), 0.0f);
  struct Step {
    float walk;
    float x, y;
    uint32_t segment;
    bool forward;
    float heading;
  };
  const Step steps[] = {{4.5f, 0.0f, 4.5f, 0, true, 0.0f},
                        {9.0f, 4.5f, 9.0f, 1, true, 270.0f},
                        {4.5f, 9.0f, 9.0f, 1, true, 270.0f},
                        // Past the end: back along the last segment.
                        {2.0f, 7.0f, 9.0f, 1, false, 450.0f},
                        {10.0f, 0.0f, 6.0f, 0, false, 180.0f},
                        // Past the start: forward again.
                        {7.0f, 0.0f, 1.0f, 0, true, 0.0f}};
  for (const Step &s : steps) {
    SCOPED_TRACE(s.walk);
    bug->walk(s.walk);
    bug->recomputeHeading();
    expectAt(*bug, s.x, s.y);
    EXPECT_EQ(bug->segment(), s.segment);
    EXPECT_EQ(bug->forward(), s.forward);
    EXPECT_NEAR(bug->heading(), s.heading, 1e-3f);
  }
}

TEST_F(MoneyBugTest, AClosedPathWrapsRoundAndTheBugWalksNineUnitsASecond) {
  MoneyBug *bug = bugOn(pointsOf({{0.0f, 0.0f}, {0.0f, 9.0f}, {9.0f, 9.0f}, {9.0f, 0.0f}}), true);
  EXPECT_EQ(bug->pathLength(), 36.0f);
  for (int i = 0; i < 30; ++i)
    bug->update(frame);
  expectAt(*bug, 0.0f, 9.0f);
  bug->walk(27.0f + 4.0f);
  expectAt(*bug, 0.0f, 4.0f);
  EXPECT_EQ(bug->segment(), 0u);
  EXPECT_TRUE(bug->forward());
}

TEST_F(MoneyBugTest, APathOfLengthZeroKeepsTheBugStillAtItsFirstPoint) {
  struct Case {
    const char *what;
    container::Vector<math::Vector2> path;
    bool closed;
  };
  const Case cases[] = {
      {"one point", pointsOf({{3.0f, 6.0f}}), true},
      {"one point, open", pointsOf({{3.0f, 6.0f}}), false},
      {"equal points", pointsOf({{3.0f, 6.0f}, {3.0f, 6.0f}, {3.0f, 6.0f}}), true},
      {"equal points, open", pointsOf({{3.0f, 6.0f}, {3.0f, 6.0f}}), false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    MoneyBug *bug = bugOn(c.path, c.closed);
    EXPECT_EQ(bug->pathLength(), 0.0f);
    for (int i = 0; i < 150; ++i)
      bug->update(frame);
    expectAt(*bug, 3.0f, 6.0f);
  }
}

TEST_F(MoneyBugTest, LengthsAreWorkedOutFromThePointsWhateverTheRecordHolds) {
  struct Case {
    const char *what;
    std::vector<float> lengths;
    float pathLength;
  };
  // Square of side 6, closed: the lengths the points give are 6 each.
  const Case cases[] = {{"no lengths", {}, 24.0f},
                        {"fewer lengths than segments", {6.0f}, 24.0f},
                        {"zero lengths under a path length", {0.0f, 0.0f, 0.0f, 0.0f}, 24.0f},
                        {"wrong lengths", {1.0f, 100.0f, 0.0f, 0.5f, 7.0f}, 3.0f}};
  const std::vector<math::Vector2> square = {{0, 0}, {0, 6}, {6, 6}, {6, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    file::BufferBinary bytes;
    writeBugRecord(bytes, square, c.lengths, c.pathLength, true);
    bytes.seek(0);
    MoneyBug bug(*level);
    ASSERT_TRUE(bug.readLevelRecord(bytes));
    EXPECT_EQ(bytes.tell(), bytes.size());
    ASSERT_EQ(bug.segmentLengths().size(), 4u);
    for (float length : bug.segmentLengths())
      EXPECT_EQ(length, 6.0f);
    EXPECT_EQ(bug.pathLength(), 24.0f);
    bug.walk(27.0f);
    expectAt(bug, 0.0f, 3.0f);
  }
  // A record whose lengths run past its bytes is refused.
  file::BufferBinary cut;
  writeBugRecord(cut, square, {6.0f, 6.0f}, 24.0f, true);
  cut.seek(0);
  file::BufferBinary shorter;
  shorter.receiveBytes(cut.data(), cut.size() - 3);
  shorter.seek(0);
  MoneyBug refused(*level);
  EXPECT_FALSE(refused.readLevelRecord(shorter));
  // A length below zero no two places have: damage, refused by name.
  struct Refusal {
    std::vector<float> lengths;
    float pathLength;
    const wchar_t *named;
  };
  for (const Refusal &r : {Refusal{{6.0f, -5.0f}, 24.0f, L"a money bug's segment length"},
                           Refusal{{6.0f}, -3.0f, L"a money bug's path length"}}) {
    file::BufferBinary bytes;
    writeBugRecord(bytes, square, r.lengths, r.pathLength, true);
    bytes.seek(0);
    file::clearSavedRefusal();
    MoneyBug damaged(*level);
    EXPECT_FALSE(damaged.readLevelRecord(bytes));
    EXPECT_TRUE(file::savedRefusal().startsWith(r.named)) << gametest::savedRefusalText();
  }
}

TEST_F(MoneyBugTest, AWalkOnAPathOfTinySegmentsEnds) {
  // Segments far shorter than a frame's walk: subtracting one from the
  // distance left changes nothing in float.
  struct Case {
    const char *what;
    std::vector<math::Vector2> points;
    bool closed;
  };
  const Case cases[] = {
      {"closed, 1e-9", {{0.0f, 0.0f}, {1e-9f, 0.0f}}, true},
      {"open, 1e-9", {{0.0f, 0.0f}, {1e-9f, 0.0f}}, false},
      {"closed, tiny then long", {{0.0f, 0.0f}, {1e-9f, 0.0f}, {1e-9f, 100.0f}}, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    file::BufferBinary bytes;
    writeBugRecord(bytes, c.points, {}, 0.0f, c.closed);
    bytes.seek(0);
    MoneyBug bug(*level);
    ASSERT_TRUE(bug.readLevelRecord(bytes));
    for (int i = 0; i < 30; ++i)
      bug.update(frame);
    bug.walk(1.0e30f);
    EXPECT_LT(bug.segment(), c.points.size());
  }
}

TEST_F(MoneyBugTest, TheSnapshotRecordRoundTripsAndHoldsItsSegmentToThePath) {
  MoneyBug *bug = bugOn(pointsOf({{0.0f, 0.0f}, {0.0f, 9.0f}, {9.0f, 9.0f}}), false);
  for (int i = 0; i < 200; ++i)
    bug->update(frame);
  file::BufferBinary bytes;
  bug->write(bytes);
  bytes.seek(0);
  MoneyBug restored(*level);
  ASSERT_TRUE(restored.read(bytes));
  EXPECT_EQ(restored.state(), bug->state());
  EXPECT_EQ(restored.stateTime(), double(float(bug->stateTime())));
  EXPECT_EQ(restored.getPosition(), bug->getPosition());
  EXPECT_EQ(restored.segment(), bug->segment());
  EXPECT_EQ(restored.along(), bug->along());
  EXPECT_EQ(restored.forward(), bug->forward());
  // The heading as the angle within a turn.
  EXPECT_EQ(restored.heading(), file::savedForm(bug->heading(), file::saved::degrees));
  EXPECT_EQ(restored.pathLength(), 18.0f);
  EXPECT_EQ(restored.geometry().radius(), bug->geometry().radius());

  // A segment past the usable ones (two, open) is held to the last, its
  // distance to that segment's length.
  file::BufferBinary hostile;
  bug->write(hostile);
  const uint32_t tail = 2 + 4 + 1 + 4;
  hostile.seek(hostile.size() - tail);
  file::write(uint16_t(7), hostile);
  file::write(500.0f, hostile);
  hostile.seek(0);
  ASSERT_TRUE(restored.read(hostile));
  EXPECT_EQ(restored.segment(), 1u);
  EXPECT_EQ(restored.along(), 9.0f);
  restored.walk(1.0f);
  EXPECT_EQ(restored.segment(), 1u);
}

TEST_F(MoneyBugTest, ItsCycleIsOneFourOneAndAHalfAndThreeSecondsAndItsBladesReachWider) {
  MoneyBug *bug = bugOn(pointsOf({{0.0f, 0.0f}}), false);
  EXPECT_EQ(bug->state(), uint32_t(MoneyBug::RESTING));
  EXPECT_EQ(bug->geometry().radius(), 1.5f);
  // Small spheres beside the bug: one between the body and the blades' reach,
  // one beyond both.
  auto touched = [&](float distance) {
    const math::Vector3 at = bug->getPosition() + math::Vector3(distance, 0.0f, 0.0f);
    return bug->geometry().overlapsSphere(math::Sphere(at, 0.1f));
  };
  EXPECT_FALSE(touched(2.5f));
  struct Step {
    float seconds;
    uint32_t state;
    float radius;
    bool bladesOut;
  };
  const Step steps[] = {{4.0f, MoneyBug::WINDING, 1.5f, false},
                        {1.5f, MoneyBug::SPINNING, 3.6f, true},
                        {3.0f, MoneyBug::IDLE, 1.5f, false},
                        {1.0f, MoneyBug::RESTING, 1.5f, false}};
  for (const Step &s : steps) {
    SCOPED_TRACE(s.state);
    bug->update(s.seconds - 0.01f);
    EXPECT_NE(bug->state(), s.state);
    bug->update(0.02f);
    EXPECT_EQ(bug->state(), s.state);
    EXPECT_FLOAT_EQ(bug->geometry().radius(), s.radius);
    EXPECT_EQ(touched(2.5f), s.bladesOut);
    EXPECT_FALSE(touched(4.0f));
  }
}

TEST_F(MoneyBugTest, ASpinningBugHurtsTheBallAndSurvivesAnyOtherTouchKillsItIntoCoins) {
  ASSERT_TRUE(soundOpen);
  struct Case {
    const char *what;
    uint32_t state;
    unsigned ballState;
    unsigned power;
    unsigned ballAfter;
    bool bugDies;
  };
  const Case cases[] = {
      {"spinning, bare ball", MoneyBug::SPINNING, Ball::PLAYING, Ball::NO_POWER, Ball::DYING,
       false},
      {"spinning, shielded ball", MoneyBug::SPINNING, Ball::PLAYING, Ball::ICE, Ball::PLAYING,
       false},
      {"spinning, appearing ball", MoneyBug::SPINNING, Ball::APPEARING, Ball::NO_POWER,
       Ball::APPEARING, true},
      {"idle", MoneyBug::IDLE, Ball::PLAYING, Ball::NO_POWER, Ball::PLAYING, true},
      {"resting", MoneyBug::RESTING, Ball::PLAYING, Ball::NO_POWER, Ball::PLAYING, true},
      {"winding", MoneyBug::WINDING, Ball::PLAYING, Ball::NO_POWER, Ball::PLAYING, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ball().setState(Ball::WAITING);
    ball().setState(c.ballState);
    if (c.power != Ball::NO_POWER)
      ball().setPower(c.power);
    quiet();
    MoneyBug bug(*level);
    bug.setPath(pointsOf({{30.0f, 30.0f}}), false);
    bug.setState(c.state);
    const uint32_t coins = level->objects().all<Coin>().size();
    touch(bug);
    EXPECT_EQ(ball().state(), c.ballAfter);
    EXPECT_EQ(bug.isDead(), c.bugDies);
    EXPECT_EQ(level->objects().all<Coin>().size(), coins + (c.bugDies ? 5u : 0u));
    EXPECT_EQ(played(L"kaching"), c.bugDies);
    // Dead, it is touched no more.
    if (c.bugDies) {
      touch(bug);
      EXPECT_EQ(level->objects().all<Coin>().size(), coins + 5u);
    }
  }
  EXPECT_EQ(effects(Level::objectEffects(), L"moneyBugDie").size(), 4u);
  // While the game is not played nothing happens.
  engine->setState(Engine::COMPLETE);
  MoneyBug bug(*level);
  touch(bug);
  EXPECT_FALSE(bug.isDead());
}

TEST_F(MoneyBugTest, ItsCoinsGoToFreeCellsWithinTwoAndTheRestToItsOwnCell) {
  // A room of 7 x 3 cells: blocks, a coin and a chomp take cells round the
  // bug at (3, 0); a coloured block far off makes the level complete.
  levelwriter::LevelPlan plan;
  plan.name = "bugRoom";
  levelwriter::Room room;
  room.area = levelwriter::CellRect{0, -1, 6, 1};
  plan.rooms.push_back(room);
  plan.ballColumn = 6;
  plan.ballRow = 0;
  plan.blocks.push_back(levelwriter::PlacedBlock{Block::NORMAL, 0, 6, 1});
  for (int32_t column = 1; column <= 5; ++column)
    plan.blocks.push_back(levelwriter::PlacedBlock{Block::UNBREAKABLE, COLOR_NONE, column, -1});
  plan.blocks.push_back(levelwriter::PlacedBlock{Block::UNBREAKABLE, COLOR_NONE, 2, 1});
  plan.coins.emplace_back(4, 1);
  loadRoom(plan);
  auto *chomp = new Chomp(*level);
  chomp->setCell(math::Vector2i(3, 1));
  level->objects().add(chomp);
  // Free within two of (3, 0): (1..5, 0), (1, 1), (5, 1).
  const std::vector<std::pair<int, int>> free = {{1, 0}, {2, 0}, {3, 0}, {4, 0},
                                                 {5, 0}, {1, 1}, {5, 1}};
  for (const auto &[column, row] : free)
    EXPECT_TRUE(level->cellIsFree(math::Vector2i(column, row))) << column << ", " << row;
  for (const auto &[column, row] : {std::pair{2, 1}, {3, 1}, {4, 1}, {3, -1}, {3, 2}, {7, 0}})
    EXPECT_FALSE(level->cellIsFree(math::Vector2i(column, row))) << column << ", " << row;

  // Seven free cells: five different ones of them.
  MoneyBug *bug = bugOn(pointsOf({{9.0f, 0.0f}}), false);
  const uint32_t before = level->objects().all<Coin>().size();
  bug->die();
  ASSERT_EQ(level->objects().all<Coin>().size(), before + 5);
  std::vector<std::pair<int, int>> cells;
  for (uint32_t i = before; i < before + 5; ++i) {
    const Coin *coin = level->objects().all<Coin>()[i];
    EXPECT_EQ(coin->state(), uint32_t(Coin::EMERGING));
    EXPECT_EQ(coin->position, math::Vector3(9.0f, 0.0f, 0.0f));
    cells.emplace_back(coin->cell().x, coin->cell().y);
    EXPECT_NE(std::find(free.begin(), free.end(), cells.back()), free.end());
  }
  std::sort(cells.begin(), cells.end());
  EXPECT_EQ(std::unique(cells.begin(), cells.end()), cells.end());

  // Walled in by coins but for one cell: that cell takes one coin, its
  // own cell the other four.
  level->objects().clear<Coin>();
  for (int32_t column = 1; column <= 5; ++column)
    for (int32_t row = -2; row <= 2; ++row) {
      const math::Vector2i cell(column, row);
      if (level->cellIsFree(cell) && !(column == 3 && row == 0) && !(column == 1 && row == 1)) {
        auto *coin = new Coin(*level);
        coin->setCell(cell);
        level->addCoin(coin);
      }
    }
  MoneyBug *walled = bugOn(pointsOf({{9.0f, 0.0f}}), false);
  const uint32_t start = level->objects().all<Coin>().size();
  walled->die();
  std::vector<std::pair<int, int>> landed;
  for (uint32_t i = start; i < start + 5; ++i)
    landed.emplace_back(level->objects().all<Coin>()[i]->cell().x,
                        level->objects().all<Coin>()[i]->cell().y);
  std::sort(landed.begin(), landed.end());
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {3, 0}, {3, 0}, {3, 0}, {3, 0}};
  EXPECT_EQ(landed, expected);
}

// Its place and path's points lie in the world (the points within the
// level's reach), its lengths and its distance along a segment are
// distances, its heading an angle. Past a range a value is refused with the
// field named; at either end it is taken and the bug walks on.
TEST_F(MoneyBugTest, EachFloatOfItsRecordsIsRefusedPastItsRangeOrTakenAndWalks) {
  MoneyBug *bug = bugOn(pointsOf({{0.0f, 0.0f}, {0.0f, 9.0f}, {9.0f, 9.0f}}), false);
  for (int i = 0; i < 40; ++i)
    bug->update(frame);
  const double reach = Level::reachCells * Level::cellSize;
  // An empty grid at the origin: places within the reach of cell 0.
  ASSERT_EQ(level->blockGrid().origin().x, 0);
  ASSERT_EQ(level->blockGrid().origin().y, 0);
  ASSERT_EQ(level->blockGrid().end().x, 0);
  ASSERT_EQ(level->blockGrid().end().y, 0);
  const file::SavedRange inReach = file::saved::within(-reach, reach);
  const file::SavedRange place = savedbounds::coordinate, turn = file::saved::degrees;
  using gametest::SavedFieldCase;
  // The path: its count, three points, the lengths' count, three lengths,
  // the path length and closed. It follows the place in the level file,
  // the state, its time and the place in the snapshot.
  const size_t points = 2, lengths = points + 3 * 8 + 2, pathLength = lengths + 3 * 4;
  const size_t pathBytes = pathLength + 4 + 1, inFile = 8, state = 1 + 4 + 8;
  // Read from the level file the bug starts on its path's first point,
  // turned along it: its place and heading are not kept.
  const std::vector<SavedFieldCase> levelFields = {
      {"x", L"a money bug's start", 0, place, false, &inReach},
      {"a point's x", L"a money bug's path point", inFile + points, place, true, &inReach},
      {"heading", L"a money bug's heading", inFile + pathBytes, turn, false}};
  const std::vector<SavedFieldCase> stateFields = {
      {"state time", L"a money bug's state time", 1, file::saved::clock},
      {"y", L"a money bug's position", 9, place},
      {"a point's x", L"a money bug's path point", state + points, place, true, &inReach},
      {"a point's y", L"a money bug's path point", state + points + 2 * 8 + 4, place, true,
       &inReach},
      {"a segment length", L"a money bug's segment length", state + lengths + 4,
       MoneyBug::segmentLengthRange, false},
      {"path length", L"a money bug's path length", state + pathLength, MoneyBug::pathLengthRange,
       false},
      {"along", L"a money bug's distance along its segment", state + pathBytes + 2,
       MoneyBug::alongRange, false},
      {"heading", L"a money bug's heading", state + pathBytes + 2 + 4 + 1, turn}};

  gametest::expectBothRecords(*level, *bug, levelFields, stateFields);
}
