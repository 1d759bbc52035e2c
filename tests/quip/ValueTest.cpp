#include "quip/Token.h"

#include "quip/KeyWarnings.h"
#include "quip/ReadContext.h"
#include "support/QuipTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace quip;

namespace {

Token number(float v) { return Token(v); }

TEST(Token, TruthOnlyKnowsTheSymbolFalse) {
  EXPECT_TRUE(Token().toBool());
  EXPECT_TRUE(number(0).toBool());
  EXPECT_TRUE(Token(L"").toBool());
  EXPECT_TRUE(Token(L"false").toBool());
  EXPECT_TRUE(Token(Array(0), false).toBool());
  EXPECT_TRUE(Token(trueSymbol(), true).toBool());
  EXPECT_FALSE(Token(falseSymbol(), true).toBool());
  EXPECT_FALSE(Token(falseSymbol(), false).toBool());
}

TEST(Token, Equality) {
  EXPECT_NE(Token(), Token());
  EXPECT_EQ(number(1), number(1));
  EXPECT_NE(number(1), Token(L"1"));
  EXPECT_EQ(Token(L"abc"), Token(L"abc"));
  EXPECT_NE(Token(L"abc"), Token(Symbol::intern(L"abc"), false));
  EXPECT_EQ(Token(Symbol::intern(L"abc"), false), Token(Symbol::intern(L"abc"), true));
  Array a(1), b(1);
  a.set(number(1), 0);
  b.set(number(1), 0);
  EXPECT_NE(Token(a, false), Token(b, false));
  EXPECT_EQ(Token(a, false), Token(a, true));
  Dictionary d;
  EXPECT_EQ(Token(d), Token(Dictionary(d)));
  EXPECT_NE(Token(d), Token(Dictionary()));
}

TEST(Token, CopiesFollowOwnership) {
  Token s(L"text");
  Token t(s);
  t.string().append(L'!');
  EXPECT_EQ(s.string(), String(L"text"));

  Array a(0);
  Token x(a, false);
  Token y = x;
  y.array().append(number(7));
  EXPECT_EQ(x.array().count(), 1u);
  EXPECT_EQ(a.references(), 3u);
  y.release();
  EXPECT_TRUE(y.isError());
  EXPECT_EQ(a.references(), 2u);

  Token self(L"same");
  self = self;
  EXPECT_EQ(self, Token(L"same"));
}

TEST(Array, AppendGrowsByDoubling) {
  Array a(0);
  EXPECT_EQ(a.capacity(), 0u);
  a.append(number(1));
  EXPECT_EQ(a.capacity(), 2u);
  a.append(number(2));
  a.append(number(3));
  EXPECT_EQ(a.capacity(), 4u);
  EXPECT_EQ(a.count(), 3u);
  // Appending an element of the same array survives the block moving.
  a.append(a[0]);
  a.append(a[1]);
  EXPECT_EQ(a.capacity(), 8u);
  EXPECT_EQ(a[4], number(2));
  a.reserve(2);
  EXPECT_EQ(a.count(), 2u);
  EXPECT_EQ(a.capacity(), 2u);
}

TEST(Array, RemoveFastMovesTheLast) {
  Array a(0);
  for (const wchar_t *s : {L"a", L"b", L"c"})
    a.append(Token(s));
  a.removeFast(0);
  ASSERT_EQ(a.count(), 2u);
  EXPECT_EQ(a[0], Token(L"c"));
  EXPECT_EQ(a[1], Token(L"b"));
}

TEST(Dictionary, SharedBodiesAndClear) {
  Dictionary one;
  Dictionary two(one);
  Symbol key = Symbol::intern(L"key");
  one.set(key, number(1));
  ASSERT_NE(two.lookup(key), nullptr);
  two.clear();
  EXPECT_EQ(two.lookup(key), nullptr);
  EXPECT_NE(one.lookup(key), nullptr);
  EXPECT_TRUE(two.isEmpty());
}

TEST(Dictionary, FrozenRefusesNewKeysOnly) {
  Dictionary d;
  Symbol a = Symbol::intern(L"a"), b = Symbol::intern(L"b");
  d.set(a, number(1));
  d.freeze();
  EXPECT_TRUE(d.set(a, number(2)));
  EXPECT_FALSE(d.set(b, number(3)));
  EXPECT_EQ(*d.lookup(a), number(2));
  EXPECT_EQ(d.lookup(b), nullptr);
}

// Keys whose hashes fall into distinct (or one) buckets of an 11-bucket table.
container::Vector<Symbol> keysByBucket(bool distinct, uint32_t n) {
  container::Vector<Symbol> out;
  container::Vector<uint32_t> used;
  for (int i = 0; out.size() < n; ++i) {
    Symbol s = Symbol::intern(String::format(L"growKey%d", i));
    uint32_t bucket = container::hash(s) % 11;
    if (distinct ? used.indexOf(bucket) >= 0 : (!used.isEmpty() && used[0] != bucket))
      continue;
    used.push(bucket);
    out.push(s);
  }
  return out;
}

TEST(Dictionary, GrowsOnUsedBuckets) {
  Dictionary spread;
  for (Symbol s : keysByBucket(true, 6))
    spread.set(s, number(1));
  EXPECT_EQ(spread.bucketCount(), 22u);
  EXPECT_EQ(spread.growThreshold(), 11u);
  EXPECT_EQ(spread.count(), 6u);
  for (Symbol s : keysByBucket(true, 6))
    EXPECT_NE(spread.lookup(s), nullptr);

  Dictionary crowded;
  for (Symbol s : keysByBucket(false, 6))
    crowded.set(s, number(1));
  EXPECT_EQ(crowded.bucketCount(), 11u);
  EXPECT_EQ(crowded.usedBuckets(), 1u);

  // Keys come newest first within a bucket; removal empties the bucket.
  Array keys = crowded.keys();
  container::Vector<Symbol> inserted = keysByBucket(false, 6);
  ASSERT_EQ(keys.count(), 6u);
  // Made at the count of keys, not of the buckets they share: no block
  // grown past it (an empty dictionary makes an empty array).
  EXPECT_EQ(keys.capacity(), 6u);
  EXPECT_EQ(Dictionary().keys().count(), 0u);
  EXPECT_TRUE(keys[0].isExecutable());
  EXPECT_EQ(keys[0].symbol(), inserted[5]);
  for (Symbol s : inserted)
    EXPECT_TRUE(crowded.remove(s));
  EXPECT_TRUE(crowded.isEmpty());
  EXPECT_FALSE(crowded.remove(inserted[0]));
}

// A value of another type is never handed to a reader that expects one
// type: it is said, with the reading scopes that are open, and counts as
// absent.
TEST(Dictionary, LookupTypedRefusesAndSaysAnotherType) {
  Symbol key = Symbol::intern(L"texture");
  Array list(1);
  list.set(number(1), 0);
  Dictionary inner;
  const struct {
    Token value;
    Type expected;
    const char *said;
  } cases[] = {
      {number(9), TYPE_SYMBOL, "texture: 9.\nValue 9 is type 'number', should be type 'symbol'."},
      {Token(L"hostile"), TYPE_SYMBOL, "is type 'string', should be type 'symbol'."},
      {Token(Symbol::intern(L"red"), false), TYPE_ARRAY,
       "is type 'symbol', should be type 'array'."},
      {Token(list, false), TYPE_DICTIONARY, "is type 'array', should be type 'dictionary'."},
      {Token(inner), TYPE_NUMBER, "is type 'dictionary', should be type 'number'."},
      {Token(), TYPE_STRING, "is type 'error', should be type 'string'."},
  };
  String file(L"config/billboards.!"), object(L"blockRedSingle");
  for (const auto &c : cases) {
    Dictionary d;
    d.set(key, c.value);
    std::string said = quiptest::captureErrors([&] {
      quip::ReadContext reading(file);
      quip::ReadContext definition(object);
      EXPECT_EQ(d.lookupTyped(key, c.expected), nullptr) << c.said;
    });
    EXPECT_NE(said.find("config/billboards.!: blockRedSingle: texture: "), std::string::npos)
        << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    // The value of the right type is returned as it stands, without a word.
    d.set(key, c.value);
    said = quiptest::captureErrors(
        [&] { EXPECT_EQ(d.lookupTyped(key, c.value.type()), d.lookup(key)); });
    EXPECT_EQ(said, "");
  }
  // No scope open: the key leads the line; an absent key is not said.
  Dictionary d;
  d.set(key, number(3));
  std::string said = quiptest::captureErrors([&] {
    EXPECT_EQ(d.lookupTyped(key, TYPE_ARRAY), nullptr);
    EXPECT_EQ(d.lookupTyped(Symbol::intern(L"absent"), TYPE_ARRAY), nullptr);
  });
  EXPECT_NE(said.find("\ntexture: 3.\n"), std::string::npos) << said;
  EXPECT_EQ(said.find("absent"), std::string::npos) << said;
}

#if CORVANE_CHECK_TAGS
// A read that skipped the tag test ends the program where it happens, so a
// test that reaches it fails instead of taking a number's bits for a name.
TEST(TokenDeathTest, APayloadReadAsAnotherTypeEndsTheProgram) {
  Token five(5.0f);
  Token text(L"hostile");
  EXPECT_DEATH((void)five.symbol(), "a value of type 'number' read as type 'symbol'");
  EXPECT_DEATH((void)text.symbol(), "a value of type 'string' read as type 'symbol'");
  EXPECT_DEATH((void)five.array(), "read as type 'array'");
  EXPECT_DEATH((void)five.dictionary(), "read as type 'dictionary'");
  EXPECT_DEATH((void)text.number(), "a value of type 'string' read as type 'number'");
  EXPECT_DEATH((void)five.string(), "read as type 'string'");
}
#endif

// The name and scalar readers take only their own type: a payload read as
// another type's would be another value.
TEST(Dictionary, LookupHelpersTakeOnlyTheirType) {
  Symbol key = Symbol::intern(L"centered");
  Dictionary d;
  d.set(key, number(5));
  Symbol name = Symbol::intern(L"kept");
  uint32_t bits = 7;
  std::string said = quiptest::captureErrors([&] {
    EXPECT_FALSE(lookupSymbol(d, key, TYPE_SYMBOL, name));
    d.set(key, Token(L"x"));
    EXPECT_FALSE(lookupScalar(d, key, TYPE_NUMBER, bits));
  });
  EXPECT_EQ(name, Symbol::intern(L"kept"));
  EXPECT_EQ(bits, 7u);
  EXPECT_NE(said.find("should be type 'symbol'"), std::string::npos) << said;
  EXPECT_NE(said.find("should be type 'number'"), std::string::npos) << said;
}

// A truth test reads no payload but a symbol's, so every reader of a truth
// value takes a value of any type, as the language does: only the symbol
// "false" is false. Nothing is said but for a symbol that is neither word.
TEST(Dictionary, TruthReadersTakeEveryValue) {
  Dictionary inner;
  inner.set(Symbol::intern(L"k"), number(1));
  struct Case {
    const char *label;
    Token value;
    bool truth;
    bool said;
  };
  const Case cases[] = {
      {"number 1", number(1), true, false},
      {"number 0", number(0), true, false},
      {"not finite", number(-std::numeric_limits<float>::infinity()), true, false},
      {"string", Token(L"false"), true, false},
      {"empty string", Token(L""), true, false},
      {"array", Token(Array(0), false), true, false},
      {"dictionary", Token(inner), true, false},
      {"error", Token(), true, false},
      {"true", Token(trueSymbol(), false), true, false},
      {"executable false", Token(falseSymbol(), true), false, false},
      {"false", Token(falseSymbol(), false), false, false},
      {"another symbol", Token(Symbol::intern(L"maybe"), false), true, true},
  };
  const Symbol key = Symbol::intern(L"centered");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    Dictionary d;
    d.set(key, c.value);
    for (bool start : {false, true}) {
      bool looked = !start, keyed = !start, got = !start;
      std::string said = quiptest::captureErrors([&] {
        EXPECT_TRUE(lookupBool(d, key, TYPE_SYMBOL, looked));
        EXPECT_TRUE(readTruthKey(d, key, keyed, String(L"w.!: o")));
      });
      EXPECT_EQ(c.value.get(got), c.truth);
      EXPECT_EQ(looked, c.truth);
      EXPECT_EQ(keyed, c.truth);
      EXPECT_EQ(got, c.truth);
      if (c.said) {
        EXPECT_NE(said.find("centered: 'maybe' is neither true nor false; read as true."),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("w.!: o: \"centered\" is neither true nor false: 'maybe'"),
                  std::string::npos)
            << said;
      } else {
        EXPECT_EQ(said, "");
      }
    }
  }
  // An absent key is false and leaves the value as it was.
  Dictionary empty;
  bool kept = true;
  EXPECT_FALSE(lookupBool(empty, key, TYPE_SYMBOL, kept));
  EXPECT_FALSE(readTruthKey(empty, key, kept, String(L"w.!: o")));
  EXPECT_TRUE(kept);
}

