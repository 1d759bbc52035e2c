#pragma once
// The script value: a type tag, an executable flag and a payload. Arrays,
// dictionaries and strings are handles on shared, reference-counted bodies:
// copying one counts a reference (a string's text is copied before a change,
// except that characters may be added past the end of a shared text: each
// string token keeps its own length, so the others never see them). A
// short text of narrow characters is held in the token itself instead (see
// Token::kShortText): a split of a long text into words then makes no heap
// text per word, and its array goes with one free.

#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/Range.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quip {

enum Type : uint8_t {
  TYPE_ERROR = 0,
  TYPE_NUMBER = 1,
  TYPE_STRING = 2,
  TYPE_SYMBOL = 3,
  TYPE_ARRAY = 4,
  TYPE_DICTIONARY = 5,
  TYPE_BUILTIN = 6,
};

class Interpreter;

// A native builtin: pops its arguments from the interpreter's operand stack,
// pushes its results, and stores 1 in *error when it fails.
using Builtin = void (*)(Interpreter *interpreter, int *error);

// The builtins whose common case the interpreter runs in its own loop,
// without a call (quip/InlineBuiltins.h); INLINE_NONE for every other one.
enum InlineOp : uint8_t {
  INLINE_NONE = 0,
  INLINE_IF,
  INLINE_IFELSE,
  INLINE_ADD,
  INLINE_SUBTRACT,
  INLINE_MULTIPLY,
  INLINE_DIVIDE,
  INLINE_LESS,
  INLINE_GREATER,
  INLINE_LESS_OR_EQUAL,
  INLINE_GREATER_OR_EQUAL,
  INLINE_PLUS_EQUALS,
  INLINE_MINUS_EQUALS,
  INLINE_DUP,
  INLINE_SWAP,
  INLINE_POP,
  INLINE_EQUAL,
  INLINE_NOT_EQUAL,
  INLINE_NOT,
  INLINE_AND,
  INLINE_OR,
  INLINE_MODULUS,
  INLINE_MIN,
  INLINE_MAX,
  INLINE_NEG,
  INLINE_ABS,
  INLINE_TIMES_EQUALS,
  INLINE_DIVIDE_EQUALS,
  INLINE_INDEX,
  INLINE_PUT_INDEX,
  INLINE_DEF,
  INLINE_AT,
  INLINE_PUT,
  INLINE_SIZE,
  INLINE_LOOKUP,
  INLINE_INSERT,
  INLINE_STRING_LENGTH,
  INLINE_LOOKUP_ELSE,
  INLINE_CONCAT,
  INLINE_STRING_TO_SYMBOL,
  INLINE_TO_STRING,
  INLINE_HAS_KEY,
  INLINE_REMOVE_KEY,
  INLINE_BEGIN,
  INLINE_END,
  INLINE_EVAL,
  INLINE_FLOOR,
  INLINE_COUNT
};
InlineOp inlineOpOf(Builtin function);

// "error", "number", ..., "builtin"; "unknown" for any other tag.
const wchar_t *typeName(int type);

// The interned "true" and "false", made once (inline: conditions test them
// at every step).
[[gnu::always_inline]] inline Symbol trueSymbol() {
  static const Symbol s = Symbol::intern(L"true");
  return s;
}
[[gnu::always_inline]] inline Symbol falseSymbol() {
  static const Symbol s = Symbol::intern(L"false");
  return s;
}

// A string's text, shared by the tokens that copy it (a copy counts a
// reference); a token about to change the text makes it its own first.
struct SharedText {
  String text;
  uint32_t references;
  // The capacity counted in what script values hold (quip/ValueMemory.h).
  uint32_t charged = 0;
};

// Texts come from a per-thread store, which keeps a few let-go texts with
// their short character blocks: a string made and dropped at every step
// (a piece of a split, a number's digits) then costs no allocation. The
// text taken is empty, with one reference.
SharedText *takeSharedText();
void giveSharedText(SharedText *text);
// The same without a test against the budget, and its counterpart for a
// change of capacity: for texts made inside readers, which do not fail.
SharedText *takeSharedTextUncharged();
void countTextCapacity(SharedText *text);
// Counts a change of the text's capacity in what script values hold; past
// the budget this throws, the text counted as before.
void chargeTextCapacity(SharedText *text);
// The same for a text just taken for a token being made: past the budget it
// is given back before the throw.
void chargeNewText(SharedText *text);

