// Every clock, speed and angle of a saved level at the values a damaged or
// long-lived game holds: the largest float, 2^24 s, 2^31 s and -1. Each is
// either refused with its field named, or taken, played for seconds of
// frames with every value staying finite, written back and read again
// unchanged.

#include "gamesupport/PlayWorld.h"

#include "file/BufferBinary.h"
#include "gamesupport/LevelFileBytes.h"
#include "support/SavedFieldPlaces.h"
#include "tumblix/engine/effects/Trail.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "tumblix/engine/records/SavedValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using blocktest::TestLevel;
using leveltest::CurrentEngineWorld;

namespace {

constexpr float frame = 1.0f / 30.0f;

// Values no field is left at by play, found in the written record to learn
// where each field lies.
constexpr float playTimeMark = 4000.25f;
constexpr float fireSpeedMark = 1111.5f;

// How a field's values are taken: a clock from 0 to the limit, a countdown
// within the limit either way, any finite value, a value within the field's
// range, an angle at any finite value, modulo a turn, or a time within
// seconds (none of the values below).
enum Kind { CLOCK, COUNTDOWN, FINITE, RANGED, PERIODIC, SECONDS };

// Where a field lies: its distance from the level's record start, from the
// play time or from the fire's speed.
enum Anchor { START, PLAY_TIME, FIRE_SPEED };

struct Field {
  const char *name;
  // The words the refusal names it by.
  const wchar_t *named;
  Anchor anchor;
  int offset;
  Kind kind;
  // The range of a RANGED field.
  file::SavedRange range{};
};

// Offsets from the record layouts: the level's state byte and time, then
// the ball's position, region and state before its times; the charge timer
// 13 bytes before the play time, the camera move after the play time and
// the par time; the
// fire's state time 12 bytes before its speed, its phase after its length,
// its two angles after its spoke count, its position before its speed.
const Field fields[] = {
    {"level state time", L"the level's state time", START, 1, CLOCK},
    {"ball state time", L"the ball's state time", START, 5 + 12 + 2 + 1, CLOCK},
    {"ball control time", L"the ball's control time", START, 5 + 12 + 2 + 1 + 4 + 1, CLOCK},
    {"ball power time", L"the ball's power time", START, 5 + 12 + 2 + 1 + 4 + 1 + 4 + 1, SECONDS},
    {"ball grace time", L"the ball's grace time", START, 5 + 12 + 2 + 1 + 4 + 1 + 4 + 1 + 4 + 12,
     SECONDS},
    {"charge timer", L"the level's charge timer", PLAY_TIME, -13, RANGED,
     file::saved::within(0.0, 8.0)},
    {"play time", L"the level's play time", PLAY_TIME, 0, CLOCK},
    {"camera move time", L"the level's camera move time", PLAY_TIME, 4 + 4 + 24, RANGED,
     file::saved::within(0.0, 1.5 + 1.0 / 30.0)},
    {"camera move length", L"the level's camera move length", PLAY_TIME, 4 + 4 + 24 + 4, RANGED,
     file::saved::within(0.0, 1.5)},
    {"shake", L"the level's shake", PLAY_TIME, 4 + 4 + 24 + 4 + 4 + 2, RANGED,
     file::saved::within(0.0, 1.0)},
    {"fire state time", L"a fire's state time", FIRE_SPEED, -12, CLOCK},
    {"fire position", L"a fire's position", FIRE_SPEED, -8, RANGED, savedbounds::coordinate},
    {"fire speed", L"a fire's speed", FIRE_SPEED, 0, RANGED, Fire::speedRange},
    {"fire spoke length", L"a fire's spoke length", FIRE_SPEED, 4, RANGED, Fire::spokeLengthRange},
    {"fire phase", L"a fire's phase", FIRE_SPEED, 8, PERIODIC},
    {"fire last angle", L"a fire's last angle", FIRE_SPEED, 13, PERIODIC},
    {"fire spoke angle", L"a fire's spoke angle", FIRE_SPEED, 17, PERIODIC},
};

const float values[] = {std::numeric_limits<float>::max(), 16777216.0f, 2147483648.0f, -1.0f};

bool taken(const Field &field, float value) {
  switch (field.kind) {
  case CLOCK:
    return value >= 0.0f && double(value) <= savedvalue::clockLimit;
  case COUNTDOWN:
    return std::fabs(double(value)) <= savedvalue::clockLimit;
  case FINITE:
  case PERIODIC:
    return true;
  case RANGED:
    return value >= field.range.low && value <= field.range.high;
  case SECONDS:
    return false;
  }
  return false;
}

size_t find(const std::string &bytes, float mark) {
  char raw[4];
  std::memcpy(raw, &mark, 4);
  const size_t at = bytes.find(std::string(raw, 4));
  EXPECT_NE(at, std::string::npos) << mark;
  EXPECT_EQ(bytes.find(std::string(raw, 4), at + 1), std::string::npos) << mark;
  return at;
}

void patch(std::string &bytes, size_t at, float value) {
  ASSERT_LE(at + 4, bytes.size());
  std::memcpy(&bytes[at], &value, 4);
}

float floatAt(const std::string &bytes, size_t at) {
  float value;
  std::memcpy(&value, &bytes[at], 4);
  return value;
}

bool finite(const math::Vector3 &v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class SavedFieldsTest : public CurrentEngineWorld {
protected:
  // A level in play with a fire far from the ball, its fields at their marks.
  std::string markedState() {
    play();
    auto *fire = new Fire(*level);
    level->objects().add(fire);
    fire->setSpokes(math::Vector3(40.0f, 40.0f, 0.0f), fireSpeedMark, 5.0f, 30.0f, 3);
    fire->reset();
    level->setPlayTime(playTimeMark);
    return gametest::stateOf(*level);
  }

  static const Fire *fireOf(const Level &level) {
    const auto &fires = level.objects().all<Fire>();
    return fires.size() == 1 ? fires[0] : nullptr;
  }

  // Written back, the level reads again and writes the same.
  void expectSavedBack(const TestLevel &level) {
    const std::string back = gametest::stateOf(level);
    TestLevel again(engine);
    file::BufferBinary reread;
    gametest::fill(reread, back);
    ASSERT_TRUE(again.readState(reread)) << gametest::utf8(savedvalue::refusal());
    EXPECT_EQ(gametest::stateOf(again), back);
  }

  // The restored level's fire and clocks are all numbers.
  static void expectFinite(const Level &level) {
    EXPECT_TRUE(std::isfinite(level.playTime()));
    EXPECT_TRUE(std::isfinite(level.stateTime()));
    const Fire *fire = fireOf(level);
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(std::isfinite(fire->runningAngle()));
    EXPECT_TRUE(std::isfinite(fire->lastAngle()));
    EXPECT_TRUE(std::isfinite(fire->spokeAngle()));
    for (const math::Vector3 &tip : fire->spokeTips())
      EXPECT_TRUE(finite(tip));
  }
};

} // namespace

TEST_F(SavedFieldsTest, EachClockSpeedAndAngleIsRefusedByNameOrPlaysAndIsWrittenBack) {
  const std::string written = markedState();
  const size_t start = 0, playTime = find(written, playTimeMark),
               fireSpeed = find(written, fireSpeedMark);
  ASSERT_EQ(floatAt(written, fireSpeed + 8), 30.0f) << "the fire's phase lies after its length";
  for (const Field &field : fields) {
    const size_t at = (field.anchor == START       ? start
                       : field.anchor == PLAY_TIME ? playTime
                                                   : fireSpeed) +
                      size_t(field.offset);
    for (float value : values) {
      SCOPED_TRACE(testing::Message() << field.name << " at " << value);
      std::string bytes = written;
      patch(bytes, at, value);
      TestLevel restored(engine);
      file::BufferBinary in;
      gametest::fill(in, bytes);
      testing::internal::CaptureStderr();
      const bool read = restored.readState(in);
      const std::string log = testing::internal::GetCapturedStderr();
      if (!taken(field, value)) {
        EXPECT_FALSE(read);
        EXPECT_TRUE(savedvalue::refusal().startsWith(field.named))
            << gametest::utf8(savedvalue::refusal());
        EXPECT_NE(log.find(gametest::utf8(String(field.named))), std::string::npos) << log;
        continue;
      }
      ASSERT_TRUE(read) << log;
      // Seconds of play, every value a number all the way.
      for (int i = 0; i < 90; ++i) {
        restored.update(frame);
        expectFinite(restored);
      }
      expectSavedBack(restored);
    }
  }
}

// A level far into play, its ball's trail clock as far, with a fire turning
// at the largest speed a level gives: its spokes keep their place as numbers
// and move, the trail keeps its length, and the level saves and reads back.
TEST_F(SavedFieldsTest, AFireAtTheLargestSpeedLongIntoPlayTurnsAndIsSavedBack) {
  const float fastest = float(Fire::maxSpeed);
  std::string bytes = markedState();
  patch(bytes, find(bytes, playTimeMark), 16777216.0f);
  patch(bytes, find(bytes, fireSpeedMark), fastest);
  // The trail ends the ball's record, which follows the level's state and
  // state time.
  file::BufferBinary ballRecord;
  ball().write(ballRecord);
  const size_t trailClockAt =
      1 + 4 + ballRecord.size() - (4 + 2 + 12 * size_t(ball().trail().pointCount()));
  ASSERT_EQ(floatAt(bytes, trailClockAt), float(ball().trail().clock()));
  patch(bytes, trailClockAt, 16777216.0f);
  TestLevel restored(engine);
  file::BufferBinary in;
  gametest::fill(in, bytes);
  ASSERT_TRUE(restored.readState(in)) << gametest::utf8(savedvalue::refusal());
  restored.update(frame);
  const Fire *fire = fireOf(restored);
  ASSERT_NE(fire, nullptr);
  bool moved = false;
  for (int i = 0; i < 90; ++i) {
    const float angle = fire->spokeAngle();
    const math::Vector3 tip = fire->spokeTips()[0];
    restored.update(frame);
    expectFinite(restored);
    moved = moved || fire->spokeAngle() != angle || !(fire->spokeTips()[0] == tip);
  }
  EXPECT_TRUE(moved);
  EXPECT_GT(restored.playTime(), 16777216.0);
  // The trail's clock moves on, so its points age and it keeps about a
  // second's worth of them, as it does at the start of a game.
  const Trail &trail = restored.ball().trail();
  EXPECT_GT(trail.clock(), 16777216.0);
  EXPECT_LE(trail.pointCount(), ball().trail().pointCount() + 40u);
  for (uint32_t i = 0; i < trail.pointCount(); ++i)
    EXPECT_GE(trail.time(i), trail.clock() - 2.0) << i;

  expectSavedBack(restored);
  EXPECT_EQ(fireOf(restored)->speed(), fastest);
}

// A game left open past the longest time a saved clock holds is saved with
// its clocks held to that time, so that the next start takes it rather than
// refusing the file: the level's play time and state time, kept in double
// precision, are written as the limit and read back.
TEST_F(SavedFieldsTest, AClockPlayedPastTheLimitIsSavedAsOneTheReaderTakes) {
  play();
  for (double seconds : {savedvalue::clockLimit + 1.0, savedvalue::clockLimit * 8.0}) {
    SCOPED_TRACE(seconds);
    level->setPlayTime(seconds);
    level->setStateTime(seconds);
    TestLevel restored(engine);
    file::BufferBinary in;
    gametest::fill(in, gametest::stateOf(*level));
    savedvalue::clearRefusal();
    ASSERT_TRUE(restored.readState(in)) << gametest::utf8(savedvalue::refusal());
    EXPECT_EQ(restored.playTime(), savedvalue::clockLimit);
    EXPECT_EQ(restored.stateTime(), savedvalue::clockLimit);
  }
}

namespace {

// A level field's range, by the name its refusal gives it and the how-many-
// th value of that name it is (a point's x, y and z share one).
struct Range {
  const wchar_t *field;
  uint32_t nth;
  double low, high;
  // Whether a value at either end plays: a ball start at the world's edge
  // is refused anyway, out of the block grid's reach.
  bool endsPlay = true;
};

// The f32 at or beyond each end: an end no f32 holds is taken as the
// nearest one outside it.
float lowEnd(double low) {
  const float f = float(low);
  return double(f) <= low ? f : std::nextafter(f, -INFINITY);
}
float highEnd(double high) {
  const float f = float(high);
  return double(f) >= high ? f : std::nextafter(f, INFINITY);
}

class LevelRangesTest : public SavedFieldsTest {
protected:
  // A level in play with a fire, its camera closing in on the ball.
  std::string movingState() {
    markedState();
    const math::Vector3 at = level->camera().position();
    level->moveCamera(at, math::Vector3(at.x + 3.0f, at.y, 27.5f), 1.0f, true);
    level->stepCameraMove(0.25f);
    return gametest::stateOf(*level);
  }

