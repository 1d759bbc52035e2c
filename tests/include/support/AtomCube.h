#pragma once
// The ball of the busy physics worlds: a cube of eight atoms a unit wide,
// centred at (0, centreY, 0), held by a stick along every pair of atoms and
// pushed by a constant acceleration. Its owner adds the drag, the masks and
// the speed limits that make it its own.

#include "math/Vector3.h"
#include "physics/Acceleration3D.h"
#include "physics/DistanceConstraints.h"
#include "physics/Structure3D.h"

#include <cstdint>

namespace testing_support {

inline physics::Structure3D *atomCube(float centreY) {
  auto *cube = new physics::Structure3D();
  cube->setAtomCount(8);
  for (uint32_t i = 0; i < 8; ++i) {
    physics::Atom &atom = cube->getAtom(i);
    atom.resetPosition(math::Vector3((i & 1) ? 0.5f : -0.5f, centreY + ((i & 2) ? 0.5f : -0.5f),
                                     (i & 4) ? 0.5f : -0.5f));
    atom.radius = 0.3f;
    atom.bounce = 0.6f;
    atom.slide = 0.9f;
    atom.damping = 0.95f;
  }
  for (uint32_t i = 0; i < 8; ++i)
    for (uint32_t j = i + 1; j < 8; ++j)
      cube->addConstraint(new physics::Constraint3DStick(
          i, j, (cube->getAtom(j).position - cube->getAtom(i).position).length(), 0));
  cube->addAcceleration(new physics::Acceleration3DVector(math::Vector3(3, -9.8f, 1)));
  return cube;
}

} // namespace testing_support
