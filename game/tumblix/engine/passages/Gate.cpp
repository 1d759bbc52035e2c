/*
 * Runs a laser gate through a repeating cycle: OFF, WARMING, ON, COOLING, then back to OFF, each
 * state lasting its own duration. update advances the cycle. While the gate is ON, update tests
 * the ball's last movement against the beam's segment and harms the ball on a hit. startAtPhase
 * places a freshly read gate partway into its cycle. The constructor builds the posts' mesh, and
 * setEnds marks that mesh for rebuilding. readShared reads the ends, phase and durations that both
 * records share.
 */
#include "tumblix/engine/passages/Gate.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "math/Capsule.h"
#include "math/Random.h"
#include "math/Segment.h"
#include "mesh/IndexList.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/MeshPart.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/hazards/HazardRule.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "tumblix/engine/records/StateHeader.h"
#include "video/VertexRenderer.h"

#include <cmath>

namespace {

// The strip of the posts: four pairs of 2-D vertices.
constexpr uint32_t postVertices = 8;

} // namespace

// One part with eight vertices, indexed 0 to 7 in order as a single triangle strip.
Gate::Gate(LevelContext &level) : GameObject(&level) {
  m_meshDefinition = new mesh::MeshDefinition(SYM(L"gate"), mesh::MESH_PLAIN, true, true);
  m_meshDefinition->addPart(new mesh::MeshPart(0));
  m_meshDefinition->allocate(postVertices);
  auto *strip = new mesh::IndexList(video::PRIMITIVE_TRIANGLE_STRIP);
  strip->resize(postVertices);
  for (uint32_t i = 0; i < postVertices; ++i)
    (*strip)[i] = uint16_t(i);
  m_meshDefinition->part(0).addIndexList(strip);
  m_mesh = new mesh::Mesh(m_meshDefinition);
  m_mesh->cull = false;
  // m_state starts at NONE, so this call always takes effect and clears the time and the hit.
  setState(OFF);
}

Gate::~Gate() {
  // The mesh is built on the definition, so the mesh is deleted first.
  delete m_mesh;
  delete m_meshDefinition;
}

void Gate::setState(uint32_t state) {
  if (state == m_state)
    return;
  m_state = state;
  m_stateTime = 0.0f;
  if (state == OFF)
    m_hitBall = false;
}

void Gate::startAtPhase() {
  m_state = OFF;
  m_stateTime = 0.0f;
  m_hitBall = false;
  // A NaN phase also fails this test and leaves the gate off.
  if (!(m_phase > 0.0f))
    return;
  float cycle = 0.0f;
  for (float seconds : m_durations)
    cycle += seconds;
  // Whole cycles change nothing; a cycle of no length stands off.
  if (!(cycle > 0.0f))
    return;
  float remaining = m_phase;
  if (remaining >= cycle)
    remaining = std::fmod(remaining, cycle);
  uint32_t state = OFF;
  // With durations 2, 1, 1 and 0.1, a phase of 3.5 passes OFF (1.5 left) and WARMING (0.5 left),
  // then stops at ON with 0.5 s elapsed. A phase of 5 first wraps to 0.9 and stays in OFF.
  while (remaining >= m_durations[state]) {
    remaining -= m_durations[state];
    state = (state + 1) % stateCount;
  }
  m_state = state;
  m_stateTime = remaining;
}

void Gate::update(float dt) {
  if (m_dead)
    return;
  m_stateTime += dt;
  // At most one state is advanced per update. Any time past the duration is dropped when setState
  // resets the clock.
  if (m_stateTime > m_durations[m_state % stateCount])
    setState((m_state + 1) % stateCount);
  if (m_state != ON)
    return;
  Ball &ball = m_owner->ball();
  if (!ball.isPlaying() || !beamHitsBall())
    return;
  // A hit only counts while the engine is playing and the ball actually takes harm. m_hitBall then
  // stays set until the next OFF.
  if (!enginePlaying(*m_owner) || hurtBall(ball) == HazardHit::NONE)
    return;
  queueGameSound(SYM(L"laser"), Random::globalFloat(0.5f, 1.0f));
  m_hitBall = true;
}

bool Gate::beamHitsBall() const {
  const physics::Atom &atom = m_owner->ball().atom();
  // Sweeping the atom from its previous position to its current one catches a ball that crossed
  // the beam within a single step.
  const math::Capsule swept(atom.previousPosition, atom.position, atom.radius);
  return swept.intersects(math::Segment3D(m_from, m_to));
}

