#include "physics/Box.h"

#include "error/Report.h"
#include "math/Scalar.h"
#include "math/SphereResolve.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"

namespace physics {

namespace {
Symbol keyCenter() { return SYM(L"center"); }
Symbol keyExtents() { return SYM(L"extents"); }
Symbol keyDirection() { return SYM(L"direction"); }
Symbol keyFaceMask() { return SYM(L"faceMask"); }
} // namespace

Box::Box() { category = CATEGORY_OBSTACLE; }

Box::Box(const math::Vector3 &center, const math::Vector3 &extents)
    : center(center), extents(extents) {
  category = CATEGORY_OBSTACLE;
}

void Box::readFrom(const quip::Dictionary &dictionary) {
  const String owner = shapeOwner();
  quip::readShaped(dictionary, keyCenter(), center, owner, L"three numbers");
  quip::readShaped(dictionary, keyExtents(), extents, owner, L"three numbers");
  if (const quip::Token *t = quip::typedKey(dictionary, keyDirection(), quip::TYPE_SYMBOL, owner)) {
    // Every word but "inside" keeps atoms outside, as the table reads it.
    direction = symbolToSide(t->symbol());
    if (sideToSymbol(direction) != t->symbol())
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               owner + L": \"direction\" is neither inside nor outside: " +
                                   t->toReportString() + L"; read as outside");
  }
  float mask = 0.0f;
  if (quip::readNumberAbove(dictionary, keyFaceMask(), mask, owner, 0.0f, true)) {
    // A bit set for each face that pushes, the number truncated. A script
    // number is a float, which holds a mask past 2^24 only roughly: all
    // faces (0xFFFFFFFF) as a script writes it reads as 2^32, and that and
    // anything past it is taken as all faces.
    faceMask = mask >= 4294967296.0f ? 0xFFFFFFFFu : uint32_t(mask);
  }
}

void Box::writeTo(quip::Dictionary &dictionary) const {
  WorldGeometry::writeTo(dictionary);
  dictionary.set(keyCenter(), center.toToken());
  dictionary.set(keyExtents(), extents.toToken());
  if (direction != 1)
    dictionary.set(keyDirection(), quip::Token(sideToSymbol(direction), false));
  if (faceMask != 0xFFFFFFFFu) {
    // A script number is a float, exact for a mask below 2^24. A larger one
    // would come back as another mask, so it is written as the small mask
    // that pushes alike: its six face bits, and 64 for its higher bits, since
    // a mask that is not 0 holds a sphere in an inside box even with no face.
    const uint32_t written = faceMask < (1u << 24) ? faceMask : (faceMask & 63u) | 64u;
    dictionary.set(keyFaceMask(), quip::Token(float(written)));
  }
}

Symbol Box::getType() const { return SYM(L"box"); }

math::Vector3 Box::resolve(const math::Sphere &sphere, const math::Vector3 &) const {
  return resolveLocally(sphere, [this](const math::Sphere &local) {
    return math::resolveSphereBox(local, center, extents, direction, faceMask);
  });
}

float Box::getBoundingRadius() const {
  return math::max<float>(
      math::max<float>(math::max<float>(math::abs<float>(extents.x), math::abs<float>(extents.y)),
                       math::abs<float>(extents.z)),
      0);
}

bool Box::overlapsSphere(const math::Sphere &sphere) const {
  const bool overlap = math::Box3D(center, extents).intersects(sphere);
  return direction == 1 ? overlap : !overlap;
}

bool Box::getLocalBounds(math::Box3D &bounds) const {
  // Held inside, a sphere is pulled in from anywhere.
  if (direction == math::SIDE_INSIDE || !(extents.x >= 0 && extents.y >= 0 && extents.z >= 0))
    return false;
  bounds = math::Box3D(center, extents);
  return true;
}

} // namespace physics
