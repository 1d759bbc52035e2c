#pragma once
// Freeing a body frees the tokens it holds, which may free further bodies:
// done by plain recursion, a deeply nested value would exhaust the C stack.
// A body whose last handle goes while another body is being freed waits in
// a list instead, and the outermost release frees the list in a loop.

#include <cstdint>

namespace quip {

// An array's or a dictionary's count, as its body holds it: its holders
// less one, so that letting go of the last leaves it negative, the one sign
// every letting go tests. A body a collection of dropped rings found on a
// ring that lived on is armed (quip/HeldValues.h): its count carries
// kArmed besides, a negative amount far below any count of holders, so
// that its next letting go takes the slow path, which disarms it and lists
// it for the next collection.
constexpr uint32_t kArmed = 0xC0000000u;
// The count a body's last letting go leaves.
constexpr uint32_t kLetGoLast = UINT32_MAX;
[[gnu::always_inline]] inline bool isArmed(uint32_t count) { return int32_t(count) < -1; }
// In a body's freeing, once a letting go has left its count negative: an
// armed count is disarmed, and true when holders remain (the body is then
// listed, not freed).
[[gnu::always_inline]] inline bool disarmedAndHeld(uint32_t &count) {
  if (__builtin_expect(count == kLetGoLast, 1))
    return false;
  count -= kArmed;
  return count != kLetGoLast;
}
// A body's holders, from its count.
[[gnu::always_inline]] inline uint32_t holdersOf(uint32_t count) {
  return (isArmed(count) ? count - kArmed : count) + 1;
}
// The bit of a body's builtDepth telling that it is listed for the next
// collection of dropped rings (builders never nest as deeply).
constexpr uint16_t kListedBody = 0x8000;
// The bit telling a body a builder made from no array or dictionary, and
// given none since: stored anywhere, it closes no ring, and is not listed.
constexpr uint16_t kPlainBody = 0x4000;
constexpr uint16_t kBodyFlags = kListedBody | kPlainBody;

using BodyFree = void (*)(void *body);

void releaseBody(void *body, BodyFree free);

// Whether a release is under way: a body let go of last may still wait in
// its list, not yet freed.
bool releasingBodies();

} // namespace quip
