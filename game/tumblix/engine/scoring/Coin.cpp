/*
 * A coin rests on a grid cell, is drawn as a billboard while idle, and is pulled towards the ball
 * once the ball comes within reach, where it is collected. Changes in play go through setState,
 * which resets the state's clock and, on COLLECTED, runs collect, marking the coin dead so that
 * update and render stop. emerge first carries it from a start point to its cell's centre. write
 * and read keep one field order.
 */
#include "tumblix/engine/scoring/Coin.h"

#include "billboard/Billboard3D.h"
#include "file/BinaryPrimitives.h"
#include "file/Database.h"
#include "file/SavedField.h"
#include "math/Color.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/engine/media/SkeletonDrawing.h"
#include "tumblix/engine/objects/EffectLists.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelGrid.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/CellRecord.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "tumblix/engine/records/SavedValue.h"
#include "tumblix/engine/records/StateHeader.h"
#include "video/Canvas.h"

#include <cmath>

namespace {

// The coin image spans 0.9 of a cell.
constexpr float coinSize = 0.9f * levelgrid::cellSize;

// The flight speed grows to its most and stays there.
constexpr file::SavedRange speedRange = file::saved::within(0.0, Coin::maxSpeed);

// savedForm holds the value to the range a reader takes, so whatever play leaves is read back.
void writeSaved(float value, const file::SavedRange &range, file::ByteReceiver &out) {
  file::write(file::savedForm(value, range), out);
}

} // namespace

Coin::Coin(LevelContext &level) : GameObject(&level) { setState(IDLE); }

void Coin::setCell(const math::Vector2i &cell) {
  m_cell = cell;
  position = levelgrid::cellCentre(cell);
}

// A repeated state is ignored, so its clock keeps running and collect runs only on the first move
// to COLLECTED.
void Coin::setState(uint32_t state) {
  if (state == m_state)
    return;
  m_state = state;
  m_stateTime = 0.0f;
  if (state == COLLECTED)
    collect();
}

// The offset runs from the start point to the cell's centre; update eases the coin along it while
// EMERGING.
void Coin::emerge(const math::Vector3 &from, const math::Vector2i &cell) {
  position = from;
  m_cell = cell;
  m_home = from;
  m_offset = levelgrid::cellCentre(cell) - from;
  setState(EMERGING);
}

float Coin::distanceSquaredToBall() const {
  return (m_owner->ball().getPosition() - position).lengthSquared();
}

void Coin::collect() {
  m_owner->spawnEffect(SYM(L"coinAcquired"), position, 0.1f, math::Color::white,
                       effectlists::objectEffects());
  queueGameSound(SYM(L"coin"), 1.5f);
  m_owner->coinCollected();
  // Dead, the coin is skipped by update and render from then on.
  m_dead = true;
}

void Coin::update(float dt) {
  if (m_dead)
    return;
  m_stateTime += dt;
  switch (m_state) {
  case EMERGING:
    if (m_stateTime < emergeTime) {
      constexpr float halfPi = 1.57079632679f;
      // Sine easing over a quarter turn: at half of emergeTime the coin has covered sin(pi/4),
      // about 0.71 of the offset, and it slows as it arrives.
      position = m_home + m_offset * std::sin(float(m_stateTime) / emergeTime * halfPi);
    } else {
      setState(IDLE);
      // Snapped to the centre, since the last eased step stops short of it.
      position = levelgrid::cellCentre(m_cell);
    }
    break;
  case IDLE:
    if (distanceSquaredToBall() < reach * reach)
      setState(ATTRACTED);
    break;
  case ATTRACTED: {
    // The speed gains maxSpeed each second and is capped there, so from 0 it is at its most after
    // one second of attraction.
    m_speed = m_speed + maxSpeed * dt < maxSpeed ? m_speed + maxSpeed * dt : maxSpeed;
    const float step = m_speed * dt;
    math::Vector3 d = m_owner->ball().getPosition() - position;
    // When this frame's step would reach or pass the ball, the coin is taken instead of
    // overshooting it.
    if (step * step < d.lengthSquared()) {
      d.normalize();
      position += d * step;
    } else {
      setState(COLLECTED);
    }
    break;
  }
  default:
    break;
  }
}

