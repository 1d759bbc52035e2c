// Doors and the switches that toggle them: their records, the toggle and
// its changes, where the boxes stand and when they block, the switch's
// arming, and the ball's clink off a door.

#include "gamesupport/BlockWorld.h"

#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "gamesupport/SavedFieldCases.h"
#include "math/Sphere.h"
#include "physics/BounceEvent.h"
#include "tumblix/engine/level/LevelFile.h"
#include "tumblix/engine/passages/Door.h"
#include "tumblix/engine/passages/Switch.h"
#include "tumblix/engine/records/SavedBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using blocktest::BlockWorld;

namespace {

// Thirty frames make a second; 60 of them give the 2 s of contact in the resting-ball test.
constexpr float frame = 1.0f / 30.0f;

// A small sphere at the point touches the box.
bool blocksAt(const physics::Box &box, float x, float y) {
  // A disabled box never blocks; a sphere of radius 0.1 at z 0 stands in for a point on the floor.
  return box.enabled && box.overlaps(math::Sphere(math::Vector3(x, y, 0.0f), 0.1f));
}

class DoorTest : public BlockWorld {
protected:
  // reset and a zero-length update put the state and the boxes in line with startsClosed before
  // any frame; the level's object list then holds the door.
  Door *addDoor(math::Vector3 a, math::Vector3 b, bool closed) {
    auto *door = new Door(*level);
    door->setStartsClosed(closed);
    door->setEndA(a);
    door->setEndB(b);
    door->reset();
    door->update(0.0f);
    level->objects().add(door);
    return door;
  }
  Switch *addSwitch(int column, int row) {
    auto *pad = new Switch(*level);
    pad->setCell(math::Vector2i(column, row));
    level->objects().add(pad);
    return pad;
  }
  // Sends a contact of the ball's structure with the switch's own geometry, as a physics step
  // would.
  void hit(Switch &pad) { pad.onContact(&pad.geometry(), &ball().structure(), 0); }
};

} // namespace

TEST_F(DoorTest, TogglingOpensAClosedDoorClosesAnOpenOneAndLeavesAChangingOneAlone) {
  struct Case {
    uint32_t before, after;
  } cases[] = {{Door::OPEN, Door::CLOSING},
               {Door::CLOSED, Door::OPENING},
               {Door::OPENING, Door::OPENING},
               {Door::CLOSING, Door::CLOSING}};
  Door *door = addDoor(math::Vector3(), math::Vector3(0.0f, 9.0f, 0.0f), true);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.before);
    // Each case sets its state and then runs 0.1 s, so the state time is 0.1 before the toggle: an
    // ignored toggle keeps it, while a taken one restarts it at 0.
    door->setState(c.before);
    door->update(0.1f);
    door->toggle();
    EXPECT_EQ(door->state(), c.after);
    // A toggle that is ignored keeps the change's time running.
    EXPECT_FLOAT_EQ(door->stateTime(), c.before == c.after ? 0.1f : 0.0f);
  }
}

