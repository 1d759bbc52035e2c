#pragma once
// The optional number keys of the animation definitions.

#include "math/KeyRead.h"

namespace math {

// False, out untouched, when the key is absent or does not hold a finite
// number (which is reported, naming the key).
inline bool readNumberKey(const quip::Dictionary &dict, Symbol key, float &out) {
  return readKey(dict, key, out);
}

} // namespace math