  // Notes where each named value lies in the bytes.
  void notePlaces(const std::string &bytes, savedtest::NotingBuffer &noting) {
    savedtest::fill(noting, bytes);
    TestLevel read(engine);
    EXPECT_TRUE(read.readState(noting)) << gametest::utf8(savedvalue::refusal());
  }

  static bool refusedNaming(TestLevel &restored, const std::string &bytes, const wchar_t *field) {
    file::BufferBinary in;
    gametest::fill(in, bytes);
    testing::internal::CaptureStderr();
    const bool read = restored.readState(in);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(read);
    EXPECT_TRUE(savedvalue::refusal().startsWith(field)) << gametest::utf8(savedvalue::refusal());
    EXPECT_NE(log.find(gametest::utf8(String(field))), std::string::npos) << log;
    return !read;
  }
};

} // namespace

// The level's own floats: at each end of its range a value is taken, plays
// for seconds with every value a number and is written back; just past
// either end, or not a number, it is refused with the field named.
TEST_F(LevelRangesTest, EachOfTheLevelsFloatsIsTakenWithinItsRangeAndRefusedByNameBeyond) {
  const double clock = 4294967296.0, world = 65536.0, close = 27.5, home = 55.0;
  const Range ranges[] = {
      {L"the level's state time", 0, 0.0, clock},
      {L"the level's charge timer", 0, 0.0, 8.0},
      {L"the level's play time", 0, 0.0, clock},
      {L"the level's camera move start", 0, -world, world},
      {L"the level's camera move start", 2, close, home},
      {L"the level's camera move end", 1, -world, world},
      {L"the level's camera move end", 2, close, home},
      {L"the level's camera move time", 0, 0.0, 1.5 + 1.0 / 30.0},
      {L"the level's camera move length", 0, 0.0, 1.5},
      {L"the level's shake", 0, 0.0, 1.0},
      {L"the level's camera position", 0, -world, world},
      {L"the level's camera position", 1, -world, world},
      {L"the level's camera position", 2, close, home},
      {L"the level's ball start", 0, -world, world, false},
      {L"the level's ball start", 1, -world, world, false},
  };
  const std::string written = movingState();
  savedtest::NotingBuffer places;
  notePlaces(written, places);
  for (const Range &range : ranges) {
    uint32_t at = 0;
    ASSERT_TRUE(places.placeOf(range.field, range.nth, at))
        << gametest::utf8(String(range.field)) << " " << range.nth;
    const float low = lowEnd(range.low), high = highEnd(range.high);
    for (float value :
         {std::nextafter(low, -INFINITY), std::nextafter(high, INFINITY), std::nanf("")}) {
      SCOPED_TRACE(testing::Message()
                   << gametest::utf8(String(range.field)) << " " << range.nth << " at " << value);
      TestLevel restored(engine);
      refusedNaming(restored, savedtest::withFloat(written, at, value), range.field);
    }
    if (!range.endsPlay)
      continue;
    for (float value : {low, high}) {
      SCOPED_TRACE(testing::Message()
                   << gametest::utf8(String(range.field)) << " " << range.nth << " at " << value);
      TestLevel restored(engine);
      file::BufferBinary in;
      gametest::fill(in, savedtest::withFloat(written, at, value));
      ASSERT_TRUE(restored.readState(in)) << gametest::utf8(savedvalue::refusal());
      for (int i = 0; i < 90; ++i) {
        restored.update(frame);
        expectFinite(restored);
        EXPECT_TRUE(finite(restored.camera().position()));
      }
      expectSavedBack(restored);
    }
  }
}

// A camera move far along a length no move has is refused, naming the
// field; one within the longest move play starts ends, and the camera
// follows the ball again.
TEST_F(LevelRangesTest, ACameraMoveEndsWithinItsLengthSoTheCameraFollowsTheBallAgain) {
  struct Case {
    const char *what;
    float elapsed, duration;
    const wchar_t *refused; // null: taken
  };
  const Case cases[] = {
      {"2^24 s into a move of 2^32 s", 16777216.0f, 4294967296.0f, L"the level's camera move time"},
      {"just begun on a move of 2^32 s", 0.0f, 4294967296.0f, L"the level's camera move length"},
      {"just begun on the longest move", 0.0f, 1.5f, nullptr},
      {"a frame past the longest move's end", 1.5f + 1.0f / 30.0f, 1.5f, nullptr},
  };
  const std::string written = movingState();
  savedtest::NotingBuffer places;
  notePlaces(written, places);
  uint32_t elapsedAt = 0, durationAt = 0;
  ASSERT_TRUE(places.placeOf(L"the level's camera move time", 0, elapsedAt));
  ASSERT_TRUE(places.placeOf(L"the level's camera move length", 0, durationAt));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = savedtest::withFloat(
        savedtest::withFloat(written, elapsedAt, c.elapsed), durationAt, c.duration);
    TestLevel restored(engine);
    if (c.refused) {
      refusedNaming(restored, bytes, c.refused);
      continue;
    }
    file::BufferBinary in;
    gametest::fill(in, bytes);
    ASSERT_TRUE(restored.readState(in)) << gametest::utf8(savedvalue::refusal());
    ASSERT_TRUE(restored.cameraMove().moveXY);
    restored.setFitsOnScreen(false);
    for (int i = 0; i < 50; ++i)
      restored.update(frame);
    EXPECT_FALSE(restored.cameraMove().moveXY);
    // The ball far to the camera's right: the camera follows it.
    const math::Vector3 camera = restored.camera().position();
    restored.ball().setPosition(math::Vector3(camera.x + 15.0f, camera.y, 0.0f));
    restored.update(frame);
    EXPECT_GT(restored.camera().position().x, camera.x + 1.0f);
  }
}
