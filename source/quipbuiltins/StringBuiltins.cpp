// Strings and conversions: positional formatting, joining, splitting,
// cutting, two case helpers, digit grouping and the conversions between
// strings, symbols, numbers and printed values. Every result is a new string;
// the argument strings are never changed.

#include "quipbuiltins/StringBuiltins.h"

#include "quip/Builtin.h"
#include "quip/Limits.h"
#include "quipbuiltins/NumberBuiltins.h"

#include <cwchar>
#include <cwctype>
#include <iterator>
#include <utility>

namespace quip {

namespace {

// Pops one string argument.
inline bool popString(Interpreter *in, int *error, const char *function, const wchar_t *name,
                      Token &out) {
  return popArgument(in, error, function, name, TYPE_STRING, out);
}

// Room for a whole number's digits and its sign.
constexpr uint32_t kDigitsRoom = 16;

// The digits of a whole number as "%d" writes them, ending at end: written
// here by hand, since formatted output costs far more than the digits. Null
// for any other value.
const wchar_t *wholeNumberDigits(const Token &value, wchar_t *end) {
  if (!value.isNumber() || !(value.number() >= -16777216.0f && value.number() <= 16777216.0f) ||
      float(int(value.number())) != value.number())
    return nullptr;
  wchar_t *p = end;
  int whole = int(value.number());
  unsigned int n = whole < 0 ? 0u - unsigned(whole) : unsigned(whole);
  do {
    *--p = wchar_t(L'0' + n % 10);
    n /= 10;
  } while (n);
  if (whole < 0)
    *--p = L'-';
  return p;
}

// Appends a value's printed form.
void appendPrinted(String &out, const Token &value) {
  wchar_t digits[kDigitsRoom];
  wchar_t *end = digits + kDigitsRoom;
  if (const wchar_t *p = wholeNumberDigits(value, end))
    out.append(p, uint32_t(end - p));
  else
    out.append(value.toString());
}

// A result longer than kMaxStringLength characters fails the builtin.
bool lengthAllowed(Interpreter *in, int *error, const char *function, uint64_t length) {
  if (length <= kMaxStringLength)
    return true;
  builtinError(in, error, function, L"string size too large");
  return false;
}

// Pushes a string token that takes the text over (no copy of the characters).
inline void pushString(Interpreter *in, String &&text) {
  Token result(std::move(text));
  pushMoved(in, result);
}

// Pushes a popped string argument back as the result; it is ours alone, so
// changing it in place changes no other token.
inline void pushResult(Interpreter *in, Token &str) {
  str.setExecutable(false);
  pushMoved(in, str);
}

} // namespace

void builtin_sprintf(Interpreter *in, int *error) {
  const char *function = "builtin_sprintf";
  Token args, format;
  if (!popArgument(in, error, function, L"args", TYPE_ARRAY, args))
    return;
  if (!popString(in, error, function, L"format", format))
    return;
  const String &text = std::as_const(format).string();
  const Array &elements = args.array();
  Token made(L"", 0);
  String &result = made.string();
  result.reserve(text.length());
  for (uint32_t i = 0; i < text.length(); ++i) {
    wchar_t c = text[i];
    if (c != L'%') {
      result.append(c);
      continue;
    }
    if (i + 1 >= text.length()) {
      builtinError(in, error, function, L"sprintf '%' character found at end of string");
      return;
    }
    wchar_t d = text[++i];
    if (d == L'%') {
      result.append(L'%');
      continue;
    }
    if (d < L'1' || d > L'9') {
      builtinError(in, error, function, L"sprintf illegal argument index");
      return;
    }
    uint32_t index = uint32_t(d - L'1');
    if (index >= elements.count()) {
      builtinError(in, error, function, L"sprintf argument index out of bounds");
      return;
    }
    const Token &element = elements[index];
    if (element.isString()) {
      if (!lengthAllowed(in, error, function,
                         uint64_t(result.length()) + element.string().length()))
        return;
      result.append(element.string());
    } else {
      appendPrinted(result, element);
    }
    if (!lengthAllowed(in, error, function, result.length()))
      return;
  }
  pushMoved(in, made);
}

void builtin_concat(Interpreter *in, int *error) {
  Token str1, str0;
  if (!popString(in, error, "builtin_concat", L"str1", str1))
    return;
  if (!popString(in, error, "builtin_concat", L"str0", str0))
    return;
  // The popped left string is joined in place and is the result (no new
  // string, and its block grows only when it must): the text it shares with
  // the name that held it is copied only when its block is full, or when
  // another holder has added to it already.
  Token::TextBuffer buffer;
  uint32_t rightLength;
  const wchar_t *right = str1.characters(buffer, rightLength);
  if (!lengthAllowed(in, error, "builtin_concat", uint64_t(str0.stringLength()) + rightLength))
    return;
  str0.appendText(right, rightLength);
  pushResult(in, str0);
}

void builtin_split(Interpreter *in, int *error) {
  Token separators, source;
  if (!popString(in, error, "builtin_split", L"separators", separators))
    return;
  if (!popString(in, error, "builtin_split", L"source", source))
    return;
  // The pieces are the runs of characters between separators, quotes
  // toggling whether a separator counts (and kept in the piece); empty runs
  // give none. Each piece is a stretch of the source, made into a string
  // once rather than grown character by character and copied.
  const String &text = std::as_const(source).string();
  const String &cut = std::as_const(separators).string();
  const wchar_t *characters = text.c_str();
  uint32_t length = text.length();
  // One separator, the usual case, is one comparison per character.
  wchar_t only = cut.length() == 1 ? cut[0] : 0;
  if (only && only != L'"' && !std::wmemchr(characters, L'"', length)) {
    // No quote to look out for: the pieces are counted in one plain pass,
    // then each is found by a search for the separator after it.
    uint32_t count = 0;
    wchar_t previous = only;
    for (uint32_t i = 0; i < length; ++i) {
      count += (characters[i] != only) & (previous == only);
      previous = characters[i];
    }
    Array result(count);
    Token *slot = count ? result.get(0, true) : nullptr;
    const wchar_t *p = characters;
    const wchar_t *end = characters + length;
    for (uint32_t made = 0; made < count; ++made) {
      while (*p == only)
        ++p;
      const wchar_t *after = std::wmemchr(p, only, size_t(end - p));
      if (!after)
        after = end;
      Token piece(p, uint32_t(after - p));
      (slot++)->swap(piece);
      p = after;
    }
    in->push(Token(result, false));
    return;
  }
  auto separates = [&](wchar_t c) { return only ? c == only : cut.find(c) >= 0; };
  // Two passes over the text: the first counts the pieces, the second makes
  // them, each a stretch of the source made into a string at once.
  auto eachPiece = [&](auto &&piece) {
    bool quoted = false;
    uint32_t start = 0;
    for (uint32_t i = 0; i < length; ++i) {
      wchar_t c = characters[i];
      if (c == L'"') {
        quoted = !quoted;
      } else if (!quoted && separates(c)) {
        if (i > start)
          piece(start, i);
        start = i + 1;
      }
    }
    if (length > start)
      piece(start, length);
  };
  uint32_t count = 0;
  eachPiece([&](uint32_t, uint32_t) { ++count; });
  Array result(count);
  Token *slot = count ? result.get(0, true) : nullptr;
  eachPiece([&](uint32_t start, uint32_t end) {
    Token piece(characters + start, end - start);
    (slot++)->swap(piece);
  });
  in->push(Token(result, false));
}

void builtin_substring(Interpreter *in, int *error) {
  Token ix, str;
  if (!popArgument(in, error, "builtin_substring", L"ix", TYPE_NUMBER, ix))
    return;
  if (!popString(in, error, "builtin_substring", L"str", str))
    return;
  const String &text = std::as_const(str).string();
  uint32_t start = clampToUnsigned(ix.number());
  // Past the end there is nothing left to cut: the empty string.
  if (start >= text.length()) {
    pushString(in, String());
    return;
  }
  Token rest(text.pointerAt(start), text.length() - start);
  pushMoved(in, rest);
}

// A key name for display: the first character upper-cased, and a blank
// before every later ASCII digit or capital.
void builtin_humanize(Interpreter *in, int *error) {
  Token str;
  if (!popString(in, error, "builtin_humanize", L"str", str))
    return;
  const String &text = std::as_const(str).string();
  String result;
  if (!text.isEmpty()) {
    result.reserve(text.length() * 2);
    result.append(wchar_t(std::towupper(text[0])));
    for (uint32_t i = 1; i < text.length(); ++i) {
      wchar_t c = text[i];
      if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z'))
        result.append(L' ');
      result.append(c);
    }
  }
  if (!lengthAllowed(in, error, "builtin_humanize", result.length()))
    return;
  pushString(in, std::move(result));
}

void builtin_capitalize(Interpreter *in, int *error) {
  Token str;
  if (!popString(in, error, "builtin_capitalize", L"str", str))
    return;
  str.string().capitalizeFirst();
  pushResult(in, str);
}

void builtin_stringLength(Interpreter *in, int *error) {
  Token str;
  if (!popString(in, error, "builtin_stringLength", L"str", str))
    return;
  in->push(Token(float(str.stringLength())));
}

void builtin_commaString(Interpreter *in, int *error) {
  // A number's text (the usual case) is held in the token itself: it is
  // grouped on the stack where it lies, into a new text, without popping
  // and pushing the argument or making a heap text for the digits.
  Array &stack = in->operands();
  if (stack.count() && stack.last().isString() && stack.last().isShortText()) {
    Token &top = stack.last();
    Token::TextBuffer buffer;
    uint32_t length = 0;
    const wchar_t *text = top.characters(buffer, length);
    wchar_t grouped[Token::kShortText * 2];
    Token result(grouped, String::groupThousands(text, length, grouped));
    top.swap(result);
    return;
  }
  Token str;
  if (!popString(in, error, "builtin_commaString", L"str", str))
    return;
  // One separator for every three characters after the first (and after a
  // leading minus sign), counted before any is inserted.
  Token::TextBuffer buffer;
  uint32_t length = 0;
  const wchar_t *text = str.characters(buffer, length);
  const uint32_t separators = String::thousandSeparatorsIn(text, length);
  if (!lengthAllowed(in, error, "builtin_commaString", uint64_t(length) + separators))
    return;
  wchar_t grouped[64];
  if (separators && length + separators <= std::size(grouped)) {
    Token result(grouped, String::groupThousands(text, length, grouped));
    pushMoved(in, result);
    return;
  }
  if (separators)
    str.string().insertThousandSeparators();
  pushResult(in, str);
}

void builtin_toString(Interpreter *in, int *error) {
  Token x;
  if (!popArgument(in, error, "builtin_toString", x))
    return;
  if (x.isString()) {
    pushResult(in, x);
    return;
  }
  wchar_t digits[kDigitsRoom];
  wchar_t *end = digits + kDigitsRoom;
  if (const wchar_t *p = wholeNumberDigits(x, end)) {
    Token text(p, uint32_t(end - p));
    pushMoved(in, text);
    return;
  }
  pushString(in, x.toString());
}

void builtin_symbolToString(Interpreter *in, int *error) {
  Token token;
  if (!popArgument(in, error, "builtin_symbolToString", L"token", TYPE_SYMBOL, token))
    return;
  in->push(Token(token.symbol().text()));
}

void builtin_stringToSymbol(Interpreter *in, int *error) {
  Token token;
  if (!popString(in, error, "builtin_stringToSymbol", L"token", token))
    return;
  Symbol symbol;
  Token::TextBuffer buffer;
  if (symbolOf(in, error, "builtin_stringToSymbol", token.characters(buffer), symbol))
    in->push(Token(symbol, false));
}

bool readPlainDecimal(const wchar_t *text, float &out) {
  // Whole digits below 2^24 and a power of ten up to 10^10 are both exact
  // in a float, and a float division rounds its exact quotient to the
  // nearest: the result is the float nearest the decimal, as the scanner's.
  static const float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                  1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  const wchar_t *p = text + (text[0] == L'-');
  uint32_t whole = 0, digits = 0, places = 0;
  bool point = false;
  for (;; ++p) {
    wchar_t c = *p;
    if (c >= L'0' && c <= L'9') {
      whole = whole * 10 + uint32_t(c - L'0');
      if (whole > 16777216u)
        return false;
      ++digits;
      places += point;
    } else if (c == L'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (*p != 0 || digits == 0 || places > 10)
    return false;
  float value = float(whole) / kPowers[places];
  out = text[0] == L'-' ? -value : value;
  return true;
}

void builtin_toNumber(Interpreter *in, int *error) {
  Token str;
  if (!popString(in, error, "builtin_toNumber", L"str", str))
    return;
  // A plain decimal is read without the scanner, which costs far more than
  // the digits.
  Token::TextBuffer buffer;
  const wchar_t *text = str.characters(buffer);
  float value;
  if (!readPlainDecimal(text, value))
    value = String::toFloat(text);
  in->push(Token(value));
}

} // namespace quip
