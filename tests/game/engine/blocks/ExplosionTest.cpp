/*
 * Tests for Explosion cover how its radius grows with age and when it dies, which blocks it breaks
 * during play and what they score, the explosion a bomb-powered ball leaves when it hits a block,
 * and its saved record. The fixture's explode helper builds an Explosion on the fixture's level,
 * places it, sets its group and passes it to the level with addExplosion. Tests then drive it
 * either by calling update themselves or through the level's object list, which also removes waves
 * once they are dead.
 */
#include "gamesupport/BlockWorld.h"

#include "file/BufferBinary.h"
#include "gamesupport/SavedFieldCases.h"
#include "tumblix/engine/blocks/Explosion.h"
#include "tumblix/engine/effects/GroupScoreDrop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using blocktest::BlockWorld;

namespace {

class ExplosionTest : public BlockWorld {
protected:
  // A wave of the group at the point, handed to the level.
  Explosion *explode(const math::Vector3 &at, unsigned group) {
    auto *explosion = new Explosion(*level);
    explosion->position = at;
    explosion->setGroup(group);
    level->addExplosion(explosion);
    return explosion;
  }
};

} // namespace

TEST_F(ExplosionTest, TheRadiusGrowsToTenAndAHalfAndTheWaveDiesWhenItGetsThere) {
  Explosion *explosion = explode(math::Vector3(), 1);
  EXPECT_EQ(explosion->radius(), 0.0f);
  explosion->update(0.1f);
  // A third of the 0.3 s lifetime gives half the 10.5 radius, so the growth is not linear in age.
  EXPECT_NEAR(explosion->radius(), 5.25f, 1e-5f);
  EXPECT_FALSE(explosion->isDead());

  // At 0.2999 s the wave is just short of its lifetime: still alive and not yet full size.
  Explosion *late = explode(math::Vector3(), 1);
  late->update(0.2999f);
  EXPECT_FALSE(late->isDead());
  EXPECT_LT(late->radius(), 10.5f);
  // The full radius is reached in the last update.
  Explosion *last = explode(math::Vector3(), 1);
  last->update(0.3f);
  EXPECT_FLOAT_EQ(last->radius(), 10.5f);
  EXPECT_TRUE(last->isDead());
  // Age stops at the lifetime; a later update leaves it at 0.3.
  last->update(0.1f);
  EXPECT_FLOAT_EQ(last->age(), 0.3f);
  // Updating by zero ages nothing, yet the level drops the one dead wave and keeps the two at 0.1
  // s and 0.2999 s.
  level->objects().update<Explosion>(0.0f);
  EXPECT_EQ(level->objects().all<Explosion>().size(), 2u);
}

// Blocks sit 3 units apart: near and unbreakable are 3 out, stone 6, bonus and round about 8.49.
// Edge is moved to exactly 10.5 and far is at 12.
TEST_F(ExplosionTest, BlastsLiveNormalAndStoneBlocksWithoutAGroupWithinTheRadius) {
  level->setState(Level::PLAYING);
  Block *near = addBlock(Block::NORMAL, 0, 1, 0);
  Block *stone = addBlock(Block::STONE, COLOR_NONE, 0, 2);
  Block *bonus = addBlock(Block::BONUS, 1, -2, -2);
  Block *unbreakable = addBlock(Block::UNBREAKABLE, COLOR_NONE, 0, -1);
  Block *round = addBlock(Block::ROUND, COLOR_NONE, 2, 2);
  Block *grouped = addBlock(Block::NORMAL, 0, -1, 0);
  grouped->setGroup(9);
  // 10.5 units out: the wave never passes it (closer than the radius only).
  Block *edge = addBlock(Block::NORMAL, 0, 3, 0);
  edge->setPosition(math::Vector3(10.5f, 0.0f, 0.0f));
  Block *far = addBlock(Block::NORMAL, 0, 4, 0);

  Explosion *explosion = explode(math::Vector3(), 5);
  // At 0.1 s the wave has passed 3 units but not 6.
  explosion->update(0.1f);
  EXPECT_TRUE(near->isDead());
  EXPECT_EQ(near->group(), 5u);
  EXPECT_FALSE(stone->isDead());
  // With a total age of 0.3 s the radius reaches 10.5 and the wave passes stone at 6.
  explosion->update(0.2f);
  EXPECT_TRUE(stone->isDead());
  EXPECT_EQ(stone->group(), 5u);
  for (Block *kept : {bonus, unbreakable, round, grouped, edge, far}) {
    EXPECT_FALSE(kept->isDead());
  }
  // A block that already has a group keeps it and survives, even at distance 3.
  EXPECT_EQ(grouped->group(), 9u);
  EXPECT_EQ(bonus->group(), 0u);
  // The blasted blocks broke quietly into one drop of the group.
  EXPECT_FALSE(played(L"blockHit"));
  ASSERT_EQ(level->objects().all<GroupScoreDrop>().size(), 1u);
  EXPECT_EQ(level->objects().all<GroupScoreDrop>()[0]->id(), 5u);
  // Two blocks at 25 points each; no bonus is set here.
  EXPECT_EQ(level->objects().all<GroupScoreDrop>()[0]->points(), 50u);
}

