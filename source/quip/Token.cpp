#include "quip/Token.h"

#include "assert/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quip {

const wchar_t *typeName(int type) {
  switch (type) {
  case TYPE_ERROR:
    return L"error";
  case TYPE_NUMBER:
    return L"number";
  case TYPE_STRING:
    return L"string";
  case TYPE_SYMBOL:
    return L"symbol";
  case TYPE_ARRAY:
    return L"array";
  case TYPE_DICTIONARY:
    return L"dictionary";
  case TYPE_BUILTIN:
    return L"builtin";
  default:
    return L"unknown";
  }
}

#if CORVANE_CHECK_TAGS
void Token::tagMismatch(Type expected) const {
  String message = String(L"a value of type '") + typeName(m_head.type) + L"' read as type '" +
                   typeName(expected) + L"'";
  error::assertFailed(L"token.type() == expected", __FILE__, __LINE__, __func__, message.c_str());
}
#endif

Token::Token(Array *array, bool executable) : m_head{TYPE_ARRAY, executable, INLINE_NONE, {}, 0} {
  new (&m_payload.array) Array(std::move(*array));
  delete array;
}

Token::Token(Dictionary *dictionary) : m_head{TYPE_DICTIONARY, false, INLINE_NONE, {}, 0} {
  new (&m_payload.dictionary) Dictionary(std::move(*dictionary));
  delete dictionary;
}

void Token::copyPayload(const Token &other) {
  switch (other.m_head.type) {
  case TYPE_STRING:
    if (other.isShortText()) {
      m_payload.raw = other.m_payload.raw;
      break;
    }
    m_payload.text = other.m_payload.text;
    ++m_payload.text->references;
    // Two holders: each keeps its length (see appendText).
    if (other.m_head.stamp == kOwnText) {
      const_cast<Token &>(other).m_head.stamp = m_payload.text->text.length();
      m_head.stamp = other.m_head.stamp;
    }
    break;
  case TYPE_ARRAY:
    new (&m_payload.array) Array(other.m_payload.array);
    break;
  case TYPE_DICTIONARY:
    new (&m_payload.dictionary) Dictionary(other.m_payload.dictionary);
    break;
  default:
    m_payload.raw = other.m_payload.raw;
    break;
  }
}

void Token::unpackShortText() {
  wchar_t wide[kShortText + 1];
  widenShortText(wide);
  uint32_t length = m_head.stamp;
  SharedText *text = takeSharedTextUncharged();
  text->text.assign(wide, length);
  countTextCapacity(text);
  m_payload.text = text;
  m_head.spare = Spare(0);
}

void Token::settleText() {
  SharedText *held = m_payload.text;
  if (m_head.stamp == kOwnText) {
    // Changed through string(): its block may have grown since counted.
    m_head.stamp = held->text.length();
    chargeOwn();
    return;
  }
  uint32_t length = m_head.stamp;
  if (held->references == 1) {
    held->text.resize(length);
    return;
  }
  SharedText *own = takeSharedText();
  own->text.assign(held->text.pointerAt(0), length);
  --held->references;
  m_payload.text = own;
  chargeOwn();
}

void Token::ownText() {
  settleText();
  SharedText *held = m_payload.text;
  if (held->references == 1)
    return;
  SharedText *own = takeSharedText();
  own->text.assign(held->text);
  --held->references;
  m_payload.text = own;
  chargeOwn();
}

namespace {
constexpr uint32_t kExactText = 24;
} // namespace

String &Token::stringToExtend(uint32_t more) {
  checkTag(TYPE_STRING);
  if (isShortText())
    unpackShortText();
  settleText();
  SharedText *held = m_payload.text;
  uint32_t length = held->text.length();
  uint32_t need = length + more + 1;
  uint32_t room = need > kExactText ? need + std::min(need / 2, UINT32_MAX - need) : need;
  if (held->references != 1) {
    SharedText *own = takeSharedText();
    own->text.reserve(room);
    own->text.assign(held->text.pointerAt(0), length);
    --held->references;
    m_payload.text = own;
  } else if (held->text.capacity() < need) {
    held->text.reserve(room);
  }
  m_head.stamp = kOwnText;
  chargeOwn();
  return m_payload.text->text;
}

