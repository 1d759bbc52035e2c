#include "tumblix/engine/effects/Trail.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "support/RecordingCanvas.h"
#include "tumblix/engine/records/SavedValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The x of each taken point: the test points lie at x = their index.
std::vector<int> taken(const Trail &trail) {
  container::Vector<math::Vector3> points;
  trail.takePoints(points);
  std::vector<int> xs;
  for (const math::Vector3 &p : points)
    xs.push_back(int(p.x));
  return xs;
}

} // namespace

TEST(Trail, TakesTheNewestTheOldestAndEveryStride) {
  struct Case {
    uint32_t stride, points;
    std::vector<int> drawn;
  };
  const Case cases[] = {
      {3, 7, {6, 5, 2, 0}}, {1, 4, {3, 2, 1, 0}}, {5, 2, {1, 0}},
      {2, 1, {0}},          {3, 0, {}},           {0, 3, {2, 1, 0}},
  };
  for (const Case &c : cases) {
    Trail trail(10.0f);
    trail.setStride(c.stride);
    for (uint32_t i = 0; i < c.points; ++i)
      trail.addPoint(math::Vector3(float(i), 0, 0));
    EXPECT_EQ(taken(trail), c.drawn) << c.stride << " " << c.points;
  }
}

TEST(Trail, PointsExpireAfterTheLifetime) {
  Trail trail(1.0f);
  trail.addPoint(math::Vector3(0, 0, 0));
  trail.update(0.5f);
  trail.addPoint(math::Vector3(1, 0, 0));
  trail.update(0.5f);
  // Exactly as old as the lifetime: kept.
  EXPECT_EQ(trail.pointCount(), 2u);
  trail.update(0.25f);
  ASSERT_EQ(trail.pointCount(), 1u);
  EXPECT_EQ(trail.point(0).x, 1.0f);
  EXPECT_EQ(trail.time(0), 0.5f);
  trail.clear();
  EXPECT_EQ(trail.pointCount(), 0u);
  EXPECT_EQ(trail.clock(), 1.25f);
}

