/*
 * Converts colours to and from script tokens, arrays of the four numbers r, g, b, a; the math
 * reader, the quip converters and the dictionary look-up all use that one form.
 */
#include "math/ColorScript.h"
#include "math/KeyRead.h"
#include "math/ScriptForms.h"

namespace math {

bool readToken(const quip::Token &token, Color &out) {
  float rgba[4];
  // out is set only once all four numbers are read.
  if (!readNumbers(token, rgba, 4))
    return false;
  out.set(rgba[0], rgba[1], rgba[2], rgba[3]);
  return true;
}

quip::Token Color::toToken() const {
  const float rgba[4] = {r, g, b, a};
  quip::Token token;
  numbersToken(rgba, 4, token);
  return token;
}

bool Color::fromToken(const quip::Token &token) { return readToken(token, *this); }

} // namespace math

namespace quip {

void toToken(const math::Color &value, Token &out) { out = value.toToken(); }

Token toToken(const math::Color &value) { return value.toToken(); }

// A colour is an array: the expected type names no other form.
bool lookupColor(const Dictionary &dictionary, Symbol key, Type, math::Color &out) {
  return math::readKey(dictionary, key, out);
}

} // namespace quip