class Token {
public:
  Token() : m_head{TYPE_ERROR, false, INLINE_NONE, {}, 0} { m_payload.raw = 0; }
  explicit Token(float number) : m_head{TYPE_NUMBER, false, INLINE_NONE, {}, 0} {
    m_payload.raw = numberBits(number);
  }
  Token(Symbol symbol, bool executable) : m_head{TYPE_SYMBOL, executable, INLINE_NONE, {}, 0} {
    new (&m_payload.symbol) Symbol(symbol);
  }
  // Takes the heap handle over (and deletes it); the body is not copied.
  Token(Array *array, bool executable);
  Token(const Array &array, bool executable) : m_head{TYPE_ARRAY, executable, INLINE_NONE, {}, 0} {
    new (&m_payload.array) Array(array);
  }
  explicit Token(Dictionary *dictionary);
  explicit Token(const Dictionary &dictionary)
      : m_head{TYPE_DICTIONARY, false, INLINE_NONE, {}, 0} {
    new (&m_payload.dictionary) Dictionary(dictionary);
  }
  explicit Token(Dictionary &&dictionary) : m_head{TYPE_DICTIONARY, false, INLINE_NONE, {}, 0} {
    new (&m_payload.dictionary) Dictionary(std::move(dictionary));
  }
  explicit Token(const String &text) : m_head{TYPE_STRING, false, INLINE_NONE, {}, 0} {
    m_payload.text = takeSharedText();
    m_payload.text->text.assign(text);
    m_head.stamp = m_payload.text->text.length();
    chargeMade(m_payload.text);
  }
  // Takes the text's block over: a result string is made without a copy.
  explicit Token(String &&text) : m_head{TYPE_STRING, false, INLINE_NONE, {}, 0} {
    m_payload.text = takeSharedText();
    if (text.capacity())
      std::swap(m_payload.text->text, text);
    m_head.stamp = m_payload.text->text.length();
    chargeMade(m_payload.text);
  }
  explicit Token(const wchar_t *text) : m_head{TYPE_STRING, false, INLINE_NONE, {}, 0} {
    m_payload.text = takeSharedText();
    m_payload.text->text.assign(text ? text : L"");
    m_head.stamp = m_payload.text->text.length();
    chargeMade(m_payload.text);
  }
  // The first count characters of text (which need not end there). Always
  // inlined: the pieces of a split are made so, one at every step. A short
  // one is held in the token (see kShortText).
  [[gnu::always_inline]] Token(const wchar_t *text, uint32_t count)
      : m_head{TYPE_STRING, false, INLINE_NONE, {}, 0} {
    if (count - 1 < kShortText && holdShort(text, count))
      return;
    m_payload.text = takeSharedText();
    m_payload.text->text.assign(text, count);
    m_head.stamp = count;
    chargeMade(m_payload.text);
  }
  explicit Token(Builtin function) : m_head{TYPE_BUILTIN, true, inlineOpOf(function), {}, 0} {
    m_payload.raw = 0;
    m_payload.builtin = function;
  }

  Token(const Token &other) : m_head(other.m_head) {
    if (other.isPlain())
      m_payload.raw = other.m_payload.raw;
    else
      copyPayload(other);
  }
  Token(Token &&other) noexcept : m_head(other.m_head) {
    m_payload.raw = other.m_payload.raw;
    other.m_head = Header{TYPE_ERROR, false, INLINE_NONE, {}, 0};
    other.m_payload.raw = 0;
  }
  ~Token() {
    // Arrays are the values most often dropped in a step (procedure bodies,
    // elements read by "at"): their handle is let go inline, as release() does.
    if (m_head.type == TYPE_ARRAY)
      m_payload.array.~Array();
    else if (!isPlain() && !isShortText())
      releasePayload();
  }