// A long name is cut in a report's line; scopes nested past the first few
// keep the file and the innermost names.
TEST(ReadContext, NamesAreCutAndDeepScopesKeepTheFile) {
  const std::wstring ten(10u << 20, L'x');
  String longName(ten.c_str());
  String shown = shownName(longName);
  EXPECT_EQ(shown.length(), kMaxNameShown + 3);
  EXPECT_TRUE(shown.endsWith(L"..."));
  EXPECT_EQ(shownName(String(L"short")), String(L"short"));

  EXPECT_EQ(ReadContext::owner(), String(L""));
  String file(L"worlds/deep.!");
  std::vector<String> names;
  for (int i = 0; i < 40; ++i)
    names.push_back(String::format(L"o%d", i));
  {
    ReadContext reading(file);
    std::vector<std::unique_ptr<ReadContext>> scopes;
    for (const String &n : names)
      scopes.push_back(std::make_unique<ReadContext>(n));
    String owner = ReadContext::owner();
    EXPECT_TRUE(owner.startsWith(L"worlds/deep.!: ...: ")) << quiptest::utf8(owner);
    EXPECT_TRUE(owner.endsWith(L": o38: o39")) << quiptest::utf8(owner);
    ReadContext named(longName);
    EXPECT_LT(ReadContext::owner().length(), 16 * (kMaxNameShown + 5));
  }
  EXPECT_EQ(ReadContext::owner(), String(L""));
}

