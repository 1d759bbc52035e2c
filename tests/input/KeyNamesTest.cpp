#include "input/Key.h"
#include "support/ShellTestSupport.h"

#include <gtest/gtest.h>

using namespace framework;
using shelltest::narrow;

// Codes with no name, including negative and out-of-range ones, give "UNKNOWN".
TEST(KeyNames, NamesOfCodes) {
  const struct {
    int code;
    const char *name;
  } cases[] = {
      {0, "UNKNOWN"},
      {8, "Backspace"},
      {12, "Clear"},
      {33, "!"},
      {36, "$"},
      {37, "UNKNOWN"},
      {45, "-"},
      {64, "@"},
      {65, "A"},
      {90, "Z"},
      {97, "a"},
      {122, "z"},
      {123, "UNKNOWN"},
      {127, "Delete"},
      {256, "0 (Num pad)"},
      {265, "9 (Num pad)"},
      {269, "- (Num pad)"},
      {271, "Enter (Num pad)"},
      {273, "Up"},
      {280, "Page Up"},
      {281, "Page Down"},
      {282, "F1"},
      {296, "F15"},
      {297, "UNKNOWN"},
      {311, "left super"},
      {312, "right super"},
      {321, "Euro"},
      {322, "UNKNOWN"},
      {-1, "UNKNOWN"},
      {323, "UNKNOWN"},
      {100000, "UNKNOWN"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(narrow(keyName(c.code).toString()), c.name) << c.code;
}

TEST(KeyNames, EveryNameLeadsBackToItsKey) {
  Symbol unknown = Symbol::intern(L"UNKNOWN");
  int named = 0;
  // Every named code from 1 up to KEY_COUNT must map back to itself, and more than 150 of them
  // must have names.
  for (int code = 1; code < KEY_COUNT; ++code) {
    Symbol name = keyName(code);
    if (name == unknown)
      continue;
    ++named;
    EXPECT_EQ(keyFromName(name), code) << narrow(name.toString());
  }
  EXPECT_GT(named, 150);
  EXPECT_EQ(keyFromName(unknown), KEY_UNKNOWN);
  // Name lookup is case-sensitive: "Page up" does not match "Page Up".
  EXPECT_EQ(keyFromName(Symbol::intern(L"Page up")), KEY_UNKNOWN);
  EXPECT_EQ(keyFromName(Symbol::intern(L"Escape")), KEY_ESCAPE);
}

// Masks that combine both sides, such as 3, 12, 48 and 192, have names of their own, while a mixed
// mask like 5 and the unlisted bit 2048 give "NONE".
TEST(KeyNames, Modifiers) {
  const struct {
    uint32_t mask;
    const char *name;
  } cases[] = {{0, "NONE"},    {1, "Left Shift"}, {2, "Right Shift"}, {3, "Shift"},
               {12, "Ctrl"},   {48, "Alt"},       {192, "Meta"},      {256, "Num Lock"},
               {1024, "Mode"}, {5, "NONE"},       {2048, "NONE"}};
  for (const auto &c : cases) {
    EXPECT_EQ(narrow(modifierName(c.mask).toString()), c.name) << c.mask;
    // Rows named "NONE" are skipped here because several masks share that name, so the name cannot
    // map back to one mask.
    if (std::string(c.name) != "NONE") {
      EXPECT_EQ(modifierFromName(Symbol::intern(String(c.name))), c.mask) << c.name;
    }
  }
  // Both "NONE" and a name that is not known give the empty mask 0.
  EXPECT_EQ(modifierFromName(Symbol::intern(L"NONE")), 0u);
  EXPECT_EQ(modifierFromName(Symbol::intern(L"Hyper")), 0u);
}
