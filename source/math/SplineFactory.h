#pragma once
// Makes a spline of either kind from the "type" of its dictionary and loads
// it; null for any other type, and for "points" that cannot be taken (with
// pointsRefused set, when given). What cannot be taken is warned about,
// naming the owner (without one, the reading scopes open, or "spline") and
// the key.

#include "quip/Dictionary.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"

namespace math {

String splineOwner(const String &owner);

template <typename S, typename BKind, typename CatmullRomKind>
S *createSpline(const quip::Dictionary &dict, Symbol bName, Symbol catmullRomName,
                const String &owner = String(), bool *pointsRefused = nullptr) {
  const String who = splineOwner(owner);
  const quip::Token *type = quip::typedKey(dict, SYM(L"type"), quip::TYPE_SYMBOL, who);
  if (!type) {
    if (!dict.lookup(SYM(L"type")))
      quip::warnKey(who, SYM(L"type"), L"is missing: no curve is made");
    return nullptr;
  }
  S *spline = nullptr;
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
  if (!spline->load(dict, who)) {
    delete spline;
    if (pointsRefused)
      *pointsRefused = true;
    return nullptr;
  }
  return spline;
}

} // namespace math
