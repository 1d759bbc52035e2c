/*
 * Tests how a neutron fades and slows with age, how nuclear hits throw neutrons and how neutrons
 * break blocks, and how its saved record is written, read back and range-checked. The fixture's
 * launch hands each new neutron to the level, and step runs one frame in a fixed order: neutron
 * hits, then block updates, then neutron updates. The record tests overwrite single four-byte
 * fields of a valid record and clear the saved refusal before each read, so the message checked is
 * the one from that read.
 */
#include "gamesupport/BlockWorld.h"

#include "file/BufferBinary.h"
#include "file/SavedFloat.h"
#include "gamesupport/SavedFieldCases.h"
#include "tumblix/engine/blocks/Explosion.h"
#include "tumblix/engine/effects/GroupScoreDrop.h"
#include "tumblix/engine/effects/Neutron.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using blocktest::BlockWorld;

namespace {

// Compares with exact equality, so it is used only where no arithmetic should have touched the
// value: stopped or untouched positions, or fields read back from a record.
void expectAt(const math::Vector2 &actual, float x, float y) {
  EXPECT_EQ(actual.x, x);
  EXPECT_EQ(actual.y, y);
}

// One frame at thirty per second, so 30 steps make one second and 15 make half of one.
constexpr float frame = 1.0f / 30.0f;

class NeutronTest : public BlockWorld {
protected:
  // Launches with colour index 0 and the given source group, then gives the neutron to the level;
  // the test keeps only the pointer to inspect it and never deletes it.
  Neutron *launch(const math::Vector2 &at, const math::Vector2 &velocity, unsigned source) {
    auto *neutron = new Neutron(*level);
    neutron->launch(at, velocity, 0, source);
    level->addNeutron(neutron);
    return neutron;
  }
  // The level's neutron steps: hits, the blocks, then the neutrons.
  void step() {
    level->neutronHits();
    level->updateBlocks(frame);
    level->objects().update<Neutron>(frame);
  }
};

} // namespace

// Opacity is 1 up to 0.75 s, then falls linearly to 0 at 1.5 s: at 1.125 it is (1.5 - 1.125) /
// 0.75 = 0.5, and at 1.4 it is 0.1 / 0.75 = 0.1333.
TEST_F(NeutronTest, OpaqueForThreeQuartersOfASecondThenFadingOutByOneAndAHalf) {
  struct Case {
    float age;
    float opacity;
  };
  for (const Case &c : {Case{0.0f, 1.0f}, Case{0.74f, 1.0f}, Case{0.75f, 1.0f}, Case{1.125f, 0.5f},
                        Case{1.4f, 0.1333333f}}) {
    // Each case uses a fresh neutron, so one update of c.age brings it from age 0 straight to that
    // age.
    Neutron neutron(*level);
    neutron.update(c.age);
    EXPECT_FALSE(neutron.isDead()) << c.age;
    EXPECT_NEAR(neutron.opacity(), c.opacity, 1e-5f) << c.age;
  }
  Neutron gone(*level);
  gone.update(1.5f);
  EXPECT_TRUE(gone.isDead());
  EXPECT_EQ(gone.opacity(), 0.0f);
}

// After 30 frames the free neutron's speed of 6 has fallen to 0.3 × 6 = 1.8, and it has moved more
// than 1.8 but less than the 6 a constant speed would give. The stopped one keeps its place
// exactly and has zero velocity.
TEST_F(NeutronTest, SlowsToThreeTenthsOfItsSpeedInASecondAndAStoppedOneStillDies) {
  Neutron *free = launch(math::Vector2(), math::Vector2(6.0f, 0.0f), 1);
  Neutron *stopped = launch(math::Vector2(2.0f, 5.0f), math::Vector2(0.0f, 6.0f), 1);
  stopped->stop();
  for (int i = 0; i < 30; ++i)
    level->objects().update<Neutron>(frame);
  EXPECT_NEAR(free->velocity().x, 1.8f, 1e-4f);
  EXPECT_GT(free->position().x, 1.8f);
  EXPECT_LT(free->position().x, 6.0f);
  EXPECT_TRUE(stopped->stopped());
  expectAt(stopped->position(), 2.0f, 5.0f);
  expectAt(stopped->velocity(), 0.0f, 0.0f);
  // 44 frames is about 1.467 s, still inside the 1.5 s lifetime, so both neutrons remain; 46
  // frames is about 1.533 s, so both are gone, including the stopped one.
  for (int i = 0; i < 14; ++i)
    level->objects().update<Neutron>(frame);
  EXPECT_EQ(level->objects().all<Neutron>().size(), 2u);
  for (int i = 0; i < 2; ++i)
    level->objects().update<Neutron>(frame);
  EXPECT_TRUE(level->objects().all<Neutron>().isEmpty());
}

