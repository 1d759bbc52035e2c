/*
 * Debris chunks age in update and stop drawing once dead. The base class tracks the age and the
 * fading, and each subclass only draws. A chunk's structure joins the level's simulation in the
 * constructor and leaves it in the destructor through the owner, so the level must outlive every
 * chunk.
 */
#include "tumblix/engine/blocks/Chunk.h"

#include "physics/Simulation.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/bodies/GameCategories.h"
#include "tumblix/engine/media/BoardDrawing.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "video/Canvas.h"

Chunk::Chunk(LevelContext &level, float radius) : Atomic(1), GameObject(&level) {
  // Sensing and sliding happen against the floor category only, and the bounce mask is empty.
  // Chunks therefore slide on the floor and ignore every other body.
  m_structure.senseMask = CATEGORY_FLOOR;
  m_structure.slideMask = CATEGORY_FLOOR;
  m_structure.bounceMask = 0;
  atom().radius = radius;
  level.simulation().addStructure(&m_structure);
}

Chunk::~Chunk() { m_owner->simulation().removeStructure(&m_structure); }

void Chunk::update(float dt) {
  if (m_dead)
    return;
  m_age += dt;
  if (m_age >= lifetime)
    m_dead = true;
}

void Chunk::render(video::Canvas &canvas) {
  if (!m_dead)
    drawChunk(canvas);
}

// Example: at age 0.5 of the 2 s lifetime this gives 1 - 0.25 = 0.75. From age 2 on it stays 0.
float Chunk::remaining() const { return m_age >= lifetime ? 0.0f : float(1.0 - m_age / lifetime); }

math::Color Chunk::color() const { return math::Color(1.0f, 1.0f, 1.0f, remaining()); }

math::Box3D Chunk::bounds() const {
  return math::Box3D(atomPosition(), math::Vector3(1.5f, 1.5f, 0.0f));
}

ChunkNormal::ChunkNormal(LevelContext &level) : Chunk(level, 1.45f) {}

math::Color ChunkNormal::color() const {
  math::Color c = Chunk::color();
  c *= m_tint;
  return c;
}

void ChunkNormal::drawChunk(video::Canvas &canvas) {
  canvas.pushColor();
  canvas.multiplyColor(color());
  drawBoard(canvas, SYM(L"sparkle"), atomPosition(), {2.0f * atom().radius, 2.0f});
  canvas.popColor();
}

ChunkExplosion::ChunkExplosion(LevelContext &level, unsigned kind, unsigned color)
    : Chunk(level, 0.5f * Block::cellSize), m_kind(kind), m_color(color) {}

void ChunkExplosion::drawChunk(video::Canvas &canvas) {
  const float f = remaining();
  canvas.pushColor();
  canvas.multiplyColor(math::Color(1.0f, 1.0f, 1.0f, f));
  drawBoard(canvas, Block::textureName(m_kind, m_color), atomPosition(), {2.0f * atom().radius, f});
  canvas.popColor();
}
