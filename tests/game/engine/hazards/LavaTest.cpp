/*
 * Tests a lava pool hazard that is read from a binary record of outline points, triangle indices
 * and bounds. The pool heats or kills the ball, raises bubbles up to a limit set by its bounds'
 * area, draws a mesh with a rim, and moves with a class-wide drift. Each test builds a level
 * through the BlockWorld fixture and either reads a square pool made by writeSquare or sets an
 * outline directly. It then drives update and checks the ball's state, sounds, bubble counts,
 * canvas calls or written bytes.
 */
#include "gamesupport/BlockWorld.h"

#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "gamesupport/SavedFieldCases.h"
#include "mesh/IndexList.h"
#include "mesh/MeshDefinition.h"
#include "support/RecordingCanvas.h"
#include "tumblix/engine/hazards/Lava.h"
#include "tumblix/engine/records/SavedBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

using blocktest::BlockWorld;

namespace {

// A square pool from (0, 0) to (side, side) in two triangles.
void writeSquare(file::BufferBinary &out, float side, const std::vector<uint16_t> &indices) {
  // The record is the uint32 point count, one x,y float pair per point, a uint16 index count with
  // its indices, and four bounds floats; for six indices the bounds start at byte 4 + 32 + 2 + 12
  // = 50.
  file::write(uint32_t(4), out);
  for (float v : {0.0f, 0.0f, side, 0.0f, side, side, 0.0f, side})
    file::write(v, out);
  // Indices are written unchecked so that a test can put in one past the four points.
  file::write(uint16_t(indices.size()), out);
  for (uint16_t i : indices)
    file::write(i, out);
  // The bounds are the corner (0, 0) followed by side and side, so a side of 6 reads back with a
  // width of 6 and a centre of (3, 3).
  for (float v : {0.0f, 0.0f, side, side})
    file::write(v, out);
}

// Meshes, lines and point-sprite calls.
class LavaCanvas : public testing_support::RecordingCanvas {
public:
  uint32_t pointCalls = 0;
  void drawPoints(const float *, int, int, const uint8_t *, const float *, int, float,
                  const float[3], video::RenderPass &) override {
    // The arguments are ignored, so a test can only check whether point sprites were drawn at all.
    ++pointCalls;
  }
};

// Triangles 0-1-2 and 0-2-3 cover the square, giving the six indices checked by the read and mesh
// tests.
const std::vector<uint16_t> squareTriangles = {0, 1, 2, 0, 2, 3};

class LavaTest : public BlockWorld {
protected:
  void SetUp() override {
    BlockWorld::SetUp();
    // The drift is static and shared by every pool, so it is reset here to keep one test's drift
    // out of the next.
    Lava::resetDrift();
  }
  Lava *square(float side) {
    auto *lava = new Lava(*level);
    file::BufferBinary bytes;
    writeSquare(bytes, side, squareTriangles);
    // Writing leaves the position at the end of the buffer, so without this seek read would find
    // no bytes.
    bytes.seek(0);
    EXPECT_TRUE(lava->read(bytes));
    level->objects().add(lava);
    return lava;
  }
  void ballAt(float x, float y, unsigned state) {
    ball().setState(state);
    ball().setPosition(math::Vector3(x, y, 0.0f));
  }
};

} // namespace

