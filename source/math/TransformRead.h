#pragma once
// Reading a transform from a script's dictionary with a warning for what
// cannot be taken.

#include "math/Transform.h"
#include "xstring/String.h"

namespace quip {
class Dictionary;
}

namespace math {

// As Transform::load, leaving out (with a warning naming the owner) each key
// that holds a number that is not finite: that part of the place stays.
void loadFinite(Transform &transform, const quip::Dictionary &dictionary, const String &owner);

} // namespace math
