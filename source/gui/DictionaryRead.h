#pragma once
// How widgets read their keys. An absent key leaves its field as it was and
// is not said. A value the field cannot take (one of another type, an array
// of the wrong length, a number that is not finite or lies outside what the
// field can hold, a name that is none of the key's words) is said once,
// naming the page file and the widget being read (the reading scopes open,
// quip/ReadContext.h) and the key, and leaves the field as it was: a
// script's mistake is never read as another kind of value, nor dropped
// without a word.

#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/Token.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <cstdint>
#include <initializer_list>

namespace math {
class Color;
class Rectangle;
class Vector2;
} // namespace math

namespace GUI {

// The value under key when it has the type; null when the key is absent or
// (said) holds a value of another type.
inline const quip::Token *typedValue(const quip::Dictionary &d, Symbol key, quip::Type type) {
  return d.lookupTyped(key, type);
}

// "<file>: <widget>: \"<key>\" <what>; <outcome>", as a warning.
void warnValue(Symbol key, const String &what, const wchar_t *outcome = L"not read");

// A finite number.
bool readNumber(const quip::Dictionary &d, Symbol key, float &field);
// A finite number from low to high, both taken.
bool readNumber(const quip::Dictionary &d, Symbol key, float &field, float low, float high);
// A finite number from low to high; one outside is taken as the nearer
// bound, and said (a percent that its widget clamps).
bool readClamped(const quip::Dictionary &d, Symbol key, float &field, float low, float high);
// A finite number not below low.
bool readNumberFrom(const quip::Dictionary &d, Symbol key, float &field, float low);
// A whole number from low to high, both taken.
bool readInteger(const quip::Dictionary &d, Symbol key, int &field, int low, int high);
bool readInteger(const quip::Dictionary &d, Symbol key, uint32_t &field, uint32_t low,
                 uint32_t high);
// A finite number from low to high, both taken, truncated to an integer.
bool readTruncated(const quip::Dictionary &d, Symbol key, int &field, int low, int high);

// An array of the shape's count of finite numbers; a longer one is read for
// its leading numbers and said.
bool readShape(const quip::Dictionary &d, Symbol key, math::Vector2 &field);
bool readShape(const quip::Dictionary &d, Symbol key, math::Color &field);
bool readShape(const quip::Dictionary &d, Symbol key, math::Rectangle &field);
// A token that is exactly four finite numbers, as a colour; false, nothing said,
// for any other (the caller says what the list it came from should be).
bool finiteColor(const quip::Token &token, math::Color &out);
// Two finite numbers, neither below 0 (a size, an extent).
bool readSize(const quip::Dictionary &d, Symbol key, math::Vector2 &field);

// A truth value, of any type: only the symbol "false" is false (a number,
// 0 too, is true). A symbol that is neither "true" nor "false" is said.
bool readTruth(const quip::Dictionary &d, Symbol key, bool &field);
bool readCode(const quip::Dictionary &d, Symbol key, quip::Array &code);
bool readSymbol(const quip::Dictionary &d, Symbol key, Symbol &field);
bool readString(const quip::Dictionary &d, Symbol key, String &field);

// The index of the key's symbol among the words; -1 when the key is absent,
// holds another type or a symbol that is none of the words (both said).
int readWord(const quip::Dictionary &d, Symbol key, std::initializer_list<Symbol> words);

// The index of the render-state blend keyword under "blend"
// (video/RenderKeywords.h); -1 when absent or (said) no symbol. A symbol
// outside the table gives the table's out-of-range index, which draws as
// "normal", and is said.
int readBlend(const quip::Dictionary &d);

} // namespace GUI