TEST_F(LavaTest, AppearingOrDyingTheBallIsHeatedButOnlyAPlayingBallDies) {
  ASSERT_TRUE(soundOpen);
  Lava *lava = square(12.0f);
  struct Case {
    const char *what;
    float x, y;
    unsigned state;
    bool heated, dies;
  };
  const Case cases[] = {{"inside, playing", 6.0f, 6.0f, Ball::PLAYING, true, true},
                        {"inside, appearing", 6.0f, 6.0f, Ball::APPEARING, true, false},
                        {"inside, waiting", 6.0f, 6.0f, Ball::WAITING, true, false},
                        {"inside, dying", 6.0f, 6.0f, Ball::DYING, true, true},
                        {"near the rim, playing", 16.0f, 6.0f, Ball::PLAYING, true, false},
                        {"farther, playing", 17.0f, 6.0f, Ball::PLAYING, false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case first resets the ball and its recorded sounds so that heat and death from the
    // previous case do not carry over.
    ball().setState(Ball::WAITING);
    ball().update(0.2f);
    quiet();
    ballAt(c.x, c.y, c.state);
    lava->update(0.01f);
    // Heat reaches past the rim: at x 16, four units beyond the edge at 12, the ball is heated but
    // not killed, and at 17 it is neither.
    EXPECT_EQ(ball().heatTime() > 0.0f, c.heated);
    EXPECT_EQ(ball().state() == Ball::DYING, c.dies);
    // A dying ball is not killed again.
    EXPECT_EQ(played(L"ballDieLava"), c.dies && c.state == Ball::PLAYING);
  }
  // Across all six cases only the first one kills a playing ball, so exactly one explosion is
  // expected.
  EXPECT_EQ(effects(Level::objectEffects(), L"heatExplosion").size(), 1u);
}

TEST_F(LavaTest, BubblesRoundTheAreaOfTheBoundsAndSmallPoolsNeverBubble) {
  struct Case {
    float side;
    uint32_t allowed;
  };
  // 7.07 square units round to 1; 2.2 x 2.2 = 4.84 rounds to 0.
  const Case cases[] = {{2.2f, 0u}, {2.0f, 0u}, {2.66f, 1u}, {12.0f, 14u}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.side);
    Lava *lava = square(c.side);
    EXPECT_EQ(lava->allowedBubbles(), c.allowed);
    uint32_t most = 0;
    // Three hundred steps of 0.1 seconds give each pool thirty seconds in which to reach its peak.
    for (int i = 0; i < 300; ++i) {
      lava->update(0.1f);
      most = std::max(most, lava->bubbleCount());
    }
    // Bubbles come one at a time and burst, so a large pool seldom fills.
    EXPECT_LE(most, c.allowed);
    // Any pool allowed a bubble must make at least one bubble within that time.
    EXPECT_EQ(most > 0, c.allowed > 0);
  }
}

TEST_F(LavaTest, BubblesRiseInsideThePoolFromTheFirstUpdate) {
  Lava *lava = square(12.0f);
  // The timer starts at 0, as after reading a saved game.
  EXPECT_EQ(lava->bubbleTimer(), 0.0f);
  // Because the timer is at zero, the very first update already spawns a bubble.
  lava->update(0.001f);
  ASSERT_EQ(lava->bubbleCount(), 1u);
  for (int i = 0; i < 200; ++i) {
    const math::Vector2 p = lava->randomPoint();
    // A point that falls on an edge may fail the containment test through rounding, so a point
    // within 1e-4 of the outline also passes.
    EXPECT_TRUE(math::polygonContains(lava->outline(), p) ||
                (math::closestPointOnPolygon(lava->outline(), p) - p).length() < 1e-4f);
  }
  // Reading again drops the bubbles.
  file::BufferBinary bytes;
  lava->write(bytes);
  bytes.seek(0);
  ASSERT_TRUE(lava->read(bytes));
  EXPECT_EQ(lava->bubbleCount(), 0u);
  // After a read, the mesh is marked for rebuilding on the next render.
  EXPECT_TRUE(lava->meshDirty());
}

TEST_F(LavaTest, APoolOfFewerThanThreePointsDrawsNothingAndNeverBubbles) {
  // The points lie on a line along x, and bounds are set anyway, so only the number of points
  // keeps these pools from having an area.
  for (uint32_t points : {0u, 1u, 2u}) {
    SCOPED_TRACE(points);
    auto *lava = new Lava(*level);
    level->objects().add(lava);
    math::Points2D outline;
    for (uint32_t i = 0; i < points; ++i)
      outline.push(math::Vector2(float(i) * 10.0f, 0.0f));
    lava->setOutline(outline, {});
    math::Rectangle bounds;
    bounds.set(0.0f, -5.0f, 20.0f, 10.0f);
    lava->setBounds(bounds);
    // The ball sits on the outline's first point, yet it stays playing because the pool has no
    // area.
    ballAt(0.0f, 0.0f, Ball::PLAYING);
    for (int i = 0; i < 50; ++i)
      lava->update(0.1f);
    EXPECT_EQ(lava->bubbleCount(), 0u);
    EXPECT_EQ(ball().state(), Ball::PLAYING);
    LavaCanvas canvas;
    for (uint32_t layer = 0; layer < Lava::layerCount; ++layer)
      lava->renderLayer(canvas, layer);
    EXPECT_TRUE(canvas.meshes.empty());
    EXPECT_TRUE(canvas.drawn.empty());
    EXPECT_EQ(canvas.pointCalls, 0u);
  }
}

