/*
 * Wraps a time into [0, range] with fmod, checking the range before the time.
 */
#include "error/LoopTime.h"

#include <cmath>

namespace math {

double wrapTime(double time, double range) {
  if (!(range > 0.0) || !std::isfinite(range))
    return time;
  if (!std::isfinite(time))
    return 0.0;
  if (time > range)
    return std::fmod(time, range);
  // Range 10, time -3: 10 - fmod(3, 10) gives 7.
  if (time < 0.0)
    return range - std::fmod(-time, range);
  return time;
}

} // namespace math