void Token::appendText(const wchar_t *characters, uint32_t count) {
  checkTag(TYPE_STRING);
  if (isShortText())
    unpackShortText();
  if (m_head.stamp == kOwnText)
    m_head.stamp = m_payload.text->text.length();
  SharedText *held = m_payload.text;
  uint32_t length = m_head.stamp;
  uint32_t need = length + count + 1;
  // A short text, a key or a name, is kept exact.
  uint32_t room = need > kExactText ? need + std::min(need / 2, UINT32_MAX - need) : need;
  if (held->references == 1) {
    // Ours alone: what another holder added past our length is dropped.
    if (held->text.length() != length)
      held->text.resize(length);
    if (held->text.capacity() < need) {
      // The characters may be this very text's: found again after the move.
      const wchar_t *block = held->text.pointerAt(0);
      bool inside = block && characters >= block && characters < block + held->text.capacity();
      size_t offset = inside ? size_t(characters - block) : 0;
      held->text.reserve(room);
      if (inside)
        characters = held->text.pointerAt(0) + offset;
      chargeOwn();
    }
  } else if (held->text.length() != length || held->text.capacity() < need) {
    // Another holder has added characters past ours, or the block is full:
    // ours are copied into a block of our own (a shared block never moves,
    // and never loses a character another holder has).
    SharedText *own = takeSharedText();
    own->text.reserve(room);
    own->text.assign(held->text.pointerAt(0), length);
    own->text.append(characters, count);
    --held->references;
    m_payload.text = own;
    m_head.stamp = own->text.length();
    chargeOwn();
    return;
  }
  // The block has room: the characters go after ours (never onto the ones
  // they are copied from, which end at or before our end).
  wchar_t *end = held->text.data() + length;
  for (uint32_t i = 0; i < count; ++i)
    end[i] = characters[i];
  held->text.resize(length + count);
  m_head.stamp = length + count;
}

void Token::releasePayload() {
  // A record is what comes here most (its callers let go of arrays
  // themselves): tested first, and left by a jump when its body is freed.
  // The payload is not cleared: the token is gone or rewritten whole next.
  if (m_head.type == TYPE_DICTIONARY) {
    m_payload.dictionary.~Dictionary();
    return;
  }
  if (m_head.type == TYPE_STRING) {
    if (--m_payload.text->references == 0)
      giveSharedText(m_payload.text);
    return;
  }
  if (m_head.type == TYPE_ARRAY)
    m_payload.array.~Array();
}

void Token::assignSlow(const Token &other) {
  if (isPlain()) {
    // Nothing to let go here (a free slot, most often: an element, a field
    // or a name's value read onto the stack): other's value is counted in.
    setHeadBits(other.headBits());
    copyPayload(other);
    return;
  }
  // Other's value is counted before this one's is let go (other may live
  // inside it). Word by word, as swap() does: a short text needs no test of
  // its own here (its copy and drop touch no heap), which would cost every
  // array and dictionary stored over a value.
  Token old;
  old.setHeadBits(headBits());
  old.m_payload.raw = m_payload.raw;
  setHeadBits(other.headBits());
  if (other.isPlain())
    m_payload.raw = other.m_payload.raw;
  else
    copyPayload(other);
}

namespace {
// Truncation toward zero that stays defined for values out of range.
int64_t truncated(float value) {
  if (std::isnan(value))
    return 0;
  if (value >= 9.2e18f)
    return INT64_MAX;
  if (value <= -9.2e18f)
    return INT64_MIN;
  return int64_t(value);
}
} // namespace

int Token::toInt() const { return int(truncated(m_payload.number)); }

unsigned int Token::toUnsigned() const { return unsigned(uint64_t(truncated(m_payload.number))); }

bool Token::operator==(const Token &other) const {
  if (m_head.type != other.m_head.type)
    return false;
  switch (m_head.type) {
  case TYPE_NUMBER:
    return m_payload.number == other.m_payload.number;
  case TYPE_STRING: {
    bool shortHere = isShortText(), shortThere = other.isShortText();
    if (shortHere && shortThere)
      return m_head.stamp == other.m_head.stamp && m_payload.raw == other.m_payload.raw;
    if (shortHere || shortThere) {
      // Texts compare up to their first 0, and a short text holds none: the
      // other text is equal when it starts with the short one's characters
      // and ends there or goes on with a 0.
      const Token &heap = shortHere ? other : *this;
      const Token &held = shortHere ? *this : other;
      const String &text = heap.string();
      uint32_t n = held.m_head.stamp;
      if (text.length() < n || (text.length() > n && text.at(n) != 0))
        return false;
      const wchar_t *characters = text.pointerAt(0);
      uint64_t bytes = held.m_payload.raw;
      for (uint32_t i = 0; i < n; ++i, bytes >>= 8)
        if (uint32_t(characters[i]) != (bytes & 0xFF))
          return false;
      return true;
    }
    return string() == other.string();
  }
  case TYPE_SYMBOL:
    return m_payload.symbol == other.m_payload.symbol;
  case TYPE_ARRAY:
    return m_payload.array.sameBody(other.m_payload.array);
  case TYPE_DICTIONARY:
    return m_payload.dictionary.sameBody(other.m_payload.dictionary);
  case TYPE_BUILTIN:
    return m_payload.builtin == other.m_payload.builtin;
  default:
    return false;
  }
}

// Readers.

bool Token::get(float &out) const {
  if (m_head.type != TYPE_NUMBER)
    return false;
  out = m_payload.number;
  return true;
}

bool Token::get(Symbol &out) const {
  if (m_head.type != TYPE_SYMBOL)
    return false;
  out = m_payload.symbol;
  return true;
}