  Token &operator=(const Token &other) {
    if (this == &other)
      return *this;
    if ((kPlainTypes >> m_head.type) & (kPlainTypes >> other.m_head.type) & 1) {
      m_head = other.m_head;
      m_payload.raw = other.m_payload.raw;
      return *this;
    }
    assignSlow(other);
    return *this;
  }
  Token &operator=(Token &&other) noexcept {
    if (this != &other)
      swap(other);
    return *this;
  }
  // operator= from another token, never this one: two words when neither
  // holds a payload, each tested alone (cheaper than the pair at once).
  [[gnu::always_inline]] void assignOther(const Token &other) {
    if (__builtin_expect(isPlain() && other.isPlain(), 1)) {
      m_head = other.m_head;
      m_payload.raw = other.m_payload.raw;
      return;
    }
    assignSlow(other);
  }
  // Copies an array token (the caller has tested other's tag); procedure
  // literals are pushed this way at every step.
  void assignArray(const Token &other) {
    if (!isPlain()) {
      assignSlow(other);
      return;
    }
    new (&m_payload.array) Array(other.m_payload.array);
    m_head = other.m_head;
  }
  // The same for a dictionary token over one holding no payload (the caller
  // has tested both): records are pushed this way at every step.
  [[gnu::always_inline]] void assignDictionary(const Token &other) {
    new (&m_payload.dictionary) Dictionary(other.m_payload.dictionary);
    m_head = other.m_head;
  }
  // Copies a number, symbol or builtin token (the caller has tested other's
  // tag).
  void assignPlain(const Token &other) {
    if (!isPlain()) {
      assignSlow(other);
      return;
    }
    m_head = other.m_head;
    m_payload.raw = other.m_payload.raw;
  }
  // Overwrite a number, symbol or builtin token (the caller has tested its
  // tag): there is no payload to release.
  [[gnu::always_inline]] void setPlainNumber(float number) {
    m_head = Header{TYPE_NUMBER, false, INLINE_NONE, {}, 0};
    m_payload.raw = numberBits(number);
  }
  // A number as numbers are made (not executable; its payload's spare bits
  // are 0, as every number's are): storing a number over it changes only the
  // value.
  [[gnu::always_inline]] bool isPlainNumber() const {
    uint64_t head;
    std::memcpy(&head, &m_head, sizeof head);
    return head == std::bit_cast<uint64_t>(Header{TYPE_NUMBER, false, INLINE_NONE, {}, 0});
  }
  [[gnu::always_inline]] void setValueOfPlainNumber(float number) { m_payload.number = number; }
  [[gnu::always_inline]] void setPlainSymbol(Symbol symbol, bool executable = false) {
    m_head = Header{TYPE_SYMBOL, executable, INLINE_NONE, {}, 0};
    new (&m_payload.symbol) Symbol(symbol);
  }
  // A text of 1 to kShortText characters, each from 1 to 255, is held in the
  // payload word itself, one byte a character (the unused bytes 0), its
  // length in the stamp and the spare byte set to kShortSpare: copying and
  // dropping it touch no heap. No character is 0, so such texts compare by
  // the bytes of their words as the heap texts compare by their characters.
  static constexpr uint32_t kShortText = 8;
  static constexpr uint8_t kShortSpare = 1;
  bool isShortText() const { return uint8_t(m_head.spare) == kShortSpare; }
  // Overwrites a token holding no payload with a short text: count
  // characters, each from 1 to 255, the first in the lowest byte of bytes
  // and the bytes past the last 0.
  [[gnu::always_inline]] void setPlainShortText(uint64_t bytes, uint32_t count) {
    m_head = Header{TYPE_STRING, false, INLINE_NONE, Spare(kShortSpare), count};
    m_payload.raw = bytes;
  }
  // The two words of a number, symbol or builtin token, for a copy kept
  // outside any token (a compiled push), and the token they make again.
  struct PlainBits {
    uint64_t head;
    uint64_t payload;
  };
  PlainBits plainBits() const {
    PlainBits bits;
    std::memcpy(&bits.head, &m_head, sizeof m_head);
    bits.payload = m_payload.raw;
    return bits;
  }
  // Overwrite a token holding no payload (the caller has tested its tag).
  [[gnu::always_inline]] void setPlainBits(uint64_t head, uint64_t payload) {
    std::memcpy(&m_head, &head, sizeof m_head);
    m_payload.raw = payload;
  }
  // Exchanges two tokens without touching any reference count.
  [[gnu::always_inline]] void swap(Token &other) noexcept {
    uint64_t head = headBits();
    uint64_t otherHead = other.headBits();
    uint64_t raw = m_payload.raw;
    uint64_t otherRaw = other.m_payload.raw;
    // Word by word: a token is mostly written so (a number's head and its
    // value), and a read of both words at once would wait for both writes
    // to reach memory rather than take them from the writes.
    __asm__("" : "+r"(head), "+r"(otherHead));
    setHeadBits(otherHead);
    other.setHeadBits(head);
    m_payload.raw = otherRaw;
    other.m_payload.raw = raw;
  }
  // Moves the value into a token holding no payload (a slot past a count),
  // without touching any reference count: this token is left an error token
  // (its payload word as it was).
  [[gnu::always_inline]] void moveInto(Token &empty) {
    uint64_t head = headBits();
    uint64_t raw = m_payload.raw;
    // Word by word, as swap() reads them.
    __asm__("" : "+r"(head), "+r"(raw));
    empty.setHeadBits(head);
    empty.m_payload.raw = raw;
    setHeadBits(errorHeadBits());
  }
  // Takes other's value, letting this token's own go: other is left for a
  // slot about to go past the operand stack's count (a plain value stays
  // there as it is; another goes, leaving an error token).
  [[gnu::always_inline]] void takeFrom(Token &other) {
    if (__builtin_expect(isPlain() && other.isPlain(), 1)) {
      setHeadBits(other.headBits());
      m_payload.raw = other.m_payload.raw;
      return;
    }
    swap(other);
    other.release();
  }
  // The same for a slot about to be written over: a plain token, the usual
  // one, is left as it is, tested once.
  [[gnu::always_inline]] void releaseHeld() {
    if (__builtin_expect(!isPlain(), 0))
      release();
  }
  // release() of a dictionary token (the caller has tested the tag), its
  // handle let go inline: a record read by "lookup" is dropped at every
  // step.
  [[gnu::always_inline]] void releaseDictionary() {
    checkTag(TYPE_DICTIONARY);
    m_payload.dictionary.~Dictionary();
    m_head = Header{TYPE_ERROR, false, INLINE_NONE, {}, 0};
    m_payload.raw = 0;
  }
  // The same for an array token: a "put" lets go of its array at every step.
  [[gnu::always_inline]] void releaseArray() {
    checkTag(TYPE_ARRAY);
    m_payload.array.~Array();
    m_head = Header{TYPE_ERROR, false, INLINE_NONE, {}, 0};
    m_payload.raw = 0;
  }
  // release() of an array or a dictionary that another holder keeps too (a
  // local's record or procedure, most often): nothing is freed, so nothing
  // is called. False, nothing done, for any other value.
  [[gnu::always_inline]] bool releaseShared() {
    bool left = m_head.type == TYPE_DICTIONARY ? m_payload.dictionary.leaveShared()
                                               : isArray() && m_payload.array.leaveShared();
    if (left) {
      // (Written field by field, the header takes four stores: a scope's
      // end meets this at every local holding a record.)
      setHeadBits(errorHeadBits());
      m_payload.raw = 0;
    }
    return left;
  }
  // Frees the payload and leaves an error token.
  [[gnu::always_inline]] void release() {
    if (m_head.type == TYPE_ARRAY)
      m_payload.array.~Array();
    else if (!isPlain() && !isShortText())
      releasePayload();
    m_head = Header{TYPE_ERROR, false, INLINE_NONE, {}, 0};
    m_payload.raw = 0;
  }

