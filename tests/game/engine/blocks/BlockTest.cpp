/*
 * Exercises blocks in the BlockWorld fixture: colour lookup, each kind's geometry and texture,
 * hits and breaks by ball power, freezing that spreads along a colour, charges and neutron marks,
 * blast shaking, the saved state record, and drawing of the mesh and overlay. Most tests place
 * blocks with addBlock at a column and row. They drive each block with touch, update, blast or
 * smash calls. They then check the sounds, effects, sparks and group counts the level recorded.
 * The BlockTest fixture adds one helper, hit(), used wherever a single powered touch must be
 * applied at once.
 */
#include "gamesupport/BlockWorld.h"
#include "support/ScriptSteps.h"

#include "animation/Skeleton.h"
#include "animation/SkeletonStore.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "gamesupport/SavedFieldCases.h"
#include "mesh/MeshDefinition.h"
#include "physics/WorldGeometry.h"
#include "quip/Parser.h"
#include "quip/ScriptManager.h"
#include "quip/Token.h"
#include "text/FontFactory.h"
#include "tumblix/engine/bodies/CylinderGeometry.h"
#include "tumblix/engine/bodies/GameCategories.h"
#include "tumblix/engine/objects/BlockColors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using blocktest::BlockWorld;

namespace {

// Fixture whose hit() gives the ball a power, reports a touch on the block and then updates the
// block once. The update is what applies the pending hit, so a test can check the result straight
// after the call.
class BlockTest : public BlockWorld {
protected:
  // The ball, holding the power, touches the block; the block then updates.
  void hit(Block &block, unsigned power) {
    // NO_POWER is not a power to set; passing it clears the ball's power. The loop over every
    // power includes NO_POWER, so it reaches this branch.
    if (power == Ball::NO_POWER)
      ball().clearPower();
    else
      ball().setPower(power);
    touch(block);
    // A touch only records a pending hit; the short update applies it.
    block.update(0.01f);
  }
};

} // namespace

TEST(BlockColors, NamesAndDrawingColours) {
  const wchar_t *names[] = {L"blue", L"green", L"magenta", L"orange", L"red", L"teal"};
  // The six lower-case names map to indices 0 to 5 in this order. Lookup is case sensitive, so
  // "Blue" is unknown, and an empty symbol also gives COLOR_NONE.
  for (unsigned i = 0; i < 6; ++i)
    EXPECT_EQ(colorIndex(Symbol::intern(names[i])), i) << i;
  EXPECT_EQ(colorIndex(Symbol::intern(L"yellow")), COLOR_NONE);
  EXPECT_EQ(colorIndex(Symbol::intern(L"Blue")), COLOR_NONE);
  EXPECT_EQ(colorIndex(Symbol()), COLOR_NONE);
  // Index 3 ("orange") draws as yellow and index 5 ("teal") as cyan. Index 6 and any larger index,
  // such as 200, fall back to white.
  EXPECT_EQ(colorValue(3), math::Color::yellow);
  EXPECT_EQ(colorValue(5), math::Color::cyan);
  EXPECT_EQ(colorValue(6), math::Color::white);
  EXPECT_EQ(colorValue(200), math::Color::white);
}