TEST_F(DoorTest, AChangeTakesFourTenthsOfASecondAndTheBeamFollowsTheLitFraction) {
  Door *door = addDoor(math::Vector3(), math::Vector3(0.0f, 12.0f, 0.0f), false);
  EXPECT_EQ(door->state(), uint32_t(Door::OPEN));
  EXPECT_FALSE(door->beam().enabled);
  EXPECT_TRUE(door->coverA().enabled);
  door->toggle();
  door->update(0.2f);
  EXPECT_EQ(door->state(), uint32_t(Door::CLOSING));
  // Closing for 0.2 s of the 0.4 s change gives 0.2 / 0.4 = 0.5 of a quarter turn: sin(0.5 * pi/2)
  // is about 0.707.
  EXPECT_NEAR(door->litFraction(), std::sin(0.5f * 1.5707963f), 1e-5f);
  door->update(0.2f);
  // At exactly 0.4 s the change has not passed its length; the next 0.01 s ends it.
  EXPECT_EQ(door->state(), uint32_t(Door::CLOSING));
  door->update(0.01f);
  EXPECT_EQ(door->state(), uint32_t(Door::CLOSED));
  EXPECT_FLOAT_EQ(door->litFraction(), 1.0f);
  // Closed, both covers are off and only the beam blocks.
  EXPECT_FALSE(door->coverA().enabled);
  EXPECT_FALSE(door->coverB().enabled);

  door->toggle();
  door->update(0.1f);
  // Opening for 0.1 s gives 0.25 of the change, and the lit part falls as cos(0.25 * pi/2), about
  // 0.924.
  EXPECT_NEAR(door->litFraction(), std::cos(0.25f * 1.5707963f), 1e-5f);
  // The opening beam blocks only its lit part, from end A.
  EXPECT_NEAR(door->beam().extents.y, 0.5f * 12.0f * door->litFraction(), 1e-4f);
  EXPECT_TRUE(blocksAt(door->beam(), 0.0f, 2.0f));
  EXPECT_FALSE(blocksAt(door->beam(), 0.0f, 11.5f));
  // 0.1 + 0.35 = 0.45 s passes the 0.4 s change, so the door is open and the beam is off.
  door->update(0.35f);
  EXPECT_EQ(door->state(), uint32_t(Door::OPEN));
  EXPECT_FALSE(door->beam().enabled);
}

TEST_F(DoorTest, AClosingDoorBlocksItsWholeSpanAtOnceWhileItsBeamIsDrawnGrowing) {
  Door *door = addDoor(math::Vector3(), math::Vector3(0.0f, 12.0f, 0.0f), false);
  door->toggle();
  door->update(frame);
  // One frame into a 0.4 s change, the lit fraction is sin((1/12) * pi/2), about 0.13.
  EXPECT_LT(door->litFraction(), 0.2f);
  EXPECT_TRUE(blocksAt(door->beam(), 0.0f, 11.5f));
  // The half-extent is half of the full length of 12, although little of the beam is lit.
  EXPECT_FLOAT_EQ(door->beam().extents.y, 6.0f);

  // Makes the whole door visible, so renderBeam draws it.
  level->setVisible(math::Vector3(-50.0f, -50.0f, 0.0f), math::Vector3(50.0f, 50.0f, 0.0f));
  // The door runs up from the origin: its own frame is the world's.
  testing_support::QuadRecordingCanvas canvas;
  door->renderBeam(canvas);
  ASSERT_EQ(canvas.drawn().size(), 2u);
  for (const testing_support::RecordedQuad &quad : canvas.drawn()) {
    // The two quads run from end A to the lit part, 12 * 0.13 or about 1.6, and not over the full
    // span that blocks.
    EXPECT_NEAR(quad.top, 12.0f * door->litFraction(), 1e-3f);
    EXPECT_FLOAT_EQ(quad.bottom, 0.0f);
  }
}

TEST_F(DoorTest, TheBoxesTurnOntoTheDoorsDirection) {
  // A diagonal door: its beam lies along it, not across it.
  Door *door = addDoor(math::Vector3(), math::Vector3(9.0f, 9.0f, 0.0f), true);
  // The ends are 9 apart on each axis: sqrt(81 + 81) = sqrt(162), about 12.73.
  EXPECT_FLOAT_EQ(door->length(), std::sqrt(162.0f));
  EXPECT_TRUE(blocksAt(door->beam(), 4.5f, 4.5f));
  EXPECT_TRUE(blocksAt(door->beam(), 8.0f, 8.0f));
  // These points lie off the diagonal, outside the box turned onto the door's direction.
  EXPECT_FALSE(blocksAt(door->beam(), 7.5f, 1.5f));
  EXPECT_FALSE(blocksAt(door->beam(), 1.5f, 7.5f));

  // The covers reach a cell's half from each end into the door.
  door->toggle();
  // 0.5 s passes the 0.4 s change, so the door is fully open and its covers are on.
  door->update(0.5f);
  ASSERT_EQ(door->state(), uint32_t(Door::OPEN));
  // Moving 1.5 along the 45-degree door is 1.5 / sqrt(2), about 1.06, on each axis; the points
  // checked lie 1.5 inside the door from each end, or 3 outside it.
  const float step = 1.5f / std::sqrt(2.0f);
  EXPECT_TRUE(blocksAt(door->coverA(), step, step));
  EXPECT_FALSE(blocksAt(door->coverA(), -2.0f * step, -2.0f * step));
  EXPECT_TRUE(blocksAt(door->coverB(), 9.0f - step, 9.0f - step));
  EXPECT_FALSE(blocksAt(door->coverB(), 9.0f + 2.0f * step, 9.0f + 2.0f * step));
}

