// Emission, ageing and finishing of emitters and systems, with the random
// stream seeded. Steps are binary fractions, so that charges add up exactly.

#include "ParticleTestSupport.h"

#include "particle/SpoutCircle.h"

#include <gtest/gtest.h>

using namespace particletest;

namespace {

// 0.25 is a binary fraction, so sums of these steps are exact and ages can be compared with
// EXPECT_EQ.
const float Quarter = 0.25f;

} // namespace

// Traced with 3 particles per charge and a cap of 5: the first quarter emits 3, the second stops
// after 2 more, and the third emits nothing while all five live.
TEST(Emission, AChargeLimitedByMaxParticlesStopsMidChargeAndFinishesWhenTheyDie) {
  OneEmitter setup;
  setup.emitter->maxParticles = 5;
  setup.emitter->particlesPerCharge = 3;
  setup.emitter->chargeThreshold = Quarter;
  auto system = setup.make();
  Emitter &e = system->emitter(0);
  system->update(Quarter);
  EXPECT_EQ(e.emitted(), 3);
  system->update(Quarter);
  EXPECT_EQ(e.emitted(), 5); // the second charge stops after two
  EXPECT_EQ(e.liveCount(), 5u);
  EXPECT_FALSE(system->isFinished());
  system->update(Quarter);
  EXPECT_EQ(e.emitted(), 5);
  int updates = 0;
  // Loops until the system finishes, with a cap of 20 updates so a system that never finishes
  // fails instead of hanging.
  while (!system->isFinished() && updates < 20) {
    system->update(Quarter);
    ++updates;
  }
  EXPECT_EQ(e.liveCount(), 0u);
  // The last two, emitted at 0.5 s, die once older than 1 s: at 1.5 s.
  EXPECT_EQ(e.age(), 1.5f);
}

// Two whole charges of 5 make the 10 initial particles, emitted when the system is made, before
// any update.
TEST(Emission, InitialParticlesComeAtOnceInWholeCharges) {
  OneEmitter setup;
  setup.emitter->initialParticles = 10;
  setup.emitter->particlesPerCharge = 5;
  auto system = setup.make();
  EXPECT_EQ(system->emitter(0).emitted(), 10);
  EXPECT_EQ(system->emitter(0).liveCount(), 10u);
}

// Each emission adds the increment before the particle takes its rotation, so the first gets 10
// rather than 0.
TEST(Emission, RotationsStepByTheAngleIncrementInEmissionOrder) {
  OneEmitter setup;
  setup.emitter->initialParticles = 3;
  setup.emitter->angleIncrement = 10.0f;
  auto system = setup.make();
  EXPECT_EQ(rotations(system->emitter(0)), (std::vector<float>{10, 20, 30}));
}

// The pool fills after 128 emissions, so the 129th wraps to slot 0 while that particle still
// lives, and nextSlot moves on to 1.
TEST(Emission, The129thEmissionTakesTheOldestSlot) {
  OneEmitter setup;
  setup.emitter->particlesPerCharge = 129;
  setup.emitter->angleIncrement = 1.0f;
  setup.emitter->chargeThreshold = Quarter;
  auto system = setup.make();
  system->update(Quarter);
  const Emitter &e = system->emitter(0);
  EXPECT_EQ(e.emitted(), 129);
  EXPECT_EQ(e.liveCount(), Emitter::PoolSize);
  EXPECT_EQ(e.nextSlot(), 1u);
  EXPECT_EQ(e.particle(0).rotation, 129.0f); // overwritten while alive
  // Slot 1 still holds the second emission, rotated 2 × 1 degree.
  EXPECT_EQ(e.particle(1).rotation, 2.0f);
}

