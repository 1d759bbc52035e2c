/*
 * A fire's spokes act as obstacle capsules, read afresh from the FireSpokes on each call so that
 * moving tips are followed. The reach check skips all capsule work for spheres that are far away.
 */
#include "tumblix/engine/bodies/FireGeometry.h"

#include "math/Capsule.h"
#include "math/SphereResolve.h"
#include "tumblix/engine/bodies/FireSpokes.h"

Symbol FireGeometry::getType() const { return SYM(L"fire"); }

bool FireGeometry::withinReach(const math::Vector3 &centre, float radius) const {
  const float reach = m_fire.reach() + radius;
  return (centre - m_fire.hubPosition()).lengthSquared() < reach * reach;
}

bool FireGeometry::overlapsSphere(const math::Sphere &sphere) const {
  if (!withinReach(sphere.center, sphere.radius))
    return false;
  const math::Vector3 hub = m_fire.hubPosition();
  // Returns true at the first spoke the sphere touches.
  for (const math::Vector3 &tip : m_fire.spokeTips())
    if (sphere.intersects(math::Capsule(hub, tip, spokeRadius)))
      return true;
  return false;
}

math::Vector3 FireGeometry::resolve(const math::Sphere &sphere, const math::Vector3 &) const {
  if (!withinReach(sphere.center, sphere.radius))
    return sphere.center;
  return resolveLocally(sphere, [this](const math::Sphere &local) {
    const math::Vector3 hub = m_fire.hubPosition();
    math::Vector3 centre = local.center;
    // Each spoke resolves from where the one before left the centre, so a sphere wedged between
    // two spokes is placed last by the later one.
    for (const math::Vector3 &tip : m_fire.spokeTips())
      centre = math::resolveSphereCapsule(math::Sphere(centre, local.radius),
                                          math::Capsule(hub, tip, spokeRadius), math::SIDE_OUTSIDE);
    return centre;
  });
}
