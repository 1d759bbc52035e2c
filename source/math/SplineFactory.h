#pragma once
// Makes a spline of either kind from the "type" of its dictionary and loads
// it. Kept apart from the spline classes so that the bases do not reach down
// into the kinds derived from them.

#include "math/Spline2D.h"
#include "math/Spline3D.h"

namespace math {

// Makes a "bSpline2D" or "catmullRom2D" from "type" and loads it; null for
// any other type and for points that cannot be taken (pointsRefused set),
// each warned about naming the owner (without one, the reading scopes open,
// or "spline") and the key. The caller owns the spline.
Spline2D *createSpline2D(const quip::Dictionary &dict, const String &owner = String(),
                         bool *pointsRefused = nullptr);

// As createSpline2D, for "bSpline3D" and "catmullRom3D".
Spline3D *createSpline3D(const quip::Dictionary &dict, const String &owner = String(),
                         bool *pointsRefused = nullptr);

} // namespace math