float Gate::glow() const {
  // Cosine ease from 0 to 1. Halfway through a state, x = 0.5, it gives 0.5.
  const auto ease = [](float x) { return (1.0f - std::cos(3.14159265f * x)) * 0.5f; };
  switch (m_state) {
  case WARMING:
    return m_stateTime < m_durations[WARMING] ? ease(float(m_stateTime) / m_durations[WARMING])
                                              : 1.0f;
  case ON:
    return 1.0f;
  case COOLING:
    return m_stateTime < m_durations[COOLING]
               ? 1.0f - ease(float(m_stateTime) / m_durations[COOLING])
               : 0.0f;
  default:
    return 0.0f;
  }
}

float Gate::barrierStrength() const {
  if (m_state == ON)
    return 1.0f;
  if (m_state != COOLING)
    return 0.0f;
  // A zero cooling time counts as finished, so the wall is already gone. Halfway through a 0.1 s
  // cooling the strength is 0.5.
  const double x = m_durations[COOLING] > 0.0f ? m_stateTime / m_durations[COOLING] : 1.0;
  return 1.0f - (1.0f - std::cos(3.14159265f * (x < 1.0 ? float(x) : 1.0f))) * 0.5f;
}

math::Box3D Gate::bounds() const {
  constexpr float margin = 2.0f;
  math::Box3D box = math::Box3D::fromCorners(m_from, m_to);
  box.extents += math::Vector3(margin, margin, 0.0f);
  // Both the centre and the extent are flattened to the floor.
  box.center.z = 0.0f;
  box.extents.z = 0.0f;
  return box;
}

void Gate::setEnds(const math::Vector3 &from, const math::Vector3 &to) {
  m_from = math::Vector3(from.x, from.y, 0.0f);
  m_to = math::Vector3(to.x, to.y, 0.0f);
  // The next rebuild of the posts' mesh picks up the new ends.
  m_meshDirty = true;
}

void Gate::writeLevelRecord(file::ByteReceiver &out) const {
  file::write(m_from.x, out);
  file::write(m_from.y, out);
  file::write(m_to.x, out);
  file::write(m_to.y, out);
  // Ends, phase and four durations: nine floats, matching levelRecordBytes.
  file::write(m_phase, out);
  for (float seconds : m_durations)
    file::write(seconds, out);
}

bool Gate::readShared(file::ByteProducer &in) {
  math::Vector2 from, to;
  float phase, durations[stateCount];
  if (!levelreach::readPoint(*m_owner, in, from, L"a gate's end") ||
      !levelreach::readPoint(*m_owner, in, to, L"a gate's end"))
    return false;
  // A value outside its range marks the producer damaged. The single overrun check below catches
  // that and a short record alike.
  file::readSaved(in, phase, phaseRange, L"a gate's phase");
  file::readSaved(in, durations, stateCount, durationRange, L"a gate's duration");
  if (in.overrun())
    return false;
  // Nothing is stored until every field has been read and checked.
  setEnds(math::Vector3(from.x, from.y, 0.0f), math::Vector3(to.x, to.y, 0.0f));
  m_phase = phase;
  for (uint32_t i = 0; i < stateCount; ++i)
    m_durations[i] = durations[i];
  return true;
}

bool Gate::readLevelRecord(file::ByteProducer &in) {
  if (!file::requireSaved(in, levelRecordBytes, L"a gate's record") || !readShared(in))
    return false;
  // The starting state comes from the phase, not from the record.
  startAtPhase();
  return true;
}

void Gate::write(file::ByteReceiver &out) const {
  stateheader::write(m_state, m_stateTime, out);
  writeLevelRecord(out);
}

bool Gate::read(file::ByteProducer &in) {
  if (!file::requireSaved(in, recordBytes, L"a gate's record"))
    return false;
  uint8_t state;
  float stateTime;
  if (!stateheader::read(in, state, stateTime, L"a gate") || !readShared(in))
    return false;
  // The state is taken as saved, with no phase to walk: one past the cycle
  // is damage.
  if (state >= stateCount)
    return stateheader::refuseState(in, L"a gate", state, stateCount - 1);
  m_state = state;
  m_stateTime = stateTime;
  // A hit is not part of the record.
  m_hitBall = false;
  return true;
}