TEST(Emission, LongAndShortFrames) {
  {
    OneEmitter setup;
    setup.emitter->chargeThreshold = Quarter;
    auto system = setup.make();
    // One long step of 1 s against a 0.25 s threshold releases four charges in a single update
    // rather than one.
    system->update(1.0f);
    EXPECT_EQ(system->emitter(0).emitted(), 4);
  }
  {
    // About one particle per update at 30 updates a second.
    OneEmitter setup;
    setup.emitter->particleLifespan = 5.0f;
    auto system = setup.make();
    for (int i = 0; i < 30; ++i)
      system->update(1.0f / 30.0f);
    // Thirty steps of 1/30 s do not add up exactly in float, so one emission more or fewer is
    // allowed.
    EXPECT_NEAR(system->emitter(0).emitted(), 30, 1);
  }
}

TEST(Emission, TheEmitterLifespanEndsEmission) {
  OneEmitter setup;
  setup.emitter->lifespan = 2.0f;
  setup.emitter->chargeThreshold = Quarter;
  setup.emitter->particleLifespan = 0.5f;
  auto system = setup.make();
  Emitter &e = system->emitter(0);
  while (e.age() < 2.0f)
    system->update(Quarter);
  // The emitter emits at 0.25, 0.5, … 2.0 s, eight charges; the one at 2.0 s is still within its
  // 0.5 s particle lifespan.
  EXPECT_EQ(e.emitted(), 8);          // at 0.25 .. 2.0
  EXPECT_FALSE(system->isFinished()); // the last one still lives
  // Eight more quarters emit nothing past the lifespan and let the last particle die.
  for (int i = 0; i < 8; ++i)
    system->update(Quarter);
  EXPECT_EQ(e.emitted(), 8);
  EXPECT_TRUE(system->isFinished());
}

TEST(Emission, AStoppedEmitterAgesAndRestartsItsChargeAtZero) {
  OneEmitter setup;
  setup.emitter->chargeThreshold = Quarter;
  setup.emitter->particleLifespan = 10.0f;
  auto system = setup.make();
  Emitter &e = system->emitter(0);
  system->update(Quarter);
  EXPECT_EQ(e.emitted(), 1);
  // Stopping emission halts new particles, but the emitter's age, the particles' ages and the
  // charge keep running.
  system->setEmitting(false);
  system->update(Quarter);
  system->update(Quarter);
  EXPECT_EQ(e.emitted(), 1);
  EXPECT_EQ(e.age(), 0.75f);
  EXPECT_EQ(e.particle(0).age, 0.75f);
  EXPECT_GT(e.charge(), Quarter);
  system->setEmitting(true);
  // Restarting zeroes the charge, so the charge stored while stopped does not come out as a burst.
  EXPECT_EQ(e.charge(), 0.0f);
  system->update(0.125f);
  EXPECT_EQ(e.emitted(), 1);
  // The two 0.125 s steps reach the full 0.25 s threshold only together.
  system->update(0.125f);
  EXPECT_EQ(e.emitted(), 2);
}

TEST(Emission, SystemsWithoutEmittersOrWithIncompleteOnesAreFinishedAndDrawNothing) {
  // A system with no emitters counts as finished at once.
  ParticleSystemDefinition empty;
  std::unique_ptr<ParticleSystem> none(empty.instantiate());
  EXPECT_TRUE(none->isFinished());

  // No spout, no billboard: read or built so, they emit and draw nothing.
  for (int missing = 0; missing < 2; ++missing) {
    OneEmitter setup;
    setup.emitter->initialParticles = 4;
    setup.emitter->pointSpritesEnabled = true;
    if (missing == 0) {
      // The part is deleted and its pointer nulled before make, so the definition never holds a
      // dangling pointer.
      delete setup.emitter->spout;
      setup.emitter->spout = nullptr;
    } else {
      delete setup.emitter->billboard;
      setup.emitter->billboard = nullptr;
    }
    auto system = setup.make();
    system->update(1.0f);
    RecordingCanvas canvas;
    system->render(canvas);
    EXPECT_EQ(system->emitter(0).emitted(), 0) << missing;
    EXPECT_TRUE(canvas.draws.empty());
    EXPECT_TRUE(system->isFinished());
  }
}

