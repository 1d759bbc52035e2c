/*
 * Tests for physics::Simulation. The first test covers how its geometry and structure lists grow
 * and how entries are removed. The next two cover a structure with no collision masks and the
 * order of phases inside one step: every structure moves, then every structure collides, then
 * every structure is clamped, with `stepping` at 1 throughout. The last test checks that a busy
 * fixed world always reaches the same bits. The listener and owner helpers only count or record
 * calls, so a test can prove when the collision path ran and in what order.
 */
#include "physics/Simulation.h"
#include "physics/Acceleration3D.h"
#include "physics/DistanceConstraints.h"
#include "physics/Plane.h"
#include "physics/Structure3D.h"

#include "support/BusyWorld.h"

#include <gtest/gtest.h>

using math::Vector3;
using physics::Simulation;
using physics::Structure3D;
using physics::WorldGeometry;

namespace {

// Always allows the collision but counts each query, so a count of zero shows the geometry never
// reached its owner check.
struct CountingOwner : physics::GeometryOwner {
  int asked = 0;
  bool allowCollision(const WorldGeometry &, const Structure3D &) override {
    ++asked;
    return true;
  }
};

// Counts the contacts the geometry reports to its listeners.
struct Counter : physics::ContactListener {
  int contacts = 0;
  void onContact(WorldGeometry *, Structure3D *, int) override { ++contacts; }
};

// Calls the hook on each contact.
template <typename Hook> struct OnContact : physics::ContactListener {
  Hook hook;
  explicit OnContact(Hook hook) : hook(hook) {}
  void onContact(WorldGeometry *, Structure3D *, int) override { hook(); }
};

} // namespace

// Removal moves the last entry into the freed slot. Removing g1 from g0 g1 g2 g3 gives g0 g3 g2,
// and removing s0 from s0 s1 s2 s3 gives s3 s1 s2.
TEST(Simulation, ListsAppendAndRemoveByMovingTheLastIn) {
  physics::Plane g[4];
  Structure3D s[4];
  Simulation sim;
  for (int i = 0; i < 4; ++i) {
    sim.addGeometry(&g[i]);
    sim.addStructure(&s[i]);
    if (i == 0) {
      // The test expects room for two after the first add and room for four after four adds.
      EXPECT_EQ(sim.geometries.capacity(), 2u);
    }
  }
  EXPECT_EQ(sim.geometries.capacity(), 4u);

  sim.removeGeometry(&g[1]);
  sim.removeStructure(&s[0]);
  ASSERT_EQ(sim.geometries.size(), 3u);
  EXPECT_EQ(sim.geometries[0], &g[0]);
  EXPECT_EQ(sim.geometries[1], &g[3]);
  EXPECT_EQ(sim.geometries[2], &g[2]);
  ASSERT_EQ(sim.structures.size(), 3u);
  EXPECT_EQ(sim.structures[0], &s[3]);
  EXPECT_EQ(sim.structures[1], &s[1]);

  // Absent pointers change nothing; the last entry goes without a swap.
  sim.removeGeometry(&g[1]);
  sim.removeStructure(nullptr);
  EXPECT_EQ(sim.geometries.size(), 3u);
  EXPECT_EQ(sim.structures.size(), 3u);
  // g2 is now last, so it is simply dropped and g3 keeps slot 1.
  sim.removeGeometry(&g[2]);
  EXPECT_EQ(sim.geometries.size(), 2u);
  EXPECT_EQ(sim.geometries[1], &g[3]);

  sim.clear();
  EXPECT_EQ(sim.geometries.size(), 0u);
  EXPECT_EQ(sim.structures.size(), 0u);
  // Clearing also resets the stepping counter, not just the two lists.
  EXPECT_EQ(sim.stepping, 0);
}