TEST_F(BlockTest, KindsTakeTheirGeometryCategoryAndTexture) {
  struct Case {
    unsigned kind, colour;
    const wchar_t *geometry;
    uint32_t category;
    const wchar_t *texture;
    bool breaks;
  };
  // Colours 6 and 9 lie past the six names, so NORMAL and BONUS blocks of those colours get an
  // empty texture. UNBREAKABLE, ROUND and STONE textures ignore the colour. INERT is in the
  // breakable category yet never breaks.
  const Case cases[] = {
      {Block::NORMAL, 4, L"block", CATEGORY_BREAKABLE, L"blockRedSingle", true},
      {Block::NORMAL, 3, L"block", CATEGORY_BREAKABLE, L"blockOrangeSingle", true},
      {Block::BONUS, 5, L"bonus", CATEGORY_BREAKABLE, L"blockBonusTeal", true},
      {Block::UNBREAKABLE, 6, L"block", CATEGORY_SOLID, L"blockUnbreakable", false},
      {Block::ROUND, 6, L"cylinder", CATEGORY_SOLID, L"blockRoundSingle", false},
      {Block::STONE, 6, L"block", CATEGORY_BREAKABLE, L"blockStone", true},
      {Block::INERT, 6, L"block", CATEGORY_BREAKABLE, L"", false},
      {Block::NORMAL, 6, L"block", CATEGORY_BREAKABLE, L"", true},
      {Block::BONUS, 9, L"bonus", CATEGORY_BREAKABLE, L"", true},
  };
  for (const Case &c : cases) {
    // Building a block registers its geometry with the level, so blockFromGeometry finds it. It
    // starts with no charge and no pending hit.
    Block block(*level, c.kind, c.colour);
    const std::string what = std::to_string(c.kind) + "/" + std::to_string(c.colour);
    EXPECT_EQ(block.geometry().getType(), Symbol::intern(c.geometry)) << what;
    EXPECT_EQ(block.geometry().category, c.category) << what;
    EXPECT_EQ(Block::textureName(c.kind, c.colour), Symbol::intern(c.texture)) << what;
    EXPECT_EQ(block.breaks(), c.breaks) << what;
    EXPECT_EQ(level->blockFromGeometry(&block.geometry()), &block) << what;
    EXPECT_EQ(block.charge(), Block::noCharge) << what;
    EXPECT_FALSE(block.pendingHit().pending) << what;
  }
  Block post(*level, Block::ROUND, COLOR_NONE);
  // A round post's cylinder has a radius of 1.35, whatever its colour.
  EXPECT_FLOAT_EQ(static_cast<CylinderGeometry &>(post.geometry()).radius(), 1.35f);
  // Each block left the level's table as it went.
  Block *gone = new Block(*level, Block::NORMAL, 0);
  const physics::WorldGeometry *geometry = &gone->geometry();
  delete gone;
  EXPECT_EQ(level->blockFromGeometry(geometry), nullptr);
}

TEST_F(BlockTest, TwoContactsInOneStepLeaveOneHitAndOneBreak) {
  ASSERT_TRUE(soundOpen);
  Block *block = addBlock(Block::NORMAL, 1, 0, 0);
  ball().setState(Ball::PLAYING);
  ball().setPower(Ball::FIRE);
  // A contact of another structure is not the ball's.
  physics::Structure3D other;
  // The block ignores a contact whose other party is not the ball's structure and records nothing.
  block->onContact(&block->geometry(), &other, 0);
  EXPECT_FALSE(block->pendingHit().pending);
  // The physics tells the block of each contact; the later one stands.
  ball().setPosition(math::Vector3(2.0f, 0.0f, 0.0f));
  // The first contact is at (2,0,0) and the second at (0,2.5,0). The pending hit keeps the second
  // position with the FIRE power. The block already counts as touched but stays alive until it
  // updates.
  EXPECT_TRUE(block->geometry().collide(ball().structure()));
  ball().setPosition(math::Vector3(0.0f, 2.5f, 0.0f));
  EXPECT_TRUE(block->geometry().collide(ball().structure()));
  EXPECT_TRUE(block->pendingHit().pending);
  EXPECT_EQ(block->pendingHit().power, unsigned(Ball::FIRE));
  EXPECT_EQ(block->pendingHit().position, math::Vector3(0.0f, 2.5f, 0.0f));
  EXPECT_TRUE(block->touched());
  EXPECT_FALSE(block->isDead());

  // The first update breaks the block and gives it group 1, so the level's next free group id
  // becomes 2.
  block->update(0.01f);
  EXPECT_TRUE(block->isDead());
  EXPECT_FALSE(block->pendingHit().pending);
  EXPECT_EQ(block->group(), 1u);
  EXPECT_EQ(level->nextGroupId(), 2u);
  block->update(0.01f);
  // Colour 1 is "green", so the saw chunks are green, drawn at a scale of 1/12.
  const auto saws = effects(Level::blockEffects(), L"sawChunks");
  ASSERT_EQ(saws.size(), 1u);
  EXPECT_EQ(saws[0]->color, math::Color::green);
  EXPECT_FLOAT_EQ(saws[0]->scale, 1.0f / 12.0f);
}

TEST_F(BlockTest, UnbreakableAndRoundBlocksNeverBreakOrTakeAGroup) {
  ball().setState(Ball::PLAYING);
  // Both kinds are tried with every power from 0 up to and including NO_POWER. None of them kills
  // the block, groups it or freezes it, though each counts as a touch.
  for (unsigned kind : {unsigned(Block::UNBREAKABLE), unsigned(Block::ROUND)})
    for (unsigned power = 0; power <= Ball::NO_POWER; ++power) {
      Block block(*level, kind, COLOR_NONE);
      hit(block, power);
      EXPECT_FALSE(block.isDead()) << kind << " " << power;
      EXPECT_EQ(block.group(), 0u) << kind << " " << power;
      EXPECT_FALSE(block.frozen()) << kind << " " << power;
      EXPECT_TRUE(block.touched()) << kind << " " << power;
    }
  // No group id was used (the next is still 1) and no effect was made.
  EXPECT_EQ(level->nextGroupId(), 1u);
  EXPECT_EQ(effectCount(), 0u);
}