TEST_F(NeutronTest, ANuclearHitThrowsTwoNeutronsOfItsGroupFromItsCentre) {
  // played() needs open sound; without it the sound check could not pass.
  ASSERT_TRUE(soundOpen);
  // Colour 4 at column 2, row 1; with cells three units wide, the centre is at (6, 3), which is
  // where both neutrons must start.
  Block *block = addBlock(Block::NORMAL, 4, 2, 1);
  ball().setPower(Ball::NUCLEAR);
  touch(*block);
  block->update(frame);
  ASSERT_TRUE(block->isDead());
  EXPECT_TRUE(played(L"neutron"));
  EXPECT_EQ(effects(Level::blockEffects(), L"neutronPop").size(), 1u);
  ASSERT_EQ(level->objects().all<Neutron>().size(), 2u);
  for (const Neutron *neutron : level->objects().all<Neutron>()) {
    expectAt(neutron->position(), 6.0f, 3.0f);
    EXPECT_NEAR(neutron->velocity().length(), 6.0f, 1e-4f);
    EXPECT_EQ(neutron->colorIndex(), 4u);
    EXPECT_EQ(neutron->source(), block->group());
  }
}

// Three neutrons fly along +x, one at the height of each block. Normal and stone blocks break and
// give up their cells, while the unbreakable block stays in its cell. Every neutron, including the
// one meeting the unbreakable block, ends up stopped.
TEST_F(NeutronTest, HitsBreakTheNormalAndStoneBlocksTheyMeetAndStopOnAnyBlock) {
  addBlock(Block::NORMAL, 2, 1, 0);
  addBlock(Block::STONE, COLOR_NONE, 1, 2);
  Block *unbreakable = addBlock(Block::UNBREAKABLE, COLOR_NONE, 1, 4);
  Neutron *toNormal = launch(math::Vector2(-0.5f, 0.0f), math::Vector2(6.0f, 0.0f), 11);
  Neutron *toStone = launch(math::Vector2(-0.5f, 6.0f), math::Vector2(6.0f, 0.0f), 11);
  Neutron *toWall = launch(math::Vector2(-0.5f, 12.0f), math::Vector2(6.0f, 0.0f), 11);
  // They reach the blocks' faces (1.5 before the centres) within half a
  // second; then each block breaks into the neutrons' group.
  for (int i = 0; i < 15; ++i)
    step();
  EXPECT_TRUE(toNormal->stopped());
  EXPECT_TRUE(toStone->stopped());
  EXPECT_TRUE(toWall->stopped());
  EXPECT_LT(toNormal->position().x, 1.5f);
  EXPECT_EQ(grid().blockAt(1, 0), nullptr);
  EXPECT_EQ(grid().blockAt(1, 2), nullptr);
  EXPECT_EQ(grid().blockAt(1, 4), unbreakable);
  // Both broken blocks scored into one drop of the group, and each threw
  // two neutrons of its own.
  ASSERT_EQ(level->objects().all<GroupScoreDrop>().size(), 1u);
  EXPECT_EQ(level->objects().all<GroupScoreDrop>()[0]->id(), 11u);
  EXPECT_EQ(level->objects().all<GroupScoreDrop>()[0]->points(), 50u);
  // The three launched neutrons, plus the two thrown by each of the two broken blocks.
  EXPECT_EQ(level->objects().all<Neutron>().size(), 3u + 4u);
}

// After age 0.5, stop() zeroes the velocity, so the record carries zero velocity and the stopped
// flag. A source of 65535 checks that the largest 16-bit group survives the round trip.
TEST_F(NeutronTest, TheRecordIsTwentyFiveBytesAndRoundTrips) {
  Neutron written(*level);
  written.launch(math::Vector2(1.5f, -2.25f), math::Vector2(0.5f, 4.0f), 5, 65535);
  written.update(0.5f);
  written.stop();
  file::BufferBinary out;
  written.write(out);
  EXPECT_EQ(out.size(), 25u);
  out.seek(0);
  Neutron read(*level);
  ASSERT_TRUE(read.read(out));
  expectAt(read.position(), written.position().x, written.position().y);
  EXPECT_EQ(read.age(), 0.5f);
  expectAt(read.velocity(), 0.0f, 0.0f);
  EXPECT_EQ(read.colorIndex(), 5u);
  EXPECT_EQ(read.source(), 65535u);
  EXPECT_TRUE(read.stopped());
  EXPECT_FALSE(read.isDead());

  // Age 1.5 reaches the lifetime, and the dead state must survive a write and a read.
  written.update(1.0f);
  file::BufferBinary dead;
  written.write(dead);
  dead.seek(0);
  Neutron finished(*level);
  ASSERT_TRUE(finished.read(dead));
  EXPECT_TRUE(finished.isDead());

  // One byte short of the 25-byte record, the read fails and leaves the neutron's defaults
  // untouched: age 0 and colour index 6.
  dead.resize(24);
  dead.seek(0);
  Neutron untouched(*level);
  EXPECT_FALSE(untouched.read(dead));
  EXPECT_EQ(untouched.age(), 0.0f);
  EXPECT_EQ(untouched.colorIndex(), 6u);
}

