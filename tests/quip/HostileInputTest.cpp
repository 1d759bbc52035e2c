// Scripts and value files written to break the language: depth, size and
// crafted input. Each case builds its input here (10^5 deep or 10^6 wide) and
// must end with a correct result or a reported error, with no more than the
// default C stack.

#include "support/CraftedValueFiles.h"
#include "support/QuipTestSupport.h"

#include "file/BufferBinary.h"
#include "quip/Limits.h"
#include "quip/ScriptFile.h"
#include "quip/Serializer.h"
#include "quipbuiltins/SpawnBuiltins.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using quip::Array;
using quip::Dictionary;
using quip::Token;

// Both sizes are orders past the nesting limit, so any walk that recursed once per level or copied
// per element would show up as a crash or a stall rather than a wrong answer.
constexpr uint32_t kDeep = 100000;
constexpr uint32_t kWide = 1000000;

// [[[ ... [innermost] ... ]]] nested depth times.
Token deepArray(uint32_t depth, const Token &innermost = Token(), bool executable = false) {
  // The innermost array is counted as the first level, so depth 3 gives [[[innermost]]]. The
  // executable flag is applied at every level, which makes the result a procedure of procedures
  // when it is set.
  Array inner(1);
  inner.set(innermost, 0);
  Token value(inner, executable);
  for (uint32_t i = 1; i < depth; ++i) {
    Array outer(1);
    outer.set(value, 0);
    // Reassigning value drops the loop's old handle only after outer holds it, so no level is
    // freed while the chain is being built.
    value = Token(outer, executable);
  }
  return value;
}

// Builds depth dictionaries, each holding the previous value under the key inner, around a float.
// Depth 2 gives (inner: (inner: 1)).
Token deepDictionary(uint32_t depth) {
  Token value(1.0f);
  for (uint32_t i = 0; i < depth; ++i) {
    Dictionary d;
    d.set(Symbol::intern(L"inner"), value);
    value = Token(d);
  }
  return value;
}

// The innermost element of a chain made by deepArray.
const Token &innermost(const Token &value) {
  // Descends while the current array has one element and that element is an array. It returns
  // element 0 of the last array on the way, so deepArray(3, Token(1.0f)) gives the 1. The value
  // passed must be an array.
  const Token *t = &value;
  while (t->isArray() && t->array().count() == 1 && t->array()[0].isArray())
    t = &t->array()[0];
  return t->array()[0];
}

// Plain concatenation; repeat("[ ", 3) gives "[ [ [ ".
std::string repeat(const char *text, uint32_t n) {
  std::string out;
  for (uint32_t i = 0; i < n; ++i)
    out += text;
  return out;
}

// Texts are assembled as UTF-8 std::string and converted here, because the language entry points
// take String.
String wide(const std::string &text) { return String::fromUtf8(text.c_str()); }

// A value file: the header, then (by the case) the texts and the value.
using quiptest::ValueBytes;

// Each case constructs one of these directly, so the fixture's helpers are made public for the
// case lambdas. TestBody must be overridden for the class to be instantiable, and it is never run
// as a test.
class HostileInput : public quiptest::ScriptTest {
public:
  using ScriptTest::eval;
  using ScriptTest::manager;
  using ScriptTest::output;
  using ScriptTest::start;
  void TestBody() override {}
  // Sets the name in the manager's globals, so every script run on this fixture afterwards sees
  // it.
  void define(const wchar_t *name, const Token &value) {
    manager.globals().set(Symbol::intern(name), value);
  }
};

// The name serves as both the test's parameter name and its printed form, so it must be a valid
// test-name identifier.
struct Case {
  const char *name;
  std::function<void(HostileInput &)> run;
};