TEST_F(BlockTest, AStoneBlockClacksAndNeverPlaysABonusNote) {
  ASSERT_TRUE(soundOpen);
  // The bonus is set to colour 0 with count 4. A stone block still plays only its clack, never the
  // bonus note blockHit4, and gives no spark.
  level->setBonus(0, 4);
  Block *stone = addBlock(Block::STONE, COLOR_NONE, 2, 1);
  hit(*stone, Ball::NO_POWER);
  EXPECT_TRUE(stone->isDead());
  EXPECT_TRUE(played(L"stoneClack"));
  EXPECT_FALSE(played(L"blockHit4"));
  const auto chunks = effects(Level::blockEffects(), L"stoneChunks");
  ASSERT_EQ(chunks.size(), 1u);
  // Column 2, row 1 puts the stone chunks at (6,3,0), three units per cell.
  EXPECT_EQ(chunks[0]->location, math::Vector3(6.0f, 3.0f, 0.0f));
  EXPECT_EQ(ball().sparkSystem().sparkCount(), 0u);
}

TEST_F(BlockTest, BreaksOfTheBonusColourSparkAndRiseInPitch) {
  ASSERT_TRUE(soundOpen);
  struct Case {
    unsigned bonusColour, count, blockColour;
    const wchar_t *note;
    uint32_t sparks;
  };
  // Each case gives the bonus colour, bonus count, block colour, expected note and spark count.
  // With a matching colour, count 3 plays blockHit2, counts 0 and 1 play blockHit, and counts 8
  // and 12 both play blockHit7. Every matching break sparks once. A different bonus colour, or
  // COLOR_NONE, plays plain blockHit with no spark.
  const Case cases[] = {
      {2, 3, 2, L"blockHit2", 1},         {2, 1, 2, L"blockHit", 1}, {4, 8, 4, L"blockHit7", 1},
      {4, 12, 4, L"blockHit7", 1},        {4, 0, 4, L"blockHit", 1}, {1, 3, 2, L"blockHit", 0},
      {COLOR_NONE, 1, 2, L"blockHit", 0},
  };
  for (const Case &c : cases) {
    quiet();
    ball().sparkSystem().clear();
    level->setBonus(c.bonusColour, c.count);
    Block block(*level, Block::NORMAL, c.blockColour);
    hit(block, Ball::NO_POWER);
    EXPECT_TRUE(block.isDead());
    EXPECT_TRUE(played(c.note)) << c.bonusColour << " " << c.count;
    EXPECT_EQ(ball().sparkSystem().sparkCount(), c.sparks) << c.bonusColour << " " << c.count;
  }
  // A quiet smash of another colour makes no sound.
  quiet();
  level->setBonus(1, 2);
  Block block(*level, Block::NORMAL, 3);
  block.smashQuietly();
  EXPECT_TRUE(block.isDead());
  EXPECT_FALSE(played(L"blockHit"));
}

TEST_F(BlockTest, ABonusBlocksEffectsSitOneAndAHalfRightAndAbove) {
  Block *bonus = addBlock(Block::BONUS, 3, 2, 3);
  // Column 2, row 3 gives position (6,9,0). A bonus block's centre is 1.5 further along x and y,
  // at (7.5,10.5,0).
  EXPECT_EQ(bonus->getPosition(), math::Vector3(6.0f, 9.0f, 0.0f));
  EXPECT_EQ(bonus->centre(), math::Vector3(7.5f, 10.5f, 0.0f));
  bonus->setCharge(Ball::BOMB);
  ball().setState(Ball::PLAYING);
  hit(*bonus, Ball::FIRE);
  // The charge effect and the saw chunks both sit at the centre. Each name is looked for among the
  // object effects first, then among the block effects.
  for (const wchar_t *name : {L"blockCharge", L"sawChunks"}) {
    std::vector<const Effect3D *> found = effects(Level::objectEffects(), name);
    if (found.empty())
      found = effects(Level::blockEffects(), name);
    // Each wide character is narrowed for the failure message; the names here are ASCII.
    ASSERT_EQ(found.size(), 1u) << std::string(name, name + wcslen(name));
    EXPECT_EQ(found[0]->location, math::Vector3(7.5f, 10.5f, 0.0f));
  }
}

