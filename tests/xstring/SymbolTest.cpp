/*
 * Checks interned symbols and the text cursor. intern maps equal texts to one Symbol whatever
 * their source type, find looks a text up without adding it, identities survive the table growing,
 * and filterSymbols and sortSymbols work on vectors of symbols. The cursor tests step through text
 * one character at a time and check the line, column, location and context it reports. Interning
 * is process-wide, so each test interns what it relies on instead of counting on the order tests
 * run in.
 */
#include "xstring/Symbol.h"
#include "xstring/TextCursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A String and a wide literal intern to the same symbol; the default Symbol equals the empty one,
// and SYM gives the interned symbol too.
TEST(Symbol, Identity) {
  Symbol a = Symbol::intern(L"alpha");
  Symbol b = Symbol::intern(String(L"alpha"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.identity(), b.identity());
  EXPECT_NE(a, Symbol::intern(L"beta"));
  EXPECT_EQ(Symbol::emptySymbol(), Symbol::intern(L""));
  EXPECT_EQ(Symbol(), Symbol::emptySymbol());
  EXPECT_EQ(SYM(L"alpha"), a);
}

// find gives the interned copy of a text that has one and adds none.
TEST(Symbol, FindAddsNothing) {
  // Each test may run alone in its process: intern what it finds first.
  const Symbol alpha = Symbol::intern(L"alpha");
  // Called so that the empty text is interned before find is asked for it below, whichever tests
  // ran first.
  Symbol::emptySymbol();
  Symbol found;
  EXPECT_TRUE(Symbol::find(L"alpha", found));
  EXPECT_EQ(found, alpha);
  Symbol kept = Symbol::intern(L"kept");
  // found is preset to a known symbol so a failing find can be seen to leave it untouched.
  found = kept;
  EXPECT_FALSE(Symbol::find(L"neverInternedBeforeThisFind", found));
  EXPECT_EQ(found, kept);
  // A second failing find of the same text still fails, showing the first one interned nothing.
  EXPECT_FALSE(Symbol::find(L"neverInternedBeforeThisFind", found));
  EXPECT_TRUE(Symbol::find(L"", found));
  EXPECT_EQ(found, Symbol::emptySymbol());
}

// The table starts small and doubles as it fills: names interned before
// and across several doublings keep their identity and are found again.
TEST(Symbol, NamesOutliveTheTableGrowing) {
  const Symbol first = Symbol::intern(L"internedBeforeTheTableGrows");
  std::vector<Symbol> names;
  for (int i = 0; i < 20000; ++i)
    names.push_back(Symbol::intern((L"grown" + std::to_wstring(i)).c_str()));
  EXPECT_EQ(Symbol::intern(L"internedBeforeTheTableGrows"), first);
  // Every 997th name, 21 of them from 0 to 19,940, is checked both by find and by interning it
  // again.
  for (int i = 0; i < 20000; i += 997) {
    Symbol found;
    ASSERT_TRUE(Symbol::find((L"grown" + std::to_wstring(i)).c_str(), found)) << i;
    EXPECT_EQ(found, names[i]);
    EXPECT_EQ(Symbol::intern((L"grown" + std::to_wstring(i)).c_str()), names[i]);
  }
}

TEST(Symbol, FilterAndSort) {
  container::Vector<Symbol> list;
  for (const wchar_t *t : {L"RedBlock", L"blueBlock", L"redBall", L"green"})
    list.push(Symbol::intern(t));
  container::Vector<Symbol> same = list;
  // A filter of only spaces and commas has no words and leaves the list as it was.
  filterSymbols(same, String(L" , ,"));
  EXPECT_EQ(same.size(), 4u);

  // Every word must match, ignoring case: "RED block" keeps RedBlock but not redBall, which lacks
  // "block", or blueBlock, which lacks "red".
  filterSymbols(list, String(L"RED block"));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], Symbol::intern(L"RedBlock"));

  container::Vector<Symbol> sorted;
  for (const wchar_t *t : {L"c", L"a", L"b", L"a"})
    sorted.push(Symbol::intern(t));
  // Sorting is by text, ascending, with duplicates kept.
  sortSymbols(sorted);
  EXPECT_STREQ(sorted[0].text(), L"a");
  EXPECT_STREQ(sorted[1].text(), L"a");
  EXPECT_STREQ(sorted[2].text(), L"b");
  EXPECT_STREQ(sorted[3].text(), L"c");
}

TEST(TextCursor, ColumnsAndLines) {
  String text(L"ab\tc\nd");
  TextCursor cursor(&text, String(L"src"));
  cursor.next();
  EXPECT_EQ(cursor.column(), 1u);
  cursor.next();
  cursor.next();
  EXPECT_EQ(cursor.column(), 10u);
  cursor.next();
  cursor.next();
  EXPECT_EQ(cursor.line(), 2u);
  EXPECT_EQ(cursor.column(), 0u);
  cursor.next();
  EXPECT_EQ(cursor.column(), 1u);
  EXPECT_EQ(cursor.next(), 0);
  EXPECT_EQ(cursor.next(), 0);
  EXPECT_EQ(cursor.position(), text.length());
  EXPECT_EQ(cursor.locationText(), String(L"src line 2 character 2"));
}

// The line whole up to kLongestLineShown characters; a longer one as the
// characters on either side of the marker, "..." where it is cut.
TEST(TextCursor, Context) {
  // The expected texts below are built from these two limits.
  static_assert(TextCursor::kLongestLineShown == 200 && TextCursor::kShownAroundMarker == 100);
  auto blanks = [](size_t n) { return std::wstring(n, L' '); };
  const std::wstring a200(200, L'a'), b150(150, L'b'), c150(150, L'c');
  const struct {
    const char *name;
    std::wstring text;
    uint32_t read;
    std::wstring context;
  } cases[] = {
      {"a short line", L"first\nabcdef\n", 9, L"line 2\n> abcdef\n    ^\n"},
      {"a line at the limit", L"x\n" + a200 + L"\nz", 152,
       L"line 2\n> " + a200 + L"\n  " + blanks(149) + L"^\n"},
      {"one longer, near its start", a200 + L"b", 10,
       L"line 1\n> " + std::wstring(110, L'a') + L"...\n  " + blanks(9) + L"^\n"},
      {"inside a long line", L"x\n" + b150 + c150 + L"\ny", 153,
       L"line 2\n> ..." + std::wstring(99, L'b') + std::wstring(101, L'c') + L"...\n  " +
           blanks(102) + L"^\n"},
      // A tab counts 8, as in the column.
      {"at the end of a long line", a200 + L"\tb", 202,
       L"line 1\n> ..." + std::wstring(98, L'a') + L"\tb\n  " + blanks(109) + L"^\n"},
  };
  // Each case reads its count of characters with a fresh cursor, then compares the whole context
  // text.
  for (const auto &c : cases) {
    String text(c.text.c_str());
    TextCursor cursor(&text, String(L"src"));
    for (uint32_t i = 0; i < c.read; ++i)
      cursor.next();
    EXPECT_EQ(cursor.contextText(), String(c.context.c_str())) << c.name;
  }
}