TEST_F(DoorTest, ADoorWhoseEndsCoincideHasNoAngleAndNeverABeam) {
  // With equal ends there is no direction, so the angle falls back to 0 and the beam box is never
  // enabled, closed or changing.
  Door *door = addDoor(math::Vector3(3.0f, 3.0f, 0.0f), math::Vector3(3.0f, 3.0f, 0.0f), true);
  EXPECT_FLOAT_EQ(door->angle(), 0.0f);
  EXPECT_FALSE(door->beam().enabled);
  door->toggle();
  door->update(0.2f);
  EXPECT_FALSE(door->beam().enabled);
}

TEST_F(DoorTest, TheDoorsRecordsRoundTripAndACutRecordChangesNothing) {
  Door *door = addDoor(math::Vector3(-3.0f, 6.0f, 0.0f), math::Vector3(12.0f, 6.0f, 0.0f), false);
  door->toggle();
  // Toggled from open, the saved door is CLOSING with a state time of 0.15.
  door->update(0.15f);

  file::BufferBinary file, state;
  door->writeLevelRecord(file);
  door->write(state);
  EXPECT_EQ(file.size(), Door::levelRecordBytes);
  EXPECT_EQ(state.size(), Door::recordBytes);
  EXPECT_EQ(Door::levelRecordBytes, 17u);
  // 17 bytes are four end floats and one byte; 22 add a state byte and a float state time in
  // front, as the records built by hand further down are laid out.
  EXPECT_EQ(Door::recordBytes, 22u);

  Door fromFile(*level);
  file.seek(0);
  ASSERT_TRUE(fromFile.readLevelRecord(file));
  // A level record gives a resting state from its flag alone: not starting closed means OPEN,
  // whatever the saved door was doing. The length is 12 - (-3) = 15.
  EXPECT_EQ(fromFile.state(), uint32_t(Door::OPEN));
  EXPECT_FALSE(fromFile.startsClosed());
  EXPECT_FLOAT_EQ(fromFile.endB().x, 12.0f);
  EXPECT_FLOAT_EQ(fromFile.length(), 15.0f);
  EXPECT_FLOAT_EQ(fromFile.angle(), door->angle());

  Door restored(*level);
  state.seek(0);
  ASSERT_TRUE(restored.read(state));
  // The snapshot keeps the change in progress and its time.
  EXPECT_EQ(restored.state(), uint32_t(Door::CLOSING));
  EXPECT_FLOAT_EQ(restored.stateTime(), 0.15f);
  EXPECT_FLOAT_EQ(restored.endA().y, 6.0f);
  // The restored closing door blocks as the saved one did.
  EXPECT_TRUE(blocksAt(restored.beam(), 10.0f, 6.0f));

  for (file::BufferBinary *bytes : {&file, &state}) {
    file::BufferBinary cut;
    // One byte short of the full record.
    cut.receiveBytes(bytes->data(), bytes->size() - 1);
    cut.seek(0);
    Door untouched(*level);
    EXPECT_FALSE(bytes == &file ? untouched.readLevelRecord(cut) : untouched.read(cut));
    // A refused read leaves the door at its defaults, closed with length 0, so nothing of a cut
    // record is applied.
    EXPECT_EQ(untouched.state(), uint32_t(Door::CLOSED));
    EXPECT_FLOAT_EQ(untouched.length(), 0.0f);
  }
}

