/*
 * Reads typed values from script dictionaries and reports those it refuses. Each reader looks its
 * key up by type and takes a well-formed value at once. Anything else goes to a warning that puts
 * the open read scopes first, quotes the key and ends "; not read". Fixed-shape values are checked
 * in full before any number is written, so a refused value leaves the output untouched.
 */
#include "math/KeyRead.h"

#include "error/Report.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/ReadContext.h"

#include <cmath>

namespace math {

namespace {

// Wording for arrays of up to eight numbers; shapeText writes larger counts in digits, 9 as "9
// numbers".
const wchar_t *const kShapes[] = {L"no numbers",    L"one number",    L"two numbers",
                                  L"three numbers", L"four numbers",  L"five numbers",
                                  L"six numbers",   L"seven numbers", L"eight numbers"};

String shapeText(uint32_t count) {
  if (count < sizeof kShapes / sizeof kShapes[0])
    return kShapes[count];
  return String::format(L"%u numbers", count);
}

// Empty when no scope is open, so the message then starts with the key.
String where() {
  String text = quip::ReadContext::owner();
  if (!text.isEmpty())
    text += L": ";
  return text;
}

// "<scopes>: \"<key>\" <what>; not read".
void warnKeyRead(Symbol key, const String &what) {
  warnRead(String(L"\"") + quip::shownName(key.text()) + L"\" " + what + L"; not read");
}

} // namespace

void warnValue(Symbol key, const quip::Token &value, const String &what) {
  warnKeyRead(key, what + L": " + value.toReportString());
}

void warnElement(Symbol key, uint32_t index, const quip::Token &value, const String &what) {
  warnKeyRead(key, String::format(L"element %u ", index) + what + L": " + value.toReportString());
}

void warnName(Symbol key, Symbol name, const String &what) {
  warnKeyRead(key, what + L": " + quip::shownName(name.text()));
}

void warnRead(const String &what) {
  framework::reportWarning(__FILE__, __LINE__, __func__, where() + what);
}

// The tag is tested first, so that a value of another type is said as the
// typed look-up says it; the number itself is read as the dictionary
// readers read it, under the reading scopes open. A number that is taken
// is taken at once: the scopes are named only for one that is refused, so
// that a setting read every frame allocates nothing.
bool readKey(const quip::Dictionary &d, Symbol key, float &out) {
  const quip::Token *value = d.lookupTyped(key, quip::TYPE_NUMBER);
  if (!value)
    return false;
  if (value->isNumber() && std::isfinite(value->number())) {
    out = value->number();
    return true;
  }
  return quip::readNumber(d, key, out, quip::ReadContext::owner());
}

bool readKeyWithin(const quip::Dictionary &d, Symbol key, float &out, float low, float high,
                   bool lowTaken) {
  const quip::Token *value = d.lookupTyped(key, quip::TYPE_NUMBER);
  if (!value)
    return false;
  if (value->isNumber()) {
    const float n = value->number();
    // low is excluded unless lowTaken is set, and high is always excluded. With low 0 and high 1,
    // the value 0 passes only with lowTaken, and 1 never passes.
    if (std::isfinite(n) && (n > low || (lowTaken && n == low)) && n < high) {
      out = n;
      return true;
    }
  }
  return quip::readNumberWithin(d, key, out, quip::ReadContext::owner(), low, high, lowTaken);
}

bool readKey(const quip::Dictionary &d, Symbol key, int &out) {
  float n = 0.0f;
  // 2147483648 is 2^31 and is exact as a float, so [−2^31, 2^31) admits only floats an int can
  // hold. A value such as −3.7 then becomes −3.
  if (!readKeyWithin(d, key, n, -2147483648.0f, 2147483648.0f, true))
    return false;
  out = int(n);
  return true;
}

bool readCount(const quip::Dictionary &d, Symbol key, uint32_t &out, uint32_t most) {
  float n = 0.0f;
  if (!readKey(d, key, n))
    return false;
  // Compared as doubles: most may be beyond what a float holds exactly.
  if (n < 0.0f || double(n) >= double(most) + 1.0) {
    warnValue(key, *d.lookup(key), String::format(L"is not a count from 0 to %u", most));
    return false;
  }
  out = uint32_t(n);
  return true;
}

bool readKey(const quip::Dictionary &d, Symbol key, Symbol &out) {
  const quip::Token *t = d.lookupTyped(key, quip::TYPE_SYMBOL);
  if (!t)
    return false;
  out = t->symbol();
  return true;
}

bool readKey(const quip::Dictionary &d, Symbol key, String &out) {
  const quip::Token *t = d.lookupTyped(key, quip::TYPE_STRING);
  if (!t)
    return false;
  out = t->string();
  return true;
}

bool readKey(const quip::Dictionary &d, Symbol key, bool &out) {
  return quip::lookupBool(d, key, quip::TYPE_SYMBOL, out);
}

namespace {

// which: empty for the key's own value, "element <i> " for an element of it.
bool numbersOf(Symbol key, const String &which, const quip::Token &token, float *out,
               uint32_t count) {
  // Each refusal warns once, showing the whole token, and returns false.
  auto refuse = [&](const String &what) {
    warnKeyRead(key, which + what + L": " + token.toReportString());
    return false;
  };
  if (!token.isArray() || token.array().count() < count)
    return refuse(L"is not " + shapeText(count));
  const quip::Array &list = token.array();
  // Every element is checked before any is copied, so out is written only when all count numbers
  // pass.
  for (uint32_t i = 0; i < count; ++i) {
    if (!list[i].isNumber())
      return refuse(L"is not " + shapeText(count));
    if (!std::isfinite(list[i].number()))
      return refuse(L"holds a number that is not finite");
  }
  for (uint32_t i = 0; i < count; ++i)
    out[i] = list[i].number();
  // Extra values draw a warning, but the leading numbers are still taken.
  if (list.count() > count)
    warnRead(String(L"\"") + quip::shownName(key.text()) + L"\" " + which +
             String::format(L"holds %u values, not %u; the first %u are read", list.count(), count,
                            count));
  return true;
}

} // namespace

bool readNumbers(Symbol key, const quip::Token &token, float *out, uint32_t count) {
  return numbersOf(key, String(), token, out, count);
}

bool readElementNumbers(Symbol key, uint32_t index, const quip::Token &token, float *out,
                        uint32_t count) {
  return numbersOf(key, String::format(L"element %u ", index), token, out, count);
}

bool readNumbersKey(const quip::Dictionary &d, Symbol key, float *out, uint32_t count) {
  const quip::Token *t = d.lookup(key);
  // An absent key gives false with no warning.
  return t && readNumbers(key, *t, out, count);
}

bool readKey(const quip::Dictionary &d, Symbol key, Vector2 &out) {
  float v[2];
  if (!readNumbersKey(d, key, v, 2))
    return false;
  out.set(v[0], v[1]);
  return true;
}

bool readKey(const quip::Dictionary &d, Symbol key, Vector3 &out) {
  float v[3];
  if (!readNumbersKey(d, key, v, 3))
    return false;
  out.set(v[0], v[1], v[2]);
  return true;
}

bool readKey(const quip::Dictionary &d, Symbol key, Color &out) {
  float v[4];
  if (!readNumbersKey(d, key, v, 4))
    return false;
  out.set(v[0], v[1], v[2], v[3]);
  return true;
}

bool readKey(const quip::Dictionary &d, Symbol key, Rectangle &out) {
  float v[4];
  if (!readNumbersKey(d, key, v, 4))
    return false;
  out.set(v[0], v[1], v[2], v[3]);
  return true;
}

bool readKey(const quip::Dictionary &d, Symbol key, quip::Range &out) {
  float v[2];
  if (!readNumbersKey(d, key, v, 2))
    return false;
  out = quip::Range(v[0], v[1]);
  return true;
}

const quip::Array *arrayKey(const quip::Dictionary &d, Symbol key) {
  const quip::Token *t = d.lookupTyped(key, quip::TYPE_ARRAY);
  return t ? &t->array() : nullptr;
}

const quip::Dictionary *dictionaryKey(const quip::Dictionary &d, Symbol key) {
  const quip::Token *t = d.lookupTyped(key, quip::TYPE_DICTIONARY);
  return t ? &t->dictionary() : nullptr;
}

const quip::Token *elementOfType(const quip::Array &list, uint32_t index, quip::Type type,
                                 Symbol key) {
  const quip::Token &element = list[index];
  if (element.type() == type)
    return &element;
  const wchar_t *name = quip::typeName(type);
  // Only a type name beginning with a or e takes "an".
  const bool vowel = name[0] == L'a' || name[0] == L'e';
  warnElement(key, index, element, String(vowel ? L"is not an " : L"is not a ") + name);
  return nullptr;
}

String definitionName(const quip::Dictionary &d, Symbol nameKey, uint32_t index) {
  const quip::Token *name = d.lookup(nameKey);
  // A name of any other type falls back, without a word, to the element's place, e.g. "element 3".
  if (name && name->isSymbol())
    return name->symbol().text();
  return String::format(L"element %u", index);
}

String inScopes(const String &text) { return where() + text; }

} // namespace math
