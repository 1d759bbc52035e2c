/*
 * Runs the player's ball frame by frame and through its state changes. The constructor hooks the
 * ball's physics structure into the level's simulation, sets up sparks, trail, smoke and two quiet
 * particle systems, and ends in WAITING. setState is the one path into a new state: it restarts
 * the state clock, runs the entry action and only then recomputes the collision masks. update
 * advances the timers first, then control, power expiry, roll, bomb drops, effects and trail, in
 * that order. onBounce, called by the simulation, resets the control time from which updateControl
 * ramps control back in.
 */
#include "tumblix/engine/ball/Ball.h"

#include "math/Vector2.h"
#include "particle/ParticleSystem.h"
#include "particle/ParticleSystemDefinition.h"
#include "particle/ParticleSystemFactory.h"
#include "physics/BounceEvent.h"
#include "physics/Simulation.h"
#include "tumblix/engine/bodies/GameCategories.h"
#include "tumblix/engine/bodies/Tuning.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/engine/objects/BlockColors.h"
#include "tumblix/engine/objects/EffectLists.h"
#include "tumblix/engine/objects/LevelContext.h"

#include <cmath>

namespace {

// No state uses it: construction counts as a change of state.
constexpr unsigned unusedState = 0xFFFFFFFFu;
// A bounce slower than this (per step, into the surface) shows nothing.
constexpr float impactThreshold = 0.25f;
// What a round block gives the ball, per step.
constexpr float roundKick = 0.75f;
// Bomb effects drop every 1.5 blocks of travel.
constexpr float bombSpacing = 4.5f;
// The most a frame drops: a tube carries the ball far less than this many
// spacings in a frame.
constexpr uint32_t mostBombDrops = 16;

// A system of the current database's definition, not emitting; null without
// a database.
ParticleSystem *quietSystem(Symbol name) {
  ParticleSystemFactory *factory = ParticleSystemFactory::current();
  if (!factory)
    return nullptr;
  ParticleSystem *system = factory->definition(name)->instantiate();
  // Created off, so nothing shows until heat or a power turns it on; the destructor deletes what
  // this returns.
  system->setEmitting(false);
  return system;
}

void setEmitting(ParticleSystem *system, bool on) {
  if (system)
    system->setEmitting(on);
}

} // namespace

// m_state starts at unusedState so the setState(WAITING) at the end is not swallowed by the
// same-state check.
Ball::Ball(LevelContext &level)
    : Atomic(1), GameObject(&level), m_state(unusedState), m_damping(tuning::controlDamping) {
  m_structure.axisMask = 7;
  m_structure.targetSpeed = 0.5f * tuning::speedRange;
  m_structure.speedRange = tuning::speedRange;
  m_structure.addBounceListener(this);
  m_structure.setOwner(this);
  // Removed again in the destructor through m_owner's simulation.
  level.simulation().addStructure(&m_structure);

  m_sparks.speed = 30.0f;
  m_sparks.acceleration = 30.0f;
  m_sparks.turnRate = 300.0f;
  m_sparks.turnAcceleration = 1200.0f;
  m_sparks.minimumFlight = 0.25f;
  m_sparks.steerDelay = 0.05f;
  m_sparks.addListener(this);

  m_smoke.emitting = false;
  video::RibbonRenderPass &pass = m_trail.pass();
  pass.lit = false;
  pass.cull = false;
  pass.depthTest = false;
  pass.depthWrite = false;

  m_iceCharge = quietSystem(SYM(L"iceCharge"));
  m_heatEffect = quietSystem(SYM(L"ballHeat"));
  setState(WAITING);
}

Ball::~Ball() {
  m_owner->simulation().removeStructure(&m_structure);
  for (ParticleSystem *effect : m_chargeEffects)
    delete effect;
  delete m_iceCharge;
  delete m_heatEffect;
}

bool Ball::enginePlaying() const { return m_owner->gamePlaying(); }

math::Color Ball::chargeColour() const { return colorValue(m_owner->bonusColor()); }

void Ball::spawnAtBall(Symbol effect, float scale, const math::Color &colour, Symbol list) {
  m_owner->spawnEffect(effect, atomPosition(), scale, colour, list);
}

bool Ball::hasShield() const { return m_power != NO_POWER || m_owner->hasBonusCharge(); }

void Ball::setState(unsigned s) {
  // Repeating the current state must not restart the state clock or rerun the entry action.
  if (s == m_state)
    return;
  m_state = s;
  m_stateTime = 0.0f;
  // The entry action comes first because WAITING, DYING and COMPLETE clear m_power, and the masks
  // depend on the power.
  enterState();
  updateCollisionMasks();
}

