/*
 * Shared hazard checks: a structure counts as touching the ball only while the engine plays, and a
 * hit first takes the shield, spares an invulnerable ball, and otherwise kills it.
 */
#include "tumblix/engine/hazards/HazardRule.h"

#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/level/Level.h"

bool enginePlaying(const Level &level) {
  const Engine *engine = level.engine();
  return engine && engine->state() == Engine::PLAYING;
}

Ball *ballTouching(const Level &level, const physics::Structure3D *structure) {
  return enginePlaying(level) ? level.ballFromStructure(structure) : nullptr;
}

// A ball not in play is never hurt.
HazardHit hurtBall(Ball &ball) {
  if (!ball.isPlaying())
    return HazardHit::NONE;
  if (ball.hasShield()) {
    ball.loseShield();
    return HazardHit::SHIELD_LOST;
  }
  if (ball.invulnerableTime() > 0.0f)
    return HazardHit::SPARED;
  ball.die();
  return HazardHit::KILLED;
}
