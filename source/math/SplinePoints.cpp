/*
 * Warning texts for reading spline points: a binary count above maxSplinePoints, a list whose
 * points hold extra values, and a refused list named under its owner.
 */
#include "math/SplinePoints.h"

#include "error/AssertHandler.h"
#include "error/Report.h"
#include "quip/ReadContext.h"

namespace math {

void reportTooManySplinePoints(unsigned count) {
  framework::reportWarning(error::sourcePath(__FILE__).c_str(), __LINE__, L"read",
                           String::format(L"Spline of %u points is too large (at most %u); not "
                                          L"read",
                                          count, maxSplinePoints));
}

// Stops at the first over-long element, so a long list gives one warning, not one for each point;
// elements that are not arrays are skipped.
void warnLongPoints(const String &owner, Symbol key, const quip::Array &list, uint32_t dimensions) {
  for (uint32_t i = 0; i < list.count(); ++i)
    if (list[i].isArray() && list[i].array().count() > dimensions) {
      framework::reportWarning(
          error::sourcePath(__FILE__).c_str(), __LINE__, L"load",
          owner + L": \"" + quip::shownName(key.text()) +
              String::format(L"\" element %u holds %u values, not %u; the first of each point "
                             L"are read",
                             i, list[i].array().count(), dimensions));
      return;
    }
}

// `what` goes between the key and "; not read", for example "is not an array: …".
void warnSplinePoints(const String &owner, const String &what) {
  framework::reportWarning(error::sourcePath(__FILE__).c_str(), __LINE__, L"load",
                           owner + L": \"points\" " + what + L"; not read");
}

} // namespace math
