// The level's tar balls: shaken off the ball, and drawn as their
// dots and eyes in four batches around each tar's own drawing.

#include "math/Scalar.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/hazards/TarBall.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelDrawing.h"
#include "tumblix/engine/media/SpriteBatch.h"

#include <cmath>

namespace {

// A tar's visibility box round its first atom: room for a chain of sticks.
constexpr float tarReach = 6.0f;

} // namespace

// Takes stuck tar balls off the level when they are shaken off, moves the stuck ones on, and draws
// every tar ball. Drawing fills four batches: pulsing blobs for each atom, cores for the trailing
// atoms, and eyes and pupils at the head. The blobs are drawn first, then each tar's own render,
// then the cores, eyes and pupils at smaller sizes on top. When shaking off, the index only moves
// past tar balls that stay, since a removal moves the next one into the same slot.
void Level::shakeOffTarBalls() {
  uint32_t i = 0;
  while (i < m_objects.all<TarBall>().size()) {
    TarBall *tar = m_objects.all<TarBall>()[i];
    if (tar->state() != TarBall::STUCK) {
      ++i;
      continue;
    }
    tar->shakeOff();
    m_objects.remove<TarBall>(i);
  }
}

void Level::updateStuckTarBalls(float dt) {
  for (TarBall *tar : m_objects.all<TarBall>())
    if (tar->state() == TarBall::STUCK)
      tar->update(dt);
}

void leveldrawing::tarBalls(Level &level, video::Canvas &canvas) {
  // Unpowered tar is red. Powered tar takes the bonus colour when there is a charge, else white,
  // and always at half alpha.
  const bool powered = level.ball().power() != Ball::NO_POWER;
  math::Color tint = math::Color::red;
  if (powered)
    tint = level.hasBonusCharge() ? colorValue(level.bonusColor()) : math::Color::white;
  tint.a = 0.5f;
  const math::Color core = powered ? math::Color::white : math::Color::black;
  const math::Vector3 half(tarReach, tarReach, 0.0f);
  SpriteBatch &blobs = level.batches().tar(0), &cores = level.batches().tar(1),
              &eyes = level.batches().tar(2), &pupils = level.batches().tar(3);
  for (const TarBall *tar : level.objects().all<TarBall>()) {
    if (tar->isDead() || !level.isVisible(math::Box3D(tar->getPosition(), half)))
      continue;
    const physics::Structure3D &chain = tar->structure();
    // The atoms are walked from last to first, and the test before the decrement keeps k from
    // wrapping. Atom 0, the head, comes last.
    for (uint32_t k = chain.getAtomCount(); k-- > 0;) {
      const math::Vector3 &at = chain.getAtom(k).position;
      const math::Vector2 flat(at.x, at.y);
      // The blob size swings between 1.4 and 1.6 with the time. Each atom's phase is shifted by
      // 0.2 of a time unit, so the pulse runs along the chain.
      const float i = float(k + 1);
      blobs.add(
          flat, tint,
          1.5f + 0.1f * std::sin(math::cycle(4.0 * (level.totalTime() + 0.2 * i), 2.0 * math::pi)));
      if (k != 0) {
        cores.add(flat, core);
        continue;
      }
      // Powered tar shows only its pupil and no white eye.
      if (!powered)
        eyes.add(flat, math::Color::white);
      const math::Vector3 eye = tar->eyePosition();
      pupils.add(math::Vector2(eye.x, eye.y), math::Color::black);
    }
  }
  blobs.draw(canvas, level.spriteSize());
  // This repeats the blob loop's dead and visibility tests, so the same tar balls are drawn.
  for (TarBall *tar : level.objects().all<TarBall>())
    if (!tar->isDead() && level.isVisible(math::Box3D(tar->getPosition(), half)))
      tar->render(canvas);
  cores.draw(canvas, level.spriteSize() * 0.7f);
  eyes.draw(canvas, level.spriteSize() * 0.7f);
  pupils.draw(canvas, level.spriteSize() * 0.25f);
}