TEST_F(BlockTest, IceFreezesTheGroupAndSpreadsEachStepToItsColour) {
  ASSERT_TRUE(soundOpen);
  // A row of blue blocks with a red one between, and a blue one beyond.
  Block *first = addBlock(Block::NORMAL, 0, 0, 0);
  Block *second = addBlock(Block::NORMAL, 0, 1, 0);
  Block *third = addBlock(Block::NORMAL, 0, 2, 0);
  Block *red = addBlock(Block::NORMAL, 4, 0, 1);
  Block *unbreakable = addBlock(Block::UNBREAKABLE, COLOR_NONE, 0, -1);
  ball().setState(Ball::PLAYING);
  // An ICE hit freezes the first block instead of breaking it, with a loud shatter, into group 1.
  hit(*first, Ball::ICE);
  EXPECT_TRUE(played(L"freeze"));
  EXPECT_FALSE(first->isDead());
  EXPECT_TRUE(first->frozen());
  EXPECT_TRUE(first->loudShatter());
  EXPECT_EQ(first->group(), 1u);
  // The neighbour of its colour freezes at once, quietly, into its group.
  EXPECT_TRUE(second->frozen());
  EXPECT_FALSE(second->loudShatter());
  EXPECT_EQ(second->group(), 1u);
  EXPECT_FALSE(third->frozen());
  EXPECT_FALSE(red->frozen());
  EXPECT_FALSE(unbreakable->frozen());
  // Group 1 counts two frozen members that have not yet passed the freeze on.
  EXPECT_EQ(level->groupCounts().get(1u), 2u);

  // 0.075 s later each frozen block passes it on.
  first->update(0.05f);
  second->update(0.05f);
  EXPECT_FALSE(third->frozen());
  first->update(0.03f);
  second->update(0.03f);
  EXPECT_TRUE(first->freezeSpread());
  EXPECT_TRUE(third->frozen());
  EXPECT_EQ(level->groupCounts().get(1u), 1u);
  third->update(0.1f);
  EXPECT_EQ(level->groupCounts().get(1u), 0u);

  // A frozen group is hit no more; it breaks when it shatters.
  quiet();
  // A powerless hit on a frozen block leaves it alive. Only shatterIce breaks it.
  hit(*second, Ball::NO_POWER);
  EXPECT_FALSE(second->isDead());
  second->shatterIce();
  first->shatterIce();
  EXPECT_TRUE(second->isDead());
  // The first block's shatter is loud, which plays glassBreaks. Each of the two shattered blocks
  // makes one icePop.
  EXPECT_TRUE(played(L"glassBreaks"));
  EXPECT_EQ(effects(Level::objectEffects(), L"icePop").size(), 2u);
}

TEST_F(BlockTest, ChargesNeutronMarksAndBlasts) {
  Block *block = addBlock(Block::NORMAL, 5, 0, 0);
  // Setting NUCLEAR adds one blockCharge effect, and updates advance the charge age. Clearing the
  // charge with noCharge adds no second effect.
  block->setCharge(Ball::NUCLEAR);
  EXPECT_EQ(effects(Level::objectEffects(), L"blockCharge").size(), 1u);
  block->update(0.25f);
  EXPECT_FLOAT_EQ(block->chargeAge(), 0.25f);
  block->setCharge(Block::noCharge);
  EXPECT_EQ(effects(Level::objectEffects(), L"blockCharge").size(), 1u);

  // A neutron marks normal and stone blocks without a group, and they break
  // at their next update into its group.
  Block *stone = addBlock(Block::STONE, COLOR_NONE, 1, 0);
  Block *unbreakable = addBlock(Block::UNBREAKABLE, COLOR_NONE, 3, 0);
  Block *grouped = addBlock(Block::NORMAL, 2, 0, 2);
  grouped->setGroup(9);
  // The unbreakable block refuses the mark. The grouped block returns true but is not marked,
  // since it already has group 9.
  EXPECT_TRUE(stone->markByNeutron(7));
  EXPECT_FALSE(unbreakable->markByNeutron(7));
  EXPECT_TRUE(grouped->markByNeutron(7));
  EXPECT_TRUE(stone->neutronMarked());
  EXPECT_FALSE(unbreakable->neutronMarked());
  EXPECT_FALSE(grouped->neutronMarked());
  // The marked stone at (3,0) breaks on its next update into the neutron's group 7, with a
  // neutronPop of scale 0.2. Its blast shakes the blocks at distances 3 (x 0), 6 (x 9) and about
  // 6.7 (the block at (0,6)).
  stone->update(0.01f);
  EXPECT_TRUE(stone->isDead());
  EXPECT_EQ(stone->group(), 7u);
  ASSERT_EQ(effects(Level::blockEffects(), L"neutronPop").size(), 1u);
  EXPECT_FLOAT_EQ(effects(Level::blockEffects(), L"neutronPop")[0]->scale, 0.2f);
  // Its blast shook the live normal and unbreakable blocks within 9 units.
  EXPECT_TRUE(block->shaking());
  EXPECT_TRUE(unbreakable->shaking());
  EXPECT_TRUE(grouped->shaking());

  Block *far = addBlock(Block::NORMAL, 0, 0, -5);
  // A direct blastFrom kills the block at once into the given group 4, however far the source is.
  far->blastFrom(4, math::Vector3());
  EXPECT_TRUE(far->isDead());
  EXPECT_EQ(far->group(), 4u);
}

