/*
 * Drives a floor switch. Its cylinder joins the level's simulation when the switch is built and
 * leaves it when the switch is destroyed. onContact sets m_touched for any contact. When the
 * switch is armed and the contact is the ball, it also spawns an effect, plays a sound, toggles
 * the level's doors and enters HIT. update checks the flag the contacts set since its last run and
 * then clears it. A switch re-arms only while READY and only after an update with no contact, and
 * a HIT falls back to READY after 1 s. write and read store the state, the cell and the armed
 * flag; read checks every field before assigning any of them.
 */
#include "tumblix/engine/passages/Switch.h"

#include "billboard/Billboard2D.h"
#include "file/BinaryPrimitives.h"
#include "file/Database.h"
#include "file/SavedField.h"
#include "math/Color.h"
#include "physics/Simulation.h"
#include "tumblix/engine/bodies/GameCategories.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/engine/media/SkeletonDrawing.h"
#include "tumblix/engine/objects/EffectLists.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelGrid.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/CellRecord.h"
#include "tumblix/engine/records/StateHeader.h"
#include "video/Canvas.h"

namespace {

// The pad's image and its hit animation are drawn at this scale.
constexpr float lookScale = 2.0f / 15.0f;

} // namespace

// The switch is its own contact listener. Calling setState(READY) counts as a change from NONE,
// and m_armed starts true.
Switch::Switch(LevelContext &level) : GameObject(&level) {
  m_geometry.category = CATEGORY_SOLID;
  m_geometry.addContactListener(this);
  level.simulation().addGeometry(&m_geometry);
  setState(READY);
}

// This removes the geometry the constructor added to the simulation.
Switch::~Switch() { m_owner->simulation().removeGeometry(&m_geometry); }

math::Vector3 Switch::getPosition() const { return m_geometry.transform.translation; }

// getPosition reads the geometry's translation, so the cell centre is both the collision place and
// the drawing place.
void Switch::setCell(const math::Vector2i &cell) {
  m_cell = cell;
  m_geometry.transform.translation = levelgrid::cellCentre(cell);
}

void Switch::setState(uint32_t state) {
  if (state == m_state)
    return;
  m_state = state;
  m_stateTime = 0.0f;
  // Disarming on entry means a ball still resting on the pad cannot toggle the doors again.
  if (state == HIT)
    m_armed = false;
}

void Switch::update(float dt) {
  if (m_dead)
    return;
  m_stateTime += dt;
  // A ball resting on the pad keeps m_touched true in every frame. After 1 s in HIT the switch
  // returns to READY, but it stays unarmed until one update passes with no contact.
  if (m_state == READY && !m_touched)
    m_armed = true;
  else if (m_state == HIT && m_stateTime > 1.0f)
    setState(READY);
  // The flag is cleared after it is read, so each update sees only the contacts made since the one
  // before.
  m_touched = false;
}

void Switch::onContact(physics::WorldGeometry *geometry, physics::Structure3D *structure,
                       int atomIndex) {
  (void)geometry;
  (void)atomIndex;
  // While the game is not playing, a contact does not even mark the frame.
  if (!m_owner->gamePlaying())
    return;
  m_touched = true;
  // Any structure marks the frame, but only the ball can trigger the switch.
  if (!m_armed || !m_owner->ballFromStructure(structure))
    return;
  m_owner->spawnEffect(SYM(L"switchHit"), getPosition(), 0.1f, math::Color::white,
                       effectlists::groundEffects());
  queueGameSound(SYM(L"door"));
  m_owner->toggleDoors();
  setState(HIT);
}

void Switch::render(video::Canvas &canvas) {
  if (m_dead)
    return;
  const math::Vector3 at = getPosition();
  if (m_state == READY) {
    static const Symbol pad = SYM(L"switchOff2");
    Billboard2D board(Database::current(), pad);
    // Without the pad's texture, a ready switch draws nothing.
    if (!board.texture())
      return;
    board.settle();
    board.initialScale = math::Vector2(lookScale, lookScale);
    canvas.pushMatrix();
    canvas.translate(at);
    board.render(canvas);
    canvas.popMatrix();
  } else if (m_state == HIT) {
    static const Symbol hit = SYM(L"laserWallSwitchHit");
    // The hit animation is timed by the state time, so it restarts with every HIT.
    drawSkeleton(canvas, hit, at, m_stateTime, lookScale, math::Color::white);
  }
}

void Switch::writeLevelRecord(file::ByteReceiver &out) const { cellrecord::write(m_cell, out); }

bool Switch::readLevelRecord(file::ByteProducer &in) {
  math::Vector2i cell;
  if (!levelreach::readCell(*m_owner, in, cell, L"a switch's cell"))
    return false;
  setCell(cell);
  return true;
}

// The fields are written as state header, cell, then armed. Their sizes, 1 + 4 + 4 + 4 + 1, add up
// to recordBytes.
void Switch::write(file::ByteReceiver &out) const {
  stateheader::write(m_state, m_stateTime, out);
  writeLevelRecord(out);
  file::write(uint8_t(m_armed ? 1 : 0), out);
}

// The state is assigned directly, not through setState, so a loaded HIT keeps its saved time and
// armed flag. setCell moves the geometry to the saved cell.
bool Switch::read(file::ByteProducer &in) {
  if (!file::requireSaved(in, recordBytes, L"a switch's record"))
    return false;
  uint8_t state, armed;
  float stateTime;
  math::Vector2i cell;
  if (!stateheader::read(in, state, stateTime, L"a switch") ||
      !levelreach::readCell(*m_owner, in, cell, L"a switch's cell") ||
      !file::readSavedFlag(in, armed, L"a switch's armed flag"))
    return false;
  // A state no switch has is damage.
  if (state > HIT)
    return stateheader::refuseState(in, L"a switch", state, HIT);
  m_state = state;
  m_stateTime = stateTime;
  setCell(cell);
  m_armed = armed != 0;
  return true;
}
