#pragma once
// Warnings about what an author wrote under a key (a world's, a page's, a
// definition file's): each names the file, the object and the key, so that
// the line to mend can be found. A value that cannot be taken leaves the
// field as it was.

#include "quip/DictionaryRead.h"
#include "quip/Token.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

namespace quip {

// "<owner>: \"<key>\" <what>; not read", as a warning.
void warnKey(const String &owner, Symbol key, const String &what);

// The key's value when it is of the type; null without a word when the key
// is absent, and null with a warning when it holds a value of another type.
const Token *typedKey(const Dictionary &d, Symbol key, Type type, const String &owner);

// A number under the key: as readNumber with an owner (which refuses
// one that is not finite), with a warning for a value that is no number.
bool readNumberKey(const Dictionary &d, Symbol key, float &out, const String &owner);

// A number under the key that must be above low (or low itself, with
// lowTaken): as readNumberWithin with no upper bound, with a warning
// for a value that is no number.
bool readNumberAbove(const Dictionary &d, Symbol key, float &out, const String &owner, float low,
                     bool lowTaken = false);

// A vector, a colour or a rectangle under the key: as quip::readFinite,
// with a warning for a value that is not of its shape ("three numbers").
template <typename T>
bool readShaped(const Dictionary &d, Symbol key, T &out, const String &owner,
                const wchar_t *shape) {
  const Token *token = lookupFinite(d, key, owner);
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

} // namespace quip
