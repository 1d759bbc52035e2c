// Scripts that grow a value without end: each growth stops at its stated
// limit with the language's error, and the script goes on.

#include "support/BuiltinCases.h"

#include "quip/Limits.h"
#include "quip/Serializer.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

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

// A dictionary holding kMaxDictionaryKeys keys takes no new one, by any
// builtin; replacing and removing keys still works, and a removal makes room.
TEST_F(Runaways, ADictionaryStopsAtItsStatedLimit) {
  static_assert(quip::kMaxDictionaryKeys == 1048576);
  quip::Dictionary full;
  for (uint32_t i = 0; i < quip::kMaxDictionaryKeys; ++i)
    ASSERT_TRUE(full.set(Symbol::intern(String::format(L"k%u", i)), quip::Token(float(i))));
  EXPECT_TRUE(full.isFull());
  EXPECT_FALSE(full.set(Symbol::intern(L"extra"), quip::Token(1.0f)));
  manager.globals().set(Symbol::intern(L"full"), quip::Token(full));

  static const BuiltinCase cases[] = {
      {L"full extra: 1 insert full extra: hasKey", "'false'",
       "builtin_insert: dictionary size too large"},
      {L"full (extra: 1 k0: 7) mergeDictionary full k0: lookup", "0",
       "builtin_mergeDictionary: dictionary size too large"},
      {L"full k0: 5 insert full (k1: 6) mergeDictionary k1: lookup full k0: lookup", "6 5", ""},
      {L"full k0: removeKey full extra: 1 insert full extra: lookup", "true 1", ""},
      {L"full k0: 1 insert", "", "builtin_insert: dictionary size too large"},
  };
  CHECK_CASES(cases);

  // "def" and "defDictArgs" into a full dictionary on top of the stack fail
  // rather than store further down.
  for (const wchar_t *text : {L"k1: 2 def new: 1 def", L"(new: 1) [new:] defDictArgs"}) {
    SCOPED_TRACE(utf8(String(text)));
    quip::Interpreter *interpreter =
        manager.spawn(Symbol::intern(L"script"), quip::translate(String(text), String(L"test")));
    interpreter->pushDictionary(full);
    Diagnostics on;
    const std::string errors =
        messages(captureOutput([&] { quiptest::runUntilItWaits(interpreter); }));
    EXPECT_NE(errors.find("dictionary size too large"), std::string::npos) << errors;
    EXPECT_EQ(manager.globals().lookup(Symbol::intern(L"new")), nullptr);
    EXPECT_EQ(full.lookup(Symbol::intern(L"new")), nullptr);
  }
  ASSERT_NE(full.lookup(Symbol::intern(L"k1")), nullptr);
  EXPECT_EQ(full.lookup(Symbol::intern(L"k1"))->number(), 2.0f);
  EXPECT_EQ(full.count(), quip::kMaxDictionaryKeys);
}

// The symbol table takes names that input makes until it holds its stated
// number of names or characters: then a new name fails the builtin, the
// parse or the value file that makes it, and known names still work. Run in
// a child, since the table is the process's.
TEST_F(Runaways, TheSymbolTableStopsAtItsStatedLimits) {
  static_assert(Symbol::kMostNames == 4194304 && Symbol::kMostCharacters == 16777216);
  testing_support::TempFolder folder;
  const std::string valueFile = folder.path("names.bin");
  // The reader makes a name of every text, strings' too; the writer makes none.
  ASSERT_TRUE(quip::Serializer(String(valueFile.c_str())).write(quip::Token(L"neverSeen1")));
  // Each fill makes new names until the table refuses them, and gives one
  // it made.
  struct Fill {
    const char *name;
    Symbol (*fill)();
  };
  const Fill fills[] = {
      // Two characters each: the number of names runs out first.
      {"names",
       [] {
         Symbol first = Symbol::intern(L"\U00010000\U00020000"), made;
         for (uint32_t i = 1; i <= Symbol::kMostNames; ++i) {
           const wchar_t text[] = {wchar_t(0x10000 + (i >> 16)), wchar_t(0x20000 + (i & 0xFFFF)),
                                   0};
           if (!Symbol::tryIntern(text, made))
             return first;
         }
         _exit(2);
       }},
      // 2^20 characters each, then ever shorter ones to the last character.
      {"characters",
       [] {
         Symbol first, made;
         wchar_t lead = 0x30000;
         for (uint32_t length = 1u << 20; length >= 1; length /= 2) {
           String text;
           do {
             text = String(L"");
             text.append(++lead);
             while (text.length() < length)
               text.append(L'x');
             if (first.isEmpty())
               first = Symbol::intern(text);
           } while (Symbol::tryIntern(text.c_str(), made));
         }
         return first;
       }},
  };
  for (const Fill &fill : fills) {
    SCOPED_TRACE(fill.name);
    auto child = testing_support::runInChild([&] {
      const Symbol first = fill.fill();
      // A known name is still found, and the program's own are still made.
      Symbol known;
      if (!Symbol::tryIntern(first.text(), known) || known != first)
        _exit(3);
      Symbol::intern(L"theProgramsOwnName");
      static const BuiltinCase cases[] = {
          {L"\"neverSeen0\" stringToSymbol \"pop\" stringToSymbol", "'pop'",
           "builtin_stringToSymbol: symbol table full"},
          {L"\"1 neverSeen2\" parse \"1 'neverSeen3'\" parse",
           "\"Parse Failed: No code generated\" false \"Parse Failed: No code generated\" false",
           ""},
      };
      CHECK_CASES(cases);
      EXPECT_TRUE(quip::readValueFile(String(valueFile.c_str())).isError());
      _exit(testing::Test::HasFailure() ? 4 : 0);
    });
    EXPECT_EQ(child.exitStatus, 0) << child.out << child.err;
    EXPECT_NE(child.err.find("symbol table full"), std::string::npos);
    EXPECT_NE(child.err.find("the symbol table is full; " + valueFile + " not read"),
              std::string::npos)
        << child.err;
  }
}

} // namespace
