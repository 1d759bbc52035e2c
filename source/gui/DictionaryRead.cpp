/*
 * Implements the key readers. Each one looks a key up by type, checks the value, reports what it
 * rejects through warnValue and writes the field only on success. finiteNumber holds the shared
 * check for a single number, and readNumbers the one for a fixed run of numbers. numbersOf sorts a
 * token into read, wrongly shaped or not finite. Warnings carry the current reading scope from
 * quip::ReadContext.
 */
#include "gui/DictionaryRead.h"

#include "error/Report.h"
#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2.h"
#include "quip/ReadContext.h"
#include "video/RenderKeywords.h"

#include <algorithm>
#include <cmath>

namespace GUI {

namespace {

// %g keeps reported numbers short: 0.5 prints as 0.5 and a million as 1e+06.
String shownNumber(float n) { return String::format(L"%g", double(n)); }

// The finite number under key, or null: absent, of another type or not
// finite (both said).
const quip::Token *finiteNumber(const quip::Dictionary &d, Symbol key) {
  // lookupTyped gives null for an absent key or one of another type; only a non-finite number is
  // reported here.
  const quip::Token *value = d.lookupTyped(key, quip::TYPE_NUMBER);
  if (!value)
    return nullptr;
  if (!std::isfinite(value->number())) {
    warnValue(key, L"holds a number that is not finite: " + value->toReportString());
    return nullptr;
  }
  return value;
}

bool within(Symbol key, float n, float low, float high) {
  // Both bounds are inclusive, and callers pass only finite numbers.
  if (n >= low && n <= high)
    return true;
  warnValue(key, L"of " + shownNumber(n) + L" is not from " + shownNumber(low) + L" to " +
                     shownNumber(high));
  return false;
}

enum class Numbers { READ, NOT_SHAPED, NOT_FINITE };

// At least count numbers, the leading count each finite, into out.
Numbers numbersOf(const quip::Token &token, float *out, uint32_t count) {
  // Three passes make a wrong type anywhere win over a non-finite number, and out is written only
  // when every check passes. Example: [1 inf] with count 2 gives NOT_FINITE, while [inf x] gives
  // NOT_SHAPED.
  if (!token.isArray())
    return Numbers::NOT_SHAPED;
  const quip::Array &list = token.array();
  if (list.count() < count)
    return Numbers::NOT_SHAPED;
  for (uint32_t i = 0; i < count; ++i)
    if (!list[i].isNumber())
      return Numbers::NOT_SHAPED;
  for (uint32_t i = 0; i < count; ++i)
    if (!std::isfinite(list[i].number()))
      return Numbers::NOT_FINITE;
  for (uint32_t i = 0; i < count; ++i)
    out[i] = list[i].number();
  return Numbers::READ;
}

// count finite numbers into out; said otherwise. A longer array is read
// for its leading numbers, and said, as the readers of definitions do.
bool readNumbers(const quip::Dictionary &d, Symbol key, float *out, uint32_t count,
                 const wchar_t *shape) {
  const quip::Token *value = d.lookupTyped(key, quip::TYPE_ARRAY);
  if (!value)
    return false;
  switch (numbersOf(*value, out, count)) {
  case Numbers::READ:
    // Example: [1 2 3] read as two numbers sets 1 and 2 and warns that it holds 3 values, not 2.
    if (value->array().count() > count)
      warnValue(key, String::format(L"holds %u values, not %u", value->array().count(), count),
                String::format(L"the first %u are read", count).c_str());
    return true;
  case Numbers::NOT_SHAPED:
    warnValue(key, String(L"is not ") + shape + L": " + value->toReportString());
    return false;
  case Numbers::NOT_FINITE:
    // Falls out of the switch to report the non-finite element.
    break;
  }
  warnValue(key, L"holds a number that is not finite: " + value->toReportString());
  return false;
}

// A whole number from low to high into an integer field. Compared as
// doubles: a float holds neither bound of a 32-bit integer exactly, and a
// whole number past either would not convert.
template <typename I>
bool readWhole(const quip::Dictionary &d, Symbol key, I &field, I low, I high) {
  // Shared by both readInteger overloads, so int and uint32_t fields get the same whole-number and
  // range checks.
  const quip::Token *value = finiteNumber(d, key);
  if (!value)
    return false;
  float n = value->number();
  // Example for an int from 0 to 10: 3 is taken, 3.5 fails the floor test and 11 fails the bound.
  // For the full int range, 2147483648 as a float exceeds INT_MAX as a double, so it is refused
  // before the conversion.
  if (n != std::floor(n) || double(n) < double(low) || double(n) > double(high)) {
    warnValue(key, L"of " + shownNumber(n) + L" is not a whole number from " +
                       String::toString(low) + L" to " + String::toString(high));
    return false;
  }
  field = I(n);
  return true;
}

} // namespace

void warnValue(Symbol key, const String &what, const wchar_t *outcome) {
  // The owner is the open reading scope; with none, the message starts at the key.
  String where = quip::ReadContext::owner();
  if (!where.isEmpty())
    where += L": ";
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           where + L"\"" + quip::shownName(key.text()) + L"\" " + what + L"; " +
                               outcome);
}