TEST(Emission, AHostileParticleCountIsBoundedPerUpdate) {
  OneEmitter setup;
  // With the largest per-charge count, the floor threshold and a huge step, one update is capped
  // at 2048 emissions, and the leftover charge is dropped rather than carried over.
  setup.emitter->particlesPerCharge = 0xffffffffu;
  setup.emitter->chargeThreshold = EmitterDefinition::MinimumChargeThreshold;
  auto system = setup.make();
  system->update(1.0e30f);
  EXPECT_LE(system->emitter(0).emitted(), 2048);
  EXPECT_EQ(system->emitter(0).charge(), 0.0f);

  // Charges of no particle, too large for the threshold to wear down.
  OneEmitter idle;
  // With zero particles per charge, each charge emits nothing; the huge charge is still zeroed,
  // not left to build up.
  idle.emitter->particlesPerCharge = 0;
  auto quiet = idle.make();
  quiet->update(1.0e30f);
  EXPECT_EQ(quiet->emitter(0).emitted(), 0);
  EXPECT_EQ(quiet->emitter(0).charge(), 0.0f);
}

TEST(Emission, MovingASystemMovesItsParticlesOnlyWhenAsked) {
  for (bool move : {false, true}) {
    OneEmitter setup;
    setup.emitter->initialParticles = 1;
    setup.emitter->particleLifespan = 10.0f;
    setup.emitter->chargeThreshold = Quarter;
    auto system = setup.make(math::Vector3(1, 2, 3));
    system->moveParticles = move;
    // Moving the system carries existing particles, both location and origin, only when
    // moveParticles is set; particles emitted afterwards start from the new position either way.
    system->setPosition(math::Vector3(11, 2, 3));
    const Particle &first = system->emitter(0).particle(0);
    EXPECT_EQ(first.location.x, move ? 11.0f : 1.0f);
    EXPECT_EQ(first.origin.x, move ? 11.0f : 1.0f);
    system->update(Quarter);
    EXPECT_EQ(system->emitter(0).particle(1).location, math::Vector3(11, 2, 3));
  }
}

TEST(Emission, FinishLetsParticlesLiveOutAndCullingKillsThoseBehind) {
  OneEmitter setup;
  setup.emitter->initialParticles = 1;
  setup.emitter->chargeThreshold = Quarter;
  // The first particle is emitted at x = -1; after the move, the next one comes at x = 1.
  auto system = setup.make(math::Vector3(-1, 0, 0));
  system->setPosition(math::Vector3(1, 0, 0));
  system->update(Quarter);
  EXPECT_EQ(system->emitter(0).liveCount(), 2u);
  // After finish, no more are emitted, but the system is not finished while particles remain.
  system->finish();
  system->update(Quarter);
  EXPECT_EQ(system->emitter(0).emitted(), 2);
  EXPECT_FALSE(system->isFinished());
  // The line through the origin removes one of the two particles, and the plane, through the
  // origin with the opposite normal, removes the other.
  system->cullBehindLine(math::Vector2(0, 0), math::Vector2(1, 0));
  EXPECT_EQ(system->emitter(0).liveCount(), 1u);
  system->cullBehindPlane(math::Vector3(0, 0, 0), math::Vector3(-1, 0, 0));
  EXPECT_TRUE(system->isFinished());
}

TEST(Emission, InitialVelocityTurnsWithTheAngleIncrementAndAlignsTheParticle) {
  OneEmitter setup;
  setup.emitter->initialParticles = 1;
  setup.emitter->initialVelocity = math::Vector3(0, 30, 0);
  setup.emitter->angleIncrement = 90.0f;
  setup.emitter->align = EmitterDefinition::ALIGN_TO_VELOCITY;
  auto system = setup.make();
  const Particle &p = system->emitter(0).particle(0);
  // Turned 90 degrees about (0, 0, -1): up becomes right; one frame's worth
  // of it lies behind the particle.
  math::Vector3 v = p.location - p.previousLocation;
  // Turned 90 degrees, the velocity (0, 30, 0) becomes (30, 0, 0); one 0.033 s frame of it puts
  // previousLocation 0.99 behind in x.
  EXPECT_NEAR(v.x, 30.0f * 0.033f, 1e-5f);
  EXPECT_NEAR(v.y, 0.0f, 1e-5f);
  EXPECT_NEAR(p.rotation, 90.0f, 1e-3f);
}

