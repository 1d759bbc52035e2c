#pragma once
// The optional number keys of the animation definitions.

#include "quip/Token.h"

namespace math {

// False, out untouched, when the key is absent or does not hold a number
// (which is reported).
inline bool readNumberKey(const quip::Dictionary &dict, Symbol key, float &out) {
  const quip::Token *token = dict.lookupTyped(key, quip::TYPE_NUMBER);
  return token && token->get(out);
}

} // namespace math