// No range check: any finite number, negative or huge, is taken.
bool readNumber(const quip::Dictionary &d, Symbol key, float &field) {
  const quip::Token *value = finiteNumber(d, key);
  if (!value)
    return false;
  field = value->number();
  return true;
}

bool readNumber(const quip::Dictionary &d, Symbol key, float &field, float low, float high) {
  const quip::Token *value = finiteNumber(d, key);
  if (!value || !within(key, value->number(), low, high))
    return false;
  field = value->number();
  return true;
}

bool readClamped(const quip::Dictionary &d, Symbol key, float &field, float low, float high) {
  const quip::Token *value = finiteNumber(d, key);
  if (!value)
    return false;
  float n = value->number();
  // Example: 150 with bounds 0 to 100 sets 100 and warns "taken as 100". Unlike the other readers,
  // this one writes the field even when the value is out of range.
  field = std::clamp(n, low, high);
  if (field != n)
    warnValue(key,
              L"of " + shownNumber(n) + L" is not from " + shownNumber(low) + L" to " +
                  shownNumber(high),
              (L"taken as " + shownNumber(field)).c_str());
  return true;
}

bool readNumberFrom(const quip::Dictionary &d, Symbol key, float &field, float low) {
  const quip::Token *value = finiteNumber(d, key);
  if (!value)
    return false;
  // The bound itself is allowed: with a low of 0, 0 passes and -0.1 is refused.
  if (value->number() < low) {
    warnValue(key, L"of " + shownNumber(value->number()) + L" is below " + shownNumber(low));
    return false;
  }
  field = value->number();
  return true;
}

bool readInteger(const quip::Dictionary &d, Symbol key, int &field, int low, int high) {
  return readWhole(d, key, field, low, high);
}

bool readInteger(const quip::Dictionary &d, Symbol key, uint32_t &field, uint32_t low,
                 uint32_t high) {
  return readWhole(d, key, field, low, high);
}

bool readTruncated(const quip::Dictionary &d, Symbol key, int &field, int low, int high) {
  const quip::Token *value = finiteNumber(d, key);
  if (!value)
    return false;
  // Truncation toward zero happens before the range check: 2.9 becomes 2 and -0.5 becomes 0, so
  // -0.5 passes a low of 0.
  double n = std::trunc(double(value->number()));
  if (n < double(low) || n > double(high)) {
    warnValue(key, L"of " + shownNumber(value->number()) + L" is not from " +
                       String::toString(low) + L" to " + String::toString(high));
    return false;
  }
  field = int(n);
  return true;
}

bool readShape(const quip::Dictionary &d, Symbol key, math::Vector2 &field) {
  // The two numbers set x and then y; the same leading-numbers rule holds for the colour and
  // rectangle shapes below.
  float v[2];
  if (!readNumbers(d, key, v, 2, L"two numbers"))
    return false;
  field.set(v[0], v[1]);
  return true;
}

