/*
 * A tar ball is a chain of physics atoms that joins the level's simulation when built and leaves
 * it when destroyed. Each frame update picks chasing or fleeing from whether the ball holds a
 * power. It then moves only the first atom through lead, and the stick constraints drag the rest
 * after it. Touching a playing ball while chasing tars it and switches to STUCK, where every atom
 * closes in until the ball dies. Both caught and shakeOff set m_dead, which stops update, drip and
 * drawing.
 */
#include "tumblix/engine/hazards/TarBall.h"

#include "math/Random.h"
#include "physics/DistanceConstraints.h"
#include "physics/Simulation.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/effects/TarDots.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/engine/objects/EffectLists.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelGrid.h"

#include <cmath>

namespace {

constexpr float pi = 3.14159265358979f;
constexpr float effectScale = 0.1f;
constexpr uint32_t caughtSparks = 5;

// The angle from (0, 1) of the step, in degrees, turning clockwise as the
// drawing turns about (0, 0, -1).
float headingOf(const math::Vector3 &step) { return std::atan2(step.x, step.y) * (180.0f / pi); }

math::Vector3 flat(math::Vector3 v) {
  v.z = 0.0f;
  return v;
}

} // namespace

// Atomic starts with one atom; setAtomCount(1) then rebuilds the structure with one atom and no
// sticks. Coming from UNSET, setState(CHASING) always takes effect.
TarBall::TarBall(LevelContext &level) : Atomic(1), GameObject(&level) {
  setAtomCount(1);
  m_structure.setOwner(this);
  level.simulation().addStructure(&m_structure);
  setState(CHASING);
}

TarBall::~TarBall() { m_owner->simulation().removeStructure(&m_structure); }

// Constraints are rebuilt from nothing, so n atoms get n - 1 sticks: three atoms get sticks 0–1
// and 1–2, and one atom gets none.
void TarBall::setAtomCount(uint32_t n) {
  m_structure.clearConstraints();
  m_structure.setAtomCount(n);
  for (physics::Atom *atom : m_structure.atoms)
    atom->damping = atomDamping;
  m_structure.senseMask = 0;
  m_structure.slideMask = 0xF0000;
  m_structure.bounceMask = 0;
  for (uint32_t i = 0; i + 1 < n; ++i)
    m_structure.addConstraint(
        new physics::Constraint3DStick(i, i + 1, stickLength, physics::DISTANCE_EXACT));
}

// The atom count is set first so that setPosition acts on the new atoms. The region is the floor
// area under the cell's centre.
void TarBall::place(const math::Vector2i &cell, uint32_t atoms) {
  setAtomCount(atoms);
  m_cell = cell;
  const math::Vector3 at = levelgrid::cellCentre(cell);
  setPosition(at);
  setRegionIndex(int(m_owner->floorAreaAt(at)));
}

void TarBall::setState(uint32_t s) {
  if (s == m_state)
    return;
  m_state = s;
  m_stateTime = 0.0f;
}

// Every atom goes to the cell's centre, not only the first, so the chain starts folded on one
// point.
void TarBall::reset() {
  const math::Vector3 at = levelgrid::cellCentre(m_cell);
  for (physics::Atom *atom : m_structure.atoms)
    atom->resetPosition(at);
  setState(CHASING);
}

void TarBall::shakeOff() {
  m_owner->spawnEffect(SYM(L"tarShaken"), getPosition(), effectScale, math::Color::white,
                       effectlists::objectEffects());
  m_dead = true;
}

// Only x and y count, so height never keeps a tar off the ball. With radii 1 and 0.5 the reach is
// 1.5, and an offset of (1, 1) gives 2 ≤ 2.25, which counts as touching.
bool TarBall::touchesBall() const {
  const physics::Atom &ball = m_owner->ball().atom();
  for (const physics::Atom *atom : m_structure.atoms) {
    const math::Vector3 d = flat(atom->position - ball.position);
    const float reach = atom->radius + ball.radius;
    if (d.lengthSquared() <= reach * reach)
      return true;
  }
  return false;
}