TEST_F(LavaTest, TheRecordReadsBackAndRefusesBadIndicesAndShortBytes) {
  file::BufferBinary bytes;
  writeSquare(bytes, 6.0f, squareTriangles);
  bytes.seek(0);
  Lava lava(*level);
  ASSERT_TRUE(lava.read(bytes));
  EXPECT_EQ(lava.outline().size(), 4u);
  EXPECT_EQ(lava.triangles().size(), 6u);
  EXPECT_EQ(lava.bounds().width, 6.0f);
  // The position is taken from the centre of the bounds.
  EXPECT_EQ(lava.getPosition(), math::Vector3(3.0f, 3.0f, 0.0f));
  file::BufferBinary written;
  lava.write(written);
  ASSERT_EQ(written.size(), bytes.size());
  // Reading and then writing back must reproduce the original bytes exactly.
  EXPECT_EQ(memcmp(written.data(), bytes.data(), bytes.size()), 0);

  struct Case {
    const char *what;
    std::vector<uint16_t> indices;
    uint32_t cut;
  };
  const Case cases[] = {{"an index past the points", {0, 1, 4}, 0},
                        {"cut in the indices", {0, 1, 2}, 10},
                        {"cut in the bounds", {0, 1, 2}, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    file::BufferBinary bad;
    writeSquare(bad, 6.0f, c.indices);
    // Each case keeps the full record minus its last cut bytes; a cut of 0 keeps the whole record.
    const uint32_t size = bad.size() - c.cut;
    file::BufferBinary cut;
    cut.receiveBytes(bad.data(), size);
    cut.seek(0);
    EXPECT_FALSE(lava.read(cut));
    // A failed read leaves the pool empty even though the same object held the square before.
    EXPECT_FALSE(lava.hasArea());
    EXPECT_TRUE(lava.triangles().isEmpty());
  }
}

// The same record in the level file and the snapshot: its points and its
// bounds' corner are places of the level, its bounds' sides distances; past
// either range a value is refused with the field named, and within the
// level's reach a value at an end is taken, written back and bubbles.
TEST_F(LavaTest, EachFloatOfTheRecordIsRefusedPastItsRangeOrTakenAndBubbles) {
  constexpr float side = 6.0f;
  file::BufferBinary bytes;
  writeSquare(bytes, side, squareTriangles);
  // Every point and bounds corner must lie within the level's reach of its
  // grid's cells.
  const double reachLow = (level->blockGrid().origin().x - Level::reachCells) * Level::cellSize;
  const double reachHigh = (level->blockGrid().end().x + Level::reachCells) * Level::cellSize;
  // The grid has the same extent on both axes, so one range serves both x and y.
  ASSERT_EQ(level->blockGrid().origin().x, level->blockGrid().origin().y);
  ASSERT_EQ(level->blockGrid().end().x, level->blockGrid().end().y);
  const file::SavedRange point = file::saved::within(reachLow, reachHigh);
  // The bounds corner must stop side units short of the high end, so that the far corner still
  // lies within reach.
  const file::SavedRange corner = file::saved::within(reachLow, reachHigh - side);
  const file::SavedRange sideTo = file::saved::within(0.0, reachHigh);
  // The count, four points, the index count and six indices, the bounds.
  const size_t bounds = 4 + 4 * 8 + 2 + 6 * 2;
  const std::vector<gametest::SavedFieldCase> fields = {
      {"a point's x", L"a lava pool's outline point", 4, savedbounds::coordinate, true, &point},
      {"a point's y", L"a lava pool's outline point", 4 + 3 * 8 + 4, savedbounds::coordinate, true,
       &point},
      {"bounds x", L"a lava pool's bounds", bounds, savedbounds::coordinate, true, &corner},
      {"bounds y", L"a lava pool's bounds", bounds + 4, savedbounds::coordinate, true, &corner},
      {"width", L"a lava pool's bounds", bounds + 8, savedbounds::distance, true, &sideTo},
      {"height", L"a lava pool's bounds", bounds + 12, savedbounds::distance, true, &sideTo}};
  std::unique_ptr<Lava> read;
  gametest::SavedRecordCalls calls;
  calls.read = [&](file::ByteProducer &in) {
    // A fresh pool is made for each read so that nothing from an earlier read survives into the
    // next.
    read = std::make_unique<Lava>(*level);
    return read->read(in);
  };
  calls.play = [&](float seconds) {
    // Play advances in fixed thirtieth-of-a-second steps until the requested time is used up.
    for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f)
      read->update(1.0f / 30.0f);
  };
  calls.write = [&](file::ByteReceiver &out) { read->write(out); };
  gametest::expectSavedFields(
      std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size()), fields, calls);
}