TEST_F(DoorTest, AClosedDoorReadFromALevelFileBlocksFromTheFirstFrameWithItsCoversOff) {
  file::BufferBinary bytes;
  // Ends (0, 0) and (0, 15), then the flag 1 for starting closed.
  for (float v : {0.0f, 0.0f, 0.0f, 15.0f})
    file::write(v, bytes);
  file::write(uint8_t(1), bytes);
  bytes.seek(0);
  Door door(*level);
  ASSERT_TRUE(door.readLevelRecord(bytes));
  EXPECT_EQ(door.state(), uint32_t(Door::CLOSED));
  // No update is run: reading the record alone sets the beam up across the span.
  EXPECT_TRUE(blocksAt(door.beam(), 0.0f, 14.0f));
  EXPECT_FALSE(door.coverA().enabled);
  EXPECT_FALSE(door.coverB().enabled);
}

TEST_F(DoorTest, TwoSwitchesHitInOneFrameToggleTheDoorsOnce) {
  ASSERT_TRUE(soundOpen);
  Door *open = addDoor(math::Vector3(), math::Vector3(0.0f, 9.0f, 0.0f), false);
  Door *closed = addDoor(math::Vector3(6.0f, 0.0f, 0.0f), math::Vector3(6.0f, 9.0f, 0.0f), true);
  Switch *first = addSwitch(-3, 0);
  Switch *second = addSwitch(-5, 0);
  // Both hits land before any update; each door is toggled once, since a second toggle would have
  // been ignored mid-change rather than turning it back.
  hit(*first);
  hit(*second);
  EXPECT_EQ(open->state(), uint32_t(Door::CLOSING));
  EXPECT_EQ(closed->state(), uint32_t(Door::OPENING));
  EXPECT_EQ(first->state(), uint32_t(Switch::HIT));
  EXPECT_EQ(second->state(), uint32_t(Switch::HIT));
  EXPECT_FALSE(first->armed());
  EXPECT_TRUE(played(L"door"));
  // One switchHit effect per switch, but only one door toggle.
  EXPECT_EQ(effects(Level::groundEffects(), L"switchHit").size(), 2u);
}

TEST_F(DoorTest, ASwitchHitMidChangeLeavesThatDoorsChangeAsItWas) {
  Door *changing = addDoor(math::Vector3(), math::Vector3(0.0f, 9.0f, 0.0f), true);
  Door *closed = addDoor(math::Vector3(6.0f, 0.0f, 0.0f), math::Vector3(6.0f, 9.0f, 0.0f), true);
  changing->toggle();
  changing->update(0.2f);
  hit(*addSwitch(-3, 0));
  // A toggle mid-change is ignored, so the opening door keeps its state and its 0.2 s; the other
  // door is still toggled.
  EXPECT_EQ(changing->state(), uint32_t(Door::OPENING));
  EXPECT_FLOAT_EQ(changing->stateTime(), 0.2f);
  EXPECT_EQ(closed->state(), uint32_t(Door::OPENING));
}

TEST_F(DoorTest, ABallRestingOnASwitchTogglesOnceAndTheSwitchRearmsOnlyAfterItLeaves) {
  Door *door = addDoor(math::Vector3(), math::Vector3(0.0f, 9.0f, 0.0f), true);
  Switch *pad = addSwitch(-3, 0);
  // Contact every frame for 2 s: one toggle, the door opens and stays open.
  for (int i = 0; i < 60; ++i) {
    hit(*pad);
    pad->update(frame);
    door->update(frame);
  }
  EXPECT_EQ(door->state(), uint32_t(Door::OPEN));
  EXPECT_EQ(pad->state(), uint32_t(Switch::READY));
  EXPECT_FALSE(pad->armed());
  // A frame without contact re-arms it; the next touch closes the door.
  pad->update(frame);
  EXPECT_TRUE(pad->armed());
  hit(*pad);
  EXPECT_EQ(door->state(), uint32_t(Door::CLOSING));
}