TEST_F(BlockTest, BlastShakesNearBlocksAndTheOffsetsReturnToZero) {
  Block *near = addBlock(Block::NORMAL, 0, 1, 0);
  Block *next = addBlock(Block::UNBREAKABLE, COLOR_NONE, 0, 3);
  Block *round = addBlock(Block::ROUND, COLOR_NONE, 2, 0);
  Block *frozen = addBlock(Block::NORMAL, 0, 0, 2);
  Block *beyond = addBlock(Block::NORMAL, 0, 5, 0);
  // The frozen block, the round one and the one 15 units away stay still. The normal block 3 units
  // out and the unbreakable one 9 units out shake.
  frozen->freeze(false);
  // The numbers in the comment below fit a linear falloff from 15 over a 12-unit reach: 15 × (1 −
  // 3/12) = 11.25, and 15 × (1 − 9/12) = 3.75.
  level->blast(math::Vector3(), 12.0f, 15.0f);
  EXPECT_TRUE(near->shaking());
  EXPECT_TRUE(next->shaking());
  EXPECT_FALSE(round->shaking());
  EXPECT_FALSE(frozen->shaking());
  EXPECT_FALSE(beyond->shaking());

  // 3 units out: 15 x 0.75 along +x at once; 9 units out: 15 x 0.25 along
  // +y after 0.2 s.
  near->update(0.1f);
  // The expected first offset is 11.25 × 0.1 × 0.8 = 0.9 along x. For a normal block, centre x is
  // its position, 3, plus the offset.
  EXPECT_NEAR(near->shakeOffset().x, 11.25f * 0.1f * 0.8f, 1e-5f);
  EXPECT_EQ(near->shakeOffset().y, 0.0f);
  EXPECT_EQ(near->centre().x, 3.0f + near->shakeOffset().x);
  next->update(0.1f);
  EXPECT_EQ(next->shakeOffset().y, 0.0f);
  // At 0.1 s the block 9 units out has not moved yet. At 0.25 s, past its 0.2 s delay, it has.
  next->update(0.15f);
  EXPECT_GT(next->shakeOffset().y, 0.0f);
  // Twenty more 0.1 s steps end both shakes, with the offsets back at exactly zero.
  for (int i = 0; i < 20; ++i) {
    near->update(0.1f);
    next->update(0.1f);
  }
  EXPECT_FALSE(near->shaking());
  EXPECT_FALSE(next->shaking());
  for (const Block *b : {near, next}) {
    EXPECT_EQ(b->shakeOffset().x, 0.0f);
    EXPECT_EQ(b->shakeOffset().y, 0.0f);
  }
}

