// The lists the ball's saved record drives: a trail record that would keep
// its points for as long as the level is played is refused, naming the
// field, and a level read from any record it takes keeps the trail at its
// length; a saved bomb anchor far from the ball drops a few effects.

#include "gamesupport/PlayWorld.h"

#include "file/BufferBinary.h"
#include "gamesupport/LevelFileBytes.h"
#include "particle/Effect3DList.h"
#include "particle/Effect3DRegistry.h"
#include "tumblix/engine/records/SavedValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using blocktest::TestLevel;
using leveltest::CurrentEngineWorld;

namespace {

constexpr float frame = 1.0f / 30.0f;

class BallSavedListsTest : public CurrentEngineWorld {};

void putFloat(std::string &bytes, size_t at, float value) { std::memcpy(&bytes[at], &value, 4); }

} // namespace

TEST_F(BallSavedListsTest, ATrailThatWouldNeverAgeIsRefusedAndOneTakenStaysAtItsLength) {
  play();
  ASSERT_EQ(ball().state(), Ball::PLAYING);
  const uint32_t points = ball().trail().pointCount();
  ASSERT_GT(points, 1u);
  const std::string written = gametest::stateOf(*level);
  // The trail ends the ball's record, which follows the level's state and
  // state time.
  file::BufferBinary ballRecord;
  ball().write(ballRecord);
  const size_t clockAt = 1 + 4 + ballRecord.size() - (4 + 2 + 12 * points);
  const size_t firstTimeAt = clockAt + 4 + 2 + 2 * 4;
  float savedClock;
  std::memcpy(&savedClock, &written[clockAt], 4);
  ASSERT_EQ(double(savedClock), double(float(ball().trail().clock())));

  const float largest = std::numeric_limits<float>::max();
  struct Case {
    const char *name;
    size_t at;
    float value;
    // Null when the level reads.
    const char *refusal;
  };
  const Case cases[] = {
      {"as saved", clockAt, savedClock, nullptr},
      {"a clock at the longest game", clockAt, 4294967296.0f, nullptr},
      {"a clock a frame no longer moves", clockAt, largest, "trail clock"},
      {"a clock past the longest game", clockAt, 1125899906842624.0f, "trail clock"},
      {"a point later than the clock", firstTimeAt, savedClock + 1.0e6f, "(point 0)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = written;
    putFloat(bytes, c.at, c.value);
    // The earlier points are put at the clock too, so that only the one
    // field is out of place.
    if (c.at == clockAt && c.value > savedClock)
      for (uint32_t i = 0; i < points; ++i)
        putFloat(bytes, firstTimeAt + 12 * i, c.value);
    TestLevel restored(engine);
    file::BufferBinary in;
    gametest::fill(in, bytes);
    savedvalue::clearRefusal();
    testing::internal::CaptureStderr();
    const bool read = restored.readState(in);
    const std::string warned = testing::internal::GetCapturedStderr();
    container::Vector<char> refusal;
    savedvalue::refusal().toUtf8(refusal);
    refusal.push('\0');
    if (c.refusal) {
      EXPECT_FALSE(read);
      // Named for the refusal's line, or in the warning already given.
      EXPECT_TRUE(std::string(refusal.data()).find(c.refusal) != std::string::npos ||
                  warned.find(c.refusal) != std::string::npos)
          << refusal.data() << warned;
    }
    if (!read)
      continue;
    EXPECT_FALSE(c.refusal);
    ASSERT_EQ(restored.ball().state(), Ball::PLAYING);
    // 75 s of play, a point a frame, each gone a second after it came (the
    // points read go within the first second).
    uint32_t most = 0;
    for (int i = 0; i < 75 * 30; ++i) {
      restored.update(frame);
      ASSERT_LE(restored.ball().trail().pointCount(), restored.ball().trail().capacity());
      if (i >= 60)
        most = std::max(most, restored.ball().trail().pointCount());
    }
    ASSERT_EQ(restored.ball().state(), Ball::PLAYING);
    EXPECT_LE(most, 32u);
    EXPECT_GE(restored.ball().trail().pointCount(), 29u);
  }
}

// The bomb power drops an effect every spacing of travel from its anchor.
// A saved anchor far from the ball is none that play leaves (it follows the
// ball each frame); a frame from it drops a few effects, not one for every
// spacing of the way, and the anchor is with the ball after it.
TEST_F(BallSavedListsTest, AFarBombAnchorDropsAFewEffectsAndComesToTheBall) {
  play();
  ball().setPower(Ball::BOMB);
  file::BufferBinary record;
  ball().write(record);
  std::string bytes = gametest::bytesOf(record);
  // Position, region, state, state time, moving flag, control time, power
  // and power time come first.
  const size_t anchorAt = 12 + 2 + 1 + 4 + 1 + 4 + 1 + 4;
  for (float far : {1.0e3f, -6.0e4f}) {
    SCOPED_TRACE(far);
    putFloat(bytes, anchorAt, far);
    file::BufferBinary in;
    gametest::fill(in, bytes);
    ASSERT_TRUE(ball().read(in));
    ASSERT_EQ(ball().power(), Ball::BOMB);
    Effect3DList *ground = level->effects().list(Level::groundEffects());
    ASSERT_NE(ground, nullptr);
    ground->clear();
    ball().update(frame);
    EXPECT_GE(ground->count(), 1u);
    EXPECT_LE(ground->count(), 16u);
    const math::Vector3 d = ball().bombAnchor() - ball().getPosition();
    EXPECT_LE(std::hypot(d.x, d.y), 4.5f);
  }
}
