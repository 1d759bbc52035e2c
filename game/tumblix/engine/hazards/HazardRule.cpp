/*
 * Applies the harm rule the hazards share and reports which outcome a touching ball met.
 */
#include "tumblix/engine/hazards/HazardRule.h"

#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/objects/LevelContext.h"

bool enginePlaying(const LevelContext &level) { return level.gamePlaying(); }

Ball *ballTouching(const LevelContext &level, const physics::Structure3D *structure) {
  return enginePlaying(level) ? level.ballFromStructure(structure) : nullptr;
}

HazardHit hurtBall(Ball &ball) {
  if (!ball.isPlaying())
    return HazardHit::NONE;
  // The shield is checked before grace time, so a shielded ball in its grace time still loses the
  // shield.
  if (ball.hasShield()) {
    ball.loseShield();
    return HazardHit::SHIELD_LOST;
  }
  if (ball.invulnerableTime() > 0.0f)
    return HazardHit::SPARED;
  ball.die();
  return HazardHit::KILLED;
}
