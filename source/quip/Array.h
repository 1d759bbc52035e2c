#pragma once
// A handle on a shared, reference-counted block of tokens. Copying the handle
// shares the body; the body goes when its last handle does. Every slot of the
// block (capacity, not count) holds a live token.

#include "quip/BodyRelease.h"

#include <cstdint>

namespace quip {

class Token;
namespace inlined {
struct Operands;
}

struct ProcedureCode;

struct ArrayBody {
  uint32_t capacity;
  uint32_t count;
  Token *elements;
  // The holders less one, armed or not (quip/BodyRelease.h).
  uint32_t references;
  // How deeply the "]" builder nested containers below this body (0 for
  // bodies made otherwise); the builders refuse more than kMaxNesting. With
  // kListedBody while listed for the next collection of dropped rings.
  uint16_t builtDepth;
  // How often the interpreter entered the body as a procedure without a
  // usable compiled form; it compiles one when this reaches a threshold.
  uint16_t heat;
  // Moves at every access that may change an element or the count: a
  // compiled form made at another version no longer matches the body (64
  // bits: it never comes round again).
  uint64_t version;
  // The compiled form of the body run as a procedure (owned), or
  // g_noProcedureCode.
  ProcedureCode *code;
};

// What a body without a compiled form points at, and the freeing of a form
// (quip/ProcedureCode.h): a body reaches its form only through these, since
// the form's own header reaches the interpreter, which holds arrays.
extern ProcedureCode g_noProcedureCode;
void freeProcedureCode(ProcedureCode *code);

// A body an armed count's letting go left held (quip/HeldValues.h).
void listLetGo(ArrayBody *body);

// A block of kWrittenMarkSlots slots or more is zeroed memory whose pages
// the system may not have handed over yet ("n array" of a large n, filled
// in part): a walk over all its slots (the ring check at the end, the
// freeing) would make every page resident. Such a block keeps, in a head
// just before its first slot, a written mark: no slot past it holds a
// payload (a heap text, an array, a dictionary), so the walks that look for
// payloads stop there. Writes through the handle move the mark (a pointer
// handed out counts as a write of every slot); a store of a plain value
// need not.
constexpr uint32_t kWrittenMarkSlots = 4096;
constexpr uint32_t kBlockHeadBytes = 16;
[[gnu::always_inline]] inline uint32_t &writtenMark(Token *elements) {
  return *reinterpret_cast<uint32_t *>(reinterpret_cast<char *>(elements) - kBlockHeadBytes);
}
// The first slots of a body, past which none holds a payload.
[[gnu::always_inline]] inline uint32_t writtenSlots(const ArrayBody *body) {
  if (body->capacity < kWrittenMarkSlots)
    return body->capacity;
  uint32_t mark = writtenMark(body->elements);
  return mark < body->capacity ? mark : body->capacity;
}

class Array {
public:
  // A new body of n error tokens (count and capacity n).
  explicit Array(unsigned int n = 0);
  Array(const Array &other) : m_body(other.m_body) { ++m_body->references; }
  // A moved-from handle may only be assigned to or destroyed.
  Array(Array &&other) noexcept : m_body(other.m_body) { other.m_body = nullptr; }
  // As Dictionary::leaveShared().
  bool leaveShared() {
    // An armed count is negative: its letting go takes the whole path.
    if (int32_t(m_body->references) < 1)
      return false;
    --m_body->references;
    return true;
  }
  ~Array() {
    if (m_body)
      letGo(m_body);
  }
  Array &operator=(const Array &other) {
    if (m_body != other.m_body) {
      ++other.m_body->references;
      if (m_body)
        letGo(m_body);
      m_body = other.m_body;
    }
    return *this;
  }
  Array &operator=(Array &&other) noexcept {
    ArrayBody *body = m_body;
    m_body = other.m_body;
    other.m_body = body;
    return *this;
  }

  uint32_t count() const { return m_body->count; }
  uint32_t capacity() const { return m_body->capacity; }
  bool isEmpty() const { return m_body->count == 0; }

  // No bounds checks: callers test the count. A caller storing an array or
  // a dictionary through the first, get(), last() or data() lists it first
  // (listStored, quip/Token.h), as set(), append() and takeInto() do.
  inline Token &operator[](unsigned int i);
  inline const Token &operator[](unsigned int i) const;
  inline Token *get(unsigned int i, bool = false);
  // Stores value at i (the caller has tested the count) as Token::takeFrom
  // does: value is left for a slot about to go past the operand stack's
  // count. Two plain values, the usual case, leave the written mark as it is.
  inline void takeInto(unsigned int i, Token &value);
  inline Token &last();
  Token *data() {
    ++m_body->version;
    noteWritten(m_body->capacity);
    return m_body->elements;
  }
  const Token *data() const { return m_body->elements; }

  inline void append(const Token &token);
  void appendAll(const Array &other);
  // Reallocates the block to exactly n slots (the count is cut to n).
  void reserve(unsigned int n);
  // Token first, index second.
  inline void set(const Token &token, unsigned int i);
  void dropLast(uint32_t n = 1) {
    ++m_body->version;
    m_body->count -= n;
  }
  // The element at i is replaced by the last one; order is not kept.
  void removeFast(unsigned int i);

  bool sameBody(const Array &other) const { return m_body == other.m_body; }
  const ArrayBody *body() const { return m_body; }
  uint16_t builtDepth() const { return m_body->builtDepth & ~kBodyFlags; }
  // For a new body, with no flag set yet.
  void setBuiltDepth(uint16_t depth) { m_body->builtDepth = depth; }
  // Where value is stored into this body by a way that does not list it
  // itself: lists it (listStored, quip/Token.h).
  inline void noteStored(const Token &value);
  uint32_t references() const { return holdersOf(m_body->references); }

  // Every holder lets go of its reference this way: the last one, or one
  // of an armed body, goes to destroy() (quip/BodyRelease.h).
  [[gnu::always_inline]] static void letGo(ArrayBody *body) {
    if (__builtin_expect(int32_t(--body->references) < 0, 0))
      destroy(body);
  }

private:
  friend class Interpreter;
  friend class HeldValues;
  friend struct inlined::Operands;
  friend struct ProcedureFrame;
  struct NoBody {};
  // A handle without a body, for slots that are filled before use.
  explicit Array(NoBody) : m_body(nullptr) {}
  bool hasBody() const { return m_body != nullptr; }
  [[gnu::always_inline]] void releaseBody() {
    if (m_body)
      letGo(m_body);
    m_body = nullptr;
  }

  void grow();
  // Frees the body let go of last; an armed one let go of is disarmed and,
  // still held, listed instead.
  static void destroy(ArrayBody *body);
  // The operand stack's slots are written past its count by the step loop,
  // without the handle: its block counts as written whole.
  void markWrittenWhole() { noteWritten(m_body->capacity); }
  // For a block counted as written whole: its last slot, with no written
  // mark to move (a builtin pops its arguments this way).
  inline Token &lastInWhole();
  // For a block counted as written whole, with room for one more: appends
  // the token with no written mark to move (the operand stack's pushes).
  inline void appendInWhole(const Token &token);
  // Slots below end may be written from here on (see kWrittenMarkSlots).
  [[gnu::always_inline]] void noteWritten(uint32_t end) {
    if (__builtin_expect(m_body->capacity >= kWrittenMarkSlots, 0)) {
      uint32_t &mark = writtenMark(m_body->elements);
      if (mark < end)
        mark = end;
    }
  }

  ArrayBody *m_body;
};

} // namespace quip

#include "quip/Token.h"
