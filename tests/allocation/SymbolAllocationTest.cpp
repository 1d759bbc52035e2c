// A name interned for the first time in the middle of play (a sound or a
// state a level reaches late) takes no heap allocation: the table carves it
// from the storage it made when it was created.

#include "support/AllocationCount.h"

#include "xstring/Symbol.h"

#include <gtest/gtest.h>

#include <string>

TEST(SymbolAllocation, AFirstInternOfANameAllocatesNothing) {
  Symbol::intern(L"warm");
  // Names of every length a script or the game writes, and a run of them.
  const wchar_t *names[] = {L"x", L"moneyBugSkitterFirstTime", L"tapOnceInPlay"};
  for (const wchar_t *name : names) {
    allocationCount = 0;
    allocationCounting = true;
    Symbol s = Symbol::intern(name);
    allocationCounting = false;
    EXPECT_EQ(allocationCount, 0) << "interning a new name allocated";
    EXPECT_EQ(s, Symbol::intern(name));
  }
  std::wstring many[200];
  for (int i = 0; i < 200; ++i)
    many[i] = L"firstSeen" + std::to_wstring(i);
  allocationCount = 0;
  allocationCounting = true;
  for (const std::wstring &name : many)
    Symbol::intern(name.c_str());
  allocationCounting = false;
  EXPECT_EQ(allocationCount, 0);
}