TEST(Dictionary, MergeIntoSharedBodyDoesNothing) {
  Dictionary d;
  d.set(Symbol::intern(L"a"), number(1));
  Dictionary same(d);
  d.merge(same);
  EXPECT_EQ(d.count(), 1u);
  Dictionary other;
  other.set(Symbol::intern(L"b"), number(2));
  d.merge(other);
  EXPECT_EQ(d.count(), 2u);
}

// The readers test the tag (and the shape of arrays) and leave the target
// alone on a mismatch instead of taking the payload as a pointer.
TEST(TokenReaders, LeaveTargetOnMismatch) {
  Token n = number(2.75f);
  Token s(L"text");

  String text(L"kept");
  EXPECT_FALSE(n.get(text));
  EXPECT_EQ(text, String(L"kept"));
  EXPECT_TRUE(s.get(text));
  EXPECT_EQ(text, String(L"text"));

  Array array(0);
  EXPECT_FALSE(n.get(array));
  EXPECT_EQ(array.references(), 1u);
  Dictionary dictionary;
  EXPECT_FALSE(s.get(dictionary));

  float f = 1;
  EXPECT_FALSE(s.get(f));
  EXPECT_EQ(f, 1);
  int i = 9;
  EXPECT_EQ(s.get(i), 9);
  EXPECT_EQ(n.get(i), 2);
  unsigned u = 5;
  EXPECT_EQ(number(-1.5f).get(u), 0xFFFFFFFFu);
  bool b = true;
  EXPECT_TRUE(n.get(b));
  EXPECT_FALSE(Token(falseSymbol(), false).get(b));

  Range range(1, 2);
  EXPECT_FALSE(n.get(range));
  Array one(1);
  one.set(number(4), 0);
  EXPECT_FALSE(Token(one, false).get(range));
  Array mixed(2);
  mixed.set(number(4), 0);
  mixed.set(Token(L"x"), 1);
  EXPECT_FALSE(Token(mixed, false).get(range));
  EXPECT_EQ(range.low, 1);
  Token pair;
  toToken(Range(5, 2), pair);
  EXPECT_TRUE(pair.get(range));
  EXPECT_EQ(range.low, 5);
  EXPECT_EQ(range.high, 2);
}