TEST_F(DoorTest, SwitchesIgnoreContactsWhileTheEngineIsNotPlayingAndStructuresOtherThanTheBall) {
  Door *door = addDoor(math::Vector3(), math::Vector3(0.0f, 9.0f, 0.0f), true);
  Switch *pad = addSwitch(-3, 0);
  physics::Structure3D other;
  // A structure other than the ball marks the switch touched but toggles nothing.
  pad->onContact(&pad->geometry(), &other, 0);
  EXPECT_TRUE(pad->touched());
  EXPECT_EQ(door->state(), uint32_t(Door::CLOSED));
  pad->update(frame);
  // After the touched mark is cleared by an update, and while the engine is COMPLETE, a ball
  // contact is ignored entirely.
  engine->setState(Engine::COMPLETE);
  hit(*pad);
  EXPECT_FALSE(pad->touched());
  EXPECT_EQ(door->state(), uint32_t(Door::CLOSED));
}

TEST_F(DoorTest, TheSwitchsRecordsRoundTripAndItsPostStandsInItsCell) {
  Switch *pad = addSwitch(4, -2);
  // Cell (4, -2) stands at (12, -6): 3 units a cell.
  EXPECT_FLOAT_EQ(pad->getPosition().x, 12.0f);
  EXPECT_FLOAT_EQ(pad->getPosition().y, -6.0f);
  hit(*pad);
  pad->update(0.25f);

  file::BufferBinary file, state;
  pad->writeLevelRecord(file);
  pad->write(state);
  EXPECT_EQ(file.size(), 8u);
  // Two 4-byte cell coordinates make the level record's 8 bytes. The snapshot has 14: a state
  // byte, a float time, the two coordinates and one more byte, as built at the end of the file.
  EXPECT_EQ(state.size(), 14u);
  Switch fromFile(*level), restored(*level);
  file.seek(0);
  state.seek(0);
  ASSERT_TRUE(fromFile.readLevelRecord(file));
  ASSERT_TRUE(restored.read(state));
  EXPECT_EQ(fromFile.cell().x, 4);
  // A level record starts a switch READY; the snapshot restores HIT, its time and its disarmed
  // flag.
  EXPECT_EQ(fromFile.state(), uint32_t(Switch::READY));
  EXPECT_EQ(restored.state(), uint32_t(Switch::HIT));
  EXPECT_FLOAT_EQ(restored.stateTime(), 0.25f);
  EXPECT_FALSE(restored.armed());
  EXPECT_FLOAT_EQ(restored.getPosition().y, -6.0f);

  file::BufferBinary cut;
  cut.receiveBytes(state.data(), state.size() - 1);
  cut.seek(0);
  Switch untouched(*level);
  EXPECT_FALSE(untouched.read(cut));
  // The refused cut record leaves the defaults: READY and armed.
  EXPECT_EQ(untouched.state(), uint32_t(Switch::READY));
  EXPECT_TRUE(untouched.armed());
}

TEST_F(DoorTest, TheLevelLooksSwitchesUpByCell) {
  Switch *pad = addSwitch(2, 3);
  EXPECT_TRUE(level->objects().has<Switch>(math::Vector2i(2, 3)));
  EXPECT_FALSE(level->objects().has<Switch>(math::Vector2i(3, 2)));
  EXPECT_EQ(level->objects().take<Switch>(math::Vector2i(3, 2)), nullptr);
  // take removes the switch from the list and returns it, so the test deletes it itself.
  EXPECT_EQ(level->objects().take<Switch>(math::Vector2i(2, 3)), pad);
  EXPECT_TRUE(level->objects().all<Switch>().isEmpty());
  delete pad;
}

