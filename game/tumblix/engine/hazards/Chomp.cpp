/*
 * Drives a biting mouth on a grid cell through three states (idle, extended, retracting), which
 * update changes from the ball's distance and onContact changes when the cylinder post is touched.
 * The post stays in the level's simulation for the chomp's lifetime. Harm goes through the
 * hazards' shared rule, and only the cell is saved or read.
 */
#include "tumblix/engine/hazards/Chomp.h"

#include "math/Random.h"
#include "physics/Simulation.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/bodies/CylinderGeometry.h"
#include "tumblix/engine/bodies/GameCategories.h"
#include "tumblix/engine/hazards/HazardRule.h"
#include "tumblix/engine/media/BoardDrawing.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/engine/media/SkeletonDrawing.h"
#include "tumblix/engine/objects/EffectLists.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelGrid.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/CellRecord.h"

// Going from UNSET to IDLE restarts the state time and plays no sound, since only EXTENDED makes
// one.
Chomp::Chomp(LevelContext &level) : GameObject(&level), m_geometry(new CylinderGeometry(radius)) {
  m_geometry->category = CATEGORY_SOLID;
  m_geometry->addContactListener(this);
  level.simulation().addGeometry(m_geometry);
  setState(IDLE);
}

Chomp::~Chomp() {
  m_owner->simulation().removeGeometry(m_geometry);
  delete m_geometry;
}

math::Vector3 Chomp::getPosition() const { return m_geometry->transform.translation; }

void Chomp::setCell(const math::Vector2i &cell) {
  m_cell = cell;
  m_geometry->transform.translation = levelgrid::cellCentre(cell);
}

// Compares squared 3D distances: a wake range of 15 against a ball 12 away gives 144 < 225.
bool Chomp::ballWithin(float range) const {
  return (m_owner->ball().getPosition() - getPosition()).lengthSquared() < range * range;
}

void Chomp::setState(int32_t state) {
  if (state == m_state)
    return;
  m_state = state;
  m_stateTime = 0.0f;
  if (state == EXTENDED)
    queueGameSound(SYM(L"chompExtend"), Random::globalFloat(0.75f, 1.25f));
}

void Chomp::update(float dt) {
  if (m_dead)
    return;
  m_stateTime += dt;
  // A ball between the wake range of 15 and the keep range of 22.5 keeps an extended chomp out. It
  // retracts only once the 3 s hold has passed and the ball is beyond 22.5, and it is idle again
  // 0.2 s later.
  switch (m_state) {
  case IDLE:
    if (ballWithin(wakeRange))
      setState(EXTENDED);
    break;
  case EXTENDED:
    if (m_stateTime > holdTime && !ballWithin(keepRange))
      setState(RETRACTING);
    break;
  case RETRACTING:
    if (m_stateTime > retractTime)
      setState(IDLE);
    break;
  default:
    break;
  }
}

void Chomp::onContact(physics::WorldGeometry *, physics::Structure3D *structure, int) {
  Ball *ball = ballTouching(*m_owner, structure);
  if (!ball || !ball->isPlaying())
    return;
  // The bite effect appears on every contact with a playing ball, whether it is shielded or not.
  m_owner->spawnEffect(SYM(L"chompAttack"), getPosition(), 0.2f, math::Color::white,
                       effectlists::groundEffects());
  hurtBall(*ball);
  // An extended chomp keeps its hold time.
  setState(EXTENDED);
}

void Chomp::renderLayer(video::Canvas &canvas, uint32_t layer) {
  if (m_dead)
    return;
  static const Symbol looks[3][3] = {
      {SYM(L"chompIdleGlow"), SYM(L"chompIdleBody"), SYM(L"chompIdleEye")},
      {SYM(L"chompExtendedGlow"), SYM(L"chompExtendedBody"), Symbol()},
      {Symbol(), SYM(L"chompRetractBody"), SYM(L"chompRetractEye")}};
  // UNSET, which is 3, would index past the end of the table.
  if (m_state < IDLE || m_state > RETRACTING || layer >= layerCount)
    return;
  const math::Vector3 at = getPosition();
  if (m_state == EXTENDED && layer == 2) {
    // The eye looks towards the ball.
    math::Vector3 look = m_owner->ball().getPosition() - at;
    look.z = 0.0f;
    // A ball straight above the chomp gives a zero vector, which is not normalized, so the eye
    // stays centred. A ball due east gives a look of (1/3, 0), putting the dot at (0.33, 0.5) from
    // the centre.
    if (look.lengthSquared() > 0.0f)
      look.normalize();
    look = look * (1.0f / 3.0f);
    look.y *= 0.75f;
    BoardLook dot;
    dot.factor = 0.02f;
    dot.colour = math::Color(1.0f, 0.0f, 0.0f, 1.0f);
    static const Symbol eye = SYM(L"dot");
    drawBoard(canvas, eye, at + math::Vector3(0.0f, 0.5f, 0.0f) + look, dot);
    return;
  }
  const Symbol name = looks[m_state][layer];
  // Empty entries are layers a state does not draw: the extended eye (drawn above instead) and the
  // retracting glow.
  if (name.isEmpty())
    return;
  drawSkeleton(canvas, name, at, m_stateTime, m_state == EXTENDED ? 0.125f : 0.1f,
               math::Color::white);
}

void Chomp::write(file::ByteReceiver &out) const { cellrecord::write(m_cell, out); }

bool Chomp::read(file::ByteProducer &in) {
  math::Vector2i cell;
  // On failure the cell and the post stay where they were.
  if (!levelreach::readCell(*m_owner, in, cell, L"a chomp's cell"))
    return false;
  setCell(cell);
  return true;
}