// NaN and huge coordinates, with 3e38 close to the float maximum, must neither mark nor break the
// block at the origin. The explosions at those places must still expire within ten frames.
TEST_F(NeutronTest, NeutronsAndWavesFarOffOrAtNoNumberMeetNothing) {
  level->setState(Level::PLAYING);
  Block *block = addBlock(Block::NORMAL, 0, 0, 0);
  const float nan = std::nanf("");
  const math::Vector2 places[] = {{nan, nan}, {1.0e30f, -1.0e30f}, {-3.0e38f, 0.0f}};
  for (const math::Vector2 &at : places) {
    launch(at, math::Vector2(6.0f, 0.0f), 1);
    auto *explosion = new Explosion(*level);
    explosion->position = math::Vector3(at.x, at.y, 0.0f);
    explosion->setGroup(1);
    level->addExplosion(explosion);
  }
  for (int i = 0; i < 10; ++i) {
    step();
    level->objects().update<Explosion>(frame);
  }
  EXPECT_FALSE(block->isDead());
  EXPECT_FALSE(block->neutronMarked());
  EXPECT_TRUE(level->objects().all<Explosion>().isEmpty());
}

// A saved neutron lies within the level's reach (it is thrown from a block
// and stops within two cells of it), is no older than its lifetime and a
// frame, and flies no faster than a block throws it: one outside is
// refused, naming the field. One at an end of its range is taken as saved,
// plays out as a number and dies; what play leaves past an end (a dead
// neutron after a long step) is written at it.
TEST_F(NeutronTest, SavedFieldsOutsideTheirRangesAreRefusedAndTheirEndsPlay) {
  // Byte offsets in the record: the position's x and y at 0 and 4, the age at 8, and the
  // velocity's x and y at 12 and 16.
  constexpr size_t placeAt = 0, ageAt = 8, velocityAt = 12;
  // The oldest age a record may hold is the lifetime plus one frame.
  const float lastAge = float(Neutron::lifetime + 1.0 / 30.0);
  const file::SavedRange reach = gametest::reachOf(*level);
  struct Case {
    const char *name;
    size_t at;
    float value;
    // Null when the record reads.
    const wchar_t *refusal;
  };
  const Case cases[] = {
      {"the level's reach", placeAt, float(reach.high), nullptr},
      {"the level's reach the other way", placeAt + 4, float(reach.low), nullptr},
      {"a cell past the level's reach", placeAt, float(reach.high + 3.0), L"a neutron's position"},
      {"past the world's end", placeAt, 65537.0f, L"a neutron's position"},
      {"an age of 0", ageAt, 0.0f, nullptr},
      {"a frame past the lifetime", ageAt, lastAge, nullptr},
      {"an age below 0", ageAt, -1.0f, L"a neutron's age"},
      {"an age past the lifetime", ageAt, 2.0f, L"a neutron's age"},
      {"a thrown speed", velocityAt, 6.0625f, nullptr},
      {"against a thrown speed", velocityAt + 4, -6.0625f, nullptr},
      {"faster than a throw", velocityAt, 7.0f, L"a neutron's velocity"},
  };
  Neutron written(*level);
  written.launch(math::Vector2(1.5f, -2.25f), math::Vector2(0.5f, 4.0f), 5, 7);
  file::BufferBinary whole;
  written.write(whole);
  // Each case copies the valid record and overwrites one float. An accepted record must write back
  // byte for byte, keep a finite position for 60 frames (two seconds) and be dead by then.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    file::BufferBinary in;
    in.receiveBytes(whole.data(), whole.size());
    std::memcpy(in.data() + c.at, &c.value, 4);
    in.seek(0);
    file::clearSavedRefusal();
    Neutron read(*level);
    const bool taken = read.read(in);
    if (c.refusal) {
      EXPECT_FALSE(taken);
      // A refused read leaves the age at its default of 0.
      EXPECT_EQ(read.age(), 0.0);
      EXPECT_TRUE(file::savedRefusal().startsWith(c.refusal)) << file::savedRefusal().c_str();
      continue;
    }
    ASSERT_TRUE(taken) << file::savedRefusal().c_str();
    file::BufferBinary back;
    read.write(back);
    EXPECT_EQ(memcmp(back.data(), in.data(), in.size()), 0);
    for (int i = 0; i < 60; ++i) {
      read.update(frame);
      EXPECT_TRUE(std::isfinite(read.position().x) && std::isfinite(read.position().y));
    }
    EXPECT_TRUE(read.isDead());
  }
  // Aging by 2 s goes past the lifetime plus a frame, yet the written age is held at that end, so
  // the record still reads.
  written.update(2.0f);
  ASSERT_TRUE(written.isDead());
  file::BufferBinary dead;
  written.write(dead);
  dead.seek(0);
  Neutron read(*level);
  ASSERT_TRUE(read.read(dead));
  EXPECT_NEAR(read.age(), Neutron::lifetime + 1.0 / 30.0, 1e-6);
}
