#include "support/BuiltinCases.h"

#include "quipbuiltins/StringBuiltins.h"

#include <bit>
#include <cstdint>

using namespace quiptest;

namespace {

class StringBuiltins : public BuiltinTest {};

TEST_F(StringBuiltins, Results) {
  const BuiltinCase cases[] = {
      {L"\"%1 of %2 (%1)\" [3 \"apples\"] sprintf", "\"3 of apples (3)\"", ""},
      {L"\"100%%\" [] sprintf \"\" [1] sprintf", "\"100%\" \"\"", ""},
      // Strings bare, every other value in its printed form.
      {L"\"%1|%2|%3|%4\" [\"s\" go: [1] 2.5] sprintf", "\"s|\\'go\\'|[1]|2.5\"", ""},
      {L"\"%9\" [1 2 3 4 5 6 7 8 9] sprintf", "\"9\"", ""},
      {L"\"ab\" \"cd\" concat \"\" \"\" concat", "\"abcd\" \"\"", ""},
      {L"\"a,,b\" \",\" split \"\" \",\" split", "[\"a\" \"b\"] []", ""},
      // A double quote stops the separators cutting.
      {L"\"x \\\"y z\\\" w\" \" \" split", "[\"x\" \"\\\"y z\\\"\" \"w\"]", ""},
      // Separators at either end and in runs cut nothing empty; any of the
      // separator characters cuts; an unclosed quote keeps the rest whole; no
      // separators leave the whole string.
      {L"\";a; b;;\" \"; \" split \"a\\\"b;c\" \";\" split \"ab\" \"\" split",
       "[\"a\" \"b\"] [\"a\\\"b;c\"] [\"ab\"]", ""},
      {L"\"hello\" 1.9 substring \"hello\" -3 substring", "\"ello\" \"hello\"", ""},
      {L"\"hello\" 5 substring \"hello\" 99 substring", "\"\" \"\"", ""},
      {L"\"levelSelect\" humanize \"level10\" humanize \"HUD\" humanize",
       "\"Level Select\" \"Level 1 0\" \"H U D\"", ""},
      {L"\"a B\" humanize \"\" humanize", "\"A  B\" \"\"", ""},
      {L"\"hello World\" capitalize \"\" capitalize", "\"Hello World\" \"\"", ""},
      {L"\"hello\" stringLength \"\" stringLength", "5 0", ""},
      {L"\"1234567\" commaString \"123\" commaString \"1234\" commaString",
       "\"1,234,567\" \"123\" \"1,234\"", ""},
      // Signs and group edges, a number's short text, and a text too long to
      // be grouped on the stack.
      {L"\"-1234\" commaString \"-123\" commaString \"12345678\" commaString -1234567 toString "
       L"commaString \"--1234\" commaString "
       L"\"1234567890123456789012345678901234567890123456789012345678901234567890\" commaString",
       "\"-1,234\" \"-123\" \"12,345,678\" \"-1,234,567\" \"--1,234\" "
       "\"1,234,567,890,123,456,789,012,345,678,901,234,567,890,123,456,789,012,345,678,901,234,"
       "567,890\"",
       ""},
      {L"\"abc\" toString 3 toString 2.5 toString", "\"abc\" \"3\" \"2.5\"", ""},
      {L"go: toString go: executableMode toString", "\"\\'go\\'\" \"go\"", ""},
      {L"[\"a\"] toString", "\"[\\\"a\\\"]\"", ""},
      {L"go: symbolToString \"a b\" stringToSymbol", "\"go\" 'a b'", ""},
      {L"\"x\" stringToSymbol symbolToString", "\"x\"", ""},
      {L"\"3.5abc\" toNumber \"abc\" toNumber \"-2\" toNumber", "3.5 0 -2", ""},
      // Whole numbers take a shorter way in both directions; the results are
      // those of the printed form and of the scanner.
      {L"-0 toString -12 toString 16777216 toString 16777217 toString 100000000 toString",
       "\"0\" \"-12\" \"16777216\" \"16777216\" \"100000000\"", ""},
      {L"\"0012\" toNumber \"-0\" toNumber 1 swap / \"1234567\" toNumber \"12345678\" toNumber",
       "12 -inf 1234567 12345678", ""},
      {L"\" 7\" toNumber \"-\" toNumber \"7 \" toNumber \"-34\" toNumber", "7 0 7 -34", ""},
      // A string changed by a builtin leaves its copies (bound, in arrays,
      // on the stack) as they were.
      {L"s: \"ab\" def s \"c\" concat s s s concat s", "\"abc\" \"ab\" \"abab\" \"ab\"", ""},
      {L"a: [\"hi you\"] def a 0 at capitalize a", "\"Hi you\" [\"hi you\"]", ""},
      {L"\"1234\" dup commaString swap dup 1 index concat", "\"1,234\" \"1234\" \"12341234\"", ""},
      // A long text joined keeps room for more: joining to it again, once it
      // is bound, still leaves the bound copy as it was.
      {L"s: \"abcdefghijklmnopqrstuvwxyz\" \"0\" concat def t: s \"1\" concat def s \"2\" concat s "
       L"t",
       "\"abcdefghijklmnopqrstuvwxyz02\" \"abcdefghijklmnopqrstuvwxyz0\" "
       "\"abcdefghijklmnopqrstuvwxyz01\"",
       ""},
      // One separator cuts only at itself.
      {L"\"a,b;c\" \",\" split \"a,b;c\" \",;\" split", "[\"a\" \"b;c\"] [\"a\" \"b\" \"c\"]", ""},
      // Strings made after others were dropped hold only their own text.
      {L"\"abcdefgh ijk\" \" \" split pop \"xy\" 1 substring 12 toString \"\" \"\" concat",
       "\"y\" \"12\" \"\"", ""},
  };
  CHECK_CASES(cases);
}

TEST_F(StringBuiltins, Errors) {
  const BuiltinCase cases[] = {
      {L"sprintf", "", "builtin_sprintf: stack underflow"},
      {L"\"%d\" [1] sprintf", "", "builtin_sprintf: sprintf illegal argument index"},
      {L"\"%0\" [1] sprintf", "", "builtin_sprintf: sprintf illegal argument index"},
      {L"\"%2\" [1] sprintf", "", "builtin_sprintf: sprintf argument index out of bounds"},
      {L"\"xyz%\" [] sprintf", "", "builtin_sprintf: sprintf '%' character found at end of string"},
      {L"\"f\" \"a\" sprintf", "\"f\"",
       "builtin_sprintf: Type-check failed.  Argument 'args'\n(\"a\")\nis type 'string', should "
       "be type 'array'."},
      {L"1 [] sprintf", "",
       "builtin_sprintf: Type-check failed.  Argument 'format'\n(1)\nis type 'number', should be "
       "type 'string'."},
      {L"\"a\" concat", "", "builtin_concat: stack underflow"},
      {L"\"a\" 1 concat", "\"a\"",
       "builtin_concat: Type-check failed.  Argument 'str1'\n(1)\nis type 'number', should be "
       "type 'string'."},
      {L"1 \"a\" concat", "",
       "builtin_concat: Type-check failed.  Argument 'str0'\n(1)\nis type 'number', should be "
       "type 'string'."},
      {L"\"a\" 1 split", "\"a\"",
       "builtin_split: Type-check failed.  Argument 'separators'\n(1)\nis type 'number', should "
       "be type 'string'."},
      {L"\"a\" \"1\" substring", "\"a\"",
       "builtin_substring: Type-check failed.  Argument 'ix'\n(\"1\")\nis type 'string', should "
       "be type 'number'."},
      {L"1 humanize", "",
       "builtin_humanize: Type-check failed.  Argument 'str'\n(1)\nis type 'number', should be "
       "type 'string'."},
      {L"\"s\" symbolToString", "",
       "builtin_symbolToString: Type-check failed.  Argument 'token'\n(\"s\")\nis type 'string', "
       "should be type 'symbol'."},
      {L"s: stringToSymbol", "",
       "builtin_stringToSymbol: Type-check failed.  Argument 'token'\n('s')\nis type 'symbol', "
       "should be type 'string'."},
      {L"toString", "", "builtin_toString: stack underflow"},
      {L"1 toNumber", "",
       "builtin_toNumber: Type-check failed.  Argument 'str'\n(1)\nis type 'number', should be "
       "type 'string'."},
      {L"[] stringLength", "",
       "builtin_stringLength: Type-check failed.  Argument 'str'\n([])\nis type 'array', should "
       "be type 'string'."},
  };
  CHECK_CASES(cases);
}

// A line built piece by piece and rebound grows where it is; every copy
// taken along the way, and the name's own value until it is rebound, keeps
// the text it had.
TEST_F(StringBuiltins, CopiesOfALineBeingBuiltKeepTheirText) {
  EXPECT_EQ(eval(L"s: \"ab\" def t: s \"c\" concat def u: s \"d\" concat def s t u"),
            "\"ab\" \"abc\" \"abd\"");
  EXPECT_EQ(eval(L"l: \"\" def a: [ ] def "
                 L"add: { l: l \"w\" concat def a l append } def add add add a "
                 L"l \"x\" concat a 1 at \"y\" concat l"),
            "[\"w\" \"ww\" \"www\"] \"wwwx\" \"wwy\" \"www\"");
  EXPECT_EQ(eval(L"l: \"ab\" def l l concat l dup concat l"), "\"abab\" \"abab\" \"ab\"");
  // The literal a line starts from stays as written.
  EXPECT_EQ(eval(L"f: { \"<\" } def f \"a\" concat f \"b\" concat f"), "\"<a\" \"<b\" \"<\"");
}

// One separator and no quote in the source take a shorter way: separators at
// either end and in runs still cut nothing empty.
TEST_F(StringBuiltins, SplitAtOneSeparator) {
  EXPECT_EQ(eval(L"\",a,,bc,\" \",\" split \",,,\" \",\" split \"abc\" \",\" split"),
            "[\"a\" \"bc\"] [] [\"abc\"]");
  EXPECT_EQ(eval(L"\"a\\\"b,c\\\"\" \",\" split \"a\\\"b\" \"\\\"\" split"),
            "[\"a\\\"b,c\\\"\"] [\"a\\\"b\"]");
}

// Results are new strings: the arguments, and copies of them, keep their text.
TEST_F(StringBuiltins, ArgumentsAreNotChanged) {
  EXPECT_EQ(eval(L"\"abc\" dup capitalize"), "\"abc\" \"Abc\"");
  EXPECT_EQ(eval(L"\"1234\" dup commaString"), "\"1234\" \"1,234\"");
  EXPECT_EQ(eval(L"\"ab\" dup \"c\" concat"), "\"ab\" \"abc\"");
  // A string made executable comes back from toString and commaString (a
  // text grouped or too short to be, held in the token or on the heap) as a
  // plain string.
  for (const wchar_t *text :
       {L"\"s\" executableMode toString", L"\"1234\" executableMode commaString",
        L"\"-12\" executableMode commaString", L"\"-12345678\" executableMode commaString"}) {
    quip::Interpreter *in = start(text);
    EXPECT_FALSE(in->operands()[0].isExecutable()) << utf8(String(text));
  }
}

// Short words cut by split are held in the value itself: they compare, join,
// convert and print as every string does, with texts held either way, and
// changing a copy leaves the array's word as it was.
TEST_F(StringBuiltins, SplitWordsActAsStrings) {
  const BuiltinCase cases[] = {
      {L"w: \"ab cd ab\" \" \" split def w 0 at \"ab\" == \"ab\" w 0 at == w 0 at w 2 at == "
       L"w 0 at w 1 at == w 0 at \"ab\" !=",
       "true true true false false", ""},
      // A shorter, a longer and an empty text differ.
      {L"w: \"ab\" \" \" split def w 0 at \"abc\" == \"a\" w 0 at == w 0 at \"\" ==",
       "false false false", ""},
      // Eight characters are held in the value, nine are not; wide characters
      // are not either: each still equals its literal.
      {L"w: \"abcdefgh abcdefghi \u00e9t\u00e9 \u03c0r\" \" \" split def w 0 at \"abcdefgh\" == "
       L"w 1 at \"abcdefghi\" == w 2 at \"\u00e9t\u00e9\" == w 3 at \"\u03c0r\" == "
       L"w 3 at \"\u03c0\" == w 0 at stringLength w 1 at stringLength w 3 at stringLength",
       "true true true true false 8 9 2", ""},
      {L"w: \"add 12 -3.5 x\" \" \" split def w 0 at stringToSymbol w 1 at toNumber "
       L"w 2 at toNumber w 3 at toNumber w 0 at stringLength",
       "'add' 12 -3.5 0 3", ""},
      {L"w: \"ab cd\" \" \" split def w 0 at w 1 at concat w 0 at \"x\" concat w",
       "\"abcd\" \"abx\" [\"ab\" \"cd\"]", ""},
      {L"w: \"ab 1234 levelTen\" \" \" split def w 0 at capitalize w 1 at commaString "
       L"w 2 at humanize w 0 at 1 substring w 0 at toString w",
       "\"Ab\" \"1,234\" \"Level Ten\" \"b\" \"ab\" [\"ab\" \"1234\" \"levelTen\"]", ""},
      {L"w: \"ab cd\" \" \" split def w \"cd\" firstIndexOf \"%2-%1\" w sprintf "
       L"d: ( k: w 1 at ) def d k: lookup \"cd\" ==",
       "1 \"cd-ab\" true", ""},
      // A word joined onto and rebound grows as any string does.
      {L"w: \"ab\" \" \" split 0 at def v: w def w: w \"cdefghij\" concat def w v",
       "\"abcdefghij\" \"ab\"", ""},
  };
  CHECK_CASES(cases);
}

// A plain decimal takes a shorter way than the scanner; every text, taken
// that way or not, gives the scanner's number to the bit.
TEST_F(StringBuiltins, ToNumberGivesTheScannersNumber) {
  const wchar_t *texts[] = {L"0",
                            L"-0",
                            L"7",
                            L"-34",
                            L"0012",
                            L"16777216",
                            L"16777217",
                            L"123456789",
                            L"0.1",
                            L"-0.1",
                            L"2.5",
                            L"5.",
                            L".5",
                            L"-.5",
                            L"0.0000000001",
                            L"0.00000000001",
                            L"3.14159",
                            L"1677721.6",
                            L"0.3333333",
                            L"99.99",
                            L"1.0000001",
                            L"-0.0",
                            L"",
                            L"-",
                            L".",
                            L"-.",
                            L"+1",
                            L"--1",
                            L"1-",
                            L"1.2.3",
                            L" 7",
                            L"7 ",
                            L"1e3",
                            L"1E-2",
                            L"-2.5e+1",
                            L"1e40",
                            L"-1e40",
                            L"1e-50",
                            L"0x1A",
                            L"0x1p3",
                            L"inf",
                            L"-Infinity",
                            L"nan",
                            L"3.5abc",
                            L"abc",
                            L"12345678901234567890",
                            L"0.000000000000000000000000000000000000000000001"};
  for (const wchar_t *text : texts) {
    SCOPED_TRACE(utf8(String(text)));
    quip::Interpreter *in = start((String(L"\"") + text + L"\" toNumber").c_str());
    ASSERT_EQ(in->operands().count(), 1u);
    EXPECT_EQ(std::bit_cast<uint32_t>(in->operands()[0].number()),
              std::bit_cast<uint32_t>(String::toFloat(text)));
  }
}

// The shorter way takes only plain decimals it reads exactly, and gives the
// scanner's number for every one of them (decimals of up to nine digits,
// the point anywhere).
TEST(ReadPlainDecimal, TakesOnlyWhatItReadsAsTheScannerDoes) {
  const wchar_t *refused[] = {L"",     L"-",     L".",        L"-.",   L"+1",           L"--1",
                              L" 1",   L"1 ",    L"1e5",      L"0x1",  L"inf",          L"nan",
                              L"1..2", L"1.2.3", L"16777217", L"1.5x", L"0.00000000001"};
  for (const wchar_t *text : refused) {
    float value = 0;
    EXPECT_FALSE(quip::readPlainDecimal(text, value)) << utf8(String(text));
  }
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  int taken = 0, wrong = 0;
  for (int i = 0; i < 40000; ++i) {
    wchar_t text[16];
    uint32_t at = 0, digits = 1 + next(9), point = next(digits + 2);
    if (next(4) == 0)
      text[at++] = L'-';
    for (uint32_t d = 0; d < digits; ++d) {
      if (d == point)
        text[at++] = L'.';
      text[at++] = wchar_t(L'0' + next(10));
    }
    text[at] = 0;
    float value;
    if (!quip::readPlainDecimal(text, value))
      continue;
    ++taken;
    if (std::bit_cast<uint32_t>(value) != std::bit_cast<uint32_t>(String::toFloat(text)) &&
        wrong++ < 5)
      ADD_FAILURE() << utf8(String(text));
  }
  EXPECT_EQ(wrong, 0);
  // Most of the texts are short enough to be taken.
  EXPECT_GT(taken, 30000);
}

} // namespace
