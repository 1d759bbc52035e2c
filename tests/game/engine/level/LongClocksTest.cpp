// Clocks that run as long as the player stays in a level or a state: however
// old, each frame of 1/30 s moves them by 1/30 s (as floats they stopped at
// 2^20 s), and a saved level keeps them as the floats it always kept.

#include "gamesupport/PlayWorld.h"

#include "file/BufferBinary.h"
#include "gamesupport/LevelFileBytes.h"
#include "tumblix/engine/hazards/Chomp.h"

#include <gtest/gtest.h>

#include <string>

using blocktest::TestLevel;
using leveltest::CurrentEngineWorld;

namespace {

constexpr float frame = 1.0f / 30.0f;

using gametest::stateOf;

class LongClocksTest : public CurrentEngineWorld {};

} // namespace

TEST_F(LongClocksTest, EveryFrameMovesTheLevelsTheBallsAndAnIdleHazardsClocksAtAnyAge) {
  play();
  ASSERT_EQ(level->state(), Level::PLAYING);
  ASSERT_EQ(ball().state(), Ball::PLAYING);
  // Far from the ball: it stays idle, its clock running its idle animation.
  auto *chomp = new Chomp(*level);
  chomp->setCell(math::Vector2i(20, 20));
  level->objects().add(chomp);

  const char *names[] = {"level play", "level state", "ball state", "chomp state"};
  for (double age : {1048576.0, 2147483648.0}) {
    SCOPED_TRACE(age);
    level->setPlayTime(age);
    level->setStateTime(age);
    ball().update(float(age - ball().stateTime()));
    chomp->update(float(age - chomp->stateTime()));
    for (int i = 0; i < 3; ++i) {
      const double before[] = {level->playTime(), level->stateTime(), ball().stateTime(),
                               chomp->stateTime()};
      level->update(frame);
      const double after[] = {level->playTime(), level->stateTime(), ball().stateTime(),
                              chomp->stateTime()};
      for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(after[k] - before[k], frame, 1e-6) << names[k];
    }
    ASSERT_EQ(level->state(), Level::PLAYING);
    ASSERT_EQ(chomp->state(), Chomp::IDLE);

    // The record holds each clock it keeps as the float nearest to it (a
    // chomp's record is its cell alone).
    const std::string written = stateOf(*level);
    TestLevel restored(engine);
    file::BufferBinary in;
    gametest::fill(in, written);
    ASSERT_TRUE(restored.readState(in));
    const double read[] = {restored.playTime(), restored.stateTime(), restored.ball().stateTime()};
    const double kept[] = {level->playTime(), level->stateTime(), ball().stateTime()};
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(read[k], double(float(kept[k]))) << names[k];
    EXPECT_EQ(stateOf(restored), written);
  }
}
