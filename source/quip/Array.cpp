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
// tokens. Taking it from calloc means a large block is mapped untouched:
// pages count toward the resident size only once elements are written, so a
// new array that replaces an old one (made while the old one is still bound)
// does not double the peak.
static_assert(sizeof(Token) == 16);

#ifdef __linux__
// A block this large is mapped by itself and asks for large pages: it is
// still mapped untouched, but filling it faults once per 2 MiB rather than
// once per 4 KiB, which is most of a long loop's cost when it makes such an
// array every round.
constexpr size_t kMappedBytes = size_t(4) << 20;
constexpr size_t kLargePage = size_t(2) << 20;

size_t mappedSize(uint32_t n) {
  return (size_t(n) * sizeof(Token) + kLargePage - 1) & ~(kLargePage - 1);
}

Token *mapElements(uint32_t n) {
  size_t size = mappedSize(n);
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

bool isMapped(uint32_t n) {
#ifdef __linux__
  return size_t(n) * sizeof(Token) >= kMappedBytes;
#else
  (void)n;
  return false;
#endif
}

Token *allocateElements(uint32_t n) {
  if (n == 0)
    return nullptr;
#ifdef __linux__
  if (isMapped(n))
    return mapElements(n);
#endif
  void *block = std::calloc(n, sizeof(Token));
  if (!block)
    throw std::bad_alloc();
  return static_cast<Token *>(block);
}

// What a body of that capacity holds, as the value memory counts it.
int64_t bodyBytes(uint32_t capacity) {
  return int64_t(sizeof(ArrayBody)) + int64_t(capacity) * int64_t(sizeof(Token));
}

// A block allocated after its bytes are counted; a refused one is not counted.
Token *chargedElements(uint32_t n) {
  return makeCharged(int64_t(n) * int64_t(sizeof(Token)), [n] { return allocateElements(n); });
}

void freeElements(Token *elements, uint32_t capacity) {
  for (uint32_t i = 0; i < capacity; ++i)
    elements[i].~Token();
#ifdef __linux__
  if (isMapped(capacity)) {
    munmap(elements, mappedSize(capacity));
    return;
  }
#endif
  std::free(elements);
}

} // namespace

Array::Array(unsigned int n) : m_body(nullptr) {
  const int64_t bytes = bodyBytes(n);
  chargeValueBytes(bytes);
  Token *elements = nullptr;
  try {
    elements = allocateElements(n);
    m_body = new ArrayBody{n, n, elements, 1, 0, 0, 0, &g_noProcedureCode};
  } catch (...) {
    if (elements)
      freeElements(elements, n);
    refundValueBytes(bytes);
    throw;
  }
}

void Array::destroy(ArrayBody *body) {
  quip::releaseBody(body, [](void *pending) {
    ArrayBody *freed = static_cast<ArrayBody *>(pending);
    freeProcedureCode(freed->code);
    freeElements(freed->elements, freed->capacity);
    refundValueBytes(bodyBytes(freed->capacity));
    delete freed;
  });
}

void Array::grow() { reserve(m_body->capacity ? 2 * m_body->capacity : 2); }

void Array::reserve(unsigned int n) {
  ++m_body->version;
  Token *fresh = chargedElements(n);
  uint32_t keep = m_body->count < n ? m_body->count : n;
  // Moving by swap leaves every reference count as it was.
  for (uint32_t i = 0; i < keep; ++i)
    fresh[i].swap(m_body->elements[i]);
  freeElements(m_body->elements, m_body->capacity);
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
