#pragma once
// A smooth curve through (Catmull-Rom) or near (B-spline) a list of 3-D
// control points, made of uniform cubic segments numbered 2 to n - 2.

#include "math/Spline.h"

namespace math {

using SplineSegment3D = SplineSegment<Box3D>;

class Spline3D : public Spline<Vector3, Box3D> {};

} // namespace math
