// Script and binary forms of the vectors and the quaternion.

#include "file/BinaryPrimitives.h"
#include "file/ByteProducer.h"
#include "file/ByteReceiver.h"
#include "math/KeyRead.h"
#include "math/Quaternion.h"
#include "math/ScriptForms.h"
#include "math/Vector2.h"
#include "math/Vector2i.h"
#include "math/Vector3.h"

#include <cmath>

namespace math {

// Built through quip::toToken so member and free conversions share one form.
quip::Token Vector2::toToken() const {
  quip::Token out;
  quip::toToken(*this, out);
  return out;
}

bool Vector2::fromToken(const quip::Token &token) {
  // Numbers go to a temporary first, so a failed read leaves the vector unchanged.
  float v[2];
  if (!readNumbers(token, v, 2))
    return false;
  set(v[0], v[1]);
  return true;
}

bool readToken(const quip::Token &token, Vector2 &out) { return out.fromToken(token); }

quip::Token Vector3::toToken() const {
  quip::Token out;
  quip::toToken(*this, out);
  return out;
}

bool Vector3::fromToken(const quip::Token &token) {
  float v[3];
  if (!readNumbers(token, v, 3))
    return false;
  set(v[0], v[1], v[2]);
  return true;
}

bool readToken(const quip::Token &token, Vector3 &out) { return out.fromToken(token); }

quip::Token Vector2i::toToken() const {
  quip::Token out;
  quip::toToken(*this, out);
  return out;
}

bool Vector2i::fromToken(const quip::Token &token) {
  // Read as floats and bounded before converting: -2147483904 is the next float below -2^31 and
  // 2147483648 is 2^31, so each accepted value truncates into int range, and NaN, failing both
  // comparisons, is refused.
  float v[2];
  if (!readNumbers(token, v, 2))
    return false;
  // Numbers beyond the int range are refused rather than converted (undefined).
  for (float f : v)
    if (!(f > -2147483904.0f && f < 2147483648.0f))
      return false;
  set(int(v[0]), int(v[1]));
  return true;
}

bool readToken(const quip::Token &token, Vector2i &out) { return out.fromToken(token); }

// Raw copy of the 8 bytes of x and y in memory order.
void Vector2i::read(file::ByteProducer &in) { in.produceBytes(this, 8); }

void Vector2i::write(file::ByteReceiver &out) const { out.receiveBytes(this, 8); }

// Four floats starting at x, so the components must lie contiguously from x.
void Quaternion::read(file::ByteProducer &in) { file::readFloats(&x, 4, in); }

void Quaternion::write(file::ByteReceiver &out) const { out.receiveFloats(&x, 4); }

} // namespace math

namespace quip {

void toToken(const math::Vector2 &value, Token &out) {
  float v[2] = {value.x, value.y};
  math::numbersToken(v, 2, out);
}

void toToken(const math::Vector3 &value, Token &out) {
  float v[3] = {value.x, value.y, value.z};
  math::numbersToken(v, 3, out);
}

Token toToken(const math::Vector3 &value) {
  Token out;
  toToken(value, out);
  return out;
}

void toToken(const math::Vector2i &value, Token &out) {
  // Written as floats like the other vectors, so it reads back through fromToken.
  float v[2] = {float(value.x), float(value.y)};
  math::numbersToken(v, 2, out);
}

} // namespace quip

namespace file {

// Floats are passed from x onward, relying on the plain x, y layout.
void write(const math::Vector2 &value, ByteReceiver &out) { out.receiveFloats(&value.x, 2); }

void read(math::Vector2 &value, ByteProducer &in) { readFloats(&value.x, 2, in); }

void write(const math::Vector3 &value, ByteReceiver &out) { out.receiveFloats(&value.x, 3); }

void read(math::Vector3 &value, ByteProducer &in) { readFloats(&value.x, 3, in); }

} // namespace file

namespace quip {

// A vector is an array: the expected type names no other form.
bool lookupVector2(const Dictionary &dictionary, Symbol key, Type, math::Vector2 &out) {
  return math::readKey(dictionary, key, out);
}

} // namespace quip
