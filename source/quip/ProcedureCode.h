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

enum CodeOp : uint8_t {
  // Runs as the token loop runs it (an error token, an undefined name).
  CODE_TOKEN,
  // A number or a literal symbol, copied bit for bit.
  CODE_PUSH_PLAIN,
  // An array literal (either flag).
  CODE_PUSH_ARRAY,
  // A string or dictionary literal.
  CODE_PUSH,
  // A builtin (by name or as a token) whose common case runs inline; builtin
  // is the whole function.
  CODE_INLINE,
  // Any other builtin.
  CODE_CALL,
  // A name bound to a value that is not a builtin: slot is its entry. What
  // the value is decides at run time (a procedure is entered, others pushed).
  CODE_VALUE,
  // The same for a name bound to a procedure when compiled: it is entered.
  CODE_CALL_PROCEDURE,
  // A number and an op that takes it as its top operand (2 steps).
  CODE_LITERAL_OP,
  // A name bound to a number, a number and a binary op (3 steps).
  CODE_VALUE_LITERAL_OP,
  // A literal name, a number and "+=", "-=" or "def" (3 steps); slot is the
  // entry the op would store into.
  CODE_ASSIGN_LITERAL,
  // An array literal and "if" (2 steps), two and "ifelse" (3 steps).
  CODE_IF,
  CODE_IFELSE,
  // A name bound to a value and a builtin run inline after it (2 steps).
  CODE_VALUE_OP,
  // Past the last token (no step): the frame is done.
  CODE_END,
// The same records for the ops met most, each with code of its own, and
// theirs alone: two names bound to numbers and the op (3 steps; second is
// the entry of the other name).
#define QUIP_CODE_OPS(op, function)                                                                \
  CODE_INLINE_##op, CODE_LITERAL_##op, CODE_VALUE_LITERAL_##op, CODE_VALUE_##op,                   \
      CODE_VALUE_VALUE_##op,
  QUIP_BINARY_OPS(QUIP_CODE_OPS)
#undef QUIP_CODE_OPS
      CODE_INLINE_DUP,
  CODE_INLINE_SWAP,
  CODE_INLINE_POP,
  CODE_INLINE_DEF,
  CODE_INLINE_AT,
  CODE_INLINE_PUT,
  CODE_LITERAL_MODULUS,
  CODE_LITERAL_INDEX,
  CODE_LITERAL_EQUAL,
  CODE_LITERAL_NOT_EQUAL,
  CODE_VALUE_LITERAL_MODULUS,
  CODE_VALUE_LITERAL_EQUAL,
  CODE_VALUE_LITERAL_NOT_EQUAL,
  CODE_VALUE_MODULUS,
  CODE_VALUE_AT,
  // A name bound to an array, a name bound to an index and "at" (3 steps):
  // the element is pushed, the array's handle never is.
  CODE_VALUE_VALUE_AT,
  // A number literal, "swap" and "putIndex" (3 steps): the value on top goes
  // into the slot at that position of the stack below it.
  CODE_LITERAL_SWAP_PUT_INDEX,
  // A name bound to a dictionary, a name bound to a key and "hasKey" (3
  // steps): the truth meets a conditional after it; or "lookup" (3 steps):
  // the value is pushed, a number going on along a chain.
  CODE_VALUE_VALUE_HAS_KEY,
  CODE_VALUE_VALUE_LOOKUP,
  // A string literal and "concat" (2 steps): the literal's text is added to
  // the string on top, never pushed.
  CODE_STRING_CONCAT,
  // A counter in a dictionary bumped: "d k d k lookup n + insert" (8 steps),
  // or with "m lookupElse" in place of "lookup" (9 steps), "-" in place of
  // "+" (inlineOp). The stored number changes in place; n is read from the
  // body (the record's last three tokens).
  CODE_BUMP,
  // A name whose binding is not kept (bound where bindings come and go, such
  // as a procedure's local dictionary, or not bound yet): looked up when it
  // runs (where it was found kept in places), then run as CODE_VALUE runs
  // its value.
  CODE_NAME,
  // A record of the kinds above that start with a name (first, in place of
  // the first token's kind), whose names are looked up as it runs: their
  // places are written into the record (slot, and second for two names),
  // and the record of kind first runs. It falls back on its tokens run one
  // at a time.
  CODE_NAMES,
  // "name: swap def" (3 steps): the value on top stored under the name.
  CODE_BIND,
  // A name bound to a dictionary, a literal key and "lookup" (3 steps):
  // the value is pushed (a number going on along a chain); fieldName is the
  // key, fieldPlace where a dictionary of few keys last held it.
  CODE_VALUE_FIELD,
  // "begin" and the "name: swap def" records right after it (1 + 3 * locals
  // steps): a new scope of locals takes the values on top, each under the
  // name of its record (distinct names).
  CODE_LOCALS,
  // Two names bound to numbers and "==" or "!=" (3 steps; second is the
  // entry of the other name): the truth meets a conditional after it.
  CODE_VALUE_VALUE_EQUAL,
  CODE_VALUE_VALUE_NOT_EQUAL,
  // A "def" after a procedure's "begin" (and before its "end"), which most
  // often makes a new local: a number computed just before it is taken as
  // one first (CODE_INLINE_DEF otherwise).
  CODE_INLINE_DEF_LOCAL,
  // "name: 1 +=" or "-=" of a name whose binding is not kept (a local
  // counter): the stored number changes where the name is found as the
  // record runs (places[0], as for CODE_NAMES); number is the amount added.
  CODE_ASSIGN_NAMED,
  // "a k b i at put" of four names looked up as they run (6 steps; a may be
  // kept, its slot then left for its name alone, first CODE_VALUE): b's
  // element at i goes into a at k, neither array going on the stack. Its
  // places are a's and k's; b's and i's are those of the record of "b i at"
  // two on (CODE_NAMES), which it reads rather than keeping its own. Or
  // "a k v put" (4 steps), v's place that of the record of "v put" two on.
  CODE_COPY_ELEMENT,
// The records of a comparison of a name and a literal, or of two names (3
// steps), whose next record is an "if" or an "ifelse": the same records,
// which know the conditional they meet (its body chosen as the truth is
// computed, with no test of what follows).
#define QUIP_BRANCH_CODE_OPS(op, function)                                                         \
  CODE_VALUE_LITERAL_##op##_IF, CODE_VALUE_LITERAL_##op##_IFELSE, CODE_VALUE_VALUE_##op##_IF,      \
      CODE_VALUE_VALUE_##op##_IFELSE,
  QUIP_COMPARISONS(QUIP_BRANCH_CODE_OPS)
#undef QUIP_BRANCH_CODE_OPS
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

} // namespace quip