  // Whether the token holds a reference (a string, an array or a
  // dictionary), which a copy counts and a drop lets go of.
  bool hasPayload() const { return !isPlain(); }
  Type type() const { return m_head.type; }
  bool isExecutable() const { return m_head.executable; }
  void setExecutable(bool executable) { m_head.executable = executable; }

  bool isError() const { return m_head.type == TYPE_ERROR; }
  bool isNumber() const { return m_head.type == TYPE_NUMBER; }
  bool isString() const { return m_head.type == TYPE_STRING; }
  bool isSymbol() const { return m_head.type == TYPE_SYMBOL; }
  bool isArray() const { return m_head.type == TYPE_ARRAY; }
  bool isDictionary() const { return m_head.type == TYPE_DICTIONARY; }
  bool isBuiltin() const { return m_head.type == TYPE_BUILTIN; }
  // The tag and the flag read as one (a name's procedure is tested at every
  // call).
  bool isProcedure() const {
    uint16_t tagAndFlag;
    std::memcpy(&tagAndFlag, &m_head, sizeof tagAndFlag);
    return tagAndFlag == std::bit_cast<uint16_t>(TagAndFlag{TYPE_ARRAY, true});
  }
  // The same for an array that is not a procedure (a name's array read at
  // every "a i at").
  bool isDataArray() const {
    uint16_t tagAndFlag;
    std::memcpy(&tagAndFlag, &m_head, sizeof tagAndFlag);
    return tagAndFlag == std::bit_cast<uint16_t>(TagAndFlag{TYPE_ARRAY, false});
  }

