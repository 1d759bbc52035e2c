#include "quip/Array.h"
#include "quip/BodyRelease.h"
#include "quip/ValueMemory.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace quip {

namespace {

// An error token is all zero bits, so a zeroed block is a block of error
// tokens.
static_assert(sizeof(Token) == 16);

// Whether a block of that capacity has a head for its written mark.
bool hasHead(uint32_t capacity) { return capacity >= kWrittenMarkSlots; }
static_assert(kBlockHeadBytes == sizeof(Token), "the head takes one slot's place");

#ifdef __linux__
// A block this large is mapped by itself and asks for large pages: it is
// still mapped untouched, but filling it faults once per 2 MiB rather than
// once per 4 KiB, which is most of a long loop's cost when it makes such an
// array every round. (Smaller blocks come from the heap: on a virtual
// machine a page fault, and more so an unmapping, can cost far more than
// clearing a block the heap already holds.)
constexpr size_t kMappedBytes = size_t(4) << 20;
constexpr size_t kLargePage = size_t(2) << 20;

size_t mappedSize(uint32_t slots) {
  return (size_t(slots) * sizeof(Token) + kLargePage - 1) & ~(kLargePage - 1);
}

Token *mapElements(uint32_t slots) {
  size_t size = mappedSize(slots);
  // Mapped with a large page's worth to spare, then trimmed to start on a
  // large page's boundary.
  void *mapped =
      mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED)
    throw std::bad_alloc();
  uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
  uintptr_t aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
  if (aligned > start)
    munmap(mapped, aligned - start);
  if (uintptr_t tail = start + size + kLargePage - (aligned + size))
    munmap(reinterpret_cast<void *>(aligned + size), tail);
  madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<Token *>(aligned);
}
#endif

bool isMapped(uint32_t slots) {
#ifdef __linux__
  return size_t(slots) * sizeof(Token) >= kMappedBytes;
#else
  (void)slots;
  return false;
#endif
}

// A block of n error tokens, with the written mark (see kWrittenMarkSlots)
// at written when it has a head.
Token *allocateElements(uint32_t n, uint32_t written) {
  if (n == 0)
    return nullptr;
  const uint32_t slots = n + (hasHead(n) ? 1 : 0);
  Token *block;
#ifdef __linux__
  if (isMapped(slots)) {
    block = mapElements(slots);
  } else
#endif
  {
    block = static_cast<Token *>(std::calloc(slots, sizeof(Token)));
    if (!block)
      throw std::bad_alloc();
  }
  if (!hasHead(n))
    return block;
  Token *elements = block + 1;
  // The block is zeroed: a mark of 0 is there already, and writing it would
  // touch the block's first page (a large page for a mapped one) before
  // any slot is written.
  if (written)
    writtenMark(elements) = written;
  return elements;
}

// What a body of that capacity holds, as the value memory counts it.
int64_t bodyBytes(uint32_t capacity) {
  return int64_t(sizeof(ArrayBody)) + int64_t(capacity) * int64_t(sizeof(Token));
}

// A block allocated after its bytes are counted; a refused one is not
// counted. Its first written slots are about to be filled.
Token *chargedElements(uint32_t n, uint32_t written) {
  return makeCharged(int64_t(n) * int64_t(sizeof(Token)),
                     [n, written] { return allocateElements(n, written); });
}

// Lets go of the tokens below the written mark (those past it hold no
// payload: they are not read, so that pages never written stay untouched)
// and of the block.
void freeElements(Token *elements, uint32_t capacity, uint32_t written) {
  for (uint32_t i = 0; i < written; ++i)
    elements[i].~Token();
  if (!elements)
    return;
  Token *block = elements - (hasHead(capacity) ? 1 : 0);
  const uint32_t slots = capacity + (hasHead(capacity) ? 1 : 0);
#ifdef __linux__
  if (isMapped(slots)) {
    munmap(block, mappedSize(slots));
    return;
  }
#else
  (void)slots;
#endif
  std::free(block);
}

} // namespace

Array::Array(unsigned int n) : m_body(nullptr) {
  const int64_t bytes = bodyBytes(n);
  chargeValueBytes(bytes);
  Token *elements = nullptr;
  try {
    elements = allocateElements(n, 0);
    m_body = new ArrayBody{n, n, elements, 0, 0, 0, 0, &g_noProcedureCode};
  } catch (...) {
    if (elements)
      freeElements(elements, n, 0);
    refundValueBytes(bytes);
    throw;
  }
}

void Array::destroy(ArrayBody *body) {
  if (disarmedAndHeld(body->references)) {
    listLetGo(body);
    return;
  }
  quip::releaseBody(body, [](void *pending) {
    ArrayBody *freed = static_cast<ArrayBody *>(pending);
    freeProcedureCode(freed->code);
    freeElements(freed->elements, freed->capacity, writtenSlots(freed));
    refundValueBytes(bodyBytes(freed->capacity));
    // A listed head stays for the list to free (its count tells it freed).
    if (!(freed->builtDepth & kListedBody))
      delete freed;
  });
}

void Array::grow() { reserve(m_body->capacity ? 2 * m_body->capacity : 2); }

void Array::reserve(unsigned int n) {
  ++m_body->version;
  uint32_t keep = m_body->count < n ? m_body->count : n;
  Token *fresh = chargedElements(n, keep);
  // Moving by swap leaves every reference count as it was.
  for (uint32_t i = 0; i < keep; ++i)
    fresh[i].swap(m_body->elements[i]);
  freeElements(m_body->elements, m_body->capacity, writtenSlots(m_body));
  refundValueBytes(int64_t(m_body->capacity) * int64_t(sizeof(Token)));
  m_body->elements = fresh;
  m_body->capacity = n;
  m_body->count = keep;
}

void Array::appendAll(const Array &other) {
  uint32_t n = other.count();
  for (uint32_t i = 0; i < n; ++i)
    append(other[i]);
}

void Array::removeFast(unsigned int i) {
  ++m_body->version;
  uint32_t last = m_body->count - 1;
  if (i != last)
    m_body->elements[i].swap(m_body->elements[last]);
  // The removed value should not be kept alive by a slot past the count.
  m_body->elements[last].release();
  m_body->count = last;
}

} // namespace quip
