/*
 * Turns a dictionary into a spline on the heap. The "type" symbol picks the B-spline or
 * Catmull-Rom class for the dimension, then the new object loads its points under the resolved
 * owner name. A failure of either step returns null, and the caller owns any spline returned.
 */
#include "math/SplineFactory.h"
#include "math/BSpline2D.h"
#include "math/BSpline3D.h"
#include "math/CatmullRomSpline2D.h"
#include "math/CatmullRomSpline3D.h"
#include "quip/Dictionary.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"

namespace math {

namespace {

// Either dimension: null for a "type" other than bName or catmullRomName,
// and for "points" that cannot be taken (with pointsRefused set, when given).
template <typename S, typename BKind, typename CatmullRomKind>
S *createSpline(const quip::Dictionary &dict, Symbol bName, Symbol catmullRomName,
                const String &owner, bool *pointsRefused) {
  const String who = splineOwner(owner);
  // When typedKey gives nothing, this code adds its own warning only for a key that is absent
  // outright.
  const quip::Token *type = quip::typedKey(dict, SYM(L"type"), quip::TYPE_SYMBOL, who);
  if (!type) {
    if (!dict.lookup(SYM(L"type")))
      quip::warnKey(who, SYM(L"type"), L"is missing: no curve is made");
    return nullptr;
  }
  S *spline = nullptr;
  // The names are compared in order, so the B-spline name is tried first.
  if (type->symbol() == bName)
    spline = new BKind;
  else if (type->symbol() == catmullRomName)
    spline = new CatmullRomKind;
  else {
    quip::warnKey(who, SYM(L"type"),
                  String(L"is not \"") + bName.text() + L"\" or \"" + catmullRomName.text() +
                      L"\": " + type->toReportString());
    return nullptr;
  }
  // A spline whose points are refused is deleted before returning, so no partly loaded curve
  // escapes; pointsRefused lets the caller tell this case from a bad type.
  if (!spline->load(dict, who)) {
    delete spline;
    if (pointsRefused)
      *pointsRefused = true;
    return nullptr;
  }
  return spline;
}

} // namespace

Spline2D *createSpline2D(const quip::Dictionary &dict, const String &owner, bool *pointsRefused) {
  return createSpline<Spline2D, BSpline2D, CatmullRomSpline2D>(
      dict, SYM(L"bSpline2D"), SYM(L"catmullRom2D"), owner, pointsRefused);
}

Spline3D *createSpline3D(const quip::Dictionary &dict, const String &owner, bool *pointsRefused) {
  return createSpline<Spline3D, BSpline3D, CatmullRomSpline3D>(
      dict, SYM(L"bSpline3D"), SYM(L"catmullRom3D"), owner, pointsRefused);
}

} // namespace math