  // Payload access; the caller has tested the tag. Builds with tag checks
  // (every build but the optimised one) end the program at a read through
  // another type's accessor: a script's value of the wrong type would be
  // taken for a pointer or a number.
  float number() const {
    checkTag(TYPE_NUMBER);
    return m_payload.number;
  }
  // The text to change: made the token's own first when it is shared.
  String &string() {
    checkTag(TYPE_STRING);
    if (__builtin_expect(isShortText(), 0))
      unpackShortText();
    if (m_payload.text->references != 1 || m_payload.text->text.length() != m_head.stamp)
      ownText();
    // Changed through the reference, its length is the text's (see kOwnText).
    m_head.stamp = kOwnText;
    return m_payload.text->text;
  }
  // The text. A token whose text another holder has since added characters
  // to (appendText) takes the part that is its own first, which changes
  // nothing that a script can see.
  // A short text is unpacked into a heap text first (which changes nothing a
  // script can see); readers that go through characters() need not.
  const String &string() const {
    checkTag(TYPE_STRING);
    if (__builtin_expect(isShortText(), 0))
      const_cast<Token *>(this)->unpackShortText();
    if (__builtin_expect(m_payload.text->text.length() != m_head.stamp, 0))
      const_cast<Token *>(this)->settleText();
    return m_payload.text->text;
  }
  // The text's characters, ended by a 0, for reading only: a short text is
  // widened into the buffer, which must outlive the pointer; any other is
  // the text itself (as string() gives it).
  struct TextBuffer {
    wchar_t characters[8 + 1];
  };
  const wchar_t *characters(TextBuffer &buffer) const {
    checkTag(TYPE_STRING);
    if (isShortText()) {
      widenShortText(buffer.characters);
      return buffer.characters;
    }
    return string().c_str();
  }
  // The same with the length, for a reader that needs no ending 0 (an empty
  // heap text may then give null).
  const wchar_t *characters(TextBuffer &buffer, uint32_t &length) const {
    checkTag(TYPE_STRING);
    if (isShortText()) {
      widenShortText(buffer.characters);
      length = m_head.stamp;
      return buffer.characters;
    }
    const String &text = string();
    length = text.length();
    return text.pointerAt(0);
  }
  // The text's length, read without settling the text (a short text's
  // length is its stamp, as a settled one's is).
  uint32_t stringLength() const {
    checkTag(TYPE_STRING);
    return m_head.stamp != kOwnText ? m_head.stamp : m_payload.text->text.length();
  }
  // The text to change, made the token's own with room for more characters
  // after it; a text grown this way grows by half again, so appending piece
  // by piece copies each character a bounded number of times.
  String &stringToExtend(uint32_t more);
  // Adds count characters (which may be this token's own) after the text.
  // When the token's text ends where the shared text does, they go in place,
  // past the end every other holder keeps: a line built word by word and
  // rebound at each step is copied only when its block is full, and then
  // with room for half as much again.
  void appendText(const wchar_t *characters, uint32_t count);
  Symbol symbol() const {
    checkTag(TYPE_SYMBOL);
    return m_payload.symbol;
  }
  Array &array() {
    checkTag(TYPE_ARRAY);
    return m_payload.array;
  }
  const Array &array() const {
    checkTag(TYPE_ARRAY);
    return m_payload.array;
  }
  Dictionary &dictionary() {
    checkTag(TYPE_DICTIONARY);
    return m_payload.dictionary;
  }
  const Dictionary &dictionary() const {
    checkTag(TYPE_DICTIONARY);
    return m_payload.dictionary;
  }
  Builtin builtin() const {
    checkTag(TYPE_BUILTIN);
    return m_payload.builtin;
  }
  // Meaningful only for a builtin token.
  InlineOp inlineOp() const { return m_head.inlineOp; }
  // For an executable name: the op remembered under a stamp, INLINE_NONE when
  // the stamp differs (stamps are never 0).
  InlineOp rememberedOp(uint32_t stamp) const {
    return m_head.stamp == stamp ? m_head.inlineOp : INLINE_NONE;
  }
  void rememberOp(InlineOp op, uint32_t stamp) {
    m_head.inlineOp = op;
    m_head.stamp = stamp;
  }

  // The number truncated toward zero (no tag test).
  int toInt() const;
  unsigned int toUnsigned() const;
  // Only the symbol "false" is false.
  [[gnu::always_inline]] bool toBool() const {
    return !(m_head.type == TYPE_SYMBOL && m_payload.symbol == falseSymbol());
  }

  bool operator==(const Token &other) const;
  bool operator!=(const Token &other) const { return !(*this == other); }

  // Typed readers. Each tests the tag (and for array-shaped values the count
  // and the element tags) and leaves the target unchanged on a mismatch; the
  // bool-returning ones answer whether they read. The truth reader is the
  // exception: every value has a truth (toBool), which it reads and returns.
  bool get(float &out) const;
  bool get(Symbol &out) const;
  bool get(String &out) const;
  int get(int &out) const;
  unsigned int get(unsigned int &out) const;
  bool get(uint16_t &out) const;
  bool get(bool &out) const;
  bool get(Array &out) const;
  bool get(Dictionary &out) const;
  bool get(Range &out) const;
  bool get(IntRange &out) const;
  bool get(UnsignedRange &out) const;

  // Extension point for the types of other libraries (vectors, colours,
  // rectangles, sizes): declare
  //     bool readToken(const quip::Token& token, T& out);
  // in T's own namespace, with the same contract as the readers above (test
  // the tag and the shape, leave out unchanged on a mismatch), and
  // token.get(value) finds it by argument-dependent look-up. The matching
  // writer is an overload of quip::toToken(const T&, quip::Token&).
  template <typename T> auto get(T &out) const -> decltype(readToken(*this, out)) {
    return readToken(*this, out);
  }

