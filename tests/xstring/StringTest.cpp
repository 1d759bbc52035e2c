/*
 * Exercises the wide-character String: lazy allocation and growth of its buffer, its three-way
 * compare codes, searching, in-place edits, thousand separators, case changes, splitting, path
 * splitting, number formatting and parsing, escaping, and narrow and UTF-8 conversion. Each test
 * builds its own strings. The separator test sets a process-wide separator to a comma and puts the
 * previous one back at its end, while the Numbers test expects commas without setting it. The
 * capacity expectations pin the allocation policy, so a change to growth shows up here first.
 */
#include "xstring/String.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <utility>

// A default String holds no buffer and reports capacity 0; c_str() on it reserves room for the
// terminator alone, so capacity becomes 1 while length stays 0.
TEST(String, DefaultAllocatesNothingUntilCStr) {
  String s;
  EXPECT_EQ(s.capacity(), 0u);
  EXPECT_STREQ(s.c_str(), L"");
  EXPECT_EQ(s.capacity(), 1u);
  EXPECT_EQ(s.length(), 0u);

  // Appending text, even empty text, reserves its terminator: the string then
  // counts as allocated and equals the empty text.
  String e;
  e.append(L"");
  EXPECT_EQ(e.capacity(), 1u);
  EXPECT_EQ(e.compare(L""), String::Equal);
  EXPECT_TRUE(e.startsWith(L""));
}

TEST(String, AppendGrowth) {
  String s;
  // Growth traced: one character into an empty string gives capacity 2 (character plus
  // terminator), a second doubles it to 4, then four more characters on "ab" need 2 + 4 + 1 = 7,
  // reserved exactly rather than doubled.
  s.append(L'a');
  EXPECT_EQ(s.capacity(), 2u);
  s.append(L'b');
  EXPECT_EQ(s.capacity(), 4u);
  s.append(L"cdef");
  EXPECT_EQ(s.capacity(), 7u); // exact reserve for text
  EXPECT_EQ(s, String(L"abcdef"));
  s.append(s); // appending itself survives the reallocation
  EXPECT_EQ(s, String(L"abcdefabcdef"));
}

TEST(String, CompareCodes) {
  struct Case {
    const wchar_t *a;
    const wchar_t *b;
    int code;
  } cases[] = {
      {L"", L"", String::Equal},     {L"", L"x", String::Less},
      {L"x", L"", String::Greater},  {L"abc", L"abd", String::Less},
      {L"b", L"a", String::Greater}, {L"same", L"same", String::Equal},
  };
  // compare returns the String::Less, Equal or Greater codes, checked here as ints; the empty text
  // sorts before any other.
  for (const Case &c : cases)
    EXPECT_EQ(String(c.a).compare(String(c.b)), c.code) << c.a << "|" << c.b;
  // A default String, with no buffer, still compares as the empty text.
  EXPECT_EQ(String().compare(L"a"), String::Less);
  // "0" gives true, like "yes", while "false" gives false.
  EXPECT_TRUE(String(L"yes").toBool());
  EXPECT_TRUE(String(L"0").toBool());
  EXPECT_FALSE(String(L"false").toBool());
}

TEST(String, Search) {
  String s(L"hello world");
  EXPECT_EQ(s.find(L'o'), 4);
  EXPECT_EQ(s.reverseFind(L'o'), 7);
  EXPECT_EQ(s.find(L"world"), 6);
  // An empty needle finds nothing (-1), though startsWith with the empty text is true for a
  // non-empty string.
  EXPECT_EQ(s.find(L""), -1);
  EXPECT_EQ(String().find(L"a"), -1);
  EXPECT_TRUE(s.startsWith(L""));
  // A default, unallocated String does not start with even the empty text, while one that had the
  // empty text appended does.
  EXPECT_FALSE(String().startsWith(L""));
  EXPECT_FALSE(String(L"ab").startsWith(L"abc"));
  EXPECT_EQ(s.count(L'l'), 3u);
}

TEST(String, EditInPlace) {
  String s(L"abc");
  // Inserting at the length (4 for "aXbc") appends; erase(0) then drops only the first character,
  // and replace turns the 'b' into 'z'.
  s.insert(1, L'X');
  EXPECT_EQ(s, String(L"aXbc"));
  s.insert(4, L'Y');
  EXPECT_EQ(s, String(L"aXbcY"));
  s.erase(0);
  EXPECT_EQ(s, String(L"XbcY"));
  s.replace(L'b', L'z');
  EXPECT_EQ(s, String(L"XzcY"));
}

// One separator before every group of three characters from the end, none
// right after a leading minus sign; the short, signed and long edges.
TEST(String, ThousandSeparatorsGoBeforeEachGroupOfThree) {
  // The separator is process-wide, so it is saved here and restored at the end.
  const wchar_t previous = String::thousandSeparator();
  String::setThousandSeparator(L',');
  const struct {
    const wchar_t *text;
    const wchar_t *grouped;
  } cases[] = {{L"", L""},
               {L"-", L"-"},
               {L"7", L"7"},
               {L"-123", L"-123"},
               {L"1234", L"1,234"},
               {L"-1234", L"-1,234"},
               {L"123456", L"123,456"},
               {L"--1234", L"--1,234"},
               {L"1234567890123456789012", L"1,234,567,890,123,456,789,012"}};
  for (const auto &c : cases) {
    String s(c.text);
    s.insertThousandSeparators();
    // The trace shows the input's length, as the wide texts cannot be streamed as they are.
    SCOPED_TRACE(int(std::wcslen(c.text)));
    EXPECT_EQ(s, String(c.grouped));
    const uint32_t length = String(c.text).length();
    // thousandSeparatorsIn predicts from the length how many separators the grouping adds: "-1234"
    // has length 5 and groups to length 6, so one.
    EXPECT_EQ(length + String::thousandSeparatorsIn(c.text, length), String(c.grouped).length());
  }
  String::setThousandSeparator(previous);
}

