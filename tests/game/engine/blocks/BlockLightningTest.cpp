/*
 * Tests the bolt that a ball with the lightning power sets off from a block it breaks: how the
 * chain spreads, when a bolt strikes and breaks its target, how it flickers and fades, and how its
 * saved record reads back. BlockWorld supplies the level, the grid and helpers such as addBlock
 * and touch. The bolt helper sets up a single bolt between two cells in colour 0 and group 6 and
 * adds it to the level's object list, which updates it and removes it once it dies. Time is
 * advanced in frames of a thirtieth of a second, and random seeds are fixed where the spread or
 * the flicker depends on chance.
 */
#include "gamesupport/BlockWorld.h"

#include "file/BufferBinary.h"
#include "gamesupport/SavedFieldCases.h"
#include "math/Random.h"
#include "tumblix/engine/blocks/BlockLightning.h"
#include "tumblix/engine/effects/GroupScoreDrop.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

using blocktest::BlockWorld;

namespace {

// Thirty updates a second: 90 frames are three seconds.
constexpr float frame = 1.0f / 30.0f;

class BlockLightningTest : public BlockWorld {
protected:
  BlockLightning *bolt(const math::Vector2i &source, const math::Vector2i &target, unsigned depth) {
    auto *made = new BlockLightning(*level);
    // Colour 0 and group 6 are fixed; setup puts the target block in group 6 at once, as the test
    // on a target broken before the strike checks.
    made->setup(source, target, 0, 6, depth);
    level->objects().add(made);
    return made;
  }
};

using Cell = std::pair<int, int>;
// Cells as pairs, so std::set and std::map can order and compare them.
Cell cellOf(const math::Vector2i &c) { return Cell(c.x, c.y); }

} // namespace

TEST_F(BlockLightningTest, AChainFromTheHitBlockPassesOnExactlyOnce) {
  ASSERT_TRUE(soundOpen);
  // A fixed seed makes the choice of targets repeat from run to run.
  Random::globalSeed(7);
  level->setState(Level::PLAYING);
  // A 17 by 17 field of colour-1 blocks surrounds the hit block on every side.
  for (int column = -8; column <= 8; ++column)
    for (int row = -8; row <= 8; ++row)
      addBlock(Block::NORMAL, 1, column, row);
  Block *hit = grid().blockAt(0, 0);
  ball().setPower(Ball::LIGHTNING);
  touch(*hit);
  // One update of the touched block breaks it and sends out the first bolts.
  hit->update(frame);
  ASSERT_TRUE(hit->isDead());
  EXPECT_TRUE(hit->electrified());
  EXPECT_TRUE(played(L"lightning"));
  const unsigned group = hit->group();

  // Three bolts of depth 0; each target joins the group at once.
  ASSERT_EQ(level->objects().all<BlockLightning>().size(), 3u);
  std::set<Cell> firstTargets;
  for (const BlockLightning *b : level->objects().all<BlockLightning>()) {
    EXPECT_EQ(b->depth(), 0u);
    EXPECT_EQ(cellOf(b->source()), Cell(0, 0));
    const Block *target = grid().blockAt(b->target().x, b->target().y);
    EXPECT_EQ(target->group(), group);
    EXPECT_TRUE(target->electrified());
    EXPECT_FALSE(target->isDead());
    firstTargets.insert(cellOf(b->target()));
  }
  EXPECT_EQ(firstTargets.size(), 3u);

  // Every bolt there ever is, by its source and target.
  std::map<Cell, std::set<Cell>> passedOn;
  std::set<Cell> struckTargets;
  // Runs until no bolt is left, for at most three seconds; bolts of depth 1 are gathered by the
  // first target they came from.
  for (int i = 0; i < 90 && !level->objects().all<BlockLightning>().isEmpty(); ++i) {
    level->objects().update<BlockLightning>(frame);
    for (const BlockLightning *b : level->objects().all<BlockLightning>()) {
      EXPECT_LE(b->depth(), 1u);
      if (b->depth() == 1) {
        EXPECT_TRUE(firstTargets.count(cellOf(b->source())));
        passedOn[cellOf(b->source())].insert(cellOf(b->target()));
      }
      if (b->struck())
        struckTargets.insert(cellOf(b->target()));
    }
  }
  EXPECT_TRUE(level->objects().all<BlockLightning>().isEmpty());
  // Each of the three first targets passes the chain on with one to three bolts, and no bolt goes
  // past depth 1.
  EXPECT_EQ(passedOn.size(), 3u);
  uint32_t secondBolts = 0;
  for (const auto &[source, targets] : passedOn) {
    EXPECT_GE(targets.size(), 1u);
    EXPECT_LE(targets.size(), 3u);
    secondBolts += uint32_t(targets.size());
    for (const Cell &c : targets)
      EXPECT_TRUE(grid().blockAt(c.first, c.second)->isDead());
  }
  for (const Cell &c : firstTargets)
    EXPECT_TRUE(grid().blockAt(c.first, c.second)->isDead());
  // The hit block, its targets and theirs, all in one group drop.
  EXPECT_EQ(level->blocksBroken(), 1 + 3 + secondBolts);
  ASSERT_EQ(level->objects().all<GroupScoreDrop>().size(), 1u);
  // 25 points for each broken block, summed into a single drop because every block shares the hit
  // block's group.
  EXPECT_EQ(level->objects().all<GroupScoreDrop>()[0]->points(), 25u * (1 + 3 + secondBolts));
}