TEST(TokenReaders, LookupHelpers) {
  Dictionary d;
  Symbol loop = Symbol::intern(L"loop"), speed = Symbol::intern(L"speed");
  d.set(loop, boolToken(false));
  d.set(speed, number(1.5f));
  bool flag = true;
  EXPECT_TRUE(lookupBool(d, loop, TYPE_SYMBOL, flag));
  EXPECT_FALSE(flag);
  EXPECT_FALSE(lookupBool(d, Symbol::intern(L"absent"), TYPE_SYMBOL, flag));
  uint32_t bits = 0;
  EXPECT_TRUE(lookupScalar(d, speed, TYPE_NUMBER, bits));
  float back;
  std::memcpy(&back, &bits, 4);
  EXPECT_EQ(back, 1.5f);
}

TEST(TypeCheck, Message) {
  String message = typeCheckMessage(L"rhs", Token(L"a"), TYPE_NUMBER);
  EXPECT_EQ(message, String(L"Type-check failed.  Argument 'rhs'\n(\"a\")\nis type 'string', "
                            L"should be type 'number'."));
  EXPECT_EQ(String(typeName(9)), String(L"unknown"));
}

} // namespace

namespace {

// Buckets are chosen by multiplication; it must agree with the remainder.
TEST(Dictionary, BucketChoiceIsTheRemainder) {
  uint32_t hash = 12345;
  for (uint32_t count = 11; count < (1u << 30); count *= 2) {
    DictionaryTable body{};
    body.bucketCount = count;
    body.reciprocal = DictionaryTable::reciprocalOf(count);
    for (int i = 0; i < 10000; ++i) {
      hash = hash * 1664525u + 1013904223u;
      ASSERT_EQ(body.bucketOf(hash), hash % count);
    }
    for (uint32_t edge : {0u, 1u, count - 1, count, count + 1, 0xFFFFFFFFu})
      ASSERT_EQ(body.bucketOf(edge), edge % count);
  }
}

// Entries are reused by the thread that frees them: dictionaries filled on
// threads that have ended, emptied and refilled on others, keep every value.
TEST(Dictionary, EntriesOutliveTheThreadsThatMadeThem) {
  auto key = [](int i) { return Symbol::intern((L"k" + std::to_wstring(i)).c_str()); };
  Dictionary kept;
  std::thread filler([&] {
    Dictionary scratch;
    for (int i = 0; i < 1000; ++i) {
      kept.set(key(i), number(float(i)));
      scratch.set(key(i), number(-1));
    }
  });
  filler.join();
  for (int i = 0; i < 1000; i += 2)
    EXPECT_TRUE(kept.remove(key(i)));
  std::thread refiller([&] {
    Dictionary other;
    for (int i = 0; i < 1500; ++i)
      other.set(key(i), number(float(2 * i)));
    for (int i = 0; i < 1500; ++i)
      ASSERT_EQ(other.lookup(key(i))->number(), float(2 * i));
  });
  refiller.join();
  for (int i = 0; i < 1000; ++i) {
    Token *value = kept.lookup(key(i));
    if (i % 2) {
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(value->number(), float(i));
    } else {
      EXPECT_EQ(value, nullptr);
    }
  }
}

// Keyed accesses remember what they learnt for the next access to the same
// key: through removals, re-insertions and growth the answers stay those of a
// plain map, and those of the name look-up.
TEST(Dictionary, KeyedAccessesMatchAPlainMap) {
  constexpr int kKeys = 300;
  std::vector<Symbol> keys;
  for (int i = 0; i < kKeys; ++i)
    keys.push_back(Symbol::intern((L"key" + std::to_wstring(i)).c_str()));
  Dictionary d;
  std::map<int, float> model;
  uint32_t x = 1;
  int k = 0;
  for (int step = 0; step < 20000; ++step) {
    x = x * 1103515245u + 12345u;
    // Half the time the same key again, as scripts do.
    if ((x >> 28) & 1)
      k = int((x >> 8) % kKeys);
    switch ((x >> 20) % 3) {
    case 0:
      d.set(keys[k], number(float(step)));
      model[k] = float(step);
      break;
    case 1:
      EXPECT_EQ(d.remove(keys[k]), model.erase(k) == 1);
      break;
    default:
      break;
    }
    Token *found = d.find(keys[k]);
    ASSERT_EQ(found, d.lookup(keys[k]));
    auto known = model.find(k);
    ASSERT_EQ(found != nullptr, known != model.end()) << "step " << step;
    if (found) {
      ASSERT_EQ(found->number(), known->second) << "step " << step;
    }
  }
  for (int i = 0; i < kKeys; ++i)
    EXPECT_EQ(d.find(keys[i]) != nullptr, model.count(i) == 1);
}

// Two dictionaries show the same keys in the same order, the same counts and
// the same values.
void expectSameDictionary(const Dictionary &table, const Dictionary &body,
                          const std::vector<Symbol> &keys, const std::string &where) {
  Array tableKeys = table.keys(), bodyKeys = body.keys();
  ASSERT_EQ(tableKeys.count(), bodyKeys.count()) << where;
  for (uint32_t i = 0; i < tableKeys.count(); ++i)
    ASSERT_EQ(tableKeys[i].symbol(), bodyKeys[i].symbol()) << where << ", key " << i;
  EXPECT_EQ(table.count(), body.count()) << where;
  EXPECT_EQ(table.isEmpty(), body.isEmpty()) << where;
  EXPECT_EQ(table.bucketCount(), body.bucketCount()) << where;
  EXPECT_EQ(table.usedBuckets(), body.usedBuckets()) << where;
  EXPECT_EQ(table.growThreshold(), body.growThreshold()) << where;
  for (Symbol key : keys) {
    const Token *inTable = table.lookup(key);
    const Token *inBody = body.lookup(key);
    ASSERT_EQ(inBody, body.find(key)) << where;
    ASSERT_EQ(inTable != nullptr, inBody != nullptr) << where << ", " << key.text();
    if (inTable) {
      ASSERT_EQ(inTable->number(), inBody->number()) << where;
    }
  }
}

// A dictionary made with room for a few keys holds them in its body until it
// must become a table (a key the table would grow for, one past its room,
// its going onto a dictionary stack): through insertions, replacements,
// removals and a freeze it shows what a dictionary that was a table all
// along shows, before and after the change.
TEST(Dictionary, KeysHeldInTheBodyBehaveAsTheTable) {
  std::vector<Symbol> keys;
  for (int i = 0; i < 14; ++i)
    keys.push_back(Symbol::intern((L"bodyKey" + std::to_wstring(i)).c_str()));
  uint32_t stepsInBody = 0;
  for (uint32_t room : {0u, 2u, 3u, 5u, 8u}) {
    uint32_t x = room + 7;
    for (int round = 0; round < 150; ++round) {
      Dictionary table, body(Dictionary::Room{room});
      EXPECT_TRUE(body.keepsKeysInBody());
      for (int step = 0; step < 24; ++step) {
        x = x * 1103515245u + 12345u;
        Symbol key = keys[(x >> 8) % keys.size()];
        std::string where = "room " + std::to_string(room) + ", round " + std::to_string(round) +
                            ", step " + std::to_string(step);
        if (step == 16 && round % 4 == 0) {
          table.freeze();
          body.freeze();
        }
        if ((x >> 20) % 3 != 0)
          ASSERT_EQ(table.set(key, number(float(step))), body.set(key, number(float(step))))
              << where;
        else
          ASSERT_EQ(table.remove(key), body.remove(key)) << where;
        stepsInBody += body.keepsKeysInBody() ? 1 : 0;
        expectSameDictionary(table, body, keys, where);
      }
      if (round % 5 == 0) {
        body.enterScope();
        EXPECT_FALSE(body.keepsKeysInBody());
        expectSameDictionary(table, body, keys, "entered a scope");
        body.leaveScope();
      }
    }
  }
  // Most of these dictionaries kept their keys in the body for a while.
  EXPECT_GT(stepsInBody, 2000u);
}

// Texts let go are reused: a new string holds only its own characters.
TEST(Token, NewStringsHoldOnlyTheirOwnText) {
  for (int round = 0; round < 3; ++round) {
    std::vector<Token> dropped;
    for (int i = 0; i < 3000; ++i)
      dropped.emplace_back(L"a text of some length");
    dropped.clear();
    Token empty(L"", 0);
    Token cut(L"abcdef", 3);
    Token moved{String(L"xy")};
    Token copied{String(L"z")};
    EXPECT_EQ(std::as_const(empty).string().length(), 0u);
    EXPECT_STREQ(std::as_const(empty).string().c_str(), L"");
    EXPECT_STREQ(std::as_const(cut).string().c_str(), L"abc");
    EXPECT_STREQ(std::as_const(moved).string().c_str(), L"xy");
    EXPECT_STREQ(std::as_const(copied).string().c_str(), L"z");
  }
}

// A text extended while shared is copied first; extended alone, in place.
TEST(Token, ExtendingASharedTextLeavesItsCopies) {
  Token a(L"abc");
  Token b(a);
  b.stringToExtend(3).append(L"def");
  EXPECT_STREQ(std::as_const(a).string().c_str(), L"abc");
  EXPECT_STREQ(std::as_const(b).string().c_str(), L"abcdef");
  const wchar_t *before = std::as_const(b).string().c_str();
  b.stringToExtend(0).append(L"");
  EXPECT_EQ(std::as_const(b).string().c_str(), before);
}

// Characters added to a text that other holders share go past the length
// each of them keeps: they read, compare, print and copy their own text, a
// holder adding to its text after another has takes its own first, and a
// holder left alone drops what others added.
TEST(Token, AddingToASharedTextLeavesEveryOtherHolderItsText) {
  // Long enough to be given room to grow (short texts are kept exact).
  const String start(L"the start of a line of words");
  Token line(start);
  line.appendText(L"cd", 2);
  Token kept(line);
  const wchar_t *block = std::as_const(line).string().c_str();
  line.appendText(L"ef", 2);
  EXPECT_EQ(std::as_const(line).string().c_str(), block) << "not copied";
  EXPECT_EQ(std::as_const(line).string(), start + String(L"cdef"));
  EXPECT_EQ(kept.stringLength(), start.length() + 2);
  Token copy(kept);
  EXPECT_EQ(kept, Token(start + String(L"cd")));
  EXPECT_EQ(kept.toString(), String(L"\"") + start + String(L"cd\""));
  String read;
  EXPECT_TRUE(copy.get(read));
  EXPECT_EQ(read, start + String(L"cd"));
  EXPECT_EQ(std::as_const(copy).string(), start + String(L"cd"));

  Token shorter(kept);
  shorter.appendText(L"xy", 2);
  EXPECT_EQ(std::as_const(shorter).string(), start + String(L"cdxy"));
  EXPECT_EQ(std::as_const(line).string(), start + String(L"cdef"));
  EXPECT_EQ(std::as_const(kept).string(), start + String(L"cd"));

  // Changed through string(), a text is the changer's own.
  Token edited(line);
  edited.string().append(L'!');
  EXPECT_EQ(std::as_const(line).string(), start + String(L"cdef"));
  Token editedCopy(edited);
  edited.appendText(L"?", 1);
  EXPECT_EQ(std::as_const(editedCopy).string(), start + String(L"cdef!"));
  EXPECT_EQ(std::as_const(edited).string(), start + String(L"cdef!?"));

  Token alone(L"abc");
  {
    Token longer(alone);
    longer.appendText(L"d", 1);
  }
  EXPECT_STREQ(std::as_const(alone).string().c_str(), L"abc");
  alone.appendText(L"e", 1);
  EXPECT_STREQ(std::as_const(alone).string().c_str(), L"abce");

  // A text added to itself, with and without room in its block.
  for (const wchar_t *text : {L"ab", L"a text longer than the exact room"}) {
    Token twice(text);
    Token same(twice);
    twice.appendText(std::as_const(same).string().pointerAt(0), same.stringLength());
    EXPECT_EQ(String(std::as_const(twice).string()), String(text) + String(text));
    EXPECT_STREQ(std::as_const(same).string().c_str(), text);
    twice.appendText(std::as_const(twice).string().pointerAt(0), twice.stringLength());
    EXPECT_EQ(twice.stringLength(), 4 * String(text).length());
  }
}

// Arrays of several MiB have blocks of their own: they start as error
// tokens, and keep their elements when they grow and when they are copied.
TEST(Array, LargeBlocksStartEmptyAndKeepTheirElements) {
  constexpr uint32_t n = 400000;
  Array big(n);
  EXPECT_TRUE(big[0].isError());
  EXPECT_TRUE(big[n / 2].isError());
  EXPECT_TRUE(big[n - 1].isError());
  big.set(Token(L"last"), n - 1);
  big.set(number(7), 0);
  big.append(number(8));
  ASSERT_EQ(big.count(), n + 1);
  EXPECT_EQ(big[0].number(), 7.0f);
  EXPECT_STREQ(std::as_const(big)[n - 1].string().c_str(), L"last");
  EXPECT_EQ(big[n].number(), 8.0f);
  Array kept(big);
  big = Array(n);
  EXPECT_TRUE(big[n - 1].isError());
  EXPECT_EQ(kept[n].number(), 8.0f);
}

} // namespace