TEST_F(BlockTest, StateRecordForEachFlagCombination) {
  struct Case {
    bool frozen, loud, spread;
    unsigned group, charge;
    uint32_t bytes;
  };
  // The record is one flags byte: 1 frozen, 2 loud, 4 spread, 8 grouped, 16 charged. A frozen
  // block adds an f32 delay (4 bytes), a group adds a u16 (2), and a charge below 5 adds a u8 and
  // an f32 age (5). For example, frozen, spread, group 70 and charge 4 make 1 + 4 + 2 + 5 = 12
  // bytes. A charge of 5 writes nothing.
  const Case cases[] = {
      {false, false, false, 0, 5, 1}, {true, false, false, 0, 5, 5},
      {true, true, false, 0, 5, 5},   {true, true, true, 3, 5, 7},
      {false, false, false, 3, 5, 3}, {false, false, false, 0, 2, 6},
      {true, false, true, 70, 4, 12},
  };
  for (const Case &c : cases) {
    Block block(*level, Block::NORMAL, 0);
    block.setGroup(c.group);
    block.setCharge(c.charge);
    // The 0.5 s update ages the charge before any freeze.
    block.update(0.5f);
    if (c.frozen) {
      block.freeze(c.loud);
      // A 0.1 s update passes the 0.075 s spread delay and sets the spread flag. A 0.025 s update
      // does not.
      block.update(c.spread ? 0.1f : 0.025f);
    }
    file::BufferBinary out;
    block.writeState(out);
    // The case's index within the table labels its failures.
    const std::string what = std::to_string(&c - cases);
    ASSERT_EQ(out.size(), c.bytes) << what;
    EXPECT_EQ(out.data()[0], (c.frozen ? 1 : 0) | (c.loud ? 2 : 0) | (c.spread ? 4 : 0) |
                                 (c.group ? 8 : 0) | (c.charge < 5 ? 16 : 0))
        << what;

    Block copy(*level, Block::NORMAL, 0);
    out.seek(0);
    ASSERT_TRUE(copy.readState(out)) << what;
    EXPECT_EQ(copy.frozen(), c.frozen) << what;
    EXPECT_EQ(copy.loudShatter(), c.loud) << what;
    EXPECT_EQ(copy.freezeSpread(), c.spread) << what;
    EXPECT_EQ(copy.group(), c.group) << what;
    EXPECT_EQ(copy.charge(), c.charge) << what;
    // Each timer as the f32 nearest to it.
    if (c.frozen) {
      // The timers are stored as f32, so the read value equals the written one rounded to float.
      EXPECT_EQ(copy.freezeDelay(), double(float(block.freezeDelay()))) << what;
    }
    if (c.charge < 5) {
      EXPECT_EQ(copy.chargeAge(), double(float(block.chargeAge()))) << what;
    }
    // Cut short, it is refused.
    file::BufferBinary part;
    // Dropping the last byte always cuts into a field or, for a one-byte record, leaves nothing to
    // read.
    part.receiveBytes(out.data(), out.size() - 1);
    part.seek(0);
    EXPECT_FALSE(copy.readState(part)) << what;
  }
  // Every flags byte a record can hold reads and writes back the same.
  for (uint8_t flags = 0; flags < 32; ++flags) {
    file::BufferBinary record;
    file::write(flags, record);
    // Builds each record by hand in the layout above, with delay 0.0625, group 300, charge 1 and
    // age 2.5. Every one is read to the last byte and written back identically, including loud or
    // spread bits without the frozen bit.
    if (flags & 1)
      file::write(0.0625f, record);
    if (flags & 8)
      file::write(uint16_t(300), record);
    if (flags & 16) {
      file::write(uint8_t(1), record);
      file::write(2.5f, record);
    }
    Block block(*level, Block::STONE, COLOR_NONE);
    record.seek(0);
    ASSERT_TRUE(block.readState(record)) << int(flags);
    EXPECT_EQ(record.bytesRemaining(), 0u) << int(flags);
    file::BufferBinary again;
    block.writeState(again);
    EXPECT_EQ(std::string((const char *)again.data(), again.size()),
              std::string((const char *)record.data(), record.size()))
        << int(flags);
  }
}

// A frozen, charged block's two timers: the freeze delay from its length
// to a frame below zero, the charge age from zero to the longest game.
TEST_F(BlockTest, EachTimerOfTheStateRecordIsRefusedPastItsRangeOrTakenAndPlayed) {
  Block block(*level, Block::NORMAL, 1);
  block.setCharge(2);
  // Charged with 2, frozen loudly and updated 0.02 s, the record is the flags, the f32 freeze
  // delay at offset 1, the charge byte, and the f32 charge age at offset 6.
  block.freeze(true);
  block.update(0.02f);
  file::BufferBinary written;
  block.writeState(written);
  ASSERT_EQ(written.size(), 1u + 4u + 1u + 4u);
  std::unique_ptr<Block> read;
  gametest::SavedRecordCalls calls;
  // A fresh block reads each record. The play call then steps it at 30 updates a second, and the
  // write call saves it again.
  calls.read = [&](file::ByteProducer &in) {
    read = std::make_unique<Block>(*level, Block::NORMAL, 1);
    return read->readState(in);
  };
  calls.play = [&](float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f)
      read->update(1.0f / 30.0f);
  };
  calls.write = [&](file::ByteReceiver &out) { read->writeState(out); };
  gametest::expectSavedFields(
      std::string(reinterpret_cast<const char *>(written.data()), written.size()),
      {{"freeze delay", L"a block's freeze delay", 1, Block::freezeDelayRange},
       {"charge age", L"a block's charge age", 6, Block::chargeAgeRange}},
      calls);
}