TEST(Simulation, StructureWithoutMasksMovesAndKeepsShapeButNeverCollides) {
  // Sunk in the floor, falling, its stick stretched: the floor would push it.
  physics::Plane floor;
  CountingOwner owner;
  Counter counter;
  floor.setOwner(&owner);
  floor.addContactListener(&counter);
  Structure3D s;
  s.setAtomCount(2);
  s.getAtom(0).resetPosition(Vector3(0, -1, 0));
  s.getAtom(1).resetPosition(Vector3(3, -1, 0));
  // The stick holds atoms 0 and 1 at length 2 although they start 3 apart, so the constraint must
  // pull them in.
  s.addConstraint(new physics::Constraint3DStick(0, 1, 2, 0));
  s.addAcceleration(new physics::Acceleration3DVector(Vector3(0, -10, 0)));

  Simulation sim;
  sim.addGeometry(&floor);
  sim.addStructure(&s);
  for (int i = 0; i < 10; ++i)
    sim.step(0.1f, 0.1f);

  // The structure starts at y -1 and falls for ten steps of 0.1 under -10 of acceleration with no
  // floor pushing back, so it ends below -2.
  EXPECT_LT(s.getAtom(0).position.y, -2);
  EXPECT_FLOAT_EQ((s.getAtom(1).position - s.getAtom(0).position).length(), 2);
  // No owner query, no contact and no contact flags show the structure skipped collision
  // altogether.
  EXPECT_EQ(owner.asked, 0);
  EXPECT_EQ(counter.contacts, 0);
  EXPECT_EQ(s.getAtom(0).contactFlags, 0u);
}

TEST(Simulation, AllMoveThenAllCollideThenAllAreClamped) {
  // Two structures sinking into the floor. The first is pushed sideways and
  // has its x speed clamped to nothing; its stick is stretched.
  physics::Plane floor;
  Structure3D first, second;
  first.setAtomCount(2);
  first.getAtom(0).resetPosition(Vector3(0, 0.5f, 0));
  first.getAtom(1).resetPosition(Vector3(3, 0.5f, 0));
  first.getAtom(0).setVelocity(Vector3(0.25f, -0.25f, 0));
  first.addConstraint(new physics::Constraint3DStick(0, 1, 2, 0));
  first.slideMask = physics::CATEGORY_ALL;
  // Per the expectations at the end, this makes the first structure's x speed the one that is
  // clamped.
  first.axisMask = 1;
  second.setAtomCount(1);
  second.getAtom(0).resetPosition(Vector3(5, 0.5f, 0));
  second.getAtom(0).setVelocity(Vector3(0, -0.25f, 0));
  second.slideMask = physics::CATEGORY_ALL;

  Simulation sim;
  sim.addGeometry(&floor);
  sim.addStructure(&first);
  sim.addStructure(&second);

  // Each listener records the state of the other structure when its own contact fires, which shows
  // the order of the phases.
  Vector3 secondAtFirstContact, firstVelocityAtSecondContact;
  float firstLengthAtSecondContact = 0;
  bool steppingSeen = true;
  auto onFirst = [&] {
    secondAtFirstContact = second.getAtom(0).position;
    steppingSeen = steppingSeen && sim.stepping == 1;
  };
  auto onSecond = [&] {
    const physics::Atom &a = first.getAtom(0);
    firstVelocityAtSecondContact = a.position - a.previousPosition;
    firstLengthAtSecondContact = (first.getAtom(1).position - a.position).length();
    steppingSeen = steppingSeen && sim.stepping == 1;
  };
  OnContact<decltype(onFirst)> firstListener(onFirst);
  OnContact<decltype(onSecond)> secondListener(onSecond);
  first.addContactListener(&firstListener);
  second.addContactListener(&secondListener);

  // With a time step of 1, the second structure moves from y 0.5 to 0.25 at its -0.25 velocity.
  // That is the position the first listener must see.
  sim.step(0, 1);

  // The second had moved before the first collided.
  EXPECT_EQ(secondAtFirstContact, Vector3(5, 0.25f, 0));
  // The first had collided and kept its shape, but not yet been clamped,
  // when the second collided.
  EXPECT_FLOAT_EQ(firstLengthAtSecondContact, 2);
  // A nonzero x speed here shows clamping waits until every structure has collided.
  EXPECT_NE(firstVelocityAtSecondContact.x, 0);
  const physics::Atom &a = first.getAtom(0);
  EXPECT_EQ((a.position - a.previousPosition).x, 0);
  EXPECT_TRUE(steppingSeen);
  // Once the step returns, the stepping counter is back to 0.
  EXPECT_EQ(sim.stepping, 0);
}

// 240 steps of 1/60 s is four seconds of simulation, and the first step passes 0 as the previous
// step. The hash pins every bit of the final state, so any change in the order of float operations
// breaks the test. On failure the hash is printed in hex.
TEST(Simulation, StepsAFixedWorldToTheSameBits) {
  busy::World world;
  float previous = 0;
  for (int i = 0; i < 240; ++i) {
    world.simulation.step(previous, 1 / 60.0f);
    previous = 1 / 60.0f;
  }
  EXPECT_GT(world.recorder.contacts, 1000);
  EXPECT_EQ(world.hash(), 0xd0d28b3450a7a09dull) << std::hex << world.hash();
}
