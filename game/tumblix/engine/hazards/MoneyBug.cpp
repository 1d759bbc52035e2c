/*
 * Keeps a solid cylinder in the level's simulation and listens for contacts on it. Each update
 * walks the bug along its path and moves it through idle, resting, winding and spinning on fixed
 * timers. A contact hurts a playing ball while the bug spins; any other ball contact kills the bug
 * and scatters coins onto nearby free cells. Once dead, the bug ignores updates, contacts and
 * drawing, though its cylinder stays in the simulation until destruction.
 */
#include "tumblix/engine/hazards/MoneyBug.h"

#include "math/Random.h"
#include "physics/Simulation.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/bodies/CylinderGeometry.h"
#include "tumblix/engine/bodies/GameCategories.h"
#include "tumblix/engine/hazards/HazardRule.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/engine/media/SkeletonDrawing.h"
#include "tumblix/engine/objects/EffectLists.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelGrid.h"
#include "tumblix/engine/scoring/Coin.h"
#include "video/Canvas.h"

namespace {

// Seconds of each state before the next: idle, resting, winding, spinning.
constexpr float stateSeconds[4] = {1.0f, 4.0f, 1.5f, 3.0f};
// The whirr is heard while the bug is this near the view.
constexpr float hearingReach = 6.0f;
constexpr float drawScale = 0.1f;

} // namespace

// m_state starts UNSET, so setState(RESTING) is a real change: it sets the body radius and zeroes
// the state time.
MoneyBug::MoneyBug(LevelContext &level)
    : GameObject(&level), m_geometry(new CylinderGeometry(bodyRadius)) {
  m_geometry->category = CATEGORY_SOLID;
  m_geometry->addContactListener(this);
  level.simulation().addGeometry(m_geometry);
  setState(RESTING);
}

// The geometry leaves the simulation before it is deleted, so the simulation never holds a freed
// pointer.
MoneyBug::~MoneyBug() {
  m_owner->simulation().removeGeometry(m_geometry);
  delete m_geometry;
}

math::Vector3 MoneyBug::getPosition() const { return m_geometry->transform.translation; }

void MoneyBug::setPosition(const math::Vector2 &at) {
  m_geometry->transform.translation = math::Vector3(at.x, at.y, 0.0f);
}

// A box around the bug with hearingReach on x and y and nothing on z; setState tests it to decide
// whether the whirr is heard.
math::Box3D MoneyBug::bounds() const {
  return math::Box3D(getPosition(), math::Vector3(hearingReach, hearingReach, 0.0f));
}

// Each change zeroes the state time. Only SPINNING takes the blade radius, and it queues the whirr
// at a random pitch between 0.75 and 1.25, only while the box is in view.
void MoneyBug::setState(uint32_t state) {
  if (state == m_state)
    return;
  m_state = state;
  m_stateTime = 0.0f;
  if (state != SPINNING) {
    m_geometry->setRadius(bodyRadius);
    return;
  }
  m_geometry->setRadius(bladeRadius);
  if (m_owner->isVisible(bounds()))
    queueGameSound(SYM(L"chompExtend"), Random::globalFloat(0.75f, 1.25f));
}

void MoneyBug::update(float dt) {
  if (m_dead)
    return;
  walk(speed * dt);
  recomputeHeading();
  m_stateTime += dt;
  // The check keeps UNSET from indexing stateSeconds. Time beyond a state's span is dropped
  // because setState zeroes it. For example, RESTING passes after 4 s, then WINDING 1.5 s,
  // SPINNING 3 s, then IDLE 1 s before RESTING again.
  if (m_state <= SPINNING && m_stateTime > stateSeconds[m_state])
    setState(m_state == SPINNING ? IDLE : m_state + 1);
}

void MoneyBug::onContact(physics::WorldGeometry *, physics::Structure3D *structure, int) {
  if (m_dead)
    return;
  Ball *ball = ballTouching(*m_owner, structure);
  if (!ball)
    return;
  // A non-playing ball touching a spinning bug falls through and kills it, just as any touch
  // outside SPINNING does.
  if (m_state == SPINNING && ball->isPlaying()) {
    hurtBall(*ball);
    return;
  }
  die();
}

void MoneyBug::die() {
  m_owner->spawnEffect(SYM(L"moneyBugDie"), getPosition(), 0.1f, math::Color::white,
                       effectlists::objectEffects());
  queueGameSound(SYM(L"kaching"));
  scatterCoins();
  m_dead = true;
}

void MoneyBug::scatterCoins() {
  // With scatterReach 2 the square is 5 by 5, so the array holds all 25 cells.
  constexpr int32_t side = 2 * scatterReach + 1;
  math::Vector2i free[side * side];
  uint32_t count = 0;
  const math::Vector2i home = levelgrid::worldToCell(getPosition());
  for (int32_t dy = -scatterReach; dy <= scatterReach; ++dy)
    for (int32_t dx = -scatterReach; dx <= scatterReach; ++dx) {
      const math::Vector2i cell(home.x + dx, home.y + dy);
      if (m_owner->cellIsFree(cell))
        free[count++] = cell;
    }
  // Each cell swaps with a random cell of the list, and coins then take cells from its end. Once
  // those run out, the rest land on the bug's own cell: 3 free cells and 5 coins put 2 coins at
  // home.
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t j = uint32_t(Random::globalNext()) % count;
    const math::Vector2i kept = free[i];
    free[i] = free[j];
    free[j] = kept;
  }
  for (uint32_t i = 0; i < coinCount; ++i) {
    auto *coin = new Coin(*m_owner);
    coin->emerge(getPosition(), count > 0 ? free[--count] : home);
    m_owner->addCoin(coin);
  }
}

void MoneyBug::renderLayer(video::Canvas &canvas, uint32_t layer) {
  // The m_state check keeps UNSET from indexing looks.
  if (m_dead || m_state > SPINNING || layer >= layerCount)
    return;
  // Row 0 holds the blades and row 1 the body. RESTING has an empty blade look, so its blades are
  // not drawn.
  static const Symbol looks[2][4] = {{SYM(L"moneyBugBladesHiding"), Symbol(),
                                      SYM(L"moneyBugBladesPreSpin"),
                                      SYM(L"moneyBugBladesSpinning")},
                                     {SYM(L"moneyBugIdle"), SYM(L"moneyBugIdle"),
                                      SYM(L"moneyBugPreSpin"), SYM(L"moneyBugSkitter")}};
  const Symbol name = looks[layer][m_state];
  if (name.isEmpty())
    return;
  canvas.pushMatrix();
  canvas.translate(getPosition());
  canvas.rotate(m_heading, 0.0f, 0.0f, -1.0f);
  drawSkeleton(canvas, name, math::Vector3(), m_stateTime, drawScale, math::Color::white);
  canvas.popMatrix();
}