// A charge age below zero, read plainly, never reached the quarter second
// after which the charge shows and is given: the block kept its power for
// good. It is refused, naming the field, and the grid with it.
TEST_F(BlockTest, AChargeAgeBelowZeroIsRefusedNamingItAndTheGridWithIt) {
  for (float age : {-1.0e30f, -1.0f}) {
    SCOPED_TRACE(age);
    Block *charged = addBlock(Block::NORMAL, 0, 0, 0);
    charged->setCharge(Ball::LIGHTNING);
    file::BufferBinary grid;
    level->blockGrid().writeWithState(grid);
    // The grid's header, the block's cell record, its flags and charge.
    const size_t at = 4 * 4 + 4 + 5 + 1 + 1;
    ASSERT_EQ(gametest::floatIn(
                  std::string(reinterpret_cast<const char *>(grid.data()), grid.size()), at),
              0.0f);
    std::memcpy(grid.pointerAt(uint32_t(at)), &age, 4);

    file::BufferBinary state;
    state.receiveBytes(grid.pointerAt(uint32_t(at - 2)), 2 + 4);
    state.seek(0);
    file::clearSavedRefusal();
    Block block(*level, Block::NORMAL, 0);
    // The block refuses the record and leaves the stream marked overrun. The refusal names the
    // charge age.
    EXPECT_FALSE(block.readState(state));
    EXPECT_TRUE(state.overrun());
    EXPECT_TRUE(file::savedRefusal().startsWith(L"a block's charge age is"))
        << gametest::savedRefusalText();

    grid.seek(0);
    file::clearSavedRefusal();
    blocktest::TestLevel other(nullptr);
    testing::internal::CaptureStderr();
    // Reading the whole grid into a new level also fails and keeps no block at all. Its stderr
    // output is captured and discarded.
    EXPECT_FALSE(other.blockGrid().readWithState(grid));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(other.blockGrid().blockCount(), 0u);
    EXPECT_TRUE(file::savedRefusal().startsWith(L"a block's charge age is"))
        << gametest::savedRefusalText();
    // The grid is emptied so the next age's block again lands at offset 27.
    level->blockGrid().clear();
  }
}

