/*
 * A flat obstacle given by a point and a normal. Atoms are resolved to its outside in the local
 * frame through resolveLocally, and overlap is the sphere's own plane test.
 */
#include "physics/Plane.h"

#include "math/Intersection.h"
#include "math/SphereResolve.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"

#include <cmath>

namespace physics {

Plane::Plane() { category = CATEGORY_OBSTACLE; }

Plane::Plane(const math::Plane &plane) : plane(plane) { category = CATEGORY_OBSTACLE; }

void Plane::readFrom(const quip::Dictionary &dictionary) {
  const String owner = shapeOwner();
  quip::readShaped(dictionary, SYM(L"point"), plane.point, owner, L"three numbers");
  math::Vector3 normal;
  // The normal goes into a temporary so that plane.normal changes only when the value read can be
  // scaled to unit length.
  if (quip::readShaped(dictionary, SYM(L"normal"), normal, owner, L"three numbers")) {
    // A zero normal, or one too long to measure, faces nowhere.
    const float length = normal.normalize();
    // normalize returns the length before scaling. A NaN length fails both tests, so the old
    // normal stays and the key's text is reported.
    if (length > 0.0f && std::isfinite(length))
      plane.normal = normal;
    else
      quip::warnKey(owner, SYM(L"normal"),
                    L"has no direction: " + dictionary.lookup(SYM(L"normal"))->toReportString());
  }
}

// plane.save writes the point and normal keys itself.
void Plane::writeTo(quip::Dictionary &dictionary) const {
  WorldGeometry::writeTo(dictionary);
  plane.save(dictionary);
}

Symbol Plane::getType() const { return SYM(L"plane"); }

math::Vector3 Plane::resolve(const math::Sphere &sphere, const math::Vector3 &) const {
  return resolveLocally(sphere, [this](const math::Sphere &local) {
    return math::resolveSpherePlane(local, plane, math::SIDE_OUTSIDE);
  });
}

bool Plane::overlapsSphere(const math::Sphere &sphere) const { return sphere.intersects(plane); }

} // namespace physics