TEST_F(LavaTest, TheMeshFollowsTheOutlineWithTheInteriorScale) {
  level->setInteriorScale(0.25f);
  level->setVisible(math::Vector3(-20.0f, -20.0f, 0.0f), math::Vector3(20.0f, 20.0f, 0.0f));
  Lava *lava = square(4.0f);
  ball().update(0.0f);
  LavaCanvas canvas;
  level->renderGround(canvas);
  ASSERT_EQ(canvas.meshes.size(), 2u);
  const mesh::MeshDefinition &d = *canvas.meshes[0].mesh->definition;
  ASSERT_EQ(d.vertexCount(), 4u);
  EXPECT_EQ(d.position2D(2).x, 4.0f);
  // With an interior scale of 0.25, the corner at (4, 4) gets texture coordinates (2, -2), with y
  // negated.
  EXPECT_EQ(d.texCoord(2).x, 2.0f);
  EXPECT_EQ(d.texCoord(2).y, -2.0f);
  EXPECT_EQ(d.part(0).indexLists[0]->count(), 6u);
  // Rendering rebuilds the mesh and clears the dirty flag.
  EXPECT_FALSE(lava->meshDirty());
  // The rim's four edges.
  EXPECT_EQ(canvas.drawn.size(), 4u);
}

TEST_F(LavaTest, TheDriftStopsWithoutTiltAndNeverPassesItsTopSpeed) {
  for (int i = 0; i < 300; ++i) {
    // Under a constant tilt of (1, -1), the speed is capped at maxDriftSpeed and the velocity
    // takes the tilt's signs.
    Lava::updateDrift(math::Vector3(1.0f, -1.0f, 0.0f), 1.0f / 30.0f);
    EXPECT_LE(Lava::driftVelocity().length(), Lava::maxDriftSpeed + 1e-5f);
    // The drift offset stays within one unit on each axis.
    EXPECT_LT(std::fabs(Lava::drift().x), 1.0f);
    EXPECT_LT(std::fabs(Lava::drift().y), 1.0f);
  }
  EXPECT_NEAR(Lava::driftVelocity().length(), Lava::maxDriftSpeed, 1e-4f);
  EXPECT_GT(Lava::driftVelocity().x, 0.0f);
  EXPECT_LT(Lava::driftVelocity().y, 0.0f);
  for (int i = 0; i < 300; ++i)
    Lava::updateDrift(math::Vector3(), 1.0f / 30.0f);
  EXPECT_LT(Lava::driftVelocity().length(), 1e-6f);
  const math::Vector2 stopped = Lava::drift();
  Lava::updateDrift(math::Vector3(), 1.0f / 30.0f);
  // Once the velocity has died away, a further step leaves the drift offset where it was.
  EXPECT_NEAR(Lava::drift().x, stopped.x, 1e-7f);
}

TEST_F(LavaTest, ABallThatDiesInLavaWithNoReserveFailsTheLevel) {
  square(12.0f);
  level->setBalls(0);
  level->setState(Level::PLAYING);
  ballAt(6.0f, 6.0f, Ball::PLAYING);
  // A single level update runs the lava, kills the ball and, with no balls in reserve, fails the
  // level.
  level->update(1.0f / 30.0f);
  EXPECT_EQ(ball().state(), Ball::DYING);
  EXPECT_EQ(level->state(), Level::FAILED);
  EXPECT_TRUE(level->isFailed());
}
