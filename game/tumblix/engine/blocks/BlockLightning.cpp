/*
 * Runs one lightning bolt as a game object. setup records the source and target cells, gives the
 * target block the bolt's group and electrifies it, then builds the jittered polyline and takes
 * the colour's texture. update re-jitters the line at random intervals and, once past strikeTime
 * while the level is PLAYING, breaks the target quietly, first asking the level for a further bolt
 * from it while depth is below lastDepth. render draws the points as an additive ribbon. write and
 * read carry the bolt in a snapshot, and read runs setup again for a live bolt whose target cell
 * holds a block.
 */
#include "tumblix/engine/blocks/BlockLightning.h"

#include "container/Vector.h"
#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "math/Random.h"
#include "quip/Range.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/blocks/BlockGrid.h"
#include "tumblix/engine/media/GameTexture.h"
#include "tumblix/engine/objects/BlockColors.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelGrid.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "video/Canvas.h"

namespace {

// Every bolt draws through the one list, refilled for each.
container::Vector<math::Vector3> &sharedPoints() {
  static container::Vector<math::Vector3> points;
  return points;
}

} // namespace

// Render state set once per bolt; setup adds the texture and render the colour and widths.
BlockLightning::BlockLightning(LevelContext &level) : GameObject(&level) {
  m_pass.blend = video::BLEND_ADDITIVE;
  m_pass.alignment = video::RIBBON_XY;
  m_pass.cull = false;
  m_pass.tScale = 10.0f;
}

Symbol BlockLightning::textureName(unsigned color) {
  static const Symbol names[COLOR_COUNT + 1] = {
      SYM(L"lightningLineBlue"),   SYM(L"lightningLineGreen"), SYM(L"lightningLineMagenta"),
      SYM(L"lightningLineOrange"), SYM(L"lightningLineRed"),   SYM(L"lightningLineTeal"),
      SYM(L"lightningLine")};
  // Any colour at or past COLOR_COUNT takes the last, plain line.
  return names[color < COLOR_COUNT ? color : COLOR_COUNT];
}

void BlockLightning::setup(const math::Vector2i &source, const math::Vector2i &target,
                           unsigned color, unsigned group, unsigned depth) {
  m_source = source;
  m_target = target;
  m_color = color;
  m_group = group;
  m_depth = depth;
  // The bolt stands at its source cell's centre.
  position = levelgrid::cellCentre(source);
  // An empty target cell gets no group or electrifying, but the bolt is still built.
  if (m_owner->blockGrid().occupied(target.x, target.y)) {
    Block *block = m_owner->blockGrid().blockAt(target.x, target.y);
    block->setGroup(group);
    block->electrify();
  }
  makePolyline();
  // When the lookup fails the pass keeps whatever texture it had.
  if (Texture *texture = gameTexture(textureName(color)))
    m_pass.texture = texture;
}

void BlockLightning::makePolyline() {
  const math::Vector3 a = levelgrid::cellCentre(m_source);
  // pointCount - 1 equal steps: from centre (0, 0) to (8, 4) the points are (0, 0), (2, 1), (4,
  // 2), (6, 3), (8, 4) before the jitter.
  const math::Vector3 step = (levelgrid::cellCentre(m_target) - a) * (1.0f / float(pointCount - 1));
  for (uint32_t i = 0; i < pointCount; ++i) {
    m_points[i] = a + step * float(i);
    // The end points stay on the cell centres so the bolt always meets both blocks.
    if (i > 0 && i + 1 < pointCount) {
      m_points[i].x += Random::globalFloat(-1.0f, 1.0f);
      m_points[i].y += Random::globalFloat(-1.0f, 1.0f);
    }
  }
}

Block *BlockLightning::targetBlock() const {
  const BlockGrid &grid = m_owner->blockGrid();
  if (!grid.occupied(m_target.x, m_target.y))
    return nullptr;
  Block *block = grid.blockAt(m_target.x, m_target.y);
  // A dead block still in its cell is no target.
  return block->isDead() ? nullptr : block;
}