void Ball::enterState() {
  switch (m_state) {
  case WAITING:
    m_trail.clear();
    // Recording the position here keeps updateRoll from counting the jump to this spot as roll.
    m_lastPosition = atomPosition();
    m_power = NO_POWER;
    atom().pinned = 0;
    atom().setVelocity(math::Vector3());
    break;
  case APPEARING:
    spawnAtBall(SYM(L"ballAppear"), 0.0625f, math::Color::white, effectlists::objectEffects());
    queueGameSound(SYM(L"ballAppear"));
    break;
  case TARRED:
    m_owner->resetBonusCharge();
    break;
  case DYING:
    m_power = NO_POWER;
    setEmitting(m_iceCharge, false);
    atom().pinned = 1;
    spawnAtBall(SYM(L"ballDie"), 0.125f, math::Color::white, effectlists::objectEffects());
    queueGameSound(SYM(L"ballDie"));
    break;
  case COMPLETE:
    m_power = NO_POWER;
    atom().pinned = 1;
    break;
  default:
    break;
  }
}

void Ball::updateCollisionMasks() {
  // While teleporting the ball senses, slides on and bounces off nothing.
  if (m_state == TELEPORTING) {
    m_structure.senseMask = 0;
    m_structure.slideMask = 0;
    m_structure.bounceMask = 0;
    return;
  }
  m_structure.senseMask = CATEGORY_GAME;
  if (m_power == FIRE) {
    // Through breakable blocks, which still feel the contact.
    m_structure.slideMask = CATEGORY_SOLID | CATEGORY_FLOOR | CATEGORY_WALL;
    m_structure.bounceMask = CATEGORY_SOLID;
  } else {
    m_structure.slideMask = CATEGORY_BREAKABLE | CATEGORY_SOLID | CATEGORY_FLOOR | CATEGORY_WALL;
    m_structure.bounceMask = CATEGORY_BREAKABLE | CATEGORY_SOLID;
  }
}

void Ball::updateControl() {
  // Outside live play there is no control: damping and acceleration factor both drop to 0.
  if (!enginePlaying() || m_state == WAITING || m_state == APPEARING || m_state == TARRED ||
      m_state == DYING) {
    m_damping = 0.0f;
    m_accelerationFactor = 0.0f;
  } else {
    // Half a second of free flight after a bounce, then control returns over
    // the next half second.
    const float start = 0.5f * tuning::controlTime;
    // Example: at a control time of 0.75 × controlTime, start is 0.5 × controlTime, so ramp = 0.25
    // / 0.5 = 0.5 and damping lies halfway between 1 and controlDamping.
    float ramp = 1.0f;
    if (m_controlTime < start)
      ramp = 0.0f;
    else if (m_controlTime < tuning::controlTime)
      ramp = float(m_controlTime - start) / (tuning::controlTime - start);
    m_damping = 1.0f + ramp * (tuning::controlDamping - 1.0f);
    m_accelerationFactor = 1.0f + ramp * (tuning::controlAcceleration - 1.0f);
  }
  atom().damping = m_damping;
  atom().accelerationFactor = m_accelerationFactor;
}

void Ball::update(float dt) {
  // Both clocks advance before updateControl so the ramp uses this frame's time.
  m_stateTime += dt;
  m_controlTime += dt;
  updateBlink(dt);
  updateControl();
  // The power counts down only while PLAYING, so being tarred or teleporting pauses it.
  if (m_state == PLAYING && m_power != NO_POWER) {
    m_powerTime -= dt;
    if (m_powerTime <= 0.0) {
      m_powerTime = 0.0;
      clearPower();
      queueGameSound(SYM(L"powerDown"));
    }
  }
  updateRoll();
  if (m_power == BOMB)
    dropBombs();
  updateEffects(dt);
  // heat() sets 0.1 s, so heat and smoke stop unless heat() is called again within that time.
  if (m_heatTime > 0.0) {
    m_heatTime -= dt;
    if (m_heatTime <= 0.0) {
      setEmitting(m_heatEffect, false);
      m_smoke.emitting = false;
    }
  }
  // Bomb and ice add no trail points, but m_trail.update still runs on the points already there.
  if (m_power != BOMB && m_power != ICE)
    addTrailPoint();
  m_trail.update(dt);
  m_sparks.position = atomPosition();
  m_sparks.update(dt);
}

void Ball::updateBlink(float dt) {
  if (m_invulnerableTime <= 0.0)
    return;
  m_invulnerableTime -= dt;
  m_blinkTimer -= dt;
  // While invulnerable, visibility toggles every 0.1 s.
  if (m_blinkTimer <= 0.0) {
    m_visible = !m_visible;
    m_blinkTimer = 0.1f;
  }
}

void Ball::updateRoll() {
  const math::Vector3 position = atomPosition();
  math::Vector2 d(position.x - m_lastPosition.x, position.y - m_lastPosition.y);
  const float travelled = d.length();
  // Degrees rolled are distance over circumference times 360; for a radius of 0.5, 0.785 units of
  // travel adds about 90°.
  m_rollAngle += travelled / (2.0f * float(M_PI) * atom().radius) * 360.0f;
  while (m_rollAngle > 360.0f)
    m_rollAngle -= 360.0f;
  while (m_rollAngle < 0.0f)
    m_rollAngle += 360.0f;
  // A ball that has not moved keeps the direction of its last movement.
  if (travelled > 0.0f) {
    d.normalize();
    // Heading is the angle from +y to the direction of travel.
    m_heading = math::Vector2(0.0f, 1.0f).angleToUnit(d);
  }
  m_lastPosition = position;
}

