#pragma once
// The forces on the debris of the crowded physics worlds (the whole-step
// tests' and the step benchmark's): every other piece buoyant in the sea, the
// rest under plain gravity, and every fifth on a pendulum hung 2 above its
// first atom.

#include "math/Vector3.h"
#include "physics/Acceleration3D.h"
#include "physics/PointConstraints.h"
#include "physics/Structure3D.h"

namespace testing_support {

inline void addDebrisForces(physics::Structure3D &chunk, int index) {
  if (index % 2)
    chunk.addAcceleration(new physics::Acceleration3DGravitySea(9.8f, 0.5f, 0.5f));
  else
    chunk.addAcceleration(new physics::Acceleration3DVector(math::Vector3(0, -9.8f, 0)));
  if (index % 5 == 0)
    chunk.addConstraint(new physics::Constraint3DPendulum(
        0, chunk.getAtom(0).position + math::Vector3(0, 2, 0), 2, true, 1));
}

} // namespace testing_support