TEST(Emission, RandomDrawsComeInTheirOrder) {
  OneEmitter setup;
  auto *ring = new SpoutCircle;
  ring->radiusMin = 1.0f;
  ring->radiusMax = 2.0f;
  delete setup.emitter->spout;
  setup.emitter->spout = ring;
  setup.emitter->randomInitialVelocity = 3.0f;
  setup.emitter->angleVariance = 20.0f;
  setup.emitter->scaleVariance = math::Vector2(0.5f, 0.25f);
  setup.emitter->initialParticles = 1;

  // The spout's radius and angle, the direction, the rotation, scale x, y.
  Random::globalSeed(77);
  float radius = Random::globalFloat(1.0f, 2.0f);
  int angle = Random::globalInt(0, 360);
  math::Vector3 direction;
  direction.setRandomDirection();
  float rotation = Random::globalFloat(-1.0f, 1.0f) * 20.0f;
  float scaleX = 1.0f + Random::globalFloat(-1.0f, 1.0f) * 0.5f;
  float scaleY = 1.0f + Random::globalFloat(-1.0f, 1.0f) * 0.25f;

  Random::globalSeed(77);
  auto system = setup.make();
  const Particle &p = system->emitter(0).particle(0);
  math::Vector2 offset;
  offset.setDirection(unsigned(angle));
  offset *= radius;
  EXPECT_EQ(p.location.x, offset.x);
  EXPECT_EQ(p.location.y, offset.y);
  math::Vector3 v = math::Vector3(offset.x, offset.y, 0.0f) + direction * 3.0f;
  v *= 0.033f;
  // The particle lies at z = 0, so previousLocation.z is minus one frame of the velocity's z.
  EXPECT_NEAR(p.previousLocation.z, -v.z, 1e-6f);
  EXPECT_EQ(p.rotation, rotation);
  EXPECT_EQ(p.scale.x, scaleX);
  EXPECT_EQ(p.scale.y, scaleY);
}

// Far along (where a float clock stops at a 1/30 s step), the emitter's age
// and charge and a particle's age still move by each step: a particle whose
// lifespan is as far off dies at the step past it.
TEST(Emission, FarAlongEveryStepMovesTheClocks) {
  const float step = 1.0f / 30;
  // At these values a float step of 1/30 would be lost (at 2^32, floats are 512 apart), yet the
  // clocks must still advance.
  for (float far : {1048576.0f, 2147483648.0f, 4294967296.0f}) {
    SCOPED_TRACE(far);
    OneEmitter setup;
    setup.emitter->initialParticles = 1;
    setup.emitter->particleLifespan = far;
    // A threshold of four times far keeps any charge from releasing during the test.
    setup.emitter->chargeThreshold = 4 * far;
    auto system = setup.make();
    Emitter &e = system->emitter(0);
    ASSERT_EQ(e.liveCount(), 1u);
    system->update(far);
    // After one step of far, the particle is exactly as old as its lifespan and still lives,
    // because it dies only once older.
    EXPECT_EQ(e.age(), far);
    EXPECT_EQ(e.charge(), far);
    EXPECT_EQ(e.liveCount(), 1u);
    system->update(step);
    // Comparing against double(far) + step shows that age and charge keep more than float
    // precision.
    EXPECT_EQ(e.age(), double(far) + step);
    EXPECT_EQ(e.charge(), double(far) + step);
    EXPECT_EQ(e.liveCount(), 0u);
  }
}
