#include "xstring/Symbol.h"
#include "xstring/TextCursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  Symbol::emptySymbol();
  Symbol found;
  EXPECT_TRUE(Symbol::find(L"alpha", found));
  EXPECT_EQ(found, alpha);
  Symbol kept = Symbol::intern(L"kept");
  found = kept;
  EXPECT_FALSE(Symbol::find(L"neverInternedBeforeThisFind", found));
  EXPECT_EQ(found, kept);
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
  filterSymbols(same, String(L" , ,"));
  EXPECT_EQ(same.size(), 4u);

  filterSymbols(list, String(L"RED block"));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], Symbol::intern(L"RedBlock"));

  container::Vector<Symbol> sorted;
  for (const wchar_t *t : {L"c", L"a", L"b", L"a"})
    sorted.push(Symbol::intern(t));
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

TEST(TextCursor, Context) {
  String text(L"first\nabcdef\n");
  TextCursor cursor(&text, String(L"src"));
  for (int i = 0; i < 9; ++i)
    cursor.next(); // "first\n" + "abc"
  EXPECT_EQ(cursor.contextText(), String(L"line 2\n> abcdef\n    ^\n"));
}
