#pragma once
// Reading a number from a script's dictionary into a field that keeps its
// value when the key is absent or holds another type.
//
// The forms that name an owner also refuse a value that holds a number that
// is not finite (NaN or an infinity): a size, place or time made of one
// hangs or scatters whatever it shapes. The refusal is warned about, naming
// the owner and the key, and the field keeps its value.

#include "quip/Dictionary.h"
#include "quip/Owner.h"
#include "quip/Token.h"

namespace quip {

inline void readNumber(const Dictionary &d, Symbol key, float &out) {
  if (const Token *token = d.lookupTyped(key, TYPE_NUMBER))
    out = token->number();
}

// True, with a warning ("<owner>: \"<key>\" holds a number that is not
// finite; not read"), when the key's value is such a number or an array
// holding one as an element or an element's element (points lists).
bool refuseNonFinite(const Dictionary &d, Symbol key, const Owner &owner);
// The key's value; null when it is absent or refused as above.
const Token *lookupFinite(const Dictionary &d, Symbol key, const Owner &owner);
// The number under the key into out when it is one and finite; false, out
// untouched, otherwise.
bool readNumber(const Dictionary &d, Symbol key, float &out, const Owner &owner);
// As readNumber with an owner, when the number is also above low (or low
// itself, with lowTaken) and below high; one outside is warned about
// ("<owner>: a \"<key>\" of <n> is not above <low>", "... is below <low>"
// or "... is not between <low> and <high>") and not read. A high that is an
// infinity bounds nothing.
bool readNumberWithin(const Dictionary &d, Symbol key, float &out, const Owner &owner, float low,
                      float high, bool lowTaken = false);
// A value read from its token (a vector, a colour) under the key, when the
// key is present and holds only finite numbers; false otherwise.
template <typename T> bool readFinite(const Dictionary &d, Symbol key, T &out, const Owner &owner) {
  const Token *token = lookupFinite(d, key, owner);
  return token && out.fromToken(*token);
}

} // namespace quip
