#pragma once
// Reading a transform from a script's dictionary with a warning for what
// cannot be taken.

#include "math/Transform.h"
#include "quip/DictionaryRead.h"
#include "xstring/String.h"

namespace math {

// As Transform::load, leaving out (with a warning naming the owner and the
// key) each key whose value cannot be taken: one of another type or shape
// ("translation" and "axis" three numbers, "angle" a number), a number that
// is not finite, an axis of no direction. That part of the place stays.
void loadFinite(Transform &transform, const quip::Dictionary &dictionary, const quip::Owner &owner);

} // namespace math