void Ball::dropBombs() {
  const math::Vector3 position = atomPosition();
  // Example: anchor at x 0 and ball at x 10 gives a drop at 4.5, another at 9, then a distance of
  // 1 ends the loop. The anchor's z never changes, because d has no z.
  for (uint32_t drops = 0;; ++drops) {
    math::Vector3 d(position.x - m_bombAnchor.x, position.y - m_bombAnchor.y, 0.0f);
    const float distance = d.length();
    // Written as a negation so that a NaN distance stops the loop as well.
    if (!(distance > bombSpacing))
      break;
    // Play moves the ball a few units a frame. An anchor further behind (a
    // saved one far off) would drop an effect per spacing all the way, or
    // forever where a spacing no longer moves it: it comes to the ball.
    if (drops == mostBombDrops) {
      m_bombAnchor = math::Vector3(position.x, position.y, m_bombAnchor.z);
      break;
    }
    m_bombAnchor += d * (bombSpacing / distance);
    m_owner->spawnEffect(SYM(L"bombDropping"), m_bombAnchor, 1.0f / 15.0f, chargeColour(),
                         effectlists::groundEffects());
  }
}

void Ball::updateEffects(float dt) {
  if (m_power == LIGHTNING)
    for (LightningOrbiter &orbiter : m_orbiters)
      orbiter.update(dt);
  if (m_power == ICE) {
    m_crystalTimer -= dt;
    if (m_crystalTimer <= 0.0) {
      // Adding 0.1 rather than resetting keeps the rate near ten a second when frame times don't
      // divide 0.1, though only one spawn happens per frame.
      m_crystalTimer += 0.1f;
      math::Color colour = math::Color::white;
      if (m_owner->hasBonusCharge()) {
        colour = chargeColour();
        // The charge colour is lightened by a quarter, then clamped back into range.
        colour += math::Color(0.25f, 0.25f, 0.25f, 0.0f);
        colour.clamp();
      }
      spawnAtBall(SYM(L"crystalSparks"), 0.1f, colour, effectlists::blockEffects());
    }
  }
  if (m_iceCharge)
    m_iceCharge->update(dt);
  if (m_heatEffect)
    m_heatEffect->update(dt);
  m_smoke.position = atomPosition();
  m_smoke.update(dt, m_owner->spriteSize());
  uint32_t i = 0;
  // i advances only when nothing is removed; removeAt hands back the finished effect for deletion.
  while (i < m_chargeEffects.size()) {
    ParticleSystem *effect = m_chargeEffects[i];
    effect->update(dt);
    if (effect->isFinished())
      delete m_chargeEffects.removeAt(i);
    else
      ++i;
  }
}

void Ball::addTrailPoint() {
  math::Vector3 point = atomPosition();
  if (m_power == LIGHTNING) {
    math::Vector2 jitter;
    jitter.setRandomDirection();
    // Lightning shakes each trail point by up to 0.2 ball radii.
    point.x += jitter.x * 0.2f * tuning::ballRadius;
    point.y += jitter.y * 0.2f * tuning::ballRadius;
  }
  m_trail.addPoint(point);
}

void Ball::shakeOffTar() {
  setState(PLAYING);
  queueGameSound(SYM(L"shakeOffTar"));
}

void Ball::teleportBegin() {
  setState(TELEPORTING);
  queueGameSound(SYM(L"teleportBegin"));
}

void Ball::teleportEnd() {
  setState(PLAYING);
  // The arrival position picks the floor region, and the reset control time gives the usual free
  // flight before control returns.
  m_regionIndex = int(m_owner->floorAreaAt(atomPosition()));
  m_controlTime = 0.0f;
  queueGameSound(SYM(L"teleportEnd"));
}

void Ball::heat() {
  m_heatTime = 0.1f;
  setEmitting(m_heatEffect, true);
  m_smoke.emitting = true;
}

void Ball::onBounce(const physics::BounceEvent &event) {
  if (!enginePlaying())
    return;
  // Speed into the surface. Example: velocity (0, -1) against normal (0, 1) gives an impact of 1.
  const float impact = -event.incomingVelocity.dot(event.normal);
  if (impact >= impactThreshold && event.geometry && m_owner->isDoorGeometry(event.geometry))
    queueGameSound(SYM(L"clink"));
  math::Vector3 centre;
  // A round block replaces the velocity with roundKick pointing away from its centre, whatever the
  // impact. A ball exactly on the centre gets a random direction.
  if (m_owner->roundBlockAt(event.geometry, centre)) {
    const math::Vector3 position = atomPosition();
    math::Vector3 d(position.x - centre.x, position.y - centre.y, 0.0f);
    if (d.normalize() == 0.0f) {
      math::Vector2 direction;
      direction.setRandomDirection();
      d = math::Vector3(direction.x, direction.y, 0.0f);
    }
    atom().setVelocity(d * roundKick);
    queueGameSound(SYM(L"roundBlock"));
  } else if (impact < impactThreshold) {
    return;
  }
  spawnAtBall(SYM(L"bounce"), 0.0625f, chargeColour(), effectlists::groundEffects());
  m_controlTime = 0.0f;
}