bool Token::get(String &out) const {
  if (m_head.type != TYPE_STRING)
    return false;
  out = string();
  return true;
}

int Token::get(int &out) const {
  if (m_head.type == TYPE_NUMBER)
    out = int(truncated(m_payload.number));
  return out;
}

unsigned int Token::get(unsigned int &out) const {
  if (m_head.type == TYPE_NUMBER)
    out = toUnsigned();
  return out;
}

bool Token::get(uint16_t &out) const {
  if (m_head.type != TYPE_NUMBER)
    return false;
  out = uint16_t(toUnsigned());
  return true;
}

// A truth test reads no payload but a symbol's, so every value has one.
bool Token::get(bool &out) const {
  out = toBool();
  return out;
}

bool Token::get(Array &out) const {
  if (m_head.type != TYPE_ARRAY)
    return false;
  out = m_payload.array;
  return true;
}

bool Token::get(Dictionary &out) const {
  if (m_head.type != TYPE_DICTIONARY)
    return false;
  out = m_payload.dictionary;
  return true;
}

namespace {
// Elements 0 and 1 of an array of at least two numbers.
bool numberPair(const Token &token, float &a, float &b) {
  if (!token.isArray())
    return false;
  const Array &array = token.array();
  if (array.count() < 2 || !array[0].isNumber() || !array[1].isNumber())
    return false;
  a = array[0].number();
  b = array[1].number();
  return true;
}
} // namespace

bool Token::get(Range &out) const {
  float a, b;
  if (!numberPair(*this, a, b))
    return false;
  out = Range(a, b);
  return true;
}

bool Token::get(IntRange &out) const {
  float a, b;
  if (!numberPair(*this, a, b))
    return false;
  out = IntRange(int(truncated(a)), int(truncated(b)));
  return true;
}

bool Token::get(UnsignedRange &out) const {
  float a, b;
  if (!numberPair(*this, a, b))
    return false;
  out = UnsignedRange(unsigned(uint64_t(truncated(a))), unsigned(uint64_t(truncated(b))));
  return true;
}

String typeCheckMessage(const wchar_t *argumentName, const Token &token, Type expected) {
  String text(L"Type-check failed.  Argument '");
  text += argumentName;
  text += L"'\n(";
  text += token.toReportString();
  text += L")\nis type '";
  text += typeName(token.type());
  text += L"', should be type '";
  text += typeName(expected);
  text += L"'.";
  return text;
}

// Converters.

void toToken(const Dictionary &value, Token &out) { out = Token(value); }
void toToken(Symbol value, Token &out) { out = Token(value, false); }
void toToken(const String &value, Token &out) { out = Token(value); }
void toToken(float value, Token &out) { out = Token(value); }
void toToken(uint16_t value, Token &out) { out = Token(float(value)); }
void toToken(uint32_t value, Token &out) { out = Token(float(value)); }
void toToken(int value, Token &out) { out = Token(float(value)); }
void toToken(bool value, Token &out) { out = Token(value ? trueSymbol() : falseSymbol(), false); }

namespace {
void pairToken(float a, float b, Token &out) {
  Array array(2);
  array.set(Token(a), 0);
  array.set(Token(b), 1);
  out = Token(array, false);
}
} // namespace

void toToken(const Range &value, Token &out) { pairToken(value.low, value.high, out); }
void toToken(const IntRange &value, Token &out) {
  pairToken(float(value.low), float(value.high), out);
}
void toToken(const UnsignedRange &value, Token &out) {
  pairToken(float(value.low), float(value.high), out);
}

Token toToken(float value) { return Token(value); }
Token toToken(int value) { return Token(float(value)); }
Token toToken(bool value) { return boolToken(value); }
Token boolToken(bool value) { return Token(value ? trueSymbol() : falseSymbol(), false); }

// Every value has a truth (only the symbol "false" is false), so one of any
// type is read: a number, a text, a list. A symbol that is neither word is
// most likely a slip, so it is said.
bool lookupBool(const Dictionary &dictionary, Symbol key, Type, bool &out) {
  const Token *token = dictionary.lookup(key);
  if (!token)
    return false;
  if (token->isSymbol() && token->symbol() != trueSymbol() && token->symbol() != falseSymbol())
    reportNotTruth(key, *token);
  out = token->toBool();
  return true;
}

bool lookupScalar(const Dictionary &dictionary, Symbol key, Type expected, uint32_t &out) {
  const Token *token = dictionary.lookupTyped(key, expected);
  if (!token)
    return false;
  if (token->isNumber()) {
    float number = token->number();
    std::memcpy(&out, &number, sizeof out);
  }
  return true;
}

bool lookupSymbol(const Dictionary &dictionary, Symbol key, Type expected, Symbol &out) {
  const Token *token = dictionary.lookupTyped(key, expected);
  if (!token)
    return false;
  token->get(out);
  return true;
}

} // namespace quip
