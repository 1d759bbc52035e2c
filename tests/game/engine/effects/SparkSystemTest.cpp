#include "tumblix/engine/effects/SparkSystem.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/SavedFloat.h"
#include "math/Random.h"
#include "tumblix/engine/effects/Spark.h"
#include "tumblix/engine/effects/SparkListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using math::Vector3;

namespace {

// Counts arrivals and checks that the spark is still in its system then.
struct Arrivals : video::SparkListener {
  video::SparkSystem *system = nullptr;
  int count = 0;
  // As the float the flight settings are.
  float lastAge = -1;
  bool arrivedFlag = false;
  uint32_t sparksWhenTold = 0;
  void onSparkArrived(video::Spark &spark) override {
    ++count;
    lastAge = float(spark.age);
    arrivedFlag = spark.arrived;
    sparksWhenTold = system->sparkCount();
  }
};

} // namespace

TEST(SparkSystem, ArrivesOnlyAfterTheMinimumFlight) {
  struct Case {
    float minimumFlight;
    int arrivingUpdate;
  };
  // Updates of 0.1 s with the target kept on the spark: only the age holds it.
  const Case cases[] = {{0.0f, 1}, {0.25f, 3}, {0.3f, 3}, {0.55f, 6}};
  for (const Case &c : cases) {
    Random::globalSeed(3);
    video::SparkSystem system;
    system.minimumFlight = c.minimumFlight;
    Arrivals told;
    told.system = &system;
    system.addListener(&told);
    system.position = Vector3(4, 5, 0);
    system.emit(1, system.position);
    int update = 0;
    while (system.sparkCount() > 0 && update < 20) {
      system.position = system.spark(0).position;
      system.update(0.1f);
      ++update;
    }
    EXPECT_EQ(update, c.arrivingUpdate) << c.minimumFlight;
    EXPECT_EQ(told.count, 1) << c.minimumFlight;
    EXPECT_GE(told.lastAge, c.minimumFlight);
    EXPECT_TRUE(told.arrivedFlag);
    // Told while still held, removed in the same update.
    EXPECT_EQ(told.sparksWhenTold, 1u);
    EXPECT_EQ(system.sparkCount(), 0u);
    system.update(0.1f);
    EXPECT_EQ(told.count, 1);
  }
}

TEST(SparkSystem, SparksSteerTowardsTheTarget) {
  Random::globalSeed(11);
  video::SparkSystem system;
  system.jitter = 0;
  // Tight enough turns that none circles the target.
  system.turnRate = 720;
  Arrivals told;
  told.system = &system;
  system.addListener(&told);
  system.position = Vector3(40, 30, 0);
  system.emit(8, Vector3(0, 0, 0));
  for (int i = 0; i < 200 && system.sparkCount() > 0; ++i)
    system.update(0.02f);
  EXPECT_EQ(told.count, 8);
  EXPECT_EQ(system.sparkCount(), 0u);
}

