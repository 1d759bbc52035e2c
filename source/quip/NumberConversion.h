#pragma once
// Float-to-integer conversions for indexes, counts and stack positions.
// Out-of-range values clamp to the nearest end and NaN gives 0, so no
// conversion is undefined. Inline: the step loop converts at every "at",
// "put" and "index".

#include <cmath>
#include <cstdint>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quip {

[[gnu::always_inline]] inline int clampToInt(float value) {
  if (!(value == value))
    return 0;
  if (value >= 2147483648.0f)
    return INT32_MAX;
  if (value <= -2147483648.0f)
    return INT32_MIN;
  return int(value);
}

// Negative values and NaN give 0.
[[gnu::always_inline]] inline unsigned int clampToUnsigned(float value) {
  if (!(value > 0))
    return 0; // negatives and NaN
  if (value >= 4294967296.0f)
    return UINT32_MAX;
  return (unsigned int)value;
}

// A number truncated to an index below count (an element's, the usual
// case); false for anything else (negative, NaN, too large), which the
// caller's general way clamps.
[[gnu::always_inline]] inline bool indexBelow(float value, uint32_t count, uint32_t &index) {
#if defined(__x86_64__)
  // The conversion gives the least int64 for NaN and out of range: above
  // any count as unsigned, as every negative number is.
  uint64_t i = uint64_t(_mm_cvttss_si64(_mm_set_ss(value)));
#else
  if (!(value >= 0.0f && value < 4294967296.0f))
    return false;
  uint64_t i = uint64_t(value);
#endif
  if (i >= count)
    return false;
  index = uint32_t(i);
  return true;
}

// A whole number below count, taken as an index (the usual case of "put",
// whose other indexes round): one conversion and a test it gives back the
// number; false for anything else.
[[gnu::always_inline]] inline bool wholeIndexBelow(float value, uint32_t count, uint32_t &index) {
  uint32_t i;
  if (!indexBelow(value, count, i) || float(int32_t(i)) != value)
    return false;
  index = i;
  return true;
}

// Rounds up only when the fraction is above one half (2.5 gives 2, -2.5 gives -3).
[[gnu::always_inline]] inline int roundHalfDown(float value) {
  // Whole numbers, the usual case, need no floor (a library call without
  // SSE4.1).
  if (value > -2147483648.0f && value < 2147483648.0f && float(int(value)) == value)
    return int(value);
  float low = std::floor(value);
  return clampToInt(value - low > 0.5f ? low + 1.0f : low);
}

// The operand-stack slot (index from the bottom) of a position among n
// values: 0 is the top, -1 the bottom; half-way positions round down. False
// when the position names no value.
[[gnu::always_inline]] inline bool stackSlot(uint32_t n, float position, uint32_t &slot) {
  // A whole position, the usual case, needs no floor: from the top, or
  // (negative) from the bottom.
#if defined(__x86_64__)
  // Truncated, the least int64 for NaN and out of range: whole when it
  // converts back to the position, and from the top when below n as
  // unsigned (every negative number is above it).
  int64_t whole = _mm_cvttss_si64(_mm_set_ss(position));
  if (float(whole) == position && uint64_t(whole) < n) {
    slot = n - 1 - uint32_t(whole);
    return true;
  }
#else
  if (position >= 0 && position < float(n) && float(int(position)) == position) {
    slot = n - 1 - uint32_t(int(position));
    return true;
  }
#endif
  if (position < 0 && position > -2147483648.0f && float(int(position)) == position &&
      uint32_t(-int(position)) <= n) {
    slot = uint32_t(-int(position)) - 1;
    return true;
  }
  double floor = std::floor(double(position));
  double rounded = double(position) - floor > 0.5 ? floor + 1 : floor;
  double count = n;
  if (rounded >= 0 && rounded < count) {
    slot = uint32_t(count - 1 - rounded);
    return true;
  }
  if (rounded <= -1 && rounded >= -count) {
    slot = uint32_t(-rounded - 1);
    return true;
  }
  return false;
}

} // namespace quip