  // Printed forms. Containers nested deeper than kMaxNesting print as
  // "<<TOO DEEP>>"; a form longer than kMaxPrintedLength is cut and ends
  // with "..." (quip/Limits.h).
  String toString() const;
  String toSortedString() const;
  String toIndentedString(int level = 0) const;
  // The one-line form (sorted when asked) for a report: cut after
  // kMaxReportLength characters.
  String toReportString(bool sorted = false) const;

private:
#if CORVANE_CHECK_TAGS
  void checkTag(Type expected) const {
    if (__builtin_expect(m_head.type != expected, 0))
      tagMismatch(expected);
  }
  [[noreturn]] void tagMismatch(Type expected) const;
#else
  void checkTag(Type) const {}
#endif
  // Payloads copied and dropped bit for bit.
  // One bit per tag: error, number, symbol and builtin are plain.
  static constexpr uint32_t kPlainTypes =
      1u << TYPE_ERROR | 1u << TYPE_NUMBER | 1u << TYPE_SYMBOL | 1u << TYPE_BUILTIN;
  bool isPlain() const { return (kPlainTypes >> m_head.type) & 1; }
  [[gnu::always_inline]] uint64_t headBits() const { return m_headBits; }
  [[gnu::always_inline]] void setHeadBits(uint64_t bits) { m_headBits = bits; }
  // An error token's header as one word, written by one store.
  [[gnu::always_inline]] static uint64_t errorHeadBits() {
    return std::bit_cast<uint64_t>(Header{TYPE_ERROR, false, INLINE_NONE, {}, 0});
  }
  // A number's payload word, its spare bits 0, written as one word: a copy
  // of the token that reads the word soon after then takes it straight from
  // the write (a read spanning two writes, the word's 0 and the number, would
  // wait for both to reach memory).
  static uint64_t numberBits(float number) { return std::bit_cast<uint32_t>(number); }
  void copyPayload(const Token &other);
  // Lets go of what a token holding a reference holds (never a short text:
  // its callers test for one first), its payload left as it was: the
  // callers drop the token or write it whole.
  void releasePayload();
  // Counts the text just made for a token (see chargeNewText).
  [[gnu::always_inline]] static void chargeMade(SharedText *text) {
    if (text->text.capacity() != text->charged)
      chargeNewText(text);
  }
  // The same for this token's text, which it keeps whatever happens.
  [[gnu::always_inline]] void chargeOwn() {
    if (m_payload.text->text.capacity() != m_payload.text->charged)
      chargeTextCapacity(m_payload.text);
  }
  void assignSlow(const Token &other);
  // Holds the characters as a short text when each is narrow; false (the
  // token untouched) otherwise.
  [[gnu::always_inline]] bool holdShort(const wchar_t *text, uint32_t count) {
    uint64_t bytes = 0;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t c = uint32_t(text[i]);
      if (c - 1 > 254)
        return false;
      bytes |= uint64_t(c) << (8 * i);
    }
    m_payload.raw = bytes;
    m_head.stamp = count;
    m_head.spare = Spare(kShortSpare);
    return true;
  }
  // Writes all kShortText + 1 characters (the unused bytes widen to the
  // ending 0s). Two whole 16-byte stores where the machine has them: the
  // copy that reads the buffer next (an append) reads it 16 bytes at a
  // time, and a read of several narrower stores just made would wait for
  // them to reach the cache.
  void widenShortText(wchar_t *out) const {
    static_assert(kShortText == 8 && sizeof(wchar_t) == 4);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi64_si128(int64_t(m_payload.raw));
    const __m128i halves = _mm_unpacklo_epi8(bytes, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi16(halves, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 4), _mm_unpackhi_epi16(halves, zero));
#else
    uint64_t bytes = m_payload.raw;
    for (uint32_t i = 0; i < kShortText; ++i)
      out[i] = wchar_t((bytes >> (8 * i)) & 0xFF);
#endif
    out[kShortText] = 0;
  }
  // Moves a short text into a heap text of its own (counted without a test
  // against the budget: this happens inside readers, which do not fail).
  [[gnu::noinline]] void unpackShortText();
  // A string token's length while it holds its text alone and may have
  // changed it through string(): the text's own length, read when the token
  // is next read or copied (a copy's length is always exact).
  static constexpr uint32_t kOwnText = UINT32_MAX;
  // Reads the length of a token holding its text alone, or makes the text
  // this token's own, the characters another holder added after its length
  // let go.
  [[gnu::noinline]] void settleText();
  // The same, and a text shared with another holder is copied.
  void ownText();

  // The header copies as one word. No field is of a character type, which
  // the compiler must assume aliases anything: a store to a token's tag would
  // otherwise make it read every other field of the interpreter again.
  enum class Spare : uint8_t {};
  // The first two fields of the header.
  struct TagAndFlag {
    Type type;
    bool executable;
  };
  struct Header {
    Type type;
    bool executable;
    // A builtin token's own op; for an executable name, the op of the builtin
    // it was last found bound to, valid while the interpreter's stamp equals
    // the stamp beside it (see Interpreter::runCounted).
    InlineOp inlineOp;
    Spare spare;
    // For a string, the length of its text: the shared text may go on past
    // it (see appendText).
    uint32_t stamp;
  };
  // The header is moved as one word (headBits()): copied field by field, the
  // compiler may split it into halves, and a whole read of it soon after (a
  // copy, a tag test) then waits for both halves to reach memory. The word
  // shares the header's place rather than being copied through memcpy, whose
  // stores the compiler must assume alias anything.
  union {
    Header m_head;
    uint64_t m_headBits;
  };
  static_assert(sizeof(Header) == sizeof(uint64_t) && sizeof(TagAndFlag) == sizeof(uint16_t));
  static_assert(sizeof(TextBuffer::characters) == (kShortText + 1) * sizeof(wchar_t));
  union Payload {
    Payload() : raw(0) {}
    ~Payload() {}
    uint64_t raw;
    float number;
    SharedText *text;
    Symbol symbol;
    Array array;
    Dictionary dictionary;
    Builtin builtin;
  } m_payload;
};