TEST(SparkSystem, RecordRoundTrip) {
  Random::globalSeed(5);
  video::SparkSystem system;
  system.position = Vector3(30, 0, 0);
  system.emit(3, Vector3(1, 2, 3));
  system.update(0.05f);
  file::BufferBinary record;
  system.write(record);
  ASSERT_EQ(record.size(), 2u + 3u * 29u);

  // Each read spark draws a random direction first, so the stream goes on
  // as after three such draws.
  Random::globalSeed(9);
  for (int i = 0; i < 3; ++i)
    Vector3().setRandomDirection();
  const int expectedNext = Random::globalNext();
  video::SparkSystem copy;
  copy.emit(2, Vector3());
  Random::globalSeed(9);
  record.seek(0);
  ASSERT_TRUE(copy.read(record));
  EXPECT_EQ(Random::globalNext(), expectedNext);

  ASSERT_EQ(copy.sparkCount(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(copy.spark(i).position, system.spark(i).position);
    EXPECT_EQ(copy.spark(i).age, system.spark(i).age);
    EXPECT_EQ(copy.spark(i).direction, system.spark(i).direction);
    EXPECT_EQ(copy.spark(i).arrived, system.spark(i).arrived);
    EXPECT_EQ(copy.spark(i).system(), &copy);
  }
  file::BufferBinary again;
  copy.write(again);
  ASSERT_EQ(again.size(), record.size());
  EXPECT_EQ(memcmp(again.data(), record.data(), record.size()), 0);
}

TEST(SparkSystem, DamagedRecordsAreRefused) {
  Random::globalSeed(5);
  video::SparkSystem system;
  system.emit(2, Vector3(1, 2, 3));
  file::BufferBinary whole;
  system.write(whole);
  // Every cut short of the whole record.
  for (uint32_t length = 0; length < whole.size(); ++length) {
    file::BufferBinary cut;
    cut.receiveBytes(whole.data(), length);
    cut.seek(0);
    video::SparkSystem copy;
    copy.emit(1, Vector3());
    EXPECT_FALSE(copy.read(cut)) << length;
    EXPECT_EQ(copy.sparkCount(), 0u) << length;
  }
  // A count that the bytes cannot hold makes no sparks at all.
  file::BufferBinary hostile;
  file::write((unsigned short)0xFFFF, hostile);
  hostile.receiveBytes(whole.data() + 2, whole.size() - 2);
  hostile.seek(0);
  video::SparkSystem copy;
  EXPECT_FALSE(copy.read(hostile));
  EXPECT_EQ(copy.sparkCount(), 0u);
}

// A saved spark's place lies in the level's world, its age between 0 and the
// longest flight, its direction's parts within -1 to 1: one outside is
// refused, naming the field (an age of -3.4e38 made its step overflow and its
// place infinite, so that the snapshot could no longer be written). One at
// an end of its range is taken as saved, flies to the ball as a number all
// the way, and is written back as it was read.
TEST(SparkSystem, SavedFieldsOutsideTheirRangesAreRefusedAndTheirEndsFly) {
  const float largest = std::numeric_limits<float>::max();
  // Offsets in the record: the count, then the place, the age, the direction.
  constexpr size_t placeAt = 2, ageAt = 2 + 12, directionAt = 2 + 16;
  struct Case {
    const char *name;
    size_t at;
    float value;
    // Null when the record reads.
    const wchar_t *refusal;
  };
  const Case cases[] = {
      {"an age of 0", ageAt, 0.0f, nullptr},
      {"the longest flight", ageAt, 60.0f, nullptr},
      {"an age below 0", ageAt, -1.0f, L"a spark's age"},
      {"the lowest age", ageAt, -largest, L"a spark's age"},
      {"an age past the longest flight", ageAt, 61.0f, L"a spark's age"},
      {"an age not a number", ageAt, std::nanf(""), L"a spark's age"},
      {"the world's end", placeAt, 65536.0f, nullptr},
      {"the world's other end", placeAt + 8, -65536.0f, nullptr},
      {"past the world's end", placeAt, 65537.0f, L"a spark's position"},
      {"a direction's end", directionAt, 1.015625f, nullptr},
      {"a direction's other end", directionAt + 4, -1.015625f, nullptr},
      {"past a direction's end", directionAt, 1.125f, L"a spark's direction"},
  };
  Random::globalSeed(5);
  video::SparkSystem system;
  system.emit(1, Vector3(10, 0, 0));
  system.spark(0).direction = Vector3(0, 1, 0);
  file::BufferBinary whole;
  system.write(whole);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    file::BufferBinary in;
    in.receiveBytes(whole.data(), whole.size());
    std::memcpy(in.data() + c.at, &c.value, 4);
    in.seek(0);
    file::clearSavedRefusal();
    video::SparkSystem copy;
    // The ball's settings: the spark speeds up and turns harder with age.
    copy.speed = copy.acceleration = 30;
    copy.turnRate = 300;
    copy.turnAcceleration = 1200;
    copy.minimumFlight = 0.25f;
    const bool read = copy.read(in);
    if (c.refusal) {
      EXPECT_FALSE(read);
      EXPECT_EQ(copy.sparkCount(), 0u);
      EXPECT_TRUE(file::savedRefusal().startsWith(c.refusal)) << file::savedRefusal().c_str();
      continue;
    }
    ASSERT_TRUE(read) << file::savedRefusal().c_str();
    file::BufferBinary back;
    copy.write(back);
    ASSERT_EQ(back.size(), in.size());
    EXPECT_EQ(memcmp(back.data(), in.data(), in.size()), 0);
    // It reaches the ball, a number all the way (from the world's end, in
    // about a minute).
    Arrivals told;
    told.system = &copy;
    copy.addListener(&told);
    for (int frame = 0; frame < 3000 && copy.sparkCount() > 0; ++frame) {
      copy.update(1.0f / 30.0f);
      if (copy.sparkCount() > 0) {
        const Vector3 &p = copy.spark(0).position;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << frame;
      }
    }
    EXPECT_EQ(told.count, 1);
  }
}

// A spark older than the longest flight, or a place past the world's end,
// is written at the end of its range, where it flies as it did.
TEST(SparkSystem, AnAgeOrPlacePastItsRangeIsWrittenAtItsEnd) {
  Random::globalSeed(5);
  video::SparkSystem system;
  system.emit(1, Vector3(70000, 0, 0));
  system.spark(0).age = 75.0;
  file::BufferBinary record;
  system.write(record);
  record.seek(0);
  video::SparkSystem copy;
  ASSERT_TRUE(copy.read(record));
  EXPECT_EQ(copy.spark(0).age, video::SparkSystem::longestFlight);
  EXPECT_EQ(copy.spark(0).position.x, 65536.0f);
}
