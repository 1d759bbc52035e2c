// Dictionary forms of the plain 3-D shapes and the plane.

#include "math/Box3D.h"
#include "math/Capsule.h"
#include "math/KeyRead.h"
#include "math/Plane.h"
#include "math/Sphere.h"
#include "quip/Token.h"

namespace math {

namespace {

// Zero vectors are left out. On load an absent key keeps the field as it was, so a round trip
// restores zero only into a field that is already zero.
void saveUnlessZero(quip::Dictionary &dictionary, Symbol key, const Vector3 &v) {
  if (v != Vector3())
    dictionary.set(key, v.toToken());
}

// The result of readKey is dropped: an absent or refused key leaves v unchanged.
void loadVector(const quip::Dictionary &dictionary, Symbol key, Vector3 &v) {
  readKey(dictionary, key, v);
}

// As for vectors, a zero number is left out of the dictionary.
void saveUnlessZero(quip::Dictionary &dictionary, Symbol key, float f) {
  if (f != 0)
    dictionary.set(key, quip::Token(f));
}

void loadNumber(const quip::Dictionary &dictionary, Symbol key, float &f) {
  readKey(dictionary, key, f);
}

} // namespace

void Box3D::save(quip::Dictionary &dictionary) const {
  saveUnlessZero(dictionary, SYM(L"center"), center);
  saveUnlessZero(dictionary, SYM(L"extents"), extents);
}

void Box3D::load(const quip::Dictionary &dictionary) {
  loadVector(dictionary, SYM(L"center"), center);
  loadVector(dictionary, SYM(L"extents"), extents);
}

void Sphere::save(quip::Dictionary &dictionary) const {
  saveUnlessZero(dictionary, SYM(L"radius"), radius);
  saveUnlessZero(dictionary, SYM(L"center"), center);
}

void Sphere::load(const quip::Dictionary &dictionary) {
  loadNumber(dictionary, SYM(L"radius"), radius);
  loadVector(dictionary, SYM(L"center"), center);
}

void Capsule::save(quip::Dictionary &dictionary) const {
  saveUnlessZero(dictionary, SYM(L"radius"), radius);
  saveUnlessZero(dictionary, SYM(L"start"), start);
  saveUnlessZero(dictionary, SYM(L"end"), end);
}

void Capsule::load(const quip::Dictionary &dictionary) {
  loadNumber(dictionary, SYM(L"radius"), radius);
  loadVector(dictionary, SYM(L"start"), start);
  loadVector(dictionary, SYM(L"end"), end);
}

// Unlike the shapes, the plane always writes both vectors, zero or not.
void Plane::save(quip::Dictionary &dictionary) const {
  dictionary.set(SYM(L"point"), point.toToken());
  dictionary.set(SYM(L"normal"), normal.toToken());
}

// Only a normal that was read is normalized; an absent one is kept as it was, and the point is
// never adjusted.
void Plane::load(const quip::Dictionary &dictionary) {
  loadVector(dictionary, SYM(L"point"), point);
  if (readKey(dictionary, SYM(L"normal"), normal))
    normal.normalize();
}

} // namespace math
