// The tar ball: its chain, the chase at its atom count in units a second,
// sticking to a playing ball, fleeing a powered one and being caught for
// points, the 3 s that kill a tarred ball, shaking off, the shared dots,
// and its two records.

#include "gamesupport/BlockWorld.h"

#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "gamesupport/LevelFileBytes.h"
#include "gamesupport/SavedFieldCases.h"
#include "physics/DistanceConstraints.h"
#include "texture/TextureManager.h"
#include "tumblix/engine/hazards/TarBall.h"
#include "tumblix/engine/records/SavedBounds.h"

#include "LevelText.h"
#include "LevelWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using blocktest::BlockWorld;

namespace {

// One update step at 30 frames a second, so 30 calls make one second of play; 89 and then 3 more
// calls are counted against the 3 s that kill a tarred ball.
constexpr float frame = 1.0f / 30.0f;

// The level, the ball and the sound and effect helpers used below (soundOpen, quiet, played,
// effects) come from the BlockWorld base.
class TarBallTest : public BlockWorld {
protected:
  // Builds a tar on this level, hands it to the level's object list and only then places it on its
  // cell with its atom count; the tests never delete the returned pointer themselves.
  TarBall *addTar(const math::Vector2i &cell, uint32_t atoms) {
    auto *tar = new TarBall(*level);
    level->objects().add(tar);
    tar->place(cell, atoms);
    return tar;
  }
  // Sets WAITING before the wanted state, so each case reaches that state from the same earlier
  // one, whatever the previous case left behind; the ball is then moved to the point.
  void ballAt(const math::Vector3 &at, unsigned state = Ball::PLAYING) {
    ball().setState(Ball::WAITING);
    ball().setState(state);
    ball().setPosition(at);
  }
  // The tar stuck to a playing ball at the origin.
  TarBall *stuckTar(uint32_t atoms) {
    // Cell (0,0) lies at the world origin (cells are 3 units apart, as (2,1) loading at (6,3)
    // shows), so the tar starts on top of the ball.
    ballAt(math::Vector3());
    TarBall *tar = addTar(math::Vector2i(0, 0), atoms);
    // With the ball on top of it, one frame is enough for the tar to stick.
    tar->update(frame);
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void.
    EXPECT_EQ(tar->state(), TarBall::STUCK);
    return tar;
  }
};

} // namespace

// A chain of n atoms has n - 1 sticks: one atom has none, four have three.
TEST_F(TarBallTest, ALongerTarIsFasterAndItsAtomsAreChainedBySticks) {
  struct Case {
    uint32_t atoms;
    uint32_t sticks;
  };
  const Case cases[] = {{1, 0}, {4, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.atoms);
    // A ball 60 units off along +x keeps the tar chasing for the whole second without reaching it.
    ballAt(math::Vector3(60.0f, 0.0f, 0.0f));
    TarBall *tar = addTar(math::Vector2i(0, 0), c.atoms);
    EXPECT_EQ(tar->structure().constraints.size(), c.sticks);
    for (const physics::Constraint3D *constraint : tar->structure().constraints)
      EXPECT_EQ(static_cast<const physics::Constraint3DStick *>(constraint)->length, 1.5f);
    EXPECT_EQ(tar->structure().getAtom(0).damping, TarBall::atomDamping);
    // 30 frames make one second, so at its atom count in units a second the tar ends at x = 1 with
    // one atom and x = 4 with four.
    for (int i = 0; i < 30; ++i)
      tar->update(frame);
    // One second of chasing: the atom count in units, straight at the ball.
    EXPECT_NEAR(tar->getPosition().x, float(c.atoms), 1e-3f);
    EXPECT_NEAR(tar->getPosition().y, 0.0f, 1e-5f);
    // A heading of 90 points along +x, towards the ball.
    EXPECT_NEAR(tar->heading(), 90.0f, 1e-3f);
    EXPECT_EQ(tar->state(), TarBall::CHASING);
  }
}

