/*
 * Runs a lava pool given by a polygon outline. Each update heats a ball near the outline, kills a
 * playing ball inside it, then spawns and retires bubbles within the outline's bounds. The bubbles
 * live in six parallel lists indexed together, and the bounds cap their number. A drift shared by
 * every pool lives in static fields stepped by updateDrift.
 */
#include "tumblix/engine/hazards/Lava.h"

#include <algorithm>

#include "math/Random.h"
#include "math/Scalar.h"
#include "mesh/IndexList.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/MeshPart.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/engine/objects/EffectLists.h"
#include "tumblix/engine/objects/LevelContext.h"

#include <cmath>

math::Vector2 Lava::s_drift;
math::Vector2 Lava::s_driftVelocity;

// The mesh skips culling and the depth buffer; the bubbles blend additively without lighting.
Lava::Lava(LevelContext &level) : GameObject(&level) {
  m_meshDefinition = new mesh::MeshDefinition(SYM(L"lava"), mesh::MESH_PLAIN, true, true);
  m_meshDefinition->addPart(new mesh::MeshPart(0));
  m_mesh = new mesh::Mesh(m_meshDefinition);
  m_mesh->cull = false;
  m_mesh->depthTest = false;
  m_mesh->depthWrite = false;
  m_bubblePass.lit = false;
  m_bubblePass.blend = video::BLEND_ADDITIVE;
}

Lava::~Lava() {
  delete m_mesh;
  delete m_meshDefinition;
}

math::Vector3 Lava::getPosition() const {
  return math::Vector3(m_bounds.x + 0.5f * m_bounds.width, m_bounds.y + 0.5f * m_bounds.height,
                       0.0f);
}

void Lava::setOutline(const math::Points2D &outline, const container::Vector<uint16_t> &triangles) {
  m_outline = outline;
  m_triangles = triangles;
  m_meshDirty = true;
}

void Lava::setBounds(const math::Rectangle &bounds) {
  m_bounds = bounds;
  reserveBubbles();
}

// The bounds start as a zero-size box on the first point and grow over the rest; an empty outline
// keeps a default rectangle.
void Lava::recomputeBounds() {
  m_bounds = math::Rectangle();
  if (!m_outline.isEmpty()) {
    m_bounds.set(m_outline[0].x, m_outline[0].y, 0.0f, 0.0f);
    for (uint32_t i = 1; i < m_outline.size(); ++i)
      m_bounds.include(m_outline[i]);
  }
  reserveBubbles();
}

void Lava::reserveBubbles() {
  const uint32_t n = allowedBubbles();
  m_bubblePositions.reserve(n);
  m_bubbleSizes.reserve(n);
  m_bubbleMaxSizes.reserve(n);
  m_bubbleAges.reserve(n);
  m_bubbleLifetimes.reserve(n);
  m_bubbleColours.reserve(n);
}

void Lava::update(float dt) {
  Ball &ball = m_owner->ball();
  const math::Vector3 at = ball.atomPosition();
  const math::Vector2 p(at.x, at.y);
  // An outline of fewer than three points encloses nothing.
  if (hasArea()) {
    // Heat needs only nearness within heatDistance; death needs a playing ball inside the outline.
    if (math::isNearPolygon(m_outline, p, heatDistance))
      ball.heat();
    if (ball.isPlaying() && math::polygonContains(m_outline, p)) {
      ball.die();
      m_owner->spawnEffect(SYM(L"heatExplosion"), at, 0.1f, math::Color::white,
                           effectlists::objectEffects());
      queueGameSound(SYM(L"ballDieLava"));
    }
  }
  updateBubbles(dt);
}

uint32_t Lava::allowedBubbles() const {
  if (!hasArea())
    return 0;
  // One bubble per 10 square units of bounds, rounded and capped at maxBubbles: 20 by 15 gives 30,
  // while 2 by 2 rounds 0.4 down to 0.
  const int allowed = math::round(m_bounds.width * m_bounds.height * 0.1f);
  return allowed > 0 ? std::min(uint32_t(allowed), maxBubbles) : 0u;
}