TEST_F(BlockTest, TheSquareIsTenPercentLargerThanItsCells) {
  struct Case {
    unsigned kind;
    int column, row;
    float left, bottom, edge;
  };
  // The NORMAL block at column 1, row 2 has its centre at (3,6) and a square edge of 3.3 = 3 ×
  // 1.1. The BONUS block at column −1 has its centre at (−1.5,1.5), 1.5 beyond its position, and
  // an edge of 6.6 = 6 × 1.1. Each square is centred, so left = centre − edge/2.
  const Case cases[] = {
      {Block::NORMAL, 1, 2, 3.0f - 1.65f, 6.0f - 1.65f, 3.3f},
      {Block::BONUS, -1, 0, -1.5f - 3.3f, 1.5f - 3.3f, 6.6f},
  };
  testing_support::NullCanvas canvas;
  for (const Case &c : cases) {
    Block *block = addBlock(c.kind, 0, c.column, c.row);
    // The mesh is built on render, which clears the dirty flag. Moving the block sets it again.
    EXPECT_TRUE(block->meshDirty());
    block->render(canvas);
    EXPECT_FALSE(block->meshDirty());
    const mesh::MeshDefinition &d = block->meshDefinition();
    ASSERT_EQ(d.vertexCount(), 4u);
    // The positions in strip order are top-left, bottom-left, top-right, bottom-right.
    const math::Vector2 corners[4] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    // The strip's vertices take the texture's corners 0, 1, 3, 2.
    const math::Vector2 tex[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (uint32_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(d.position2D(i).x, c.left + c.edge * corners[i].x, 1e-5f) << c.kind << i;
      EXPECT_NEAR(d.position2D(i).y, c.bottom + c.edge * corners[i].y, 1e-5f) << c.kind << i;
      EXPECT_EQ(d.texCoord(i).x, tex[i].x) << c.kind << i;
      EXPECT_EQ(d.texCoord(i).y, tex[i].y) << c.kind << i;
    }
    block->setPosition(math::Vector3());
    EXPECT_TRUE(block->meshDirty());
  }
}

TEST_F(BlockTest, OverlayDrawsTheChargeIconTheBonusNumberAndTheBorder) {
  blocktest::SpriteCanvas canvas;
  Block *normal = addBlock(Block::NORMAL, 0, 1, 1);
  normal->setCharge(Ball::FIRE);
  // After 0.25 s the charge icon shows at the block's centre (3,3), at the level's sprite size and
  // half alpha (127).
  normal->update(0.25f);
  normal->renderOverlay(canvas);
  ASSERT_EQ(canvas.sprites.size(), 1u);
  EXPECT_EQ(canvas.sprites[0].position.x, 3.0f);
  EXPECT_EQ(canvas.sprites[0].position.y, 3.0f);
  EXPECT_EQ(canvas.sprites[0].size, level->spriteSize());
  EXPECT_EQ(canvas.sprites[0].colour.a, 127u);

  // Without the font "font" a bonus block shows no number.
  Block *bonus = addBlock(Block::BONUS, 2, 4, 4);
  canvas.sprites.clear();
  bonus->renderOverlay(canvas);
  EXPECT_TRUE(canvas.sprites.empty());
  EXPECT_TRUE(canvas.drawn().empty());

  // With it, the next count of its colour ("4" with three charges of it),
  // no wider than 1.5 units, right of and below its middle.
  auto white = testing_support::whiteTexture(Symbol::intern(L"white"));
  FontFactory::of(*database)->insert(
      testing_support::boxFont(white.get(), {{L'2', 10.0f}, {L'4', 10.0f}}, 0.0f).release());
  level->setBonus(2, 3);
  bonus->renderOverlay(canvas);
  const auto &quads = canvas.drawn();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NEAR(quads[0].right - quads[0].left, 1.5f, 1e-4f);
  EXPECT_NEAR(quads[0].left, 12.0f + 1.5f + 0.5f, 1e-4f);
  EXPECT_EQ(quads[0].color.r, 127u);
  EXPECT_EQ(quads[0].color.g, 0u);
  EXPECT_EQ(quads[0].color.b, 127u);

  // A dead block shows nothing.
  canvas.quads.clear();
  normal->smashQuietly();
  normal->renderOverlay(canvas);
  EXPECT_TRUE(canvas.sprites.empty());
  EXPECT_TRUE(canvas.drawn().empty());
}

// The bounce is the skeleton "blockRoundBounce" posed at the touch's age,
// at the block's centre and 2/17 of its size, for half a second per touch.
TEST_F(BlockTest, ARoundBlockBouncesForHalfASecondAfterEachTouch) {
  // Loads script text as the skeleton blockRoundBounce: one channel moving x from 0 at 0 s to 17
  // at 0.5 s. Clearing the placeholder flags makes the block use this skeleton.
  quip::ScriptManager reader(Symbol::intern(L"bounceTest"));
  testing_support::boundSteps(reader);
  const quip::Token definition = reader.finish(reader.spawn(quip::translate(
      String(L"( root: ( name: dot: billboardChannel: ( billboard: ( prototype: dot: ) ) "
             L"animation: ( channels: ( translationX: ( frames: [ ( time: 0 value: 0 ) ( time: "
             L"0.5 value: 17 ) ] ) ) ) ) )"),
      String(L"test"))));
  SkeletonStore &store = database->skeletonStore();
  store.warnPlaceholder = false;
  animation::Skeleton *bounce = store.skeleton(Symbol::intern(L"blockRoundBounce"));
  bounce->load(database, definition.dictionary());
  bounce->placeholder = false;

  // Column 2, row 1 puts the centre at (6,3). Before any touch nothing is drawn.
  Block *round = addBlock(Block::ROUND, COLOR_NONE, 2, 1);
  blocktest::SpriteCanvas canvas;
  round->renderOverlay(canvas);
  EXPECT_TRUE(canvas.drawn().empty());
  touch(*round);
  struct Frame {
    float age;
    bool drawn;
    float x;
  };
  // The dot moves 17 units in half a second, 2 after the scale.
  const Frame frames[] = {
      {0.0f, true, 6.0f}, {0.25f, true, 7.0f}, {0.45f, true, 7.8f}, {0.55f, false, 0.0f}};
  float age = 0.0f;
  for (const Frame &f : frames) {
    SCOPED_TRACE(f.age);
    round->update(f.age - age);
    age = f.age;
    EXPECT_NEAR(round->touchAge(), f.age, 1e-5f);
    canvas.quads.clear();
    round->renderOverlay(canvas);
    ASSERT_EQ(canvas.drawn().size(), f.drawn ? 1u : 0u);
    if (f.drawn) {
      const testing_support::RecordedQuad &q = canvas.drawn()[0];
      EXPECT_NEAR(0.5f * (q.left + q.right), f.x, 1e-3f);
      EXPECT_NEAR(0.5f * (q.bottom + q.top), 3.0f, 1e-3f);
    }
  }
  // A new touch plays it again from the start.
  touch(*round);
  round->update(0.1f);
  canvas.quads.clear();
  round->renderOverlay(canvas);
  ASSERT_EQ(canvas.drawn().size(), 1u);
  // The new touch restarts the age, so 0.1 s gives 6 + 0.4 = 6.4.
  EXPECT_NEAR(0.5f * (canvas.drawn()[0].left + canvas.drawn()[0].right), 6.4f, 1e-3f);
}