TEST_F(TarBallTest, ItSticksOnlyToAPlayingBall) {
  // Asserted first because the played() checks below depend on sound being open.
  ASSERT_TRUE(soundOpen);
  struct Case {
    unsigned ballState;
    bool sticks;
  };
  const Case cases[] = {{Ball::PLAYING, true}, {Ball::APPEARING, false}, {Ball::DYING, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ballState);
    // The ball is 2 units from the tar; only the state given by the case decides whether it
    // sticks.
    ballAt(math::Vector3(2.0f, 0.0f, 0.0f), c.ballState);
    TarBall *tar = addTar(math::Vector2i(0, 0), 2);
    // Clears what has been played so far, so played(L"tar") reports only this update.
    quiet();
    tar->update(frame);
    EXPECT_EQ(tar->state() == TarBall::STUCK, c.sticks);
    EXPECT_EQ(ball().state() == Ball::TARRED, c.sticks);
    EXPECT_EQ(played(L"tar"), c.sticks);
    // Marks this case's tar dead so that it plays no part in the next case.
    tar->setDead();
  }
}

TEST_F(TarBallTest, ATarredBallDiesAfterThreeSecondsEvenWithAPowerGained) {
  // The same run is made without a power and with one gained after the tar has stuck.
  for (bool powered : {false, true}) {
    SCOPED_TRACE(powered);
    TarBall *tar = stuckTar(3);
    if (powered)
      ball().setPower(Ball::ICE);
    // Together with the frame in stuckTar this makes 90 frames (3.0 s), and the ball is still
    // tarred; three more frames (3.1 s) kill it.
    for (int i = 0; i < 89; ++i)
      tar->update(frame);
    // Only a chasing tar turns to flee: this one holds on.
    EXPECT_EQ(tar->state(), TarBall::STUCK);
    EXPECT_EQ(ball().state(), Ball::TARRED);
    for (int i = 0; i < 3; ++i)
      tar->update(frame);
    EXPECT_EQ(ball().state(), Ball::DYING);
    // Its atoms close in on the ball.
    EXPECT_LT(tar->structure().getAtom(2).position.length(), 0.1f);
    tar->setDead();
  }
}

TEST_F(TarBallTest, APoweredBallMakesItFleeAndCatchingItScoresByItsSize) {
  ASSERT_TRUE(soundOpen);
  for (uint32_t atoms : {1u, 4u}) {
    SCOPED_TRACE(atoms);
    // A fire-powered ball 9 units to -x makes the tar move away along +x, still heading 90.
    ballAt(math::Vector3(-9.0f, 0.0f, 0.0f));
    ball().setPower(Ball::FIRE);
    TarBall *tar = addTar(math::Vector2i(0, 0), atoms);
    tar->update(frame);
    EXPECT_EQ(tar->state(), TarBall::FLEEING);
    EXPECT_GT(tar->getPosition().x, 0.0f);
    EXPECT_NEAR(tar->heading(), 90.0f, 1e-3f);
    // Losing the power sends it chasing again.
    ball().clearPower();
    tar->update(frame);
    EXPECT_EQ(tar->state(), TarBall::CHASING);

    ball().setPower(Ball::FIRE);
    const uint32_t before = level->score();
    const uint32_t sparks = ball().sparkSystem().sparkCount();
    // The ball is put 1 unit on the -x side of the tar, close enough to catch it.
    ball().setPosition(tar->getPosition() - math::Vector3(1.0f, 0.0f, 0.0f));
    quiet();
    tar->update(frame);
    EXPECT_TRUE(tar->isDead());
    // 150 plus 100 for each atom: 250 for one atom and 550 for four.
    EXPECT_EQ(level->score(), before + 150 + 100 * atoms);
    EXPECT_TRUE(played(L"killTar"));
    EXPECT_EQ(ball().sparkSystem().sparkCount(), sparks + 5);
    EXPECT_EQ(ball().state(), Ball::PLAYING);
  }
  // Each catch adds one tarHitBySuper effect, so two catches give two.
  EXPECT_EQ(effects(Level::objectEffects(), L"tarHitBySuper").size(), 2u);
}

TEST_F(TarBallTest, ShakingOffRemovesOnlyTheStuckTarAndDeathDeactivatesTheRest) {
  // The stuck tar at the origin is the one to be shaken off; the free tar on cell (20,0) stands at
  // (60,0,0).
  stuckTar(2);
  TarBall *free = addTar(math::Vector2i(20, 0), 2);
  level->shakeOffTarBalls();
  ASSERT_EQ(level->objects().all<TarBall>().size(), 1u);
  EXPECT_EQ(level->objects().all<TarBall>()[0], free);
  EXPECT_EQ(effects(Level::objectEffects(), L"tarShaken").size(), 1u);

  // A full second of chasing moves the free tar before it is deactivated, so the reset below has
  // something to undo.
  free->update(1.0f);
  free->deactivate();
  EXPECT_EQ(free->state(), TarBall::INACTIVE);
  const math::Vector3 resting = free->getPosition();
  // While inactive, an update leaves its position unchanged.
  free->update(1.0f);
  EXPECT_EQ(free->getPosition(), resting);
  // Reset puts the tar back to chasing with every atom on its cell centre: cell 20 times 3 units
  // gives x = 60.
  free->reset();
  EXPECT_EQ(free->state(), TarBall::CHASING);
  for (uint32_t i = 0; i < free->atomCount(); ++i)
    EXPECT_EQ(free->structure().getAtom(i).position, math::Vector3(60.0f, 0.0f, 0.0f));
}

