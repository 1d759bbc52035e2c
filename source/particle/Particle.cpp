/*
 * Scales the particle's offset from its emission origin to find where it is drawn.
 */
#include "particle/Particle.h"

math::Vector3 Particle::drawnLocation(const math::Vector3 &systemScale) const {
  math::Vector3 offset = location - origin;
  offset *= systemScale;
  return origin + offset;
}