void BlockLightning::update(float dt) {
  if (m_dead)
    return;
  m_age += dt;
  m_flickerTime -= dt;
  // Each time the countdown runs out the line is redrawn and the next wait drawn between 0 and 0.1
  // seconds.
  if (m_flickerTime <= 0.0) {
    makePolyline();
    m_flickerTime = quip::Range(0.0f, 0.1f).random();
  }
  // m_struck makes the strike happen once; outside play the age grows but nothing strikes.
  if (m_owner->state() == LevelContext::PLAYING && !m_struck && m_age > strikeTime) {
    if (Block *block = targetBlock()) {
      // The next bolt is asked for before smashQuietly, while the block is still whole.
      if (m_depth < lastDepth)
        m_owner->lightningFrom(*block, m_depth + 1);
      block->smashQuietly();
    }
    // Set even with no block to strike, so such a bolt still fades and dies.
    m_struck = true;
  }
  if (m_struck && m_age >= lifetime)
    m_dead = true;
}

float BlockLightning::alpha() const {
  if (m_age <= strikeTime)
    return 1.0f;
  if (m_age >= lifetime)
    return 0.0f;
  // Linear fade after strikeTime: at age 0.75 the alpha is 1 - 2 * 0.25 = 0.5.
  return float(1.0 - 2.0 * (m_age - strikeTime));
}

void BlockLightning::render(video::Canvas &canvas) {
  if (m_dead)
    return;
  container::Vector<math::Vector3> &points = sharedPoints();
  // The shared list is emptied first, so it holds only this bolt's points.
  points.clear();
  for (const math::Vector3 &p : m_points)
    points.push(p);
  m_pass.color = math::Color(1.0f, 1.0f, 1.0f, alpha());
  // From the source to the target the bolt narrows.
  m_pass.lineWidthStart = 5.0f;
  m_pass.lineWidthEnd = 2.0f;
  canvas.drawPolylineRibbon(points, m_pass);
}

void BlockLightning::write(file::ByteReceiver &out) const {
  // Field order and widths must match recordBytes and read.
  savedbounds::writePlace(math::Vector2(position.x, position.y), out);
  file::write(file::savedForm(m_age, ageRange), out);
  file::write(uint8_t(m_struck ? 1 : 0), out);
  file::write(m_source.x, out);
  file::write(m_source.y, out);
  file::write(m_target.x, out);
  file::write(m_target.y, out);
  file::write(uint8_t(m_color), out);
  file::write(uint16_t(m_group), out);
  file::write(uint8_t(m_depth), out);
  file::write(uint8_t(m_dead ? 1 : 0), out);
}

bool BlockLightning::read(file::ByteProducer &in) {
  if (!file::requireSaved(in, recordBytes, L"a block lightning's record"))
    return false;
  math::Vector2 at;
  double age;
  uint8_t struck, colour, depth, dead;
  math::Vector2i source, target;
  uint16_t group;
  // A bolt runs from a block's cell (where it stands) to a block's cell.
  if (!levelreach::readPoint(*m_owner, in, at, L"a block lightning's position"))
    return false;
  file::readSaved(in, age, ageRange, L"a block lightning's age");
  if (!file::readSavedFlag(in, struck, L"a block lightning's struck flag") ||
      !levelreach::readCell(*m_owner, in, source, L"a block lightning's source cell") ||
      !levelreach::readCell(*m_owner, in, target, L"a block lightning's target cell") ||
      !file::readSavedInteger(in, colour, L"a block lightning's colour") ||
      !file::readSavedInteger(in, group, L"a block lightning's group") ||
      !file::readSavedInteger(in, depth, L"a block lightning's depth") ||
      !file::readSavedFlag(in, dead, L"a block lightning's dead flag"))
    return false;
  // A colour no block has, or a bolt struck from further than a bolt goes,
  // is damage.
  if (colour > COLOR_NONE)
    return file::refusePastLast(in, L"a block lightning's colour", colour, COLOR_NONE);
  if (depth > lastDepth)
    return file::refusePastLast(in, L"a block lightning's depth", depth, lastDepth);
  // Fields change only after every check has passed, so a refused record leaves the bolt as it
  // was.
  position = math::Vector3(at.x, at.y, 0.0f);
  m_age = age;
  m_struck = struck != 0;
  m_source = source;
  m_target = target;
  m_color = colour;
  m_group = group;
  m_depth = depth;
  m_dead = dead != 0;
  if (!m_dead && m_owner->blockGrid().occupied(m_target.x, m_target.y)) {
    // The struck block's own record says its group: the bolt only lights it.
    Block *block = m_owner->blockGrid().blockAt(m_target.x, m_target.y);
    // setup would replace the block's saved group with the bolt's, so the group is kept and put
    // back.
    const unsigned group = block->group();
    setup(m_source, m_target, m_color, m_group, m_depth);
    block->setGroup(group);
    // The saved position stands.
    position = math::Vector3(at.x, at.y, 0.0f);
  }
  return true;
}
