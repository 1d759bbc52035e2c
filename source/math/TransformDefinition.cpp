#include "math/TransformDefinition.h"

#include "error/Report.h"
#include "math/Quaternion.h"
#include "math/Transform.h"
#include "quip/KeyWarnings.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

#include <cmath>

namespace math {

namespace {
Symbol keyAxis() { return SYM(L"axis"); }
Symbol keyAngle() { return SYM(L"angle"); }
Symbol keyFlipX() { return SYM(L"flipX"); }
Symbol keyFlipY() { return SYM(L"flipY"); }
Symbol keyFlipZ() { return SYM(L"flipZ"); }
Symbol keyScale() { return SYM(L"scale"); }
Symbol keyTranslation() { return SYM(L"translation"); }

// A flip is a truth value as the language reads one: only the symbol
// "false" is false, a value of any other type is true. A symbol that is
// neither "true" nor "false" is read so and said.
void loadFlip(const quip::Dictionary &dictionary, Symbol key, bool &flip, const String &owner) {
  const quip::Token *t = dictionary.lookup(key);
  if (!t)
    return;
  flip = t->toBool();
  if (t->isSymbol() && t->symbol() != quip::trueSymbol() && t->symbol() != quip::falseSymbol())
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             owner + L": \"" + key.text() + L"\" is neither true nor false: " +
                                 t->toReportString() + L"; read as true");
}
} // namespace

TransformDefinition::TransformDefinition()
    : translation(0, 0, 0), axis(0, 1, 0), angle(0), scale(1), flipX(false), flipY(false),
      flipZ(false), m_rotationAxis(axis), m_rotationAngle(angle) {
  m_rotation.setAxisAngle(axis, angle);
}

const Quaternion &TransformDefinition::rotation() const {
  if (angle != m_rotationAngle || axis != m_rotationAxis) {
    m_rotationAxis = axis;
    m_rotationAngle = angle;
    m_rotation.setAxisAngle(axis, angle);
  }
  return m_rotation;
}

void TransformDefinition::load(const quip::Dictionary &dictionary) {
  // The record names no owner of its own: its warnings name the reading
  // scopes open (the file, the object).
  const String scopes = quip::ReadContext::owner();
  const String owner = scopes.isEmpty() ? String(L"transform") : scopes + L": transform";
  Vector3 read;
  if (quip::readShaped(dictionary, keyAxis(), read, owner, L"three numbers")) {
    // A zero axis, or one too long to measure, turns about nothing.
    const float length = read.normalize();
    if (length > 0.0f && std::isfinite(length))
      axis = read;
    else
      quip::warnKey(owner, keyAxis(),
                    L"has no direction: " + dictionary.lookup(keyAxis())->toReportString());
  }
  quip::readShaped(dictionary, keyTranslation(), translation, owner, L"three numbers");
  quip::readNumberKey(dictionary, keyAngle(), angle, owner);
  quip::readNumberKey(dictionary, keyScale(), scale, owner);
  loadFlip(dictionary, keyFlipX(), flipX, owner);
  loadFlip(dictionary, keyFlipY(), flipY, owner);
  loadFlip(dictionary, keyFlipZ(), flipZ, owner);
}

void TransformDefinition::save(quip::Dictionary &dictionary) const {
  if (translation != Vector3(0, 0, 0))
    dictionary.set(keyTranslation(), translation.toToken());
  if (axis != Vector3(0, 1, 0))
    dictionary.set(keyAxis(), axis.toToken());
  if (angle != 0)
    dictionary.set(keyAngle(), quip::Token(angle));
  if (scale != 1)
    dictionary.set(keyScale(), quip::Token(scale));
  if (flipX)
    dictionary.set(keyFlipX(), quip::boolToken(true));
  if (flipY)
    dictionary.set(keyFlipY(), quip::boolToken(true));
  if (flipZ)
    dictionary.set(keyFlipZ(), quip::boolToken(true));
}

bool TransformDefinition::isIdentity() const {
  return translation == Vector3(0, 0, 0) && axis == Vector3(0, 1, 0) && angle == 0 && scale == 1 &&
         !flipX && !flipY && !flipZ;
}

void TransformDefinition::set(const Transform &transform) {
  translation = transform.translation;
  axis = transform.axis();
  angle = transform.angle();
  flipX = flipY = flipZ = false;
}

Vector3 TransformDefinition::apply(const Vector3 &p) const {
  Vector3 q = p;
  if (flipX)
    q.x = -q.x;
  if (flipY)
    q.y = -q.y;
  if (flipZ)
    q.z = -q.z;
  q *= scale;
  if (angle != 0)
    q = rotation().rotate(q);
  return q + translation;
}

Vector3 TransformDefinition::applyInverse(const Vector3 &p) const {
  Vector3 q = p - translation;
  if (angle != 0) {
    // The conjugate is exactly the quaternion of minus the angle.
    Quaternion r = rotation();
    r.conjugate();
    q = r.rotate(q);
  }
  q /= scale;
  if (flipX)
    q.x = -q.x;
  if (flipY)
    q.y = -q.y;
  if (flipZ)
    q.z = -q.z;
  return q;
}

} // namespace math