TEST(String, CaseTransforms) {
  String c(L"hello big world");
  // camelCase drops the spaces and capitalises each following word; humanize reverses it with a
  // capital first letter and lower-cased, spaced words.
  c.camelCase();
  EXPECT_EQ(c, String(L"helloBigWorld"));
  String h(L"helloBigWorld");
  h.humanize();
  EXPECT_EQ(h, String(L"Hello big world"));
  EXPECT_EQ(String(L"MiXed").lowerCased(), String(L"mixed"));
}

TEST(String, Split) {
  container::Vector<String> out;
  // Empty fields between adjacent separators are dropped, so "a,,b" gives two parts.
  String(L"a,,b").split(String(L","), out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], String(L"a"));
  EXPECT_EQ(out[1], String(L"b"));

  out.clear();
  // A quoted run is one part, kept with its quotes, even though it holds the separator.
  String(L"x \"a b\" y").split(String(L" "), out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1], String(L"\"a b\""));

  // The output is not cleared first.
  String(L"z").split(String(L" "), out);
  EXPECT_EQ(out.size(), 4u);
}

TEST(String, SplitPath) {
  String dir, name, ext(L"keep");
  // With no slash the directory is "."; with nothing after the last dot the extension is left as
  // it was, which is why ext starts as "keep"; with two dots only the last splits name from
  // extension.
  splitPath(String(L"file"), dir, name, ext);
  EXPECT_EQ(dir, String(L"."));
  EXPECT_EQ(name, String(L"file"));
  splitPath(String(L"dir/name."), dir, name, ext);
  EXPECT_EQ(dir, String(L"dir"));
  EXPECT_EQ(name, String(L"name"));
  EXPECT_EQ(ext, String(L"keep"));
  splitPath(String(L"a/b/c.tar.gz"), dir, name, ext);
  EXPECT_EQ(dir, String(L"a/b"));
  EXPECT_EQ(name, String(L"c.tar"));
  EXPECT_EQ(ext, String(L"gz"));
}

TEST(String, Numbers) {
  struct Case {
    float v;
    const wchar_t *text;
  } numbers[] = {{2.0f, L"2"},       {0.125f, L"0.125"}, {1.23456f, L"1.2346"},
                 {0.005f, L"0.005"}, {-3.0f, L"-3"},     {-0.5f, L"-0.5"}};
  // formatNumber writes 2.0 as "2", keeps at most four decimals and rounds, so 1.23456 gives
  // "1.2346".
  for (const Case &c : numbers)
    EXPECT_EQ(String::formatNumber(c.v), String(c.text)) << c.text;
  EXPECT_EQ(String::toString(10.0f), String(L"10"));
  EXPECT_EQ(String::toString(2.5f), String(L"2.5"));
  EXPECT_EQ(String::toString(-7), String(L"-7"));
  // toInt reads a leading number and stops at the first non-digit; with no digits it gives 0.
  EXPECT_EQ(String::toInt(L"42abc"), 42);
  EXPECT_EQ(String::toInt(L"abc"), 0);
  EXPECT_FLOAT_EQ(String::toFloat(L"1.5"), 1.5f);

  String big = String::toString(1234567);
  big.insertThousandSeparators();
  EXPECT_EQ(big, String(L"1,234,567"));
  String small = String::toString(123);
  small.insertThousandSeparators();
  EXPECT_EQ(small, String(L"123"));
  EXPECT_EQ(String::toStringWithSeparators(1000), String(L"1,000"));
  // The minus sign is not counted as a digit.
  const std::pair<int, const wchar_t *> negatives[] = {
      {-123, L"-123"}, {-1234, L"-1,234"}, {-123456, L"-123,456"}, {-1234567, L"-1,234,567"}};
  for (const auto &[value, text] : negatives)
    EXPECT_EQ(String::toStringWithSeparators(value), String(text)) << text;
}

TEST(String, Escape) {
  String s(L"a\nb\t\"q\" \\ 'x' nt");
  // Newline, tab, both quote kinds and the backslash are escaped; the plain letters "nt" are not.
  s.escape();
  EXPECT_EQ(s, String(L"a\\nb\\t\\\"q\\\" \\\\ \\'x\\' nt"));
}

TEST(String, Narrow) {
  container::Vector<char> bytes;
  // An empty String gives no bytes at all, not even a terminator, while "ab" gives three with the
  // trailing zero.
  String().toNarrow(bytes);
  EXPECT_EQ(bytes.size(), 0u);
  String(L"ab").toNarrow(bytes);
  ASSERT_EQ(bytes.size(), 3u);
  EXPECT_EQ(bytes[2], 0);
  EXPECT_EQ(String(bytes), String(L"ab"));
  container::Vector<char> utf8;
  // A character outside ASCII goes through UTF-8 and back unchanged.
  String(L"\x263A").toUtf8(utf8);
  EXPECT_EQ(String::fromUtf8(utf8.data()), String(L"\x263A"));
}
