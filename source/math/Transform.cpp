/*
 * Keeps a rigid placement as a public translation plus a rotation held in two forms, an axis with
 * an angle in degrees and a quaternion, with flags saying which form is current. Setters write one
 * form and mark only that one current. The const getters angle(), axis() and rotation() rebuild a
 * stale form from the other and then mark it current. Points are rotated then translated, and the
 * inverses undo those steps in reverse order. The same state moves to and from script dictionaries
 * and a fixed 44-byte binary record.
 */
#include "math/Transform.h"
#include "math/TransformRead.h"

#include "file/BinaryPrimitives.h"
#include "math/Matrix4.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"

#include <cmath>

namespace math {

const Vector3 Transform::defaultAxis(0, 1, 0);

namespace {
// 12 bytes of translation, 12 of axis, 4 of angle and 16 of quaternion, in the order read and
// write use.
constexpr uint32_t binarySize = 44;

Symbol keyTranslation() { return SYM(L"translation"); }
Symbol keyAxis() { return SYM(L"axis"); }
Symbol keyAngle() { return SYM(L"angle"); }
} // namespace

Transform::Transform()
    : m_axis(defaultAxis), m_angle(0), m_rotation(0, 0, 0, 1), m_flags(AXIS_ANGLE_CURRENT) {}

// Clears QUATERNION_CURRENT, so the next rotation() rebuilds the quaternion from these values.
void Transform::setAxisAngle(const Vector3 &axis, float degrees) {
  m_axis = axis;
  m_angle = degrees;
  m_flags = AXIS_ANGLE_CURRENT;
}

void Transform::setRotation(const Quaternion &rotation) {
  m_rotation = rotation;
  m_flags = QUATERNION_CURRENT;
}

void Transform::setEulerAngles(float ax, float ay, float az) {
  Quaternion q;
  q.setEulerAngles(ax, ay, az);
  setRotation(q);
}

void Transform::setRotationFromAxes(const Vector3 &a, const Vector3 &b, const Vector3 &c) {
  // setAxes takes (z, y, x).
  Matrix4 m;
  // By that order, a becomes the z axis, c the y axis and b the x axis.
  m.setAxes(a, c, b);
  Quaternion q;
  q.setRotation(m);
  setRotation(q);
}

float Transform::angle() const {
  // After the conversion both flags are set, so later calls reuse the result until a setter clears
  // one.
  if (!(m_flags & AXIS_ANGLE_CURRENT)) {
    m_rotation.getAxisAngle(m_axis, m_angle);
    m_flags |= AXIS_ANGLE_CURRENT;
  }
  return m_angle;
}

const Vector3 &Transform::axis() const {
  angle();
  return m_axis;
}

Quaternion Transform::rotation() const {
  if (!(m_flags & QUATERNION_CURRENT)) {
    m_rotation.setAxisAngle(m_axis, m_angle);
    m_flags |= QUATERNION_CURRENT;
  }
  return m_rotation;
}

Vector3 Transform::rotateVector(const Vector3 &v) const {
  // A zero angle skips the quaternion entirely, though angle() may first convert from the
  // quaternion.
  if (angle() == 0)
    return v;
  return rotation().rotate(v);
}

Vector3 Transform::inverseRotateVector(const Vector3 &v) const {
  if (angle() == 0)
    return v;
  Quaternion q = rotation();
  q.conjugate();
  return q.rotate(v);
}

Vector3 Transform::transformPoint(const Vector3 &p) const { return rotateVector(p) + translation; }

Vector3 Transform::inverseTransformPoint(const Vector3 &p) const {
  return inverseRotateVector(p - translation);
}

// The child is taken in this transform's frame: its translation is turned by this rotation before
// being added, and r is captured before setRotation replaces it, so both steps use the parent's
// old rotation.
void Transform::compose(const Transform &child) {
  const Quaternion r = rotation();
  translation += r.rotate(child.translation);
  setRotation(r * child.rotation());
}

Vector3 Transform::forward() const { return rotation().rotate(Vector3(0, 0, -1)); }

Vector3 Transform::up() const { return rotation().rotate(Vector3(0, 1, 0)); }

bool Transform::isIdentity() const {
  return translation == Vector3(0, 0, 0) && axis() == defaultAxis && angle() == 0;
}

void loadFinite(Transform &transform, const quip::Dictionary &dictionary,
                const quip::Owner &owner) {
  // Reads into copies so a rejected value leaves its field as it was.
  Vector3 translation = transform.translation;
  if (quip::readShaped(dictionary, keyTranslation(), translation, owner, L"three numbers"))
    transform.translation = translation;
  Vector3 axis = transform.axis();
  float angle = transform.angle();
  bool turned = quip::readNumberKey(dictionary, keyAngle(), angle, owner);
  Vector3 read;
  if (quip::readShaped(dictionary, keyAxis(), read, owner, L"three numbers")) {
    // A zero axis, or one too long to measure, turns about nothing.
    const float length = read.normalize();
    if (length > 0.0f && std::isfinite(length)) {
      axis = read;
      turned = true;
    } else {
      quip::warnKey(owner, keyAxis(),
                    L"has no direction: " + dictionary.lookup(keyAxis())->toReportString());
    }
  }
  // Only a read angle or a usable axis rewrites the rotation; otherwise a quaternion-set rotation
  // stays as it is rather than round-tripping through axis and angle.
  if (turned)
    transform.setAxisAngle(axis, angle);
}

void Transform::load(const quip::Dictionary &dictionary) {
  if (const quip::Token *t = dictionary.lookup(keyTranslation()))
    translation.fromToken(*t);
  Vector3 newAxis = axis();
  float newAngle = angle();
  bool turned = false;
  if (const quip::Token *t = dictionary.lookup(keyAngle()))
    turned = t->get(newAngle) || turned;
  if (const quip::Token *t = dictionary.lookup(keyAxis())) {
    if (newAxis.fromToken(*t)) {
      newAxis.normalize();
      turned = true;
    }
  }
  if (turned)
    setAxisAngle(newAxis, newAngle);
}

void Transform::save(quip::Dictionary &dictionary) const {
  if (translation != Vector3(0, 0, 0))
    dictionary.set(keyTranslation(), translation.toToken());
  if (axis() != defaultAxis)
    dictionary.set(keyAxis(), axis().toToken());
  if (angle() != 0)
    dictionary.set(keyAngle(), quip::Token(angle()));
}

// Refuses without consuming anything when fewer than 44 bytes remain; on success both forms count
// as current since both were stored.
bool Transform::read(file::ByteProducer &in) {
  if (in.bytesRemaining() < binarySize)
    return false;
  file::read(translation, in);
  file::read(m_axis, in);
  file::read(m_angle, in);
  m_rotation.read(in);
  m_flags = AXIS_ANGLE_CURRENT | QUATERNION_CURRENT;
  return true;
}

void Transform::write(file::ByteReceiver &out) const {
  file::write(translation, out);
  file::write(axis(), out);
  file::write(angle(), out);
  rotation().write(out);
}

void Transform::directionToAxisAngle(const Vector3 &direction, const Vector3 &up, Vector3 &axis,
                                     float &angle) {
  Vector3 z = direction;
  z.normalize();
  Vector3 x = up.cross(z);
  Quaternion q;
  // When up is parallel to direction the cross product is zero and q keeps its default-constructed
  // value.
  if (x.lengthSquared() != 0) {
    x.normalize();
    Vector3 y = z.cross(x);
    y.normalize();
    Matrix4 m;
    m.setAxes(z, y, x);
    q.setRotation(m);
  }
  q.getAxisAngle(axis, angle);
}

} // namespace math