// Every case gets a fresh fixture, so nothing a case defines leaks into the next one.
const Case kCases[] = {
    {"PrintingADeepValueStopsAtTheNestingLimit",
     [](HostileInput &) {
       Token deep = deepArray(kDeep);
       String line = deep.toString();
       // Each find result is read as found when it is 0 or more, and as absent when it is below 0.
       EXPECT_GE(line.find(L"<<TOO DEEP>>"), 0);
       EXPECT_TRUE(line.startsWith(L"[[[["));
       EXPECT_GE(deep.toSortedString().find(L"<<TOO DEEP>>"), 0);
       EXPECT_GE(deep.toIndentedString().find(L"<<TOO DEEP>>"), 0);
       EXPECT_GE(deepDictionary(kDeep).toSortedString().find(L"<<TOO DEEP>>"), 0);
       // Up to the limit nothing is cut.
       EXPECT_LT(deepArray(quip::kMaxNesting + 1).toString().find(L"<<TOO DEEP>>"), 0);
     }},
    {"PrintingADeepValueBuiltAtRunTime",
     [](HostileInput &t) {
       // Each call of grow wraps a in a new one-element array, 100000 times over, so the chain is
       // built by the script, not by C++.
       std::string result =
           t.eval(L"a: [] def n: 100000 def "
                  L"grow: { n 0 > { b: [] def b a append a: b def n: n 1 - def grow } "
                  L"if } def grow a toString stringLength");
       // Printing stops at the limit, which leaves kMaxNesting+1 opening brackets, the
       // 12-character marker <<TOO DEEP>>, and as many closing brackets.
       EXPECT_EQ(result, std::to_string(2 * (quip::kMaxNesting + 1) + 12));
     }},
    {"ATypeErrorOnADeepValueNeedsNoStack",
     [](HostileInput &t) {
       t.define(L"deep", deepArray(kDeep));
       // The first run shows that the type error on the deep value leaves the script able to push
       // 7.
       EXPECT_EQ(t.eval(L"deep 1 + 7"), "7");
       std::string text = t.output(L"deep 1 +");
       EXPECT_NE(text.find("Type-check failed."), std::string::npos);
       // The report quotes the offending value, so its size stays below this bound only if the
       // printing of the value is cut.
       EXPECT_LT(text.size(), 2 * quip::kMaxReportLength);
     }},
    {"DeeplyNestedBracketsAreRefusedByTheBuilder",
     [](HostileInput &t) {
       // The builder refuses the arrays past the limit, but the script still ends with toString's
       // text on top.
       std::string text = repeat("[ ", kDeep) + "1" + repeat(" ]", kDeep) + " toString";
       quip::Interpreter *interpreter = t.start(wide(text).c_str());
       ASSERT_GT(interpreter->operands().count(), 0u);
       EXPECT_TRUE(interpreter->operands().last().isString());
       // kMaxNesting+1 levels reach the limit exactly, as the rows below show, so kMaxNesting+2 is
       // one level past it.
       const uint32_t over = uint32_t(quip::kMaxNesting) + 2;
       std::string printed = t.output(wide(repeat("[ ", over) + repeat(" ]", over)).c_str());
       EXPECT_NE(printed.find("builtin_makearray: nested too deeply"), std::string::npos);
     }},
    {"DictionariesNestedTooDeeplyAreRefusedWhereverTheDeepValueStands",
     [](HostileInput &t) {
       // An array of kMaxNesting levels: a container holding it nests to
       // the limit, one holding that goes past it.
       const uint32_t limit = uint32_t(quip::kMaxNesting);
       // Take a limit of 2 as an example: atLimit is "[ [ 1 ] ]" and over is "[ [ [ 1 ] ] ]".
       const std::string atLimit = repeat("[ ", limit) + "1" + repeat(" ]", limit);
       const std::string over = "[ " + atLimit + " ]";
       const struct {
         std::string pairs;
         bool refused;
       } rows[] = {
           {"k: " + atLimit, false},
           {"k: " + over, true},
           {"k: 1 j: " + over, true},
           {"k: " + over + " j: 1", true},
           {"k: " + atLimit + " k: " + over, true},
           // A deep key is refused for its depth before its type.
           {over + " 1", true},
           // More pairs than a record of few.
           {"a: 1 b: 2 c: 3 d: 4 e: 5 f: " + atLimit, false},
           {"a: 1 b: 2 c: 3 d: 4 e: 5 f: " + over, true},
       };
       for (const auto &row : rows) {
         // Each row builds a record, pops it and pushes 7. A refused row must name makedict, and
         // no row may report a type check in its place.
         std::string printed = t.output(wide("( " + row.pairs + " ) pop 7").c_str());
         EXPECT_EQ(printed.find("builtin_makedict: nested too deeply") != std::string::npos,
                   row.refused)
             << row.pairs.substr(0, 80) << "\n"
             << printed.substr(0, 400);
         EXPECT_EQ(printed.find("Type-check failed"), std::string::npos) << printed.substr(0, 400);
       }
     }},
    {"ReleasingDeepValuesNeedsNoStack",
     [](HostileInput &t) {
       { Token deep = deepArray(2 * kDeep); }
       { Token deep = deepDictionary(kDeep); }
       // The 2*kDeep chain's last holder here is the global, so redefining a lets go of the whole
       // chain through the manager.
       t.define(L"a", deepArray(2 * kDeep));
       t.define(L"a", Token(0.0f));
       // The script builds 100000 levels and then drops them with b: 0 def, so reaching the final
       // b shows that the release returned.
       EXPECT_EQ(t.eval(L"b: [] def n: 100000 def "
                        L"grow: { n 0 > { c: [] def c b append b: c def n: n 1 - def grow } "
                        L"if } def grow b: 0 def b"),
                 "0");
     }},
    {"ReleasingWideValuesOverAndOver",
     [](HostileInput &t) {
       // Records let go of by the hundred thousand, by the thousand, then by
       // the hundred thousand again.
       EXPECT_EQ(t.eval(L"make: { a: n array def i: 0 def fill } def "
                        L"fill: { i n < { a i (k: i) put i: i 1 + def fill } if } def "
                        L"n: 100000 def make a: 0 def n: 1000 def make a: 0 def "
                        L"n: 100000 def make a 99999 at k: lookup a: 0 def"),
                 "99999");
     }},
    {"NestedCountsInAValueFileAreBoundedByTheBytesLeft",
     [](HostileInput &) {
       // 1,000 nested headers in 405 KB, each count just under the bytes left.
       EXPECT_TRUE(quiptest::nestedHeaders().read().isError());
       // Counts past the end at every level, deep or shallow.
       for (int depth : {1000, 50, 1})
         EXPECT_TRUE(quiptest::nestedClaims(depth, 400000).read().isError()) << depth;

       // Nesting up to the limit reads; one more level is refused.
       for (int extra = 0; extra < 2; ++extra) {
         // Levels 0 through kMaxNesting+extra give kMaxNesting+1 arrays when extra is 0, and these
         // read. One more level is refused.
         ValueBytes chain = ValueBytes::withoutTexts();
         for (int level = 0; level <= quip::kMaxNesting + extra; ++level) {
           chain.bytes.push_back('[');
           chain.u32(1);
         }
         // A single leaf closes the chain, so the innermost array's count of 1 is met.
         chain.bytes.push_back('n');
         chain.u32(0);
         EXPECT_EQ(chain.read().isArray(), extra == 0);
       }

       // A wide array reads whole.
       ValueBytes wideFile = ValueBytes::withoutTexts();
       // The count claims kWide elements, and exactly kWide one-byte elements follow it, so no
       // count runs past the end of the file.
       wideFile.bytes.push_back('[');
       wideFile.u32(kWide);
       wideFile.bytes.resize(wideFile.bytes.size() + kWide, 'e');
       Token value = wideFile.read();
       ASSERT_TRUE(value.isArray());
       EXPECT_EQ(value.array().count(), kWide);
     }},
    {"SpawnToCompletionNestsToALimit",
     [](HostileInput &t) {
       // f spawns itself to completion without end, so only the nesting limit can stop it.
       ASSERT_TRUE(
           t.manager.defineProcedure(String(L"{ f } spawnToCompletion"), Symbol::intern(L"f")));
       std::string text = t.output(L"f");
       EXPECT_NE(text.find("builtin_spawnToCompletion: nested too deeply"), std::string::npos);
       // After the report the script still goes on and pushes 5.
       EXPECT_EQ(t.eval(L"f 5"), "5");
     }},
    {"ReportsOfHugeValuesAreCut",
     [](HostileInput &t) {
       // This array holds 10^6 floats, 0 through 999999.
       Array big(kWide);
       for (uint32_t i = 0; i < kWide; ++i)
         big.set(Token(float(i)), i);
       t.define(L"big", Token(big, false));
       // Five type errors in a row on the huge value must each be reported and passed, so that the
       // script reaches 3.
       EXPECT_EQ(t.eval(L"big 1 + big 1 + big 1 + big 1 + big 1 + 3"), "3");
       std::string text = t.output(L"big 1 +");
       // The quoted value is cut, ending in "...)", before the line naming its type.
       EXPECT_NE(text.find("...)\nis type 'array'"), std::string::npos);
       EXPECT_LT(text.size(), 2 * quip::kMaxReportLength);
     }},
    {"ReplaceAndBindWalkDeepAndWideValues",
     [](HostileInput &t) {
       Token deep = deepArray(kDeep, Token(1.0f));
       t.define(L"deep", deep);
       // replace is run through the global, and the check is made through the test's own handle on
       // the same chain.
       t.eval(L"deep 1 2 replace pop");
       EXPECT_TRUE(innermost(deep) == Token(2.0f));

       // This is wide rather than deep: kDeep separate one-element arrays, of which only the first
       // and last are checked.
       Array many(kDeep);
       for (uint32_t i = 0; i < kDeep; ++i) {
         Array one(1);
         one.set(Token(1.0f), 0);
         many.set(Token(one, false), i);
       }
       t.define(L"many", Token(many, false));
       t.eval(L"many 1 2 replace pop");
       EXPECT_TRUE(many[0].array()[0] == Token(2.0f));
       EXPECT_TRUE(many[kDeep - 1].array()[0] == Token(2.0f));

       // The executable chain carries the symbol x innermost, and bind must reach it through every
       // level to put in the global value 5.
       Token procedure = deepArray(kDeep, Token(Symbol::intern(L"x"), true), true);
       t.define(L"procedure", procedure);
       t.define(L"x", Token(5.0f));
       t.eval(L"procedure [ x: ] bind pop");
       EXPECT_TRUE(innermost(procedure) == Token(5.0f));
     }},
    {"WhatParsesAlsoCompilesAndReadsBack",
     [](HostileInput &) {
       const uint32_t limit = uint32_t(quip::kMaxNesting);
       // kMaxNesting levels of braces are the deepest that translate. The result must also survive
       // serialization and print the same after reading back.
       std::string text = repeat("{ ", limit) + "1" + repeat(" }", limit);
       Array code = quip::translate(wide(text), String(L"test"));
       ASSERT_EQ(code.count(), 1u);
       file::BufferBinary bytes;
       ASSERT_TRUE(quip::Serializer::writeBytes(Token(code, false), bytes));
       bytes.seek(0);
       Token back = quip::Serializer::readBytes(bytes);
       EXPECT_EQ(back.toString(), Token(code, false).toString());

       std::string deeper = "{ " + text + " }";
       // One more level of braces makes translation give an empty array. The errors are captured
       // here, so only the count is checked.
       quiptest::captureErrors(
           [&] { EXPECT_EQ(quip::translate(wide(deeper), String(L"test")).count(), 0u); });
     }},
    {"TheProcedureStackHasALimit",
     [](HostileInput &t) {
       // r calls itself before pushing anything, so the only way it can end is the procedure stack
       // report.
       std::string text = t.output(L"r: { r 1 } def r");
       EXPECT_NE(text.find("procedure stack overflow"), std::string::npos);
       // s calls itself twice per call, and it too must be finished once start returns.
       quip::Interpreter *interpreter = t.start(L"s: { s s } def s");
       EXPECT_TRUE(interpreter->isFinished());
     }},
    {"SortedKeysOfManyKeys",
     [](HostileInput &t) {
       const uint32_t n = 1 << 16;
       Dictionary d;
       std::vector<std::wstring> texts;
       for (uint32_t i = 0; i < n; ++i) {
         // The product wraps modulo 2^32 for i of 2 or more, which scatters the keys. For example,
         // i = 1 gives k427799. Repeats are possible, hence the unique below.
         std::wstring text = L"k" + std::to_wstring((i * 2654435761u) % 1000003u);
         texts.push_back(text);
         d.set(Symbol::intern(text.c_str()), Token(1.0f));
       }
       // The keys are ordered by text, not by number, so k10 comes before k9, and sortedKeys must
       // agree with this order.
       std::sort(texts.begin(), texts.end());
       texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
       t.define(L"d", Token(d));
       quip::Interpreter *interpreter = t.start(L"d sortedKeys");
       const Array &keys = interpreter->operands().last().array();
       ASSERT_EQ(keys.count(), texts.size());
       for (uint32_t i = 0; i < keys.count(); ++i)
         ASSERT_EQ(std::wstring(keys[i].symbol().text()), texts[i]);
     }},
    {"TextsOfAValueFileInternFastWhateverTheirHash",
     [](HostileInput &) {
       // Two-character texts that all land in one chain of a table of 10007
       // buckets hashed character by character, then one array naming each.
       const uint32_t n = 40000;
       ValueBytes file = quiptest::collidingTexts(n);
       Token value = file.read();
       ASSERT_TRUE(value.isArray());
       ASSERT_EQ(value.array().count(), n);
       // The first and last entries must be different symbols despite sharing one chain, and
       // interning must not truncate them.
       EXPECT_TRUE(value.array()[0] != value.array()[n - 1]);
       EXPECT_EQ(value.array()[n - 1].symbol().toString().length(), 2u);
     }},
    // Each procedure around the error says it with the line, which is cut
    // to a window around the marker.
    {"AParseErrorDeepInsideALongLineIsReportedShort",
     [](HostileInput &) {
       // The braces are never closed, so every enclosing procedure reports the same
       // 200000-character line.
       std::string text = repeat("{", uint32_t(quip::kMaxNesting)) + std::string(200000, 'x');
       std::string printed =
           quiptest::captureErrors([&] { quip::translate(wide(text), String(L"test")); });
       size_t reports = 0;
       for (size_t at = printed.find("parse error:"); at != std::string::npos;
            at = printed.find("parse error:", at + 1))
         ++reports;
       // The innermost's error, one from each other procedure, then
       // "translation failed".
       EXPECT_EQ(reports, size_t(quip::kMaxNesting) + 1);
       // Without the window, even a single report quoting the whole line would pass 200000
       // characters.
       EXPECT_LT(printed.size(), 1000000u);
     }},
    {"AnUnreadableCompiledFileIsReported",
     [](HostileInput &) {
       // The compiled file is one byte long and made unreadable, while the folder stays listable,
       // so that only the read of that file fails.
       testing_support::TempFolder dir;
       std::string source = dir.write("s.!", "1 2 +");
       std::string compiled = dir.write("s.!.bin", "!");
       chmod(dir.path("").c_str(), 0755);
       chmod(compiled.c_str(), 0);
       // As a user the file's mode applies to (root reads any file).
       EXPECT_EXIT(
           {
             if (geteuid() == 0 && setuid(65534) != 0)
               _exit(2);
             // The source is used instead.
             Array code = quip::loadScript(String::fromUtf8(source.c_str()));
             // A script gets an error token and a report.
             quip::ScriptManager manager(Symbol::intern(L"unreadable"));
             testing_support::boundSteps(manager);
             quip::Interpreter *interpreter = manager.spawn(Array(0));
             interpreter->push(Token(String::fromUtf8(compiled.c_str())));
             int error = 0;
             quip::builtin_deserialize(interpreter, &error);
             bool reported = error == 1 && interpreter->stackSize() == 1 &&
                             interpreter->operands().last().isError();
             _exit(code.count() == 3 && reported ? 0 : 1);
           },
           testing::ExitedWithCode(0), "");
     }},
};

// This lets gtest print a Case by its name instead of by its bytes.
void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

class HostileInputCases : public testing::TestWithParam<Case> {};

TEST_P(HostileInputCases, EndsWithAResultOrAReport) {
  // The fixture is built here, one per parameter, instead of by the test framework.
  HostileInput fixture;
  GetParam().run(fixture);
}

INSTANTIATE_TEST_SUITE_P(HostileInput, HostileInputCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) {
                           // The case's name becomes the generated test's name, so each case can
                           // be run and filtered on its own.
                           return std::string(info.param.name);
                         });

} // namespace