// In every state but PLAYING, 0.3 s carries the wave to its end and the level removes it, while
// the block 3 units away stays whole.
TEST_F(ExplosionTest, OutOfPlayTheWaveBreaksNothing) {
  Block *block = addBlock(Block::NORMAL, 0, 1, 0);
  for (int32_t state : {int32_t(Level::NOT_BEGUN), int32_t(Level::BALL_INTRO),
                        int32_t(Level::COMPLETING), int32_t(Level::COMPLETE)}) {
    level->setState(state);
    explode(math::Vector3(), 2);
    level->objects().update<Explosion>(0.3f);
    EXPECT_TRUE(level->objects().all<Explosion>().isEmpty());
    EXPECT_FALSE(block->isDead()) << state;
  }
}

TEST_F(ExplosionTest, ABombHitInAFieldOfOneColourScoresOneGroupDrop) {
  ASSERT_TRUE(soundOpen);
  level->setState(Level::PLAYING);
  // Colour 3 is charged with a count of 2, so each of its blocks scores 25 × 2 = 50.
  level->setBonus(3, 2);
  for (int column = -6; column <= 6; ++column)
    for (int row = -6; row <= 6; ++row)
      addBlock(Block::NORMAL, 3, column, row);
  Block *hit = grid().blockAt(0, 0);
  // The explosion bursts at the ball's point (0, -1), not at the hit block's centre.
  ball().setPosition(math::Vector3(0.0f, -1.0f, 0.0f));
  ball().setPower(Ball::BOMB);
  touch(*hit);
  // The block breaks only when it updates after the touch.
  hit->update(1.0f / 30.0f);
  ASSERT_TRUE(hit->isDead());
  EXPECT_TRUE(played(L"explosion"));
  ASSERT_EQ(level->objects().all<Explosion>().size(), 1u);
  const Explosion *explosion = level->objects().all<Explosion>()[0];
  EXPECT_EQ(explosion->group(), hit->group());
  EXPECT_EQ(explosion->color(), 3u);
  EXPECT_EQ(explosion->position, math::Vector3(0.0f, -1.0f, 0.0f));

  // Twelve frames of 1/30 s make 0.4 s, past the 0.3 s lifetime.
  for (int frame = 0; frame < 12; ++frame)
    level->objects().update<Explosion>(1.0f / 30.0f);
  EXPECT_TRUE(level->objects().all<Explosion>().isEmpty());
  // Every block closer than 10.5 to the hit broke into the bomb's group.
  uint32_t blasted = 0;
  for (int column = -6; column <= 6; ++column)
    for (int row = -6; row <= 6; ++row) {
      const Block *block = grid().blockAt(column, row);
      const float dx = 3.0f * float(column), dy = 3.0f * float(row) + 1.0f;
      // Distances are measured from (0, -1). Block (3, 0) gives sqrt(81 + 1) ≈ 9.06, so it is
      // reached; block (0, -4) gives dy = -11, so it is not.
      const bool reached = std::sqrt(dx * dx + dy * dy) < 10.5f;
      EXPECT_EQ(block->isDead(), reached) << column << ", " << row;
      if (reached && block != hit) {
        EXPECT_EQ(block->group(), hit->group());
        ++blasted;
      }
    }
  EXPECT_GT(blasted, 30u);
  // The hit block counts as broken along with those the wave reached.
  EXPECT_EQ(level->blocksBroken(), blasted + 1);
  EXPECT_TRUE(level->objects().all<ScoreDrop>().isEmpty());
  ASSERT_EQ(level->objects().all<GroupScoreDrop>().size(), 1u);
  // Each block of the charged colour scores 25 times the bonus count.
  EXPECT_EQ(level->objects().all<GroupScoreDrop>()[0]->points(), 50u * (blasted + 1));
}