static_assert(sizeof(Token) == 16, "a token is a header word and a payload word");

// The message of a failed argument type test (two blanks after "failed.").
String typeCheckMessage(const wchar_t *argumentName, const Token &token, Type expected);

// Converters into an out token.
void toToken(const Dictionary &value, Token &out);
void toToken(Symbol value, Token &out);
void toToken(const String &value, Token &out);
void toToken(float value, Token &out);
void toToken(uint16_t value, Token &out);
void toToken(uint32_t value, Token &out);
void toToken(int value, Token &out);
void toToken(bool value, Token &out);
void toToken(const Range &value, Token &out);
void toToken(const IntRange &value, Token &out);
void toToken(const UnsignedRange &value, Token &out);
// Returning forms.
Token toToken(float value);
Token toToken(int value);
Token toToken(bool value);
// The literal symbol "true" or "false".
Token boolToken(bool value);

// Optional-key readers: false and out untouched when the key is absent.
// A truth value of any type is read (toBool); the expected type is not
// asked for. A symbol other than "true" and "false" is said.
bool lookupBool(const Dictionary &dictionary, Symbol key, Type expected, bool &out);
// Copies the 4-byte number payload (float bits) into out.
bool lookupScalar(const Dictionary &dictionary, Symbol key, Type expected, uint32_t &out);
// A symbol value into out; false, out untouched, when the key is absent or
// holds another type (which is reported).
bool lookupSymbol(const Dictionary &dictionary, Symbol key, Type expected, Symbol &out);

bool isIdentifier(const String &text);

} // namespace quip

