// A value file of N bytes is read or refused within a small multiple of N
// in memory, however its counts and references are crafted. Each read runs
// in a child that ends at once when the bytes it allocates pass that
// budget: counted through the sanitizer's allocation hooks where the build
// has them, else held by an address-space limit.

#include "support/CraftedValueFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

extern "C" {
// The sanitizers' allocation hooks (null in a build without them).
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void *, size_t),
                                              void (*onFree)(const volatile void *))
    __attribute__((weak));
}

namespace {

std::atomic<size_t> allocated{0};
size_t allowed = 0;

// Every byte handed out counts, freed or not: a bound on the peak.
void countAllocation(const volatile void *, size_t size) {
  if (allocated.fetch_add(size) + size > allowed)
    std::_Exit(6);
}
void ignoreFree(const volatile void *) {}

// Bytes of address space this process has mapped.
rlim_t mappedBytes() {
  FILE *statm = std::fopen("/proc/self/statm", "r");
  unsigned long long pages = 0;
  if (!statm || std::fscanf(statm, "%llu", &pages) != 1)
    std::_Exit(4);
  std::fclose(statm);
  return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}

// Exits 0 when the read gives what `expected` accepts. A sanitizer's
// allocator maps more than it hands out and cannot report running out of
// address space, so with hooks the count alone holds the budget.
void readWithin(const quiptest::ValueBytes &file, size_t budget,
                const std::function<bool(const quip::Token &)> &expected) {
  allowed = budget;
  if (__sanitizer_install_malloc_and_free_hooks) {
    __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree);
  } else {
    rlimit limit;
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = mappedBytes() + budget;
    if (setrlimit(RLIMIT_AS, &limit) != 0)
      std::_Exit(5);
  }
  std::_Exit(expected(file.read()) ? 0 : 3);
}

} // namespace

TEST(ValueFileMemory, AFileIsReadOrRefusedWithinASmallMultipleOfItsSize) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char *what;
    quiptest::ValueBytes file;
    std::function<bool(const quip::Token &)> expected;
  };
  auto refused = [](const quip::Token &t) { return t.isError(); };
  const Case cases[] = {
      {"1,000 nested claims of the bytes left", quiptest::claimsOfTheBytesLeft(), refused},
      {"nested claims past the end", quiptest::nestedClaims(1000, 400000), refused},
      {"100,000 references to one text of 100,000 characters",
       quiptest::referencesToOneText(100000, 100000),
       [](const quip::Token &t) { return t.isArray() && t.array().count() == 100000; }},
      {"405 KB of elements in one array",
       [] {
         quiptest::ValueBytes wide = quiptest::ValueBytes::withoutTexts();
         wide.bytes.push_back('[');
         wide.u32(405 * 1024);
         wide.bytes.resize(wide.bytes.size() + 405 * 1024, 0);
         return wide;
       }(),
       [](const quip::Token &t) { return t.isArray() && t.array().count() == 405 * 1024; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A 16-byte value per byte of the file, twice over while an array
    // grows, and room for the allocator's own bookkeeping.
    size_t budget = 64 * c.file.bytes.size() + (32u << 20);
    EXPECT_EXIT(readWithin(c.file, budget, c.expected), testing::ExitedWithCode(0), "");
  }
}
