/*
 * Gives each lightning bolt a random start and moves it on. randomize draws every field from the
 * process-wide random stream. update ages and turns the bolt, starting it anew once it reaches its
 * lifetime. fade turns the bolt's age and lifetime into a size factor.
 */
#include "tumblix/engine/effects/LightningOrbiter.h"

#include "math/Random.h"

namespace {

float negatedByCoin(float value) { return Random::globalCoinFlip() ? -value : value; }

uint32_t randomShape() { return uint32_t(Random::globalNext()) % 3u; }

} // namespace

void LightningOrbiter::randomize() {
  yaw = Random::globalFloat(-30.0f, 30.0f);
  // Half the bolts start on the far side, so yaw lands in -30 to 30 or in 150 to 210.
  if (Random::globalCoinFlip())
    yaw += 180.0f;
  pitch = Random::globalFloat(-180.0f, 180.0f);
  yawSpeed = negatedByCoin(Random::globalFloat(20.0f, 40.0f));
  pitchSpeed = negatedByCoin(Random::globalFloat(40.0f, 80.0f));
  age = 0.0;
  lifetime = Random::globalFloat(0.2f, 1.0f);
  shape = randomShape();
  shapeTimer = Random::globalFloat(0.03f, 0.6f);
}

void LightningOrbiter::update(float dt) {
  age += dt;
  if (age >= lifetime)
    randomize();
  // Not rewound: once run out, the shape changes at every update.
  shapeTimer -= dt;
  if (shapeTimer <= 0.0f)
    shape = randomShape();
  yaw += dt * yawSpeed;
  pitch += dt * pitchSpeed;
}

float LightningOrbiter::fade() const {
  constexpr double edge = 0.05;
  if (age >= lifetime)
    return 0.0f;
  if (age < edge)
    return float(age / edge);
  // With a lifetime of 0.2 and an age of 0.17, the size is (0.2 - 0.17) / 0.05 = 0.6.
  if (age > lifetime - edge)
    return float((lifetime - age) / edge);
  return 1.0f;
}
