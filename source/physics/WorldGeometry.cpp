/*
 * Shared behavior of collision shapes. Category masks and an optional owner decide whether a
 * structure is tested and whether a touched atom is pushed. collide walks the structure's atoms
 * and resolves each one as a sphere against the shape. Derived shapes supply resolve and the local
 * overlap tests, and the overlaps wrappers first move queries into the local frame through the
 * transform. Contacts go to the shape's listeners first, then to the structure's.
 */
#include "physics/WorldGeometry.h"

#include "physics/BounceEvent.h"
#include "physics/Structure3D.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

namespace physics {

// Copies only the enabled flag, the transform and the category; listeners and the owner are not
// copied.
WorldGeometry::WorldGeometry(const WorldGeometry &other)
    : enabled(other.enabled), transform(other.transform), category(other.category) {}

void WorldGeometry::readFrom(const quip::Dictionary &dictionary) { (void)dictionary; }

// Falls back to a generic name when no read scope gives an owner.
String shapeOwner() {
  String scopes = quip::ReadContext::owner();
  return scopes.isEmpty() ? String(L"Shape") : scopes;
}

void WorldGeometry::writeTo(quip::Dictionary &dictionary) const {
  dictionary.set(SYM(L"type"), quip::Token(getType(), false));
}

bool WorldGeometry::canCollide(const Structure3D &structure) {
  // The masks first: a structure that can match nothing never troubles the owner.
  if ((category & (structure.bounceMask | structure.slideMask | structure.senseMask)) == 0)
    return false;
  return owner == nullptr || owner->allowCollision(*this, structure);
}

// Unlike canCollide, this asks the owner first, and senseMask alone is not enough. A geometry that
// is only sensed records the contact but never moves the atom.
bool WorldGeometry::canRespond(const Structure3D &structure) {
  if (owner != nullptr && !owner->allowResponse(*this, structure))
    return false;
  return (category & (structure.bounceMask | structure.slideMask)) != 0;
}

bool WorldGeometry::bouncesOff(const Structure3D &structure) const {
  return (category & structure.bounceMask) != 0;
}

void WorldGeometry::notifyContact(Structure3D &structure, int atomIndex) {
  for (uint32_t i = 0; i < contactListeners.size(); ++i)
    contactListeners[i]->onContact(this, &structure, atomIndex);
  structure.notifyContact(this, atomIndex);
}

bool WorldGeometry::collide(Structure3D &structure) {
  if (!enabled || !canCollide(structure))
    return false;
  bool touched = false;
  for (uint32_t i = 0; i < structure.atoms.size(); ++i) {
    Atom &atom = *structure.atoms[i];
    if (atom.pinned == 1)
      continue;
    const math::Vector3 resolved =
        resolve(math::Sphere(atom.position, atom.radius), atom.previousPosition);
    // An atom already at the place resolve gives is not in contact.
    if (atom.isAt(resolved))
      continue;
    // Asked again for each touching atom, so the owner's allowResponse can be called many times in
    // one walk.
    if (canRespond(structure)) {
      BounceEvent event(this, &structure, i);
      if (atom.respond(resolved, bouncesOff(structure), event))
        structure.reportBounce(event);
    }
    // The flag is set even when there was no response, so a sensed contact still marks the atom.
    atom.contactFlags |= category;
    touched = true;
    notifyContact(structure, int(i));
    // A listener may disable the geometry during notifyContact. The walk then stops and reports a
    // touch.
    if (!enabled)
      return true;
  }
  return touched;
}

math::Sphere WorldGeometry::toLocal(const math::Sphere &sphere) const {
  return math::Sphere(transform.applyInverse(sphere.center),
                      transform.unscaleLength(sphere.radius));
}

math::Sphere WorldGeometry::toWorld(const math::Sphere &sphere) const {
  return math::Sphere(transform.apply(sphere.center), transform.scaleLength(sphere.radius));
}

bool WorldGeometry::overlaps(const math::Sphere &sphere) const {
  // A zero scale has no inverse, so such a geometry overlaps nothing.
  if (transform.scale == 0)
    return false;
  return overlapsSphere(toLocal(sphere));
}

bool WorldGeometry::overlaps(const math::Capsule &capsule) const {
  if (transform.scale == 0)
    return false;
  return overlapsCapsule(math::Capsule(transform.applyInverse(capsule.start),
                                       transform.applyInverse(capsule.end),
                                       transform.unscaleLength(capsule.radius)));
}

} // namespace physics
