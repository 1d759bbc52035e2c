/*
 * A wedge obstacle given by a center and extents, read and written under those two keys. Reading
 * also derives the slope normal. The shared wedge resolver uses that normal both to push atoms in
 * the local frame and to decide overlap.
 */
#include "physics/Wedge.h"

#include "math/Scalar.h"
#include "math/SphereResolve.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"

namespace physics {

namespace {
Symbol keyCenter() { return SYM(L"center"); }
Symbol keyExtents() { return SYM(L"extents"); }
} // namespace

Wedge::Wedge() { category = CATEGORY_OBSTACLE; }

Wedge::Wedge(const math::Vector3 &center, const math::Vector3 &extents)
    : center(center), extents(extents) {
  category = CATEGORY_OBSTACLE;
}

void Wedge::readFrom(const quip::Dictionary &dictionary) {
  const String owner = shapeOwner();
  quip::readShaped(dictionary, keyCenter(), center, owner, L"three numbers");
  quip::readShaped(dictionary, keyExtents(), extents, owner, L"three numbers");
  // A vector perpendicular to (extents.x, extents.y) in the xy plane. Example: extents (3,4,z)
  // give (-4,3,0), which normalizes to (-0.8,0.6,0). Only readFrom derives it, so extents changed
  // elsewhere need it recomputed.
  slopeNormal = math::Vector3(-extents.y, extents.x, 0);
  slopeNormal.normalize();
}

void Wedge::writeTo(quip::Dictionary &dictionary) const {
  WorldGeometry::writeTo(dictionary);
  dictionary.set(keyCenter(), center.toToken());
  dictionary.set(keyExtents(), extents.toToken());
}

Symbol Wedge::getType() const { return SYM(L"wedge"); }

math::Vector3 Wedge::resolve(const math::Sphere &sphere, const math::Vector3 &) const {
  return resolveLocally(sphere, [this](const math::Sphere &local) {
    return math::resolveSphereWedge(local, center, extents, slopeNormal);
  });
}

// The largest half extent, never below 0, computed the same way as in Box.
float Wedge::getBoundingRadius() const {
  return math::max<float>(
      math::max<float>(math::max<float>(math::abs<float>(extents.x), math::abs<float>(extents.y)),
                       math::abs<float>(extents.z)),
      0);
}

// Overlap means the resolver moves the sphere by more than about 0.001, a threshold squared to
// just over 1e-6. A sphere moved less than that counts as not overlapping.
bool Wedge::overlapsSphere(const math::Sphere &sphere) const {
  const math::Vector3 moved = math::resolveSphereWedge(sphere, center, extents, slopeNormal);
  return (moved - sphere.center).lengthSquared() > 1.0000001e-6f;
}

// A negative or NaN extent on any axis gives no bounds.
bool Wedge::getLocalBounds(math::Box3D &bounds) const {
  if (!(extents.x >= 0 && extents.y >= 0 && extents.z >= 0))
    return false;
  bounds = math::Box3D(center, extents);
  return true;
}

} // namespace physics