TEST_F(TarBallTest, EveryTarDripsIntoTheLevelsOneListOfDots) {
  // The ball is placed far away so that neither tar reaches it while dripping.
  ballAt(math::Vector3(100.0f, 100.0f, 0.0f));
  // Cells 0 and -10 put the tars at x = 0 and x = -30, the second position that record 1 is
  // checked near.
  addTar(math::Vector2i(0, 0), 2);
  addTar(math::Vector2i(-10, 0), 3);
  // Both drip at their first update.
  level->objects().update<TarBall>(frame);
  const TarDots &dots = level->tarDots();
  // Both tars write into the level's single list: one record each.
  ASSERT_EQ(dots.recordCount(), 2u);
  EXPECT_TRUE(dots.record(0).active);
  EXPECT_NEAR(dots.record(1).position.x, -30.0f, 3.0f);
  EXPECT_NEAR(dots.record(0).velocity.length(), TarDots::speed, 1e-3f);
  // A dot slows, lives a second and its record is reused.
  level->tarDots().update(0.5f);
  EXPECT_NEAR(dots.record(0).velocity.length(), TarDots::speed * TarDots::slowing, 1e-3f);
  // After one second in all, both dots have gone inactive.
  level->tarDots().update(0.5f);
  EXPECT_FALSE(dots.record(0).active);
  EXPECT_FALSE(dots.record(1).active);
  // A new dot reuses the first inactive record instead of adding one, so the count stays at 2 and
  // record 0 takes the new position.
  level->tarDots().add(math::Vector2(5.0f, 5.0f));
  EXPECT_EQ(dots.recordCount(), 2u);
  EXPECT_EQ(dots.record(0).position.x, 5.0f);
  struct Size {
    float age, growth;
  };
  // Dot size against age: 0.5 at 0.07 s, 1 at 0.3 s, 0.5 again at 0.7 s and 0 at 1 s.
  const Size sizes[] = {{0.07f, 0.5f}, {0.3f, 1.0f}, {0.7f, 0.5f}, {1.0f, 0.0f}};
  for (const Size &s : sizes)
    EXPECT_NEAR(TarDots::growth(s.age), s.growth, 1e-5f) << s.age;
}

TEST_F(TarBallTest, ASnapshotRestoresTheTarAndATarOfNoAtomsIsRefused) {
  // A cell with a negative y and a region index of 5 check that both come back unchanged after
  // writing and reading.
  TarBall *tar = addTar(math::Vector2i(2, -1), 3);
  tar->setRegionIndex(5);
  ballAt(math::Vector3(30.0f, 0.0f, 0.0f));
  for (int i = 0; i < 10; ++i)
    tar->update(frame);
  file::BufferBinary out;
  tar->write(out);
  const std::string bytes = gametest::bytesOf(out);

  TarBall copy(*level);
  file::BufferBinary in;
  gametest::fill(in, bytes);
  ASSERT_TRUE(copy.read(in));
  // A good read consumes every written byte.
  EXPECT_EQ(in.bytesRemaining(), 0u);
  EXPECT_EQ(copy.regionIndex(), 5);
  EXPECT_EQ(copy.state(), tar->state());
  // The state time comes back as the float it was stored as, so it is compared with the original
  // rounded to float.
  EXPECT_EQ(copy.stateTime(), double(float(tar->stateTime())));
  EXPECT_EQ(copy.cell().x, 2);
  EXPECT_EQ(copy.cell().y, -1);
  ASSERT_EQ(copy.atomCount(), 3u);
  EXPECT_EQ(copy.structure().constraints.size(), 2u);
  for (uint32_t i = 0; i < 3; ++i) {
    const math::Vector3 &a = tar->structure().getAtom(i).position;
    const physics::Atom &b = copy.structure().getAtom(i);
    // Only x and y are restored; z comes back as 0.
    EXPECT_EQ(b.position, math::Vector3(a.x, a.y, 0.0f));
    // The previous position is not read from the record; it is set equal to the position.
    EXPECT_EQ(b.previousPosition, b.position);
  }

  // The atom count follows floor area, state, time and cell.
  const size_t countAt = 2 + 1 + 4 + 8;
  // Keeps the first 16 bytes, through the count, and sets the count to zero.
  std::string none = bytes.substr(0, countAt + 1);
  none[countAt] = 0;
  std::string badState = bytes;
  // Byte 2, just after the two bytes of floor area, holds the state.
  badState[2] = char(TarBall::UNSET);
  struct Refusal {
    const char *what;
    std::string bytes;
  };
  const Refusal refusals[] = {{"no atoms", none},
                              {"a state no tar has", badState},
                              {"cut short", bytes.substr(0, bytes.size() - 1)}};
  for (const Refusal &r : refusals) {
    SCOPED_TRACE(r.what);
    TarBall refused(*level);
    gametest::fill(in, r.bytes);
    EXPECT_FALSE(refused.read(in));
    // A fresh TarBall reports one atom, and a refused read leaves it at one.
    EXPECT_EQ(refused.atomCount(), 1u);
  }
}

