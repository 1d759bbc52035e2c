/*
 * Holds a secret area's four grid corners and keeps the outline, the border endpoints and the mesh
 * in step with them: setCorners and read rebuild the outline and borders at once and mark the mesh
 * dirty for the next render. update fades the cover's opacity by state and opens a hidden area
 * once the ball comes near its outline. setState plays the reveal effect only on the first reveal,
 * which m_found remembers. The record is written and read in one fixed order; read parses every
 * field into locals and validates them before anything is assigned.
 */
#include "tumblix/engine/passages/Secret.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "math/Color.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/MeshPart.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/engine/objects/EffectLists.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelGrid.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/StateHeader.h"

// Each border gets its two points here, before rebuildOutline assigns them by index.
// setState(HIDDEN) counts as a change because m_state starts as UNSET, so the state time restarts
// and no effect plays.
Secret::Secret(LevelContext &level) : GameObject(&level) {
  m_meshDefinition = new mesh::MeshDefinition(SYM(L"secret"), mesh::MESH_PLAIN, true, true);
  m_meshDefinition->addPart(new mesh::MeshPart(0));
  m_mesh = new mesh::Mesh(m_meshDefinition);
  m_mesh->cull = false;
  m_mesh->depthTest = false;
  m_mesh->depthWrite = false;
  for (math::Points2D &border : m_borders) {
    border.push(math::Vector2());
    border.push(math::Vector2());
  }
  m_borderPass.cull = false;
  m_borderPass.depthTest = false;
  m_borderPass.depthWrite = false;
  m_borderPass.lineWidthStart = m_borderPass.lineWidthEnd = 0.5f;
  rebuildOutline();
  setState(HIDDEN);
}

// The mesh was built from the definition, so it is deleted first.
Secret::~Secret() {
  delete m_mesh;
  delete m_meshDefinition;
}

math::Vector3 Secret::getPosition() const { return levelgrid::cellCorner(m_corners[0]); }

void Secret::setCorners(const math::Vector2i &c0, const math::Vector2i &c1,
                        const math::Vector2i &c2, const math::Vector2i &c3) {
  m_corners[0] = c0;
  m_corners[1] = c1;
  m_corners[2] = c2;
  m_corners[3] = c3;
  rebuildOutline();
  m_meshDirty = true;
}

void Secret::rebuildOutline() {
  m_outline.clear();
  // The order 0, 2, 3, 1 walks the rim without crossing: long side c0 to c2, short side c2 to c3,
  // long side c3 to c1, short side c1 to c0.
  for (uint32_t i : {0u, 2u, 3u, 1u}) {
    const math::Vector3 p = levelgrid::cellCorner(m_corners[i]);
    m_outline.push(math::Vector2(p.x, p.y));
  }
  // The borders run along the long sides, vertex 1 to 3 and 0 to 2.
  m_borders[0][0] = coverVertex(1);
  m_borders[0][1] = coverVertex(3);
  m_borders[1][0] = coverVertex(0);
  m_borders[1][1] = coverVertex(2);
}

math::Vector2 Secret::coverVertex(uint32_t i) const {
  const math::Vector3 w = levelgrid::cellCorner(m_corners[i]);
  // Vertices 0 and 2 lie on the side c0-c2, 1 and 3 on c1-c3.
  const uint32_t from = i % 2, to = from + 2;
  math::Vector3 d = levelgrid::cellCorner(m_corners[to]) - levelgrid::cellCorner(m_corners[from]);
  d.normalize();
  // Vertices 0 and 1 are pushed back past their side's start and 2 and 3 forward past its end.
  // With c0 at world (0, 0) and c2 at (10, 0), vertex 0 lands at (-1, 0) and vertex 2 at (11, 0).
  const math::Vector3 v = i < 2 ? w - d : w + d;
  return math::Vector2(v.x, v.y);
}

