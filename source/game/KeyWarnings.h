#pragma once
// Warnings about what a world's author wrote under a key: each names the
// file, the object and the key, so that the line to mend can be found. A
// value that cannot be taken leaves the field as it was.

#include "quip/DictionaryRead.h"
#include "quip/Token.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

namespace quip {
class Dictionary;
}

namespace game {

// "<owner>: \"<key>\" <what>; not read", as a warning.
void warnKey(const String &owner, Symbol key, const String &what);

// The key's value when it is of the type; null without a word when the key
// is absent, and null with a warning when it holds a value of another type.
const quip::Token *typedKey(const quip::Dictionary &d, Symbol key, quip::Type type,
                            const String &owner);

// A number under the key: as quip::readNumber with an owner (which refuses
// one that is not finite), with a warning for a value that is no number.
bool readNumberKey(const quip::Dictionary &d, Symbol key, float &out, const String &owner);

// A number under the key that must be above low (or low itself, with
// lowTaken): as quip::readNumberWithin with no upper bound, with a warning
// for a value that is no number.
bool readNumberAbove(const quip::Dictionary &d, Symbol key, float &out, const String &owner,
                     float low, bool lowTaken = false);

// A vector, a colour or a rectangle under the key: as quip::readFinite,
// with a warning for a value that is not of its shape ("three numbers").
template <typename T>
bool readShaped(const quip::Dictionary &d, Symbol key, T &out, const String &owner,
                const wchar_t *shape) {
  const quip::Token *token = quip::lookupFinite(d, key, owner);
  if (!token)
    return false;
  T read = out;
  if (read.fromToken(*token)) {
    out = read;
    return true;
  }
  warnKey(owner, key, String(L"is not ") + shape + L": " + token->toReportString());
  return false;
}

} // namespace game
