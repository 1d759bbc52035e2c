#include "quip/BodyRelease.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace quip {

namespace {
struct PendingBody {
  void *body;
  BodyFree free;
};

// Plain thread-local storage without destructors: bodies may be released
// while the program's statics are being destroyed. Most releases fit the
// fixed block; a larger list spills to the heap, where it stays for the
// next release unless it grew longer than kMostKept.
constexpr uint32_t kFixed = 64;
constexpr uint32_t kMostKept = 1u << 16;
thread_local PendingBody t_fixed[kFixed];
thread_local PendingBody *t_pending = nullptr;
thread_local uint32_t t_count = 0;
thread_local uint32_t t_capacity = 0;
thread_local bool t_releasing = false;

void defer(void *body, BodyFree free) {
  if (!t_pending) {
    t_pending = t_fixed;
    t_capacity = kFixed;
  }
  if (t_count == t_capacity) {
    auto *grown = static_cast<PendingBody *>(std::malloc(2 * sizeof(PendingBody) * t_capacity));
    if (!grown)
      throw std::bad_alloc();
    std::memcpy(grown, t_pending, sizeof(PendingBody) * t_count);
    if (t_pending != t_fixed)
      std::free(t_pending);
    t_pending = grown;
    t_capacity *= 2;
  }
  t_pending[t_count++] = PendingBody{body, free};
}
} // namespace

bool releasingBodies() { return t_releasing; }

void releaseBody(void *body, BodyFree free) {
  if (t_releasing) {
    defer(body, free);
    return;
  }
  t_releasing = true;
  free(body);
  while (t_count > 0) {
    PendingBody next = t_pending[--t_count];
    next.free(next.body);
  }
  // A grown list is kept for the next large release: freeing it would merge
  // the small blocks just freed into large ones, and the values made next
  // would be cut from those at several times the cost of reusing them.
  if (t_capacity > kMostKept) {
    std::free(t_pending);
    t_pending = nullptr;
    t_capacity = 0;
  }
  t_releasing = false;
}

} // namespace quip
