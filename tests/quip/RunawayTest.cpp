// Scripts that grow a value without end: each growth stops at its stated
// limit with the language's error, and the script goes on.

#include "BuiltinCases.h"

#include "quip/Limits.h"

using namespace quiptest;

namespace {

class Runaways : public BuiltinTest {};

TEST_F(Runaways, GrowthStopsAtTheStatedLimits) {
  static_assert(quip::kMaxOperandDepth == 1048576 && quip::kMaxStringLength == 16777216 &&
                quip::kMaxArrayLength == 16777216);
  // Fills the operand stack to two below its limit.
  const String fill = L"i: 0 def fill: { i 1048574 < { 0 i: 1 += fill } if } def ";
  // Doubles a string of digits to the limit, which it may reach.
  const String digits = L"s: \"1\" def d: { s stringLength 16777216 < { s: s s concat def d } if } "
                        L"def d ";
  const struct {
    String script;
    const char *stack;
    const char *errors;
  } cases[] = {
      // The third push is refused; the depth is read after three pops.
      {fill + L"fill 1 2 3 pop pop pop count n: swap def clearstack n", "1048573",
       "stack overflow"},
      {fill + L"a: [1 2 3] def fill a unpack count n: swap def clearstack n", "1048574",
       "builtin_unpack: stack overflow"},
      {digits + L"s \"2\" concat s humanize \"%1%1\" [s] sprintf s stringLength", "16777216",
       "builtin_concat: string size too large | builtin_humanize: string size too large | "
       "builtin_sprintf: string size too large"},
      {digits + L"\"%1\" [s] sprintf stringLength s toString stringLength", "16777216 16777216",
       ""},
      {L"16777216 array dup 0 append dup [0] appendArray dup [] appendArray size", "16777216",
       "builtin_append: array size too large | builtin_appendArray: array size too large"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(utf8(c.script));
    Outcome outcome = run(c.script.c_str());
    EXPECT_EQ(outcome.stack, c.stack);
    EXPECT_EQ(outcome.errors, c.errors);
  }
}

// The thousands separators a long text would take are counted before any is
// inserted.
TEST_F(Runaways, ACommaStringPastTheLimitFailsBeforeInserting) {
  const BuiltinCase cases[] = {
      {L"\"-1234\" commaString \"123\" commaString \"1234567\" commaString",
       "\"-1,234\" \"123\" \"1,234,567\"", ""},
  };
  CHECK_CASES(cases);
  Outcome outcome = run(L"s: \"1\" def d: { s stringLength 16777216 < { s: s s concat def d } if } "
                        L"def d s commaString");
  EXPECT_EQ(outcome.stack, "");
  EXPECT_EQ(outcome.errors, "builtin_commaString: string size too large");
}

} // namespace
