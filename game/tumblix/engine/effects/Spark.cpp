/*
 * Moves one spark towards its system's position. Each update lengthens the spark's step by the
 * system's acceleration. Once past the minimum flight, the spark arrives when the target lies
 * within one step. Past the steer delay, it turns towards the target, limited by the turn rate and
 * given random jitter.
 */
#include "tumblix/engine/effects/Spark.h"

#include "math/Quaternion.h"
#include "math/Random.h"
#include "tumblix/engine/effects/SparkSystem.h"

namespace video {

Spark::Spark(SparkSystem *system, const math::Vector3 &at) : m_system(system) {
  position = at;
  direction.setRandomDirection();
}

Spark::Spark(SparkSystem *system, const math::Vector3 &at, const math::Vector3 &direction)
    : direction(direction), m_system(system) {
  position = at;
}

bool Spark::update(float dt) {
  if (arrived)
    return false;
  const SparkSystem &s = *m_system;
  age += dt;
  // With the default settings, at an age of 1 s and a dt of 0.02, the step is (100 + 10) * 0.02 =
  // 2.2 units.
  const float step = float((s.speed + age * s.acceleration) * dt);
  // Against the settings as the floats they are.
  const float flown = float(age);
  math::Vector3 to = s.position - position;
  // Comparing squared lengths avoids a square root.
  if (flown >= s.minimumFlight && to.lengthSquared() < step * step) {
    arrived = true;
    return true;
  }
  if (flown >= s.steerDelay) {
    math::Vector3 t = to;
    t.normalize();
    math::Vector3 axis = direction.cross(t);
    float angle = t.angleTo(direction) + Random::globalFloat(-s.jitter, s.jitter);
    // A zero angle, or a direction parallel to the target, gives no axis to turn about.
    if (angle != 0.0f && axis != math::Vector3()) {
      axis.normalize();
      const float limit = float((s.turnRate + age * s.turnAcceleration) * dt);
      // The turn is clamped to plus or minus the limit, which grows with age as the step does.
      angle = angle < -limit ? -limit : (angle > limit ? limit : angle);
      math::Quaternion turn;
      turn.setAxisAngle(axis, angle);
      direction = turn.rotate(direction);
    }
  }
  position += direction * step;
  return false;
}

} // namespace video
