/*
 * Reads a fixed count of numbers from an array token, builds literal number arrays, and gives the
 * script reader a Vector3 lookup by key.
 */
#include "math/ScriptForms.h"

#include "math/KeyRead.h"

namespace math {

bool readNumbers(const quip::Token &token, float *out, unsigned int count) {
  if (!token.isArray())
    return false;
  const quip::Array &array = token.array();
  if (array.count() < count)
    return false;
  // All tags are tested before anything is copied, so a bad third element cannot leave the first
  // two already written; elements past count are ignored.
  for (unsigned int i = 0; i < count; ++i)
    if (!array[i].isNumber())
      return false;
  for (unsigned int i = 0; i < count; ++i)
    out[i] = array[i].number();
  return true;
}

void numbersToken(const float *values, unsigned int count, quip::Token &out) {
  quip::Array array(count);
  for (unsigned int i = 0; i < count; ++i)
    array.set(quip::Token(values[i]), i);
  out = quip::Token(array, false);
}

} // namespace math

namespace quip {

// A vector is an array: the expected type names no other form.
bool lookupVector3(const Dictionary &dictionary, Symbol key, Type, math::Vector3 &out) {
  return math::readKey(dictionary, key, out);
}

} // namespace quip
