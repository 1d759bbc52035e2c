#pragma once
// What script values hold, counted in bytes as it is made and let go: the
// bodies and element blocks of arrays, the bodies, bucket tables and entries
// of dictionaries, the texts of strings. The limits on each container
// (quip/Limits.h) bound one value, not their total: a script that makes
// values without end would take all memory, and a program would end on a
// failed allocation without a word about which script did it.
//
// So the total has a budget (kMostValueBytes). A script step that would take
// it past the budget stops that script: the charge throws OutOfValueMemory
// (a std::bad_alloc), which the interpreter catches around its runs, and the
// interpreter ends the script with the language's error naming it. A
// std::bad_alloc from the system (an address-space limit met first) is
// caught the same way. Outside a script's run (a program reading its own
// files) a charge is counted and never throws.
//
// The counting is a plain add beside each allocation; scripts run on one
// thread.

#include <cstdint>
#include <new>

namespace quip {

class OutOfValueMemory : public std::bad_alloc {
public:
  const char *what() const noexcept override;
};

namespace valuememory {
extern int64_t g_held;
extern int64_t g_most;
// How many interpreter runs are under way (a charge past the budget throws
// only inside one).
extern int g_runs;
// Takes the charge back and throws, inside a run; counts it outside one.
[[gnu::cold, gnu::noinline]] void pastBudget(int64_t bytes);
} // namespace valuememory

// Counts bytes about to be held; past the budget, inside a run, throws
// OutOfValueMemory (with nothing counted). Call it before the allocation,
// and give the bytes back if the allocation fails.
[[gnu::always_inline]] inline void chargeValueBytes(int64_t bytes) {
  valuememory::g_held += bytes;
  if (__builtin_expect(valuememory::g_held > valuememory::g_most, 0))
    valuememory::pastBudget(bytes);
}
// Counts bytes no longer held (never throws).
[[gnu::always_inline]] inline void refundValueBytes(int64_t bytes) { valuememory::g_held -= bytes; }
// What make() makes, its bytes counted first: a refused charge makes
// nothing, and a make that fails gives its bytes back.
template <typename Make> auto makeCharged(int64_t bytes, Make &&make) {
  chargeValueBytes(bytes);
  try {
    return make();
  } catch (...) {
    refundValueBytes(bytes);
    throw;
  }
}
// Counts bytes held without a test against the budget: for a table that
// follows charged entries and must not fail half way.
[[gnu::always_inline]] inline void countValueBytes(int64_t bytes) { valuememory::g_held += bytes; }

// The bytes script values hold now.
inline int64_t valueBytesHeld() { return valuememory::g_held; }
// Of those, the bytes of the texts this thread's text store keeps for reuse
// (quip/Token.h): they stay counted, so that a text taken again costs no
// charge, though no value holds them. The store keeps none under the
// address sanitizer.
int64_t keptTextBytes();
// The bytes the values alive hold: back where it was once every value made
// since is let go, whatever the text store kept meanwhile.
inline int64_t valueBytesInUse() { return valueBytesHeld() - keptTextBytes(); }
// The budget; kMostValueBytes unless set (tests set smaller ones).
inline int64_t mostValueBytes() { return valuememory::g_most; }
void setMostValueBytes(int64_t bytes);

// Marks an interpreter's run: charges past the budget throw while one is
// under way.
struct ValueMemoryRun {
  ValueMemoryRun() { ++valuememory::g_runs; }
  ~ValueMemoryRun() { --valuememory::g_runs; }
  ValueMemoryRun(const ValueMemoryRun &) = delete;
  ValueMemoryRun &operator=(const ValueMemoryRun &) = delete;
};
// Outside the runs for a while, inside a guard kept over many of them: a
// script let go of between two runs counts what it gives back, and any
// charge there never throws.
struct ValueMemoryBetweenRuns {
  ValueMemoryBetweenRuns() : m_runs(valuememory::g_runs) { valuememory::g_runs = 0; }
  ~ValueMemoryBetweenRuns() { valuememory::g_runs = m_runs; }
  ValueMemoryBetweenRuns(const ValueMemoryBetweenRuns &) = delete;
  ValueMemoryBetweenRuns &operator=(const ValueMemoryBetweenRuns &) = delete;

private:
  int m_runs;
};

} // namespace quip