TEST_F(DoorTest, TheBallClinksOffADoorOnlyWithAnImpactOfAQuarterOrMore) {
  ASSERT_TRUE(soundOpen);
  Door *door = addDoor(math::Vector3(), math::Vector3(0.0f, 9.0f, 0.0f), true);
  ball().setState(Ball::PLAYING);
  struct Case {
    float speed;
    bool clinks;
  } cases[] = {{0.25f, true}, {0.6f, true}, {0.2f, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.speed);
    quiet();
    // beam() gives a const box, while BounceEvent takes a non-const pointer.
    physics::BounceEvent event(const_cast<physics::Box *>(&door->beam()), &ball().structure(), 0);
    // The ball meets the door head-on, so the whole speed is the impact: 0.25 and up clinks, 0.2
    // does not.
    event.normal = math::Vector3(-1.0f, 0.0f, 0.0f);
    event.incomingVelocity = math::Vector3(c.speed, 0.0f, 0.0f);
    ball().onBounce(event);
    EXPECT_EQ(played(L"clink"), c.clinks);
  }
  // Off a block's or a wall's geometry there is no clink.
  quiet();
  // A box that is not a door's gives no clink even at speed 1.
  physics::Box plain;
  physics::BounceEvent event(&plain, &ball().structure(), 0);
  event.normal = math::Vector3(-1.0f, 0.0f, 0.0f);
  event.incomingVelocity = math::Vector3(1.0f, 0.0f, 0.0f);
  ball().onBounce(event);
  EXPECT_FALSE(played(L"clink"));
}

// A saved game is read whole or refused: a state no door or switch has, or
// a time that is not a number, refuses the record.
TEST_F(DoorTest, SavedStatesNoDoorOrSwitchHasAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    uint8_t state;
    float time;
  } doors[] = {{Door::NONE, 0.2f}, {200, 0.2f}, {Door::CLOSING, nan}};
  for (const auto &c : doors) {
    SCOPED_TRACE(int(c.state));
    file::BufferBinary bytes;
    file::write(c.state, bytes);
    file::write(c.time, bytes);
    for (float v : {0.0f, 0.0f, 0.0f, 9.0f})
      file::write(v, bytes);
    file::write(uint8_t(0), bytes);
    bytes.seek(0);
    Door door(*level);
    EXPECT_FALSE(door.read(bytes));
  }
  for (uint8_t state : {uint8_t(Switch::NONE), uint8_t(Switch::READY)}) {
    for (float time : {0.3f, nan}) {
      file::BufferBinary bytes;
      file::write(state, bytes);
      file::write(time, bytes);
      for (int32_t v : {1, 2})
        file::write(v, bytes);
      file::write(uint8_t(0), bytes);
      bytes.seek(0);
      Switch pad(*level);
      // time == time is false only for NaN, so only READY with a real time is read; NONE is
      // refused even with a good time.
      EXPECT_EQ(pad.read(bytes), state == Switch::READY && time == time) << int(state) << time;
    }
  }
}

// The ends lie within the level's reach: past the world an end is refused with the
// field named; at either end of it taken, written back as read, and the
// door opens and closes on.
TEST_F(DoorTest, EachFloatOfItsRecordsIsRefusedPastItsRangeOrTakenAndPlayed) {
  Door *door = addDoor(math::Vector3(-3.0f, 6.0f, 0.0f), math::Vector3(12.0f, 6.0f, 0.0f), false);
  door->toggle();
  door->update(0.15f);
  const file::SavedRange place = savedbounds::coordinate;
  const file::SavedRange reach = gametest::reachOf(*level);
  // Offsets 0, 4, 8 and 12 are the four end floats of the level record.
  const std::vector<gametest::SavedFieldCase> levelFields = {
      {"end A x", L"a door's end", 0, place, true, &reach},
      {"end A y", L"a door's end", 4, place, true, &reach},
      {"end B x", L"a door's end", 8, place, true, &reach},
      {"end B y", L"a door's end", 12, place, true, &reach}};
  // The snapshot's record: the state and its time, then the level file's.
  const std::vector<gametest::SavedFieldCase> stateFields =
      gametest::withStateHeader(L"a door's state time", levelFields);
  // Checks both the level record and the snapshot record, field by field, against these ranges.
  gametest::expectBothRecords(*level, *door, levelFields, stateFields);
}