TEST(Trail, RecordRoundTripAndDamage) {
  Trail trail(5.0f);
  for (int i = 0; i < 3; ++i) {
    trail.addPoint(math::Vector3(float(i), float(-i), 7));
    trail.update(0.25f);
  }
  file::BufferBinary whole;
  trail.write(whole);
  ASSERT_EQ(whole.size(), 4u + 2u + 3u * 12u);
  whole.seek(0);
  Trail copy(1.0f);
  ASSERT_TRUE(copy.read(whole));
  EXPECT_EQ(copy.clock(), 0.75f);
  ASSERT_EQ(copy.pointCount(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(copy.point(i), math::Vector3(float(i), float(-int(i)), 0)) << i;
    EXPECT_EQ(copy.time(i), 0.25f * float(i));
  }
  // The lifetime is not part of the record.
  EXPECT_EQ(copy.lifetime(), 1.0f);
  file::BufferBinary again;
  copy.write(again);
  EXPECT_EQ(memcmp(again.data(), whole.data(), whole.size()), 0);

  for (uint32_t length = 0; length < whole.size(); ++length) {
    file::BufferBinary cut;
    cut.receiveBytes(whole.data(), length);
    cut.seek(0);
    Trail damaged(1.0f);
    damaged.addPoint(math::Vector3());
    EXPECT_FALSE(damaged.read(cut)) << length;
    EXPECT_EQ(damaged.pointCount(), 0u) << length;
  }
}

TEST(Trail, RibbonThroughTheTakenPoints) {
  Trail trail(10.0f);
  trail.setStride(3);
  for (int i = 0; i < 7; ++i)
    trail.addPoint(math::Vector3(float(i), float(i % 2), 0));
  testing_support::RecordingCanvas canvas;
  trail.render(canvas);
  ASSERT_EQ(canvas.drawn.size(), 1u);
  const testing_support::DrawnPrimitive &ribbon = canvas.drawn[0];
  // A pair of vertices about each of points 6, 5, 2 and 0.
  ASSERT_EQ(ribbon.vertexCount(), 8);
  const int expected[] = {6, 5, 2, 0};
  for (int k = 0; k < 4; ++k) {
    const math::Vector3 middle = (ribbon.placed(2 * k) + ribbon.placed(2 * k + 1)) * 0.5f;
    EXPECT_NEAR(middle.x, float(expected[k]), 1e-4f) << k;
    EXPECT_NEAR(middle.y, float(expected[k] % 2), 1e-4f) << k;
  }
  // One point makes no ribbon.
  Trail single(1.0f);
  single.addPoint(math::Vector3());
  canvas.drawn.clear();
  single.render(canvas);
  EXPECT_TRUE(canvas.drawn.empty());
}

// However long the ball lives, each frame moves the clock, so a point added
// every frame leaves after the lifetime and the trail keeps its length.
TEST(Trail, AnOldClockStillExpiresItsPoints) {
  for (float age : {1048576.0f, 2147483648.0f}) {
    SCOPED_TRACE(age);
    Trail trail(0.5f);
    trail.update(age);
    for (int i = 0; i < 60; ++i) {
      trail.addPoint(math::Vector3(float(i), 0, 0));
      trail.update(1.0f / 30.0f);
    }
    EXPECT_NEAR(trail.clock() - age, 2.0, 1e-5);
    EXPECT_LE(trail.pointCount(), 16u);
    EXPECT_GE(trail.pointCount(), 14u);
  }
}

// Play adds a point a frame and the points go as they age; whatever the
// frames, the list never holds more than the capacity, the oldest point
// making room for the newest.
TEST(Trail, HoldsAtMostItsCapacityTheOldestGoingFirst) {
  Trail trail(1.0f);
  // Every frame of the fastest rate kept for the lifetime, both ends.
  EXPECT_EQ(trail.capacity(), 241u);
  struct Case {
    const char *name;
    float step;
    int frames;
  };
  const Case cases[] = {
      {"no time passing", 0.0f, 1000},
      {"the shortest frame step", 0.0001f, 30000},
      {"the fixed rate", 1.0f / 30.0f, 300},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    trail.clear();
    uint32_t most = 0;
    for (int i = 0; i < c.frames; ++i) {
      trail.addPoint(math::Vector3(float(i), 0, 0));
      trail.update(c.step);
      most = std::max(most, trail.pointCount());
    }
    EXPECT_LE(most, trail.capacity());
    // The newest point is always there; the ones that went were the oldest.
    ASSERT_GT(trail.pointCount(), 0u);
    EXPECT_EQ(trail.point(trail.pointCount() - 1).x, float(c.frames - 1));
    EXPECT_EQ(trail.point(0).x, float(c.frames - int(trail.pointCount())));
  }
}

namespace {

// A trail record of one clock and points at the given times, point i at x =
// i + shift.
file::BufferBinary trailRecord(float clock, const std::vector<float> &times, float shift = 0.0f) {
  file::BufferBinary out;
  file::write(clock, out);
  file::write(uint16_t(times.size()), out);
  for (size_t i = 0; i < times.size(); ++i) {
    file::write(float(i) + shift, out);
    file::write(0.0f, out);
    file::write(times[i], out);
  }
  out.seek(0);
  return out;
}

} // namespace

// What no play saves is refused, naming the field: a clock a frame no
// longer moves (every new point would get the same time and none would ever
// age), a point that would never age, one before the clock began or one
// outside the level's world. A point older than the lifetime is play's own
// (saved just before its update) and goes at the next update.
TEST(Trail, ARecordThatWouldKeepItsPointsForeverIsRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float largest = std::numeric_limits<float>::max();
  struct Case {
    const char *name;
    float clock;
    std::vector<float> times;
    // Empty when the record reads; else a piece of the refusal.
    const wchar_t *refusal;
    uint32_t keptAfterAFrame;
    float shift = 0.0f;
  };
  const Case cases[] = {
      {"a clock at zero", 0.0f, {0.0f}, nullptr, 1},
      {"a clock at the longest game", 4294967296.0f, {4294967296.0f}, nullptr, 1},
      {"points older than the lifetime", 10.0f, {0.0f, 2.0f, 9.5f, 10.0f}, nullptr, 2},
      {"points at the world's ends", 10.0f, {9.5f}, nullptr, 1, 65536.0f},
      {"points at the world's other end", 10.0f, {9.5f}, nullptr, 1, -65536.0f},
      {"the largest clock", largest, {}, L"trail clock", 0},
      {"a clock past the longest game", 8589934592.0f, {}, L"trail clock", 0},
      {"an infinite clock", inf, {}, L"trail clock", 0},
      {"a clock that is not a number", nan, {}, L"trail clock", 0},
      {"a clock below zero", -1.0f, {}, L"trail clock", 0},
      {"a point later than the clock", 10.0f, {9.5f, 10.5f}, L"(point 1)", 0},
      {"a point at the largest time", 10.0f, {largest}, L"point time", 0},
      {"a point time not a number", 10.0f, {nan}, L"point time", 0},
      {"an infinite point time", 10.0f, {-inf}, L"point time", 0},
      {"a point time below zero", 10.0f, {-1.0f}, L"point time", 0},
      {"the lowest point time", 10.0f, {-largest}, L"point time", 0},
      {"a point past the world's end", 10.0f, {9.5f}, L"a point of the ball's trail", 0, 65537.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    savedvalue::clearRefusal();
    file::BufferBinary in = trailRecord(c.clock, c.times, c.shift);
    Trail trail(1.0f);
    trail.addPoint(math::Vector3());
    const bool read = trail.read(in);
    const String refusal = savedvalue::refusal();
    if (c.refusal) {
      EXPECT_FALSE(read);
      EXPECT_TRUE(in.overrun());
      EXPECT_EQ(trail.pointCount(), 0u);
      EXPECT_GE(refusal.find(c.refusal), 0);
      continue;
    }
    ASSERT_TRUE(read);
    EXPECT_TRUE(refusal.isEmpty());
    EXPECT_EQ(trail.pointCount(), c.times.size());
    trail.update(1.0f / 30.0f);
    EXPECT_EQ(trail.pointCount(), c.keptAfterAFrame);
  }
}

// A record of more points than the trail holds is none that play wrote.
TEST(Trail, ARecordOfMorePointsThanItHoldsIsRefused) {
  Trail trail(1.0f);
  for (uint32_t extra : {0u, 1u}) {
    SCOPED_TRACE(extra);
    savedvalue::clearRefusal();
    file::BufferBinary in = trailRecord(5.0f, std::vector<float>(trail.capacity() + extra, 4.5f));
    EXPECT_EQ(trail.read(in), extra == 0);
    EXPECT_EQ(trail.pointCount(), extra == 0 ? trail.capacity() : 0u);
    EXPECT_EQ(savedvalue::refusal().isEmpty(), extra == 0);
  }
}
