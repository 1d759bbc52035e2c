#pragma once
// Every wrong value an author can write under a key, by the kind of value
// the key takes, and a sweep that gives each key of a reader each of them:
// the reader must say the key (or, for a name it does not know, the name)
// and leave what it read as it was. A value of another type read through
// the wrong accessor ends the test (tag checks), so the sweep also proves
// that nothing is read unchecked.

#include "quip/Dictionary.h"
#include "quip/Parser.h"
#include "quip/ScriptManager.h"
#include "quip/Token.h"
#include "support/ScriptSteps.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace wrongvalues {

enum Kind {
  NUMBER,     // a finite number
  NAME,       // a symbol naming an asset: an unknown one is said by name
  CHOICE,     // a symbol of a fixed set: an unknown one is said with the key
  TRUTH,      // true or false: any other value is true, another symbol said
  FREE_NAME,  // a symbol taken as it is written ("name")
  TEXT,       // a string
  NUMBERS2,   // two numbers
  NUMBERS3,   // three numbers
  NUMBERS4,   // four numbers
  LIST,       // an array of something
  DICTIONARY, // a dictionary
};

// How a wrong value must be met: said with the key and not read; said with
// the key and read all the same (too many numbers: the leading ones; a truth
// value that is neither word: true); said by the name it gives (a name that
// is not there); taken as written (a huge or negative number is a number);
// or read without a word (every value has a truth).
enum Expect { REFUSED, READ_SAID, NAME_SAID, TAKEN, READ_QUIET };

struct Wrong {
  std::string label;
  quip::Token value;
  Expect expect;
};

// The value of a script's text (literals only: no builtins are bound).
inline quip::Token valueOf(const wchar_t *text) {
  quip::ScriptManager reader(Symbol::intern(L"wrongValues"));
  testing_support::boundSteps(reader);
  quip::Array code = quip::translate(String(text), String(L"test"));
  return reader.finish(reader.spawn(code));
}

inline quip::Dictionary dictionaryOf(const wchar_t *text) {
  quip::Token value = valueOf(text);
  EXPECT_TRUE(value.isDictionary()) << "not a dictionary";
  return value.isDictionary() ? value.dictionary() : quip::Dictionary();
}

inline quip::Token numbers(std::initializer_list<float> values) {
  quip::Array a(uint32_t(values.size()));
  uint32_t i = 0;
  for (float v : values)
    a[i++] = quip::Token(v);
  return quip::Token(a, false);
}

inline quip::Token list(std::initializer_list<quip::Token> values) {
  quip::Array a(uint32_t(values.size()));
  uint32_t i = 0;
  for (const quip::Token &v : values)
    a[i++] = v;
  return quip::Token(a, false);
}

// A dictionary's printed form, keys sorted: what a reader described.
inline std::string printed(const quip::Dictionary &d) {
  const String text = quip::Token(d).toReportString(true);
  std::string out;
  for (uint32_t i = 0; i < text.length(); ++i)
    out += text[i] < 128 ? char(text[i]) : '?';
  return out;
}

inline quip::Token manyNumbers(uint32_t count) {
  quip::Array a(count);
  for (uint32_t i = 0; i < count; ++i)
    a[i] = quip::Token(float(i % 7) * 0.125f);
  return quip::Token(a, false);
}

inline quip::Token symbolToken(const wchar_t *text) {
  return quip::Token(Symbol::intern(text), false);
}

inline bool isNumbers(Kind kind) {
  return kind == NUMBERS2 || kind == NUMBERS3 || kind == NUMBERS4;
}

inline uint32_t numberCount(Kind kind) { return kind == NUMBERS2 ? 2 : kind == NUMBERS3 ? 3 : 4; }