TEST_F(BlockLightningTest, ATargetBrokenBeforeTheStrikeIsNotBrokenTwice) {
  level->setState(Level::PLAYING);
  addBlock(Block::NORMAL, 0, 0, 0);
  Block *dying = addBlock(Block::NORMAL, 0, 2, 0);
  Block *gone = addBlock(Block::NORMAL, 0, 0, 2);
  BlockLightning *toDying = bolt(math::Vector2i(0, 0), math::Vector2i(2, 0), 1);
  BlockLightning *toGone = bolt(math::Vector2i(0, 0), math::Vector2i(0, 2), 1);
  EXPECT_EQ(dying->group(), 6u);
  // One breaks and waits in its cell; the other leaves the grid.
  dying->smashQuietly();
  gone->smashQuietly();
  delete grid().take(0, 2);
  EXPECT_EQ(level->blocksBroken(), 2u);

  // 16 frames, about 0.53 seconds, take both bolts past their strike; blocksBroken staying at 2
  // shows neither target is counted again.
  for (int i = 0; i < 16; ++i)
    level->objects().update<BlockLightning>(frame);
  EXPECT_TRUE(toDying->struck());
  EXPECT_TRUE(toGone->struck());
  EXPECT_EQ(level->blocksBroken(), 2u);
  // Struck, they still fade and die at one second.
  while (!level->objects().all<BlockLightning>().isEmpty() && toDying->age() < 0.95f)
    level->objects().update<BlockLightning>(frame);
  EXPECT_EQ(level->objects().all<BlockLightning>().size(), 2u);
  for (int i = 0; i < 3; ++i)
    level->objects().update<BlockLightning>(frame);
  EXPECT_TRUE(level->objects().all<BlockLightning>().isEmpty());
}

TEST_F(BlockLightningTest, OutOfPlayBoltsFlickerAndFadeButStrikeNothing) {
  Random::globalSeed(3);
  Block *target = addBlock(Block::NORMAL, 0, 4, 0);
  addBlock(Block::NORMAL, 0, 0, 0);
  // With the level completing rather than playing, a bolt still animates but must not break its
  // target.
  level->setState(Level::COMPLETING);
  BlockLightning *b = bolt(math::Vector2i(0, 0), math::Vector2i(4, 0), 0);
  // point(2) is the middle of the five points; comparing it with its first value over 60 frames
  // shows whether the bolt flickers.
  const math::Vector3 before = b->point(2);
  bool flickered = false;
  for (int i = 0; i < 60; ++i) {
    level->objects().update<BlockLightning>(frame);
    flickered = flickered || !(b->point(2) == before);
    // The ends stay on the cells; the middle points stray by up to 1.
    EXPECT_EQ(b->point(0), math::Vector3(0.0f, 0.0f, 0.0f));
    // The target cell (4, 0) lies at x = 12, three units per cell, and middle point p stays near x
    // = 3p.
    EXPECT_EQ(b->point(4), math::Vector3(12.0f, 0.0f, 0.0f));
    for (uint32_t p = 1; p < 4; ++p) {
      EXPECT_NEAR(b->point(p).x, 3.0f * float(p), 1.0f);
      EXPECT_NEAR(b->point(p).y, 0.0f, 1.0f);
    }
  }
  EXPECT_TRUE(flickered);
  EXPECT_FALSE(b->struck());
  EXPECT_FALSE(target->isDead());
  // Faded, and never dying without its strike.
  EXPECT_EQ(b->alpha(), 0.0f);
  EXPECT_EQ(level->objects().all<BlockLightning>().size(), 1u);
}

TEST_F(BlockLightningTest, FadesOverItsSecondHalfSecondInTheTextureOfItsColour) {
  struct Case {
    unsigned colour;
    const wchar_t *texture;
  };
  for (const Case &c : {Case{0, L"lightningLineBlue"}, Case{1, L"lightningLineGreen"},
                        Case{2, L"lightningLineMagenta"}, Case{3, L"lightningLineOrange"},
                        Case{4, L"lightningLineRed"}, Case{5, L"lightningLineTeal"},
                        Case{6, L"lightningLine"}, Case{200, L"lightningLine"}}) {
    // Colours 0 to 5 each have their own line texture; colour 6 and any colour beyond it use the
    // plain one.
    EXPECT_EQ(BlockLightning::textureName(c.colour), Symbol::intern(c.texture)) << c.colour;
  }
  addBlock(Block::NORMAL, 0, 1, 0);
  BlockLightning *b = bolt(math::Vector2i(0, 0), math::Vector2i(1, 0), 0);
  struct Age {
    float age;
    float alpha;
  };
  float age = 0.0f;
  // Updates by 0.5, 0.25 and 0.25 seconds: alpha holds at 1 up to half a second, then falls
  // linearly, 0.5 at 0.75 and 0 at one second.
  for (const Age &a : {Age{0.5f, 1.0f}, Age{0.75f, 0.5f}, Age{1.0f, 0.0f}}) {
    b->update(a.age - age);
    age = a.age;
    EXPECT_NEAR(b->alpha(), a.alpha, 1e-5f) << a.age;
  }
}