math::Box3D Secret::bounds() const {
  // The first outline point seeds both corners of the box. rebuildOutline always leaves four
  // points, and both corners keep z at 0.
  math::Vector3 low(m_outline[0].x, m_outline[0].y, 0.0f), high = low;
  for (const math::Vector2 &p : m_outline) {
    low.x = p.x < low.x ? p.x : low.x;
    low.y = p.y < low.y ? p.y : low.y;
    high.x = p.x > high.x ? p.x : high.x;
    high.y = p.y > high.y ? p.y : high.y;
  }
  // The cover reaches 1.0 past the corners.
  const math::Vector3 margin(1.0f, 1.0f, 0.0f);
  return math::Box3D::fromCorners(low - margin, high + margin);
}

bool Secret::isNear(const math::Vector2 &point) const {
  return math::isNearPolygon(m_outline, point, revealDistance);
}

void Secret::setState(uint32_t state) {
  // Setting the current state again does not restart its time.
  if (state == m_state)
    return;
  m_state = state;
  m_stateTime = 0.0f;
  // read assigns m_found and m_state directly, so a secret loaded as revealed does not replay the
  // sound or the sparks.
  if (state == REVEALED && !m_found) {
    playReveal();
    m_found = true;
  }
}

void Secret::playReveal() {
  queueGameSound(SYM(L"secret"));
  static const Symbol sparks = SYM(L"crystalSparks");
  for (uint32_t from : {0u, 1u}) {
    const math::Vector2 a = coverVertex(from), b = coverVertex(from + 2);
    for (uint32_t i = 0; i < sparksPerEdge; ++i) {
      // Dividing by sparksPerEdge - 1 puts the first spark on a and the last on b. With 11 sparks,
      // they sit at tenths of the edge.
      const math::Vector2 p = a + (b - a) * (float(i) / float(sparksPerEdge - 1));
      m_owner->spawnEffect(sparks, math::Vector3(p.x, p.y, 0.0f), 0.1f, math::Color::white,
                           effectlists::objectEffects());
    }
  }
}

void Secret::update(float dt) {
  m_stateTime += dt;
  if (m_state == HIDDEN) {
    // Opacity rises by 2 per second, capped at 1, so going from 0.3 back to full takes 0.35 s.
    m_opacity = m_opacity + 2.0f * dt < 1.0f ? m_opacity + 2.0f * dt : 1.0f;
    const math::Vector3 ball = m_owner->ball().atomPosition();
    if (isNear(math::Vector2(ball.x, ball.y)))
      setState(REVEALED);
  } else if (m_state == REVEALED) {
    // Opacity falls by 2 per second down to revealedOpacity, so going from 1 to 0.3 takes 0.35 s.
    m_opacity = m_opacity - 2.0f * dt > revealedOpacity ? m_opacity - 2.0f * dt : revealedOpacity;
  }
}

void Secret::write(file::ByteReceiver &out) const {
  stateheader::write(m_state, m_stateTime, out);
  // Along with the header and the four corners, this byte makes up the length that read checks
  // against recordBytes.
  file::write(uint8_t(m_found ? 1 : 0), out);
  for (const math::Vector2i &c : m_corners) {
    file::write(c.x, out);
    file::write(c.y, out);
  }
}

bool Secret::read(file::ByteProducer &in) {
  // The whole length is checked before any field is parsed.
  if (!file::requireSaved(in, recordBytes, L"a secret's record"))
    return false;
  uint8_t state, found;
  float stateTime;
  // Every field lands in a local first, so a failure partway through leaves the secret untouched.
  math::Vector2i corners[4];
  if (!stateheader::read(in, state, stateTime, L"a secret") ||
      !file::readSavedFlag(in, found, L"a secret's found flag"))
    return false;
  for (math::Vector2i &c : corners)
    if (!levelreach::readCorner(*m_owner, in, c, L"a secret's corner"))
      return false;
  // A state no secret has is damage.
  if (state > REVEALED)
    return stateheader::refuseState(in, L"a secret", state, REVEALED);
  m_state = state;
  m_stateTime = stateTime;
  m_found = found != 0;
  for (uint32_t i = 0; i < 4; ++i)
    m_corners[i] = corners[i];
  // The outline and borders must follow the new corners at once, because isNear and bounds use
  // them. The mesh waits until the next render.
  rebuildOutline();
  m_meshDirty = true;
  return true;
}
