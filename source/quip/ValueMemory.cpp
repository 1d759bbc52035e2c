/*
 * Holds the shared byte counters and the cold path of a charge past the budget, which takes the
 * charge back and throws only during a run.
 */
#include "quip/ValueMemory.h"

#include "quip/Limits.h"

namespace quip {

namespace valuememory {
int64_t g_held = 0;
int64_t g_most = int64_t(kMostValueBytes);
int g_runs = 0;

void pastBudget(int64_t bytes) {
  if (g_runs == 0)
    return;
  // Undoes the add chargeValueBytes just made, so a refused charge leaves the total unchanged.
  g_held -= bytes;
  throw OutOfValueMemory();
}
} // namespace valuememory

const char *OutOfValueMemory::what() const noexcept {
  return "script values would pass their memory budget";
}

void setMostValueBytes(int64_t bytes) { valuememory::g_most = bytes; }

} // namespace quip