void Coin::render(video::Canvas &canvas) {
  if (m_dead)
    return;
  if (m_state != IDLE) {
    static const Symbol spin = SYM(L"coinSpin");
    drawSkeleton(canvas, spin, position, m_stateTime, 0.125f, math::Color::white);
    return;
  }
  Billboard3D board(Database::current(), SYM(L"coin"));
  if (!board.texture())
    return;
  board.settle();
  // A size that is zero or not a number draws nothing, which keeps the divisions below finite.
  if (!(board.size.x > 0.0f) || !(board.size.y > 0.0f))
    return;
  // Scales the image to coinSize on each axis whatever the texture's own size, so it spans 0.9 of
  // a cell.
  board.initialScale = math::Vector2(coinSize / board.size.x, coinSize / board.size.y);
  canvas.pushMatrix();
  canvas.translate(position);
  board.render(canvas);
  canvas.popMatrix();
}

void Coin::writeLevelRecord(file::ByteReceiver &out) const { cellrecord::write(m_cell, out); }

bool Coin::readLevelRecord(file::ByteProducer &in) {
  math::Vector2i cell;
  if (!levelreach::readCell(*m_owner, in, cell, L"a coin's cell"))
    return false;
  setCell(cell);
  return true;
}

void Coin::write(file::ByteReceiver &out) const {
  file::write(uint8_t(m_state), out);
  file::write(savedvalue::clock(m_stateTime), out);
  // The fields go out in the order read takes them in.
  for (float v : {position.x, position.y, position.z})
    writeSaved(v, savedbounds::coordinate, out);
  file::write(m_cell.x, out);
  file::write(m_cell.y, out);
  writeSaved(m_speed, speedRange, out);
  file::write(uint8_t(m_dead ? 1 : 0), out);
  writeSaved(m_home.x, savedbounds::coordinate, out);
  writeSaved(m_home.y, savedbounds::coordinate, out);
  writeSaved(m_offset.x, savedbounds::span, out);
  writeSaved(m_offset.y, savedbounds::span, out);
}

bool Coin::read(file::ByteProducer &in) {
  if (!file::requireSaved(in, recordBytes, L"a coin's record"))
    return false;
  uint8_t state, dead;
  float stateTime, speed;
  math::Vector3 at;
  math::Vector2i cell;
  math::Vector3 home, offset;
  file::readSavedInteger(in, state, L"a coin's state");
  savedvalue::readClock(in, stateTime, L"a coin's state time");
  // Where it is now and where it emerged from move with play; its cell is
  // where it rests, always one of the level's.
  file::readSaved(in, &at.x, 3, savedbounds::coordinate, L"a coin's position");
  // A cell that cannot be read or lies out of reach ends the read at once; the other failures only
  // mark the producer and are caught by overrun below.
  if (!levelreach::readCell(*m_owner, in, cell, L"a coin's cell"))
    return false;
  file::readSaved(in, speed, speedRange, L"a coin's speed");
  file::readSavedFlag(in, dead, L"a coin's dead flag");
  // From the place it emerged at to its cell: both in the world.
  file::readSaved(in, &home.x, 2, savedbounds::coordinate, L"a coin's home");
  file::readSaved(in, &offset.x, 2, savedbounds::span, L"a coin's offset");
  // A state no coin has is damage.
  if (in.overrun())
    return false;
  if (state > COLLECTED)
    return stateheader::refuseState(in, L"a coin", state, COLLECTED);
  // Fields are taken only once every check has passed, so a refused record leaves the coin as it
  // was; the state is set directly, not through setState, so a coin read back as COLLECTED does
  // not spawn its effect, play its sound or count again.
  m_state = state;
  m_stateTime = stateTime;
  position = at;
  m_cell = cell;
  m_speed = speed;
  m_dead = dead != 0;
  m_home = home;
  m_offset = offset;
  return true;
}