math::Vector3 TarBall::eyePosition() const {
  math::Vector3 look = flat(m_owner->ball().getPosition() - atomPosition());
  look.normalize();
  // Fleeing, the pupil sits half a unit away from the ball. Otherwise it sits a third of the
  // direction towards the ball in x and a quarter in y.
  const math::Vector3 offset = m_state == FLEEING ? math::Vector3(-look.x / 2.0f, -look.y / 2.0f, 0)
                                                  : math::Vector3(look.x / 3.0f, look.y / 4.0f, 0);
  return atomPosition() + offset;
}

void TarBall::lead(const math::Vector3 &step) {
  physics::Atom &first = atom();
  first.setPosition(first.position + step);
  // A zero step leaves the heading alone, so a tar sitting on the ball keeps facing its last way.
  if (step.lengthSquared() > 0.0f)
    m_heading = headingOf(step);
}

void TarBall::update(float dt) {
  if (m_dead)
    return;
  Ball &ball = m_owner->ball();
  // The state switches before the time advances, and setState restarts the time only on a real
  // change.
  const bool powered = ball.power() != Ball::NO_POWER;
  if (m_state == CHASING && powered)
    setState(FLEEING);
  else if (m_state == FLEEING && !powered)
    setState(CHASING);
  m_stateTime += dt;

  // Speed grows with length: three atoms at dt 0.02 move 0.06 units.
  const float stepLength = float(atomCount()) * dt;
  switch (m_state) {
  case CHASING: {
    math::Vector3 step = flat(ball.getPosition() - atomPosition());
    // The step is clamped only when the ball is farther away than one step, so a near tar lands
    // exactly on it.
    if (step.length() > stepLength) {
      step.normalize();
      step = step * stepLength;
    }
    lead(step);
    // Only a ball in play gets tarred.
    if (ball.isPlaying() && touchesBall()) {
      ball.tar();
      setState(STUCK);
    }
    break;
  }
  case FLEEING: {
    math::Vector3 away = flat(atomPosition() - ball.getPosition());
    // A tar exactly on the ball has no away direction, so a random one keeps normalize from
    // working on a zero vector.
    if (away.lengthSquared() == 0.0f) {
      math::Vector2 random;
      random.setRandomDirection();
      away = math::Vector3(random.x, random.y, 0.0f);
    }
    away.normalize();
    lead(away * stepLength);
    // Touching while fleeing means the powered ball reached it.
    if (touchesBall())
      caught();
    break;
  }
  case STUCK:
    // Each atom moves at most clingSpeed × dt; at dt 0.1 that is 0.3 units a frame.
    for (physics::Atom *atom : m_structure.atoms) {
      math::Vector3 d = flat(ball.getPosition() - atom->position);
      if (d.length() > clingSpeed * dt) {
        d.normalize();
        d = d * (clingSpeed * dt);
      }
      atom->setPosition(atom->position + d);
    }
    if (m_stateTime > deadlyTime)
      ball.die();
    break;
  // INACTIVE and UNSET don't move, but drip below still runs for them.
  default:
    break;
  }
  drip(dt);
}

void TarBall::caught() {
  const math::Vector3 at = getPosition();
  m_owner->spawnEffect(SYM(L"tarHitBySuper"), at, effectScale, math::Color::white,
                       effectlists::objectEffects());
  queueGameSound(SYM(L"killTar"), Random::globalFloat(0.7f, 1.0f));
  // Three atoms score 3 × 100 + 150 = 450.
  m_owner->addScore(atomCount() * 100 + 150, m_owner->takeGroupId(), at);
  // The spark system carries no colour of its own: the sparks flash the
  // ball in its charge colour when they arrive.
  m_owner->ball().sparkSystem().emit(caughtSparks, at);
  m_dead = true;
}

void TarBall::drip(float dt) {
  if (m_dead)
    return;
  // The overshoot is kept: a timer at -0.05 given a draw of 0.5 next fires after 0.45 s.
  m_dotTime -= dt;
  if (m_dotTime > 0.0f)
    return;
  m_dotTime += Random::globalFloat(0.25f, 0.75f);
  // The index is taken modulo the atom count; the records refuse tars with no atoms.
  const physics::Atom &source = m_structure.getAtom(uint32_t(Random::globalNext()) % atomCount());
  m_owner->tarDots().add(math::Vector2(source.position.x, source.position.y));
}
