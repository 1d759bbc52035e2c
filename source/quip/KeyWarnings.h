#pragma once
// Warnings about what an author wrote under a key (a world's, a page's, a
// definition file's): each names the file, the object and the key, so that
// the line to mend can be found. A value that cannot be taken leaves the
// field as it was.

#include "quip/Array.h"
#include "quip/DictionaryRead.h"
#include "quip/Token.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

namespace quip {

// "<owner>: \"<key>\" <what>; not read", as a warning.
void warnKey(const Owner &owner, Symbol key, const String &what);

// The key's value when it is of the type; null without a word when the key
// is absent, and null with a warning when it holds a value of another type.
const Token *typedKey(const Dictionary &d, Symbol key, Type type, const Owner &owner);

// A number under the key: as readNumber with an owner (which refuses
// one that is not finite), with a warning for a value that is no number.
bool readNumberKey(const Dictionary &d, Symbol key, float &out, const Owner &owner);

// A number under the key that must be above low (or low itself, with
// lowTaken): as readNumberWithin with no upper bound, with a warning
// for a value that is no number.
bool readNumberAbove(const Dictionary &d, Symbol key, float &out, const Owner &owner, float low,
                     bool lowTaken = false);

// The words for count numbers ("three numbers").
String numbersText(uint32_t count);
// "<owner>: \"<key>\" holds <n> values, not <count>; the first <count> are
// read", as a warning: a fixed-shape value given more than its shape takes.
void warnSurplus(const Owner &owner, Symbol key, uint32_t held, uint32_t count);

// A vector, a colour or a rectangle under the key: as quip::readFinite,
// with a warning for a value that is not of its shape ("three numbers"):
// not an array, or one of fewer numbers. An array of more reads its leading
// numbers and says how many it held.
template <typename T>
bool readShaped(const Dictionary &d, Symbol key, T &out, const Owner &owner, const wchar_t *shape) {
  // Each shape read here is a run of floats.
  static_assert(sizeof(T) % sizeof(float) == 0, "a shape of numbers");
  constexpr uint32_t count = sizeof(T) / sizeof(float);
  const Token *token = lookupFinite(d, key, owner);
  if (!token)
    return false;
  T read = out;
  if (!read.fromToken(*token)) {
    warnKey(owner, key, String(L"is not ") + shape + L": " + token->toReportString());
    return false;
  }
  out = read;
  if (token->isArray() && token->array().count() > count)
    warnSurplus(owner, key, token->array().count(), count);
  return true;
}

// A truth value under the key, read as the language reads truth: only the
// symbol "false" is false, and a value of any other type (a number, the
// number 0 too, a text, a list) is true. A symbol that is neither "true"
// nor "false" is said.
bool readTruthKey(const Dictionary &d, Symbol key, bool &out, const Owner &owner);

} // namespace quip