TEST_F(ExplosionTest, TheRecordRoundTripsAndACutRecordIsRefused) {
  Explosion written(*level);
  written.position = math::Vector3(4.5f, -7.25f, 0.0f);
  written.setColor(4);
  written.setGroup(70000 + 12);
  written.update(0.125f);
  file::BufferBinary out;
  written.write(out);
  // The record has a fixed size, whatever the values.
  EXPECT_EQ(out.size(), Explosion::recordBytes);
  out.seek(0);
  Explosion read(*level);
  ASSERT_TRUE(read.read(out));
  EXPECT_EQ(read.position, written.position);
  EXPECT_EQ(read.age(), 0.125f);
  EXPECT_EQ(read.color(), 4u);
  // The group is kept in 16 bits.
  EXPECT_EQ(read.group(), (70000u + 12u) & 0xFFFFu);
  EXPECT_FALSE(read.isDead());

  // After a further second the age passes the lifetime, and the dead state comes back from the
  // record.
  written.update(1.0f);
  file::BufferBinary dead;
  written.write(dead);
  dead.seek(0);
  Explosion finished(*level);
  ASSERT_TRUE(finished.read(dead));
  EXPECT_TRUE(finished.isDead());

  file::BufferBinary cut;
  written.write(cut);
  // One byte short is refused, and the reader keeps its fresh state: age 0 and alive.
  cut.resize(Explosion::recordBytes - 1);
  cut.seek(0);
  Explosion untouched(*level);
  EXPECT_FALSE(untouched.read(cut));
  EXPECT_EQ(untouched.age(), 0.0f);
  EXPECT_FALSE(untouched.isDead());
}

// Its place within the world, its age within its lifetime and a frame:
// past either it is refused with the field named; at either end taken,
// written back as read, and the wave plays out.
TEST_F(ExplosionTest, EachFloatOfTheRecordIsRefusedPastItsRangeOrTakenAndPlayed) {
  Explosion written(*level);
  written.position = math::Vector3(4.5f, -7.25f, 0.0f);
  written.setGroup(3);
  written.update(0.125f);
  file::BufferBinary out;
  written.write(out);
  std::unique_ptr<Explosion> read;
  // It bursts where the ball struck a block: within the level's reach.
  const file::SavedRange reach = gametest::reachOf(*level);
  gametest::SavedRecordCalls calls;
  // Each case reads into a new Explosion so no state carries over from an earlier one.
  calls.read = [&](file::ByteProducer &in) {
    read = std::make_unique<Explosion>(*level);
    return read->read(in);
  };
  // Steps in 1/30 s frames for the given time, then expects the wave to have ended.
  calls.play = [&](float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f)
      read->update(1.0f / 30.0f);
    EXPECT_TRUE(read->isDead());
  };
  calls.write = [&](file::ByteReceiver &out) { read->write(out); };
  // Fields are x at byte 0, y at byte 4 and age at byte 8. x and y are also checked against the
  // level's reach.
  gametest::expectSavedFields(
      std::string(reinterpret_cast<const char *>(out.data()), out.size()),
      {{"x", L"an explosion's position", 0, savedbounds::coordinate, true, &reach},
       {"y", L"an explosion's position", 4, savedbounds::coordinate, true, &reach},
       {"age", L"an explosion's age", 8, Explosion::ageRange}},
      calls);
}