TEST_F(BlockLightningTest, TheRecordRoundTripsAndSetsUpALiveBoltOnlyWhereItsTargetStands) {
  Block *target = addBlock(Block::NORMAL, 2, 3, -1);
  addBlock(Block::NORMAL, 2, 0, 0);
  auto *written = new BlockLightning(*level);
  // Colour 2, group 300, depth 1, aged a quarter second, so the record holds an age before the
  // strike.
  written->setup(math::Vector2i(0, 0), math::Vector2i(3, -1), 2, 300, 1);
  level->objects().add(written);
  written->update(0.25f);
  file::BufferBinary out;
  written->write(out);
  EXPECT_EQ(out.size(), BlockLightning::recordBytes);

  // Restored beside a grid whose target has no group: the block's own
  // record says its group, and the bolt leaves it.
  target->setGroup(0);
  out.seek(0);
  BlockLightning restored(*level);
  ASSERT_TRUE(restored.read(out));
  EXPECT_EQ(restored.age(), 0.25f);
  EXPECT_FALSE(restored.struck());
  EXPECT_EQ(cellOf(restored.source()), Cell(0, 0));
  EXPECT_EQ(cellOf(restored.target()), Cell(3, -1));
  EXPECT_EQ(restored.color(), 2u);
  EXPECT_EQ(restored.group(), 300u);
  EXPECT_EQ(restored.depth(), 1u);
  EXPECT_EQ(restored.position, written->position);
  EXPECT_EQ(target->group(), 0u);
  EXPECT_EQ(restored.pass().texture, written->pass().texture);
  // The last point is the target cell times three: (3, -1) gives (9, -3).
  EXPECT_EQ(restored.point(4), math::Vector3(9.0f, -3.0f, 0.0f));

  // Without a block in the target cell the fields stand and no texture.
  delete grid().take(3, -1);
  out.seek(0);
  BlockLightning orphan(*level);
  ASSERT_TRUE(orphan.read(out));
  EXPECT_EQ(orphan.group(), 300u);
  EXPECT_EQ(orphan.pass().texture, nullptr);
  // With no block to strike the read still succeeds and does not mark the bolt dead.
  EXPECT_FALSE(orphan.isDead());

  file::BufferBinary cut;
  written->write(cut);
  // One byte short of a full record: the read fails and the bolt's group stays at the 0 it was
  // built with.
  cut.resize(BlockLightning::recordBytes - 1);
  cut.seek(0);
  BlockLightning untouched(*level);
  EXPECT_FALSE(untouched.read(cut));
  EXPECT_EQ(untouched.group(), 0u);
}

// Its place within the world and its age, a clock: a bolt outside play
// never strikes, so never dies. Past either range it is refused with the
// field named; at either end taken, written back as read, and the bolt
// strikes and fades.
TEST_F(BlockLightningTest, EachFloatOfTheRecordIsRefusedPastItsRangeOrTakenAndPlayed) {
  addBlock(Block::NORMAL, 2, 3, -1);
  addBlock(Block::NORMAL, 2, 0, 0);
  BlockLightning written(*level);
  written.setup(math::Vector2i(0, 0), math::Vector2i(3, -1), 2, 300, 1);
  written.update(0.25f);
  file::BufferBinary out;
  written.write(out);
  std::unique_ptr<BlockLightning> read;
  // It stands on a block's cell: within the level's reach.
  const file::SavedRange reach = gametest::reachOf(*level);
  gametest::SavedRecordCalls calls;
  // Each read builds a new bolt, so no case sees fields an earlier case set; play and write then
  // act on that bolt.
  calls.read = [&](file::ByteProducer &in) {
    read = std::make_unique<BlockLightning>(*level);
    return read->read(in);
  };
  calls.play = [&](float seconds) {
    for (float t = 0.0f; t < seconds; t += frame)
      read->update(frame);
  };
  calls.write = [&](file::ByteReceiver &out) { read->write(out); };
  // The record's floats: the position's x and y at offsets 0 and 4, the age at 8.
  gametest::expectSavedFields(
      std::string(reinterpret_cast<const char *>(out.data()), out.size()),
      {{"x", L"a block lightning's position", 0, savedbounds::coordinate, true, &reach},
       {"y", L"a block lightning's position", 4, savedbounds::coordinate, true, &reach},
       {"age", L"a block lightning's age", 8, BlockLightning::ageRange}},
      calls);
}
