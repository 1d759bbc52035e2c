/*
 * A spherical obstacle read from and written to the center and radius keys. Atoms are pushed
 * outside it by the shared sphere resolver in the local frame. The overlap tests compare it
 * directly against the query sphere or capsule.
 */
#include "physics/Sphere.h"

#include "math/Intersection.h"
#include "math/SphereResolve.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"

#include <cmath>

namespace physics {

namespace {
Symbol keyCenter() { return SYM(L"center"); }
Symbol keyRadius() { return SYM(L"radius"); }
} // namespace

Sphere::Sphere() : radius(0) { category = CATEGORY_OBSTACLE; }

Sphere::Sphere(const math::Vector3 &center, float radius) : center(center), radius(radius) {
  category = CATEGORY_OBSTACLE;
}

void Sphere::readFrom(const quip::Dictionary &dictionary) {
  const String owner = shapeOwner();
  quip::readShaped(dictionary, keyCenter(), center, owner, L"three numbers");
  quip::readNumberKey(dictionary, keyRadius(), radius, owner);
}

void Sphere::writeTo(quip::Dictionary &dictionary) const {
  WorldGeometry::writeTo(dictionary);
  dictionary.set(keyCenter(), center.toToken());
  dictionary.set(keyRadius(), quip::Token(radius));
}

Symbol Sphere::getType() const { return SYM(L"sphere"); }

math::Vector3 Sphere::resolve(const math::Sphere &sphere, const math::Vector3 &) const {
  return resolveLocally(sphere, [this](const math::Sphere &local) {
    return math::resolveSphereSphere(local, math::Sphere(center, radius), math::SIDE_OUTSIDE);
  });
}

// Puts a cube around the transformed center with the untransformed radius as its half size on each
// axis.
math::Box3D Sphere::getBounds() const {
  return math::Box3D(transform.apply(center), math::Vector3(radius, radius, radius));
}

bool Sphere::overlapsSphere(const math::Sphere &sphere) const {
  // Strict, like the other overlap tests: touching spheres do not overlap.
  const float reach = radius + sphere.radius;
  // Squared lengths avoid a square root. Example: radii 1 and 2 with centers 3 apart give 9 < 9,
  // which is false.
  return (sphere.center - center).lengthSquared() < reach * reach;
}

bool Sphere::overlapsCapsule(const math::Capsule &capsule) const {
  return math::Sphere(center, radius).intersects(capsule);
}

// fabs keeps the extents non-negative when the radius is negative, and the method returns true
// every time.
bool Sphere::getLocalBounds(math::Box3D &bounds) const {
  const float r = std::fabs(radius);
  bounds = math::Box3D(center, math::Vector3(r, r, r));
  return true;
}

} // namespace physics
