/*
 * Builds a 3-D spline from a dictionary, choosing the B-spline or Catmull-Rom class by its "type"
 * through the shared createSpline template.
 */
#include "math/Spline3D.h"
#include "math/BSpline3D.h"
#include "math/CatmullRomSpline3D.h"
#include "math/SplineFactory.h"

namespace math {

Spline3D *createSpline3D(const quip::Dictionary &dict, const String &owner, bool *pointsRefused) {
  return createSpline<Spline3D, BSpline3D, CatmullRomSpline3D>(
      dict, SYM(L"bSpline3D"), SYM(L"catmullRom3D"), owner, pointsRefused);
}

} // namespace math