void Lava::updateBubbles(float dt) {
  // While below the limit, one bubble is added each time the timer runs out, and the timer is then
  // reset to between 0.1 and 1 s.
  if (m_bubblePositions.size() < allowedBubbles()) {
    m_bubbleTimer -= dt;
    if (m_bubbleTimer <= 0.0f) {
      addBubble();
      m_bubbleTimer = Random::globalFloat(0.1f, 1.0f);
    }
  }
  const float sprite = m_owner->spriteSize();
  uint32_t i = 0;
  while (i < m_bubblePositions.size()) {
    // A bubble lives for a second or so: its age is narrowed for the curves.
    const float age = float(m_bubbleAges[i] += dt);
    const float life = m_bubbleLifetimes[i];
    if (age > life) {
      // All six lists lose the same index, and i stays put so the bubble that moved into that slot
      // is visited next.
      m_bubblePositions.removeAt(i);
      m_bubbleSizes.removeAt(i);
      m_bubbleMaxSizes.removeAt(i);
      m_bubbleAges.removeAt(i);
      m_bubbleLifetimes.removeAt(i);
      m_bubbleColours.removeAt(i);
      continue;
    }
    float s = 1.0f, a = 1.0f;
    // For a life of 1 s: at 0.25 s the size is 1.1 x sin(pi/4), about 0.78. From 0.5 to 0.9 s it
    // eases from 1.1 down to 1.0. In the last tenth it swells toward 1.8 as alpha falls, so at
    // 0.95 s the size is 1.4 and alpha 0.5.
    if (age < 0.5f * life) {
      s = 1.1f * std::sin(age / (0.5f * life) * float(M_PI) / 2.0f);
    } else if (age < 0.9f * life) {
      const float t = (age - 0.5f * life) / (0.4f * life);
      s = 1.1f - 0.1f * (std::cos(t * float(M_PI) + float(M_PI)) + 1.0f) / 2.0f;
    } else if (age < life) {
      const float t = (age - 0.9f * life) / (0.1f * life);
      s = 1.0f + 0.8f * (std::cos(t * float(M_PI) + float(M_PI)) + 1.0f) / 2.0f;
      a = 1.0f - t;
    }
    // The curve scales the level's sprite size times the bubble's own factor of 0.3 to 0.6.
    m_bubbleSizes[i] = s * sprite * m_bubbleMaxSizes[i];
    m_bubbleColours[i] = math::PackedColor(math::Color(1.0f, 1.0f, 1.0f, a));
    ++i;
  }
}

void Lava::addBubble() {
  m_bubblePositions.push(randomPoint());
  // Size 0 and opaque white until the loop in this same update sets the real values.
  m_bubbleSizes.push(0.0f);
  m_bubbleMaxSizes.push(Random::globalFloat(0.3f, 0.6f));
  m_bubbleAges.push(0.0);
  m_bubbleLifetimes.push(Random::globalFloat(0.5f, 1.5f));
  m_bubbleColours.push(math::PackedColor(255, 255, 255, 255));
}

math::Vector2 Lava::randomPoint() const {
  const math::Vector2 p(m_bounds.x + Random::globalFloat(0.0f, 1.0f) * m_bounds.width,
                        m_bounds.y + Random::globalFloat(0.0f, 1.0f) * m_bounds.height);
  // An empty outline has no nearest point to step from.
  if (m_outline.isEmpty() || math::polygonContains(m_outline, p))
    return p;
  // A point outside the outline moves to its nearest outline point, then 3 to 9 units along the
  // direction from the outline's first vertex to that point. If the result is still outside, its
  // nearest outline point is used.
  const math::Vector2 q = math::closestPointOnPolygon(m_outline, p);
  math::Vector2 step = q - m_outline[0];
  step.normalize();
  const math::Vector2 r = q + step * Random::globalFloat(3.0f, 9.0f);
  if (math::polygonContains(m_outline, r))
    return r;
  return math::closestPointOnPolygon(m_outline, r);
}

void Lava::updateDrift(const math::Vector3 &acceleration, float dt) {
  s_driftVelocity += math::Vector2(acceleration.x, acceleration.y) * (dt * 4.0f);
  // The damping is per second: pow(0.03, dt) over two frames of 0.5 s multiplies to 0.03, the same
  // as one frame of 1 s.
  s_driftVelocity *= std::pow(0.03f, dt);
  if (s_driftVelocity.lengthSquared() > maxDriftSpeed * maxDriftSpeed) {
    s_driftVelocity.normalize();
    s_driftVelocity *= maxDriftSpeed;
  }
  s_drift += s_driftVelocity * dt;
  // fmod keeps the sign, so each component stays within (-1, 1).
  s_drift.x = std::fmod(s_drift.x, 1.0f);
  s_drift.y = std::fmod(s_drift.y, 1.0f);
}

void Lava::resetDrift() {
  s_drift = math::Vector2();
  s_driftVelocity = math::Vector2();
}
