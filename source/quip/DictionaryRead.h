#pragma once
// Reading a number from a script's dictionary into a field that keeps its
// value when the key is absent or holds another type.

#include "quip/Dictionary.h"
#include "quip/Token.h"

namespace quip {

inline void readNumber(const Dictionary &d, Symbol key, float &out) {
  if (const Token *token = d.lookupTyped(key, TYPE_NUMBER))
    out = token->number();
}

} // namespace quip