bool readShape(const quip::Dictionary &d, Symbol key, math::Color &field) {
  float v[4];
  if (!readNumbers(d, key, v, 4, L"four numbers (red, green, blue, alpha)"))
    return false;
  field.set(v[0], v[1], v[2], v[3]);
  return true;
}

bool readShape(const quip::Dictionary &d, Symbol key, math::Rectangle &field) {
  float v[4];
  if (!readNumbers(d, key, v, 4, L"four numbers (x, y, width, height)"))
    return false;
  field.set(v[0], v[1], v[2], v[3]);
  return true;
}

bool finiteColor(const quip::Token &token, math::Color &out) {
  float v[4];
  // Unlike readShape, this refuses a longer array, and it reports nothing.
  if (numbersOf(token, v, 4) != Numbers::READ || token.array().count() != 4)
    return false;
  out.set(v[0], v[1], v[2], v[3]);
  return true;
}

bool readSize(const quip::Dictionary &d, Symbol key, math::Vector2 &field) {
  float v[2];
  if (!readNumbers(d, key, v, 2, L"two numbers"))
    return false;
  // Zero sides are allowed; only a negative side is refused.
  if (v[0] < 0.0f || v[1] < 0.0f) {
    warnValue(key,
              L"of " + shownNumber(v[0]) + L" by " + shownNumber(v[1]) + L" has a side below 0");
    return false;
  }
  field.set(v[0], v[1]);
  return true;
}

bool readTruth(const quip::Dictionary &d, Symbol key, bool &field) {
  return quip::lookupBool(d, key, quip::TYPE_SYMBOL, field);
}

bool readCode(const quip::Dictionary &d, Symbol key, quip::Array &code) {
  const quip::Token *value = d.lookupTyped(key, quip::TYPE_ARRAY);
  if (!value)
    return false;
  code = value->array();
  return true;
}

bool readSymbol(const quip::Dictionary &d, Symbol key, Symbol &field) {
  const quip::Token *value = d.lookupTyped(key, quip::TYPE_SYMBOL);
  if (!value)
    return false;
  field = value->symbol();
  return true;
}

bool readString(const quip::Dictionary &d, Symbol key, String &field) {
  const quip::Token *value = d.lookupTyped(key, quip::TYPE_STRING);
  if (!value)
    return false;
  field = value->string();
  return true;
}

int readWord(const quip::Dictionary &d, Symbol key, std::initializer_list<Symbol> words) {
  const quip::Token *value = d.lookupTyped(key, quip::TYPE_SYMBOL);
  if (!value)
    return -1;
  int index = 0;
  // Example: words {left, right} with the value right returns 1.
  for (Symbol word : words) {
    if (word == value->symbol())
      return index;
    ++index;
  }
  // The list of accepted words is built only on a miss, for the warning.
  String list;
  for (Symbol word : words) {
    if (!list.isEmpty())
      list += L", ";
    list += word.text();
  }
  warnValue(key, L"is none of " + list + L": " + value->toReportString());
  return -1;
}

int readBlend(const quip::Dictionary &d) {
  const quip::Token *value = d.lookupTyped(SYM(L"blend"), quip::TYPE_SYMBOL);
  if (!value)
    return -1;
  int mode = video::blendFromSymbol(value->symbol());
  // Indexes at or past BLEND_COUNT are not table entries and fall through to the warning.
  if (mode < video::BLEND_COUNT)
    return mode;
  String words;
  for (int i = 0; i < video::BLEND_COUNT; ++i) {
    if (i)
      words += L", ";
    words += video::blendSymbol(i).text();
  }
  // Kept as the table's out-of-range index, which draws as "normal".
  warnValue(SYM(L"blend"), L"is none of " + words + L": " + value->toReportString(),
            L"drawn as \"normal\"");
  return mode;
}

} // namespace GUI
