#pragma once
// One particle in its emitter's fixed pool. Its velocity is implicit: the
// difference between its location and its previous location per step. Its
// emitter draws it.

#include "math/Vector2.h"
#include "math/Vector3.h"

class Particle {
public:
  // Where it is drawn: its offset from the origin scaled by the system's
  // scale.
  math::Vector3 drawnLocation(const math::Vector3 &systemScale) const;

  math::Vector3 location;
  math::Vector3 previousLocation;
  // The system's position when it was emitted.
  math::Vector3 origin;
  // Moves at every update, however long a lifespan the definition gives.
  double age = 0.0;
  float rotation = 0.0f;
  math::Vector2 scale{1.0f, 1.0f};
  bool alive = false;
};
