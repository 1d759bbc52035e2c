#pragma once
// The compiled form of a procedure: one step record per token, made for one
// interpreter and the bindings it keeps (its stamp) and one version of the
// body. Names whose bindings may be kept are resolved once, to the builtin or
// the dictionary entry they are bound to (the others are looked up as they
// run), and the common runs of tokens ("i 1 +=", "n 1 -", "{...} if") are taken
// as one record that counts as all their steps. A token-by-token loop spends
// most of its time finding out what each token is; the compiled form knows.
//
// Every record starts at its own token, so a frame may resume at any
// position; a record covering several tokens runs only when the budget has
// room for all of them and its common case holds, else its first token runs
// alone, as the token loop would run it.

#include "quip/Token.h"

#include <bit>
#include <bitset>
#include <type_traits>

namespace quip {

class Interpreter;

// The ops of two numbers whose records are written out one by one (name in
// InlineOp, function in quip::inlined).
#define QUIP_BINARY_OPS(X)                                                                         \
  X(ADD, add)                                                                                      \
  X(SUBTRACT, subtract)                                                                            \
  X(MULTIPLY, multiply)                                                                            \
  X(DIVIDE, divide)                                                                                \
  X(LESS, less)                                                                                    \
  X(GREATER, greater)                                                                              \
  X(LESS_OR_EQUAL, lessOrEqual)                                                                    \
  X(GREATER_OR_EQUAL, greaterOrEqual)

// The comparisons of two numbers (name in InlineOp, function in
// quip::inlined) whose records of a name and a literal, or of two names,
// have forms of their own for a conditional right after them.
#define QUIP_COMPARISONS(X)                                                                        \
  X(EQUAL, equal)                                                                                  \
  X(NOT_EQUAL, notEqual)                                                                           \
  X(LESS, less)                                                                                    \
  X(GREATER, greater)                                                                              \
  X(LESS_OR_EQUAL, lessOrEqual)                                                                    \
  X(GREATER_OR_EQUAL, greaterOrEqual)

// The other builtins run inline (run by the general inline record, each with
// code of its own); those giving a truth ("==", "!=", "not", "and", "or")
// have code of their own that meets a conditional after them.
#define QUIP_LESS_OPS(X)                                                                           \
  X(MODULUS)                                                                                       \
  X(MIN)                                                                                           \
  X(MAX)                                                                                           \
  X(NEG)                                                                                           \
  X(ABS)                                                                                           \
  X(FLOOR)                                                                                         \
  X(TIMES_EQUALS)                                                                                  \
  X(DIVIDE_EQUALS)                                                                                 \
  X(INDEX)                                                                                         \
  X(PUT_INDEX)                                                                                     \
  X(SIZE)                                                                                          \
  X(LOOKUP)                                                                                        \
  X(INSERT)                                                                                        \
  X(STRING_LENGTH)                                                                                 \
  X(LOOKUP_ELSE)                                                                                   \
  X(CONCAT)                                                                                        \
  X(STRING_TO_SYMBOL)                                                                              \
  X(TO_STRING)                                                                                     \
  X(REMOVE_KEY)

// The ops of the records, listed with what each is in CodeOps.def.
enum CodeOp : uint8_t {
#define QUIP_CODE_OP(name, labels, chain, under) CODE_##name,
#include "quip/CodeOps.def"
  CODE_OP_COUNT
};

// A name kept in a record (a Symbol, which has no trivial constructor for
// a union, as its bits).
class BoundName {
public:
  BoundName &operator=(Symbol name) {
    m_bits = std::bit_cast<uintptr_t>(name);
    return *this;
  }
  Symbol symbol() const { return std::bit_cast<Symbol>(m_bits); }
  // None yet.
  void clear() { m_bits = 0; }

private:
  uintptr_t m_bits;
};
static_assert(sizeof(Symbol) == sizeof(uintptr_t) && std::is_trivially_copyable_v<Symbol>);

struct CodeStep {
  // Where the step loop runs the record (its code for op), filled in by the
  // loop itself: each record jumps straight to the next one's code.
  const void *handler;
  CodeOp op;
  // Tokens covered, counted as as many steps.
  uint8_t steps;
  InlineOp inlineOp;
  // What the record's first token alone is (a push, a name, or anything
  // else: CODE_TOKEN), for when the record cannot run whole.
  CodeOp first;
  // The record's token in the body.
  uint32_t position;
  union {
    struct {
      float number;
      union {
        // For a number literal taken as a stack position: the depth it names
        // when it is a whole number from the top, else kNoDepth.
        uint32_t depth;
        // For a literal divisor: its inlined::literalInverse().
        float inverse;
      };
    };
    // "def", "+=" and "-=": the name they last stored under (slot is that
    // name's entry: for "def", in the top dictionary), or null.
    const void *definedName;
    // "name: swap def": the name.
    BoundName boundName;
    // The entry of the second of two names.
    Token *second;
    // "d key: lookup": the key, read from the record rather than from its
    // token.
    BoundName fieldName;
    // "begin" taking locals: how many.
    uint32_t locals;
    // A push of a number or a literal symbol: the token's two words.
    uint64_t pushedHead;
    // "if" and "ifelse": the body run when the condition holds.
    ArrayBody *thenBody;
    // A call of a procedure: the form its body had when last entered (see
    // below).
    ProcedureCode *enteredCode;
  };
  union {
    Token *slot;
    Builtin builtin;
    uint64_t pushedPayload;
    // The body run when it does not ("if": null).
    ArrayBody *elseBody;
    // The record after an "ifelse" record (its second body's push, which
    // needs no fields of its own): the form of the else body when last
    // entered. That of the then body is that record's enteredCode (for
    // "if", the record of the "if" itself, which needs none either).
    ProcedureCode *elseCode;
  };
  // For the names a record looks up as it runs (CODE_NAME, CODE_NAMES: its
  // first token's and, for two, the next one's): where the name's binding
  // was last found, the slot of its entry in the interpreter's name table
  // (g_notFound before). A slot that holds a value is the binding seen;
  // an empty one (an entry of a table since moved is emptied) is looked up
  // again by the record's token.
  union {
    Token *const *places[2];
    // "name: swap def" taken as a local (see CODE_LOCALS), or a local's
    // "def" of a computed number (CODE_INLINE_DEF_LOCAL, the name the one on
    // the stack): where the name's entry in the interpreter's name table was
    // when last taken, by its first field, the name's identity (g_noName
    // before). A place that holds another identity (an entry of a table
    // since moved is emptied) is looked up again.
    const void *const *takenName;
    // "begin" taking locals (CODE_LOCALS): the interpreter's names version
    // under which each of its names was last seen where its record found it
    // and kept by no record (0 before), which lets them be taken with no
    // test of their own (see Interpreter::takeKnown).
    uint32_t takenVersion;
    struct {
      Token *const *namePlace;
      // "d key: lookup": the key's place among the keys held in the body of
      // the dictionary it was last found in (see Dictionary::findNear), 0
      // before.
      uint32_t fieldPlace;
    };
  };
};
static_assert(sizeof(CodeStep) == 48);
// The place of a name record not yet found: it holds no value.
extern Token *const g_notFound;
// The place of a local's name not yet found: it holds no identity.
extern const void *const g_noName;

// How many names a record of a kind that starts with a name takes its
// values from (slot, and second for two).
inline int namesOf(CodeOp op) {
  switch (op) {
#define QUIP_CODE_OPS(name, function) case CODE_VALUE_VALUE_##name:
    QUIP_BINARY_OPS(QUIP_CODE_OPS)
#undef QUIP_CODE_OPS
  case CODE_VALUE_VALUE_AT:
  case CODE_VALUE_VALUE_HAS_KEY:
  case CODE_VALUE_VALUE_LOOKUP:
  case CODE_VALUE_VALUE_EQUAL:
  case CODE_VALUE_VALUE_NOT_EQUAL:
#define QUIP_BRANCH_CODE_OPS(op, function)                                                         \
  case CODE_VALUE_VALUE_##op##_IF:                                                                 \
  case CODE_VALUE_VALUE_##op##_IFELSE:
    QUIP_COMPARISONS(QUIP_BRANCH_CODE_OPS)
#undef QUIP_BRANCH_CODE_OPS
  case CODE_BUMP:
    return 2;
  default:
    return 1;
  }
}
// A body's form is read from the record entering it, where it is remembered,
// rather than from the body: one load less between a call and the callee's
// first record, on which every step after it waits. It is used only while it
// is still the body's own (any other is never looked into), and remembered
// anew when not.

constexpr uint32_t kNoDepth = UINT32_MAX;

// The kinds of bodies of one record that the step loop runs in their
// caller's frame: a literal pushed, and a name and a literal or two names
// with an op of two numbers, their names kept or looked up as they run.
enum InlinedKind : uint8_t {
  INLINED_NONE,
  INLINED_PUSH,
#define QUIP_INLINED_KINDS(op, function)                                                           \
  INLINED_VALUE_LITERAL_##op, INLINED_VALUE_VALUE_##op, INLINED_NAMES_VALUE_LITERAL_##op,          \
      INLINED_NAMES_VALUE_VALUE_##op,
  QUIP_BINARY_OPS(QUIP_INLINED_KINDS)
#undef QUIP_INLINED_KINDS
};

struct ProcedureCode {
  // The body whose form this is.
  ArrayBody *body;
  uint64_t version;
  uint32_t stamp;
  uint32_t count;
  // How many forms the body had before this one: a body whose forms keep
  // going stale (its bindings move, or interpreters take turns running it)
  // waits longer before the next.
  uint32_t compiles;
  // Whether the step loop has filled in the records' handlers.
  uint32_t threaded;
  // For a body of one record that pushes a value and neither calls nor looks
  // at the frames, its kind (see InlinedKind): the step loop runs that record
  // in its caller's frame, which costs no frame and no reference.
  uint32_t inlined;
  // When the body is one call of a procedure by a name whose binding is
  // kept (a comparator "{ before }"), the stamp it was made under (else 0,
  // which no form is made under): a call of it enters that procedure at
  // once (see the step loop's heldValue), one comparison telling both.
  uint32_t forwards;
  // One record per token of the body, right after the header, and the end.
  CodeStep *steps() { return reinterpret_cast<CodeStep *>(this + 1); }
};
static_assert(sizeof(ProcedureCode) % alignof(CodeStep) == 0);

// Compiles a body for an interpreter whose names resolve as they do now,
// under its current stamp; replaces the body's old compiled form.
ProcedureCode *compileProcedure(ArrayBody *body, Interpreter *interpreter, uint32_t stamp);
// g_noProcedureCode (declared with ArrayBody): its stamp is 0, which no
// interpreter compiles under, and no body reaches its version, so it never
// matches and an entry needs no test for null before looking.
inline bool hasCompiledForm(const ArrayBody *body) { return body->code != &g_noProcedureCode; }
// How many entries without a usable form a body waits before compiling.
uint32_t compileThreshold(const ProcedureCode *stale);

// The ops a body's compiled form runs its records by: each record's op, and
// the kind a record of names looked up as it runs goes on as (CODE_NAMES's
// first); none for a body without a form. (For the tests that show which
// ops their scripts reach.)
std::bitset<CODE_OP_COUNT> compiledOps(const ArrayBody *body);

} // namespace quip