TEST_F(TarBallTest, TheLevelReadsItsTarEntriesOnTheirFloorAndRefusesATarOfNoAtoms) {
  // Two tars on cells (2,1) and (11,0), with 4 and 1 atoms; the map's two separate blocks give
  // them region indices 0 and 1.
  const char *description = R"(
ball 0 0
tar 2 1 4
tar 11 0 1
map -3 2
.......   .....
.r.....   .....
.......   .....
.......   .....
.......   .....
end
)";
  levelwriter::LevelPlan plan;
  std::string error;
  ASSERT_TRUE(levelwriter::readDescription(description, plan, error)) << error;
  file::BufferBinary bytes;
  ASSERT_TRUE(levelwriter::levelFile(plan, bytes, error)) << error;
  const std::string whole = gametest::bytesOf(bytes);
  // Rewinds to the start after writing, so that load reads the file from its first byte.
  bytes.seek(0);
  Level loaded(nullptr);
  ASSERT_TRUE(loaded.load(bytes));
  ASSERT_EQ(loaded.objects().all<TarBall>().size(), 2u);
  const TarBall &first = *loaded.objects().all<TarBall>()[0],
                &second = *loaded.objects().all<TarBall>()[1];
  // Cell (2,1) times 3 units gives (6,3).
  EXPECT_EQ(first.getPosition(), math::Vector3(6.0f, 3.0f, 0.0f));
  EXPECT_EQ(first.atomCount(), 4u);
  EXPECT_EQ(first.regionIndex(), 0);
  EXPECT_EQ(second.regionIndex(), 1);
  EXPECT_EQ(loaded.objects().find<TarBall>(math::Vector2i(11, 0)), &second);
  EXPECT_TRUE(loaded.objects().has<TarBall>(math::Vector2i(2, 1)));
  EXPECT_FALSE(loaded.objects().has<TarBall>(math::Vector2i(2, 2)));
  // take removes the tar from the list and returns it, so the test deletes it itself.
  TarBall *taken = loaded.objects().take<TarBall>(math::Vector2i(2, 1));
  EXPECT_EQ(taken, &first);
  EXPECT_EQ(loaded.objects().all<TarBall>().size(), 1u);
  delete taken;

  // The second entry's atom count is the file's last byte before the
  // sections that follow the tar list.
  const std::string entry("\x0b\x00\x00\x00\x00\x00\x00\x00\x01", 9);
  // find returns the first match in the written file; the ASSERT stops the test if there is none.
  const size_t at = whole.find(entry);
  ASSERT_NE(at, std::string::npos);
  std::string empty = whole;
  // Byte 8 of the matched entry is set to zero, giving a tar with no atoms.
  empty[at + 8] = 0;
  file::BufferBinary in;
  gametest::fill(in, empty);
  Level refused(nullptr);
  // Stderr is captured so that the refusal message can be checked for the word "refused".
  testing::internal::CaptureStderr();
  EXPECT_FALSE(refused.load(in));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
}