// Inline members of the handles that need the complete token.
namespace quip {

struct DictionaryEntry {
  Symbol key;
  Token value;
  DictionaryEntry *next;
};

struct SmallEntry {
  Symbol key;
  Token value;
};

// Lists an array or a dictionary for the next collection of dropped rings
// (quip/HeldValues.h) where it is stored into an array or a dictionary that
// already exists: only such a store can close a ring, and every ring it
// closes goes through the value stored. Nothing for any other value.
// The body stored into is no longer plain (kPlainBody); a plain body
// stored, or one listed already, is not listed.
void listStoredBody(const Token &value);
[[gnu::always_inline]] inline void listStored(uint16_t &into, const Token &value) {
  if (__builtin_expect(value.isArray() || value.isDictionary(), 0)) {
    into &= uint16_t(~kPlainBody);
    const uint16_t flags =
        value.isArray() ? value.array().body()->builtDepth : value.dictionary().body()->builtDepth;
    if (!(flags & kBodyFlags))
      listStoredBody(value);
  }
}
inline void Array::noteStored(const Token &value) { listStored(m_body->builtDepth, value); }
inline void Dictionary::noteStored(const Token &value) { listStored(m_body->builtDepth, value); }

// Every access that may change the body moves its version.
inline Token &Array::operator[](unsigned int i) {
  ++m_body->version;
  noteWritten(i + 1);
  return m_body->elements[i];
}
inline const Token &Array::operator[](unsigned int i) const { return m_body->elements[i]; }
[[gnu::always_inline]] inline void Array::takeInto(unsigned int i, Token &value) {
  ++m_body->version;
  Token &slot = m_body->elements[i];
  if (__builtin_expect(!slot.hasPayload() && !value.hasPayload(), 1)) {
    Token::PlainBits bits = value.plainBits();
    slot.setPlainBits(bits.head, bits.payload);
    return;
  }
  noteWritten(i + 1);
  listStored(m_body->builtDepth, value);
  slot.takeFrom(value);
}
// The pointer may be used to write past slot i: the block counts as written
// whole.
inline Token *Array::get(unsigned int i, bool) {
  ++m_body->version;
  noteWritten(m_body->capacity);
  return m_body->elements + i;
}
[[gnu::always_inline]] inline Token &Array::lastInWhole() {
  ++m_body->version;
  return m_body->elements[m_body->count - 1];
}
[[gnu::always_inline]] inline void Array::appendInWhole(const Token &token) {
  ++m_body->version;
  m_body->elements[m_body->count++] = token;
}
inline Token &Array::last() {
  ++m_body->version;
  noteWritten(m_body->count);
  return m_body->elements[m_body->count - 1];
}
inline void Array::set(const Token &token, unsigned int i) {
  ++m_body->version;
  noteWritten(i + 1);
  listStored(m_body->builtDepth, token);
  m_body->elements[i] = token;
}

inline void Array::append(const Token &token) {
  ++m_body->version;
  listStored(m_body->builtDepth, token);
  if (m_body->count == m_body->capacity) {
    // The token may live in this block: copy it before the block moves.
    Token copy(token);
    grow();
    noteWritten(m_body->count + 1);
    m_body->elements[m_body->count++].swap(copy);
    return;
  }
  noteWritten(m_body->count + 1);
  m_body->elements[m_body->count++] = token;
}

[[gnu::always_inline]] inline SmallEntry *Dictionary::findPlace(Symbol key) const {
  SmallEntry *place = m_body->places();
  for (SmallEntry *end = place + m_body->entries; place != end; ++place)
    if (place->key == key)
      return place;
  return nullptr;
}

[[gnu::always_inline]] inline Token *Dictionary::lookup(Symbol key) const {
  if (m_body->room) {
    SmallEntry *place = findPlace(key);
    return place ? &place->value : nullptr;
  }
  const DictionaryTable *table = m_body->table();
  DictionaryEntry *entry = table->buckets[table->bucketOf(container::hash(key))];
  for (; entry; entry = entry->next)
    if (entry->key == key)
      return &entry->value;
  return nullptr;
}

[[gnu::always_inline]] inline DictionaryEntry *Dictionary::findEntry(Symbol key) const {
  DictionaryTable *table = m_body->table();
  if (table->recent && table->recent->key == key)
    return table->recent;
  if (table->absent == key.identity())
    return nullptr;
  DictionaryEntry *entry = table->buckets[table->bucketOf(container::hash(key))];
  for (; entry; entry = entry->next) {
    if (entry->key == key) {
      table->recent = entry;
      return entry;
    }
  }
  table->absent = key.identity();
  return nullptr;
}

[[gnu::always_inline]] inline Token *Dictionary::find(Symbol key) const {
  if (m_body->room) {
    SmallEntry *place = findPlace(key);
    return place ? &place->value : nullptr;
  }
  DictionaryEntry *entry = findEntry(key);
  return entry ? &entry->value : nullptr;
}

[[gnu::always_inline]] inline Token *Dictionary::findNear(Symbol key, uint32_t &place) const {
  DictionaryBody *body = m_body;
  if (body->room) {
    SmallEntry *places = body->places();
    if (__builtin_expect(place < body->entries && places[place].key == key, 1))
      return &places[place].value;
    SmallEntry *found = findPlace(key);
    if (!found)
      return nullptr;
    place = uint32_t(found - places);
    return &found->value;
  }
  DictionaryEntry *entry = findEntry(key);
  return entry ? &entry->value : nullptr;
}

template <typename F> bool Dictionary::anyValue(F &&test) const {
  if (m_body->room) {
    // The ends read once: a select tests its handlers this way at every call.
    const SmallEntry *place = m_body->places();
    for (const SmallEntry *end = place + m_body->entries; place != end; ++place)
      if (test(static_cast<const Token &>(place->value)))
        return true;
    return false;
  }
  const DictionaryTable *table = m_body->table();
  for (uint32_t b = 0; b < table->bucketCount; ++b)
    for (const DictionaryEntry *entry = table->buckets[b]; entry; entry = entry->next)
      if (test(entry->value))
        return true;
  return false;
}

template <typename F> void Dictionary::forEachIn(DictionaryBody *body, F &&f) {
  if (body->room) {
    // In the order of the table the keys stand for: by bucket, and newest
    // first within a bucket.
    uint32_t order[kMostKeysInBody];
    uint32_t n = body->entries;
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t sortKey = firstBucketOf(body->places()[i].key) << 8 | (n - 1 - i);
      uint32_t j = i;
      for (; j > 0 && order[j - 1] > sortKey; --j)
        order[j] = order[j - 1];
      order[j] = sortKey;
    }
    for (uint32_t i = 0; i < n; ++i) {
      SmallEntry &place = body->places()[n - 1 - (order[i] & 0xFF)];
      f(place.key, place.value);
    }
    return;
  }
  DictionaryTable *table = body->table();
  for (uint32_t b = 0; b < table->bucketCount; ++b)
    for (DictionaryEntry *entry = table->buckets[b]; entry; entry = entry->next)
      f(entry->key, entry->value);
}

} // namespace quip
