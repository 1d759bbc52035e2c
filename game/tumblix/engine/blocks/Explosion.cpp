/*
 * Each update adds the frame time, then, only while the level is playing, blastBlocks visits the
 * cells under the current radius and pulls qualifying blocks into the explosion's group. write and
 * read keep the field order that recordBytes counts, and read applies nothing until every field
 * has passed its check.
 */
#include "tumblix/engine/blocks/Explosion.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/blocks/BlockGrid.h"
#include "tumblix/engine/media/SkeletonDrawing.h"
#include "tumblix/engine/objects/BlockColors.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelGrid.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/SavedBounds.h"

#include <cmath>

float Explosion::radius() const {
  constexpr float halfPi = 1.57079632679f;
  // The share is clamped so the radius holds at its maximum past the lifetime. At age 0.15 the
  // share is 0.5 and the radius is 10.5 x sin(pi/4), about 7.42.
  const float share = m_age / lifetime < 1.0 ? float(m_age / lifetime) : 1.0f;
  return maxRadius * std::sin(share * halfPi);
}

void Explosion::update(float dt) {
  if (m_dead)
    return;
  m_age += dt;
  if (m_owner->state() == LevelContext::PLAYING)
    blastBlocks();
  // A saved age that is no number ends the wave too.
  if (!(m_age < lifetime))
    m_dead = true;
}

void Explosion::blastBlocks() {
  const float r = radius();
  // At age 0 the radius is 0, so no cell can be reached.
  if (!(r > 0.0f))
    return;
  math::Vector2i low, high;
  levelgrid::cellRange(position - math::Vector3(r, r, 0.0f), position + math::Vector3(r, r, 0.0f),
                       low, high);
  // These are the cells under the circle's bounding square, clipped by the level to its grid. A
  // false return ends the pass.
  if (!m_owner->clipToGrid(low, high))
    return;
  const BlockGrid &grid = m_owner->blockGrid();
  for (int32_t column = low.x; column <= high.x; ++column)
    for (int32_t row = low.y; row <= high.y; ++row) {
      Block *block = grid.blockAt(column, row);
      // A block already in a group is skipped, so a block caught by overlapping waves joins only
      // the first group that reaches it.
      if (!block || block->isDead() || block->group() != 0 || !block->isNormalOrStone())
        continue;
      math::Vector3 d = block->getPosition() - position;
      // Distance is measured in the plane only.
      d.z = 0.0f;
      if (d.lengthSquared() < r * r)
        block->blastFrom(m_group, position);
    }
}

void Explosion::render(video::Canvas &canvas) {
  if (m_dead)
    return;
  static const Symbol wave = SYM(L"bombShockwave");
  drawSkeleton(canvas, wave, position, m_age, 1.0f / 7.0f, math::Color::white);
}

void Explosion::write(file::ByteReceiver &out) const {
  savedbounds::writePlace(math::Vector2(position.x, position.y), out);
  file::write(file::savedForm(m_age, ageRange), out);
  file::write(uint8_t(m_color), out);
  file::write(uint16_t(m_group), out);
  file::write(uint8_t(m_dead ? 1 : 0), out);
}

bool Explosion::read(file::ByteProducer &in) {
  // One size check up front lets the later fixed-size reads go unchecked.
  if (!file::requireSaved(in, recordBytes, L"an explosion's record"))
    return false;
  math::Vector2 at;
  double age;
  uint8_t colour, dead;
  uint16_t group;
  // It bursts where the ball struck a block.
  if (!levelreach::readPoint(*m_owner, in, at, L"an explosion's position"))
    return false;
  file::readSaved(in, age, ageRange, L"an explosion's age");
  if (!file::readSavedInteger(in, colour, L"an explosion's colour") ||
      !file::readSavedInteger(in, group, L"an explosion's group") ||
      !file::readSavedFlag(in, dead, L"an explosion's dead flag"))
    return false;
  // The bonus colour it blasts in, or none: another is damage.
  if (colour > COLOR_NONE)
    return file::refusePastLast(in, L"an explosion's colour", colour, COLOR_NONE);
  position = math::Vector3(at.x, at.y, 0.0f);
  m_age = age;
  m_color = colour;
  m_group = group;
  m_dead = dead != 0;
  return true;
}