TEST_F(TarBallTest, ItsBlobsCoresEyeAndPupilAreBatchedByTheBallsPower) {
  // The view spans -30 to 30, so the tar on cell 40 (x = 120) is outside it and draws nothing.
  level->setVisible(math::Vector3(-30.0f, -30.0f, 0.0f), math::Vector3(30.0f, 30.0f, 0.0f));
  ballAt(math::Vector3(20.0f, 0.0f, 0.0f));
  addTar(math::Vector2i(0, 0), 3);
  addTar(math::Vector2i(40, 0), 3);
  Texture *dot = TextureManager::of(*database)->getTexture(SYM(L"dot"));
  Texture *eye = TextureManager::of(*database)->getTexture(SYM(L"tarBallEye"));
  struct Case {
    unsigned power;
    // Blob tint, core colour; whether the eye shows.
    math::PackedColor blob, core;
    bool eye;
  };
  // Without a power: red, half-transparent blobs, a black core and the eye. With fire: white blobs
  // and cores, and no eye.
  const Case cases[] = {
      {Ball::NO_POWER, math::PackedColor(255, 0, 0, 127), math::PackedColor(0, 0, 0, 255), true},
      {Ball::FIRE, math::PackedColor(255, 255, 255, 127), math::PackedColor(255, 255, 255, 255),
       false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.power);
    // The unpowered case runs first, so no power ever needs clearing.
    if (c.power != Ball::NO_POWER)
      ball().setPower(c.power);
    // A fresh canvas for each case, so sprites from the last case do not count.
    blocktest::SpriteCanvas canvas;
    level->renderObjects(canvas);
    std::vector<blocktest::Sprite> dots;
    uint32_t eyes = 0;
    for (const blocktest::Sprite &sprite : canvas.sprites) {
      if (sprite.texture == dot)
        dots.push_back(sprite);
      eyes += sprite.texture == eye ? 1 : 0;
    }
    // The tar in view only: three blobs, two cores and the pupil.
    ASSERT_EQ(dots.size(), 6u);
    // The dot sprites are checked in drawing order: indices 0 to 2 are the blobs, 3 and 4 the
    // cores, 5 the pupil.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(dots[i].colour.r, c.blob.r);
    // Alpha is allowed to differ by 1 from 127.
    EXPECT_NEAR(dots[0].colour.a, c.blob.a, 1);
    EXPECT_EQ(dots[3].colour.r, c.core.r);
    EXPECT_EQ(dots[3].colour.a, c.core.a);
    // A core is drawn at 0.7 times the level's sprite size.
    EXPECT_NEAR(dots[3].size, 0.7f * level->spriteSize(), 1e-3f);
    // The pupil looks towards the ball.
    EXPECT_GT(dots[5].position.x, 0.0f);
    EXPECT_EQ(dots[5].colour.r, 0);
    // The eye texture is drawn once without a power and not at all with fire.
    EXPECT_EQ(eyes, c.eye ? 1u : 0u);
  }
}

// Its state time, a clock, and its atoms' places in the world: past a
// range a value is refused with the field named; at either end it is taken,
// written back as read, and the tar chases on.
TEST_F(TarBallTest, EachFloatOfTheSnapshotRecordIsRefusedPastItsRangeOrTakenAndPlayed) {
  // A two-atom tar, chased for ten frames, so the record holds a state time and atoms that have
  // moved.
  TarBall *tar = addTar(math::Vector2i(2, -1), 2);
  ballAt(math::Vector3(30.0f, 0.0f, 0.0f));
  for (int i = 0; i < 10; ++i)
    tar->update(frame);
  file::BufferBinary out;
  tar->write(out);
  std::unique_ptr<TarBall> read;
  gametest::SavedRecordCalls calls;
  // Each read builds a new tar, so no refused case leaves state behind for the next.
  calls.read = [&](file::ByteProducer &in) {
    read = std::make_unique<TarBall>(*level);
    return read->read(in);
  };
  // Plays the read tar frame by frame until the given seconds have passed.
  calls.play = [&](float seconds) {
    for (float t = 0.0f; t < seconds; t += frame)
      read->update(frame);
  };
  calls.write = [&](file::ByteReceiver &out) { read->write(out); };
  // Floor area, state and its time, cell, atom count, then the atoms.
  const size_t atoms = 2 + 1 + 4 + 8 + 1;
  gametest::expectSavedFields(
      gametest::bytesOf(out),
      {{"state time", L"a tar ball's state time", 3, file::saved::clock},
       {"an atom's x", L"a tar ball's atom position", atoms, savedbounds::coordinate},
       {"an atom's y", L"a tar ball's atom position", atoms + 12, savedbounds::coordinate}},
      calls);
}