// The wrong values for a key of the kind. An unknown name is said once
// wherever it is first met, so each key is given a name of its own.
inline std::vector<Wrong> wrongValuesFor(Kind kind, const wchar_t *key = L"") {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  quip::Dictionary hostile;
  hostile.set(Symbol::intern(L"hostile"), quip::Token(1.0f));
  std::vector<Wrong> wrong;
  // A truth value reads every type, said only as a symbol of neither word.
  auto add = [&](const char *label, const quip::Token &value, Expect expect) {
    if (kind == TRUTH && expect == REFUSED)
      expect = READ_QUIET;
    wrong.push_back({label, value, expect});
  };
  // Each kind refuses every other type.
  if (kind != TEXT)
    add("string", quip::Token(L"hostile"), REFUSED);
  if (kind != DICTIONARY)
    add("dictionary", quip::Token(hostile), REFUSED);
  if (kind != LIST && !isNumbers(kind))
    add("array", numbers({1}), REFUSED);
  if (kind != NUMBER) {
    add("number", quip::Token(5.0f), REFUSED);
    add("NaN", quip::Token(nan), REFUSED);
  }
  if (kind != NAME && kind != CHOICE && kind != TRUTH && kind != FREE_NAME)
    add("unknown symbol", symbolToken(L"hostileUnknown"), REFUSED);
  switch (kind) {
  case NUMBER:
    add("NaN", quip::Token(nan), REFUSED);
    add("infinite", quip::Token(infinity), REFUSED);
    add("minus infinite", quip::Token(-infinity), REFUSED);
    add("huge", quip::Token(1e30f), TAKEN);
    add("negative", quip::Token(-1e6f), TAKEN);
    break;
  case NAME:
    add("unknown name", symbolToken((std::wstring(L"hostileUnknown") + key).c_str()), NAME_SAID);
    break;
  case CHOICE:
    add("unknown symbol", symbolToken(L"hostileUnknown"), REFUSED);
    break;
  case TRUTH:
    add("neither true nor false", symbolToken(L"hostileUnknown"), READ_SAID);
    break;
  case FREE_NAME:
    add("any name", symbolToken(L"hostileUnknown"), TAKEN);
    break;
  case NUMBERS2:
  case NUMBERS3:
  case NUMBERS4: {
    const uint32_t n = numberCount(kind);
    add("short array", numbers({1}), REFUSED);
    quip::Array strings(n);
    for (uint32_t i = 0; i < n; ++i)
      strings[i] = quip::Token(L"hostile");
    add("array of strings", quip::Token(strings, false), REFUSED);
    quip::Array withNaN(n);
    for (uint32_t i = 0; i < n; ++i)
      withNaN[i] = quip::Token(i == n - 1 ? nan : 1.0f);
    add("array holding NaN", quip::Token(withNaN, false), REFUSED);
    add("100000 numbers", manyNumbers(100000), READ_SAID);
    break;
  }
  default:
    break;
  }
  return wrong;
}

// Whether the text says the key: in the typed look-up's form (key: value)
// or a key warning's ("key").
inline bool saysKey(const std::string &said, const std::string &key) {
  return said.find("\"" + key + "\"") != std::string::npos ||
         said.find(key + ": ") != std::string::npos;
}

inline std::string narrow(const wchar_t *text) {
  std::string out;
  for (const wchar_t *c = text; *c; ++c)
    out += char(*c);
  return out;
}

struct KeyCase {
  const wchar_t *key;
  Kind kind;
};

// Gives each key each wrong value on top of base. read(d) reads d into a
// fresh object and returns what it then describes of itself; a refused
// value must leave that as base without the key gives it.
inline void sweepKeys(const quip::Dictionary &base, const std::vector<KeyCase> &keys,
                      const std::function<std::string(const quip::Dictionary &)> &read) {
  for (const KeyCase &key : keys) {
    const std::string keyText = narrow(key.key);
    quip::Dictionary without;
    without.merge(base);
    without.remove(Symbol::intern(key.key));
    testing::internal::CaptureStderr();
    const std::string plain = read(without);
    testing::internal::GetCapturedStderr();
    for (const Wrong &wrong : wrongValuesFor(key.kind, key.key)) {
      quip::Dictionary d;
      d.merge(without);
      d.set(Symbol::intern(key.key), wrong.value);
      testing::internal::CaptureStderr();
      const std::string described = read(d);
      const std::string said = testing::internal::GetCapturedStderr();
      const std::string where = keyText + " = " + wrong.label + "\n" + said;
      switch (wrong.expect) {
      case REFUSED:
        EXPECT_TRUE(saysKey(said, keyText)) << where;
        EXPECT_EQ(described, plain) << where;
        break;
      case READ_SAID:
        EXPECT_TRUE(saysKey(said, keyText)) << where;
        break;
      case NAME_SAID:
        EXPECT_NE(said.find("hostileUnknown"), std::string::npos) << where;
        break;
      case TAKEN:
        break;
      case READ_QUIET:
        EXPECT_FALSE(saysKey(said, keyText)) << where;
        break;
      }
    }
  }
}

} // namespace wrongvalues
