// The step loop over compiled procedures. It does what the token loop does,
// record by record: a body runs by its records only when the budget has room
// for all its tokens left, and a record of several tokens runs whole only
// when its common case holds; otherwise its first token runs alone, as a
// step of its own. The frame's position is written back before anything
// that may look at it (a builtin call, a new frame, leaving).
//
// Each record jumps straight to the next one's code, through the handler
// the record holds (a jump per record predicts far better than one shared
// switch, and needs no table look-up). No record tests the budget: it is
// tested once where a body is entered, and worked out from the position
// where the loop leaves it; the budget's last tokens run one by one. The
// budget and the operand stack's count live in locals here, written back
// when the loop leaves. A computed jump out of a block runs no destructor:
// objects that need one live in blocks closed before the jump.

#include "quip/InlineBuiltins.h"
#include "quip/Interpreter.h"
#include "quip/ProcedureCode.h"

#include <bit>
#include <iterator>
#include <type_traits>
#include <utility>

namespace quip {

// A record's own case is the one met; its fallbacks are laid out aside.
#define QUIP_UNLIKELY(x) __builtin_expect(!!(x), 0)

namespace {

// The slot above the top, emptied for a plain value written over it (slots
// past the count keep whatever they held).
[[gnu::always_inline]] inline Token &freshSlot(inlined::Operands &stack) {
  Token &slot = stack.at(stack.n);
  slot.releaseHeld();
  return slot;
}

// The entry a "def" (inTop), "+=" or "-=" record stores into under a name:
// the one it remembers for that name, or the one found, then remembered when
// its binding may be kept; null when the name is not bound there. A kept
// binding holds while the records' stamp does; one in the top dictionary
// is still the top's while no dictionary is pushed above the base.
[[gnu::always_inline]] inline Token *storedEntry(Interpreter *interpreter, const CodeStep &step,
                                                 Symbol name, bool inTop) {
  // A dictionary pushed while the script runs is the top: nothing there is
  // kept.
  if (__builtin_expect(inTop && !interpreter->atBase(), 0))
    return interpreter->lookupInTop(name);
  if (__builtin_expect(step.definedName == name.identity(), 1)) {
    // Never null: only an entry found is remembered.
    if (!step.slot)
      __builtin_unreachable();
    return step.slot;
  }
  if (Token *entry = interpreter->unkeptBinding(name, inTop))
    return entry;
  bool keep;
  Token *entry = interpreter->bindingFor(name, inTop, keep);
  if (keep) {
    CodeStep &record = const_cast<CodeStep &>(step);
    record.definedName = name.identity();
    record.slot = entry;
  }
  return entry;
}

// "def" of a number not yet on the stack (the name below it on top) into a
// scope of locals, as "def" takes it there: the number, written where it
// would go on the stack, is the value taken, and the name goes. False, the
// slot written and nothing else done, for any other case.
[[gnu::always_inline]] inline Interpreter::DefinedLocal
takeLocalNumber(Interpreter *interpreter, inlined::Operands &stack, float number) {
  Token &value = freshSlot(stack);
  value.setPlainNumber(number);
  Interpreter::DefinedLocal defined = interpreter->defineLocal(stack.fromTop(0).symbol(), value);
  if (defined != Interpreter::NOT_DEFINED)
    stack.setCount(stack.n - 1);
  return defined;
}

// A number stored over a value that is no builtin: the old value goes after
// the store, as the builtins let it go.
[[gnu::always_inline]] inline void storeNumber(Token &stored, float number) {
  if (__builtin_expect(stored.isPlainNumber(), 1)) {
    stored.setValueOfPlainNumber(number);
    return;
  }
  Token value(number);
  stored.swap(value);
}

// An op that writes into no array, pushes no frame and moves no binding
// ("def" and "insert" here store over an entry that is there, "+=" and the
// like a number over a number, "removeKey" takes a key out of a dictionary
// off the dictionary stack, or they fail), or a "put", which the record of
// a name's value and an op makes only into an array of data (see
// valueOpReading): a record running it needs no frame made or taken first.
// One mask, "put" in it: tested apart, the compiler may or may not fold it
// in, which moves the cost of every such record with code elsewhere.
[[gnu::always_inline]] inline bool valueOpTouchesNoFrame(InlineOp op) {
  return inlined::isOneOf<INLINE_ADD, INLINE_SUBTRACT, INLINE_MULTIPLY, INLINE_DIVIDE, INLINE_LESS,
                          INLINE_GREATER, INLINE_LESS_OR_EQUAL, INLINE_GREATER_OR_EQUAL, INLINE_DUP,
                          INLINE_SWAP, INLINE_POP, INLINE_EQUAL, INLINE_NOT_EQUAL, INLINE_NOT,
                          INLINE_AND, INLINE_OR, INLINE_MODULUS, INLINE_MIN, INLINE_MAX, INLINE_NEG,
                          INLINE_ABS, INLINE_FLOOR, INLINE_INDEX, INLINE_AT, INLINE_SIZE,
                          INLINE_LOOKUP, INLINE_STRING_LENGTH, INLINE_LOOKUP_ELSE, INLINE_HAS_KEY,
                          INLINE_STRING_TO_SYMBOL, INLINE_TO_STRING, INLINE_DEF, INLINE_PLUS_EQUALS,
                          INLINE_MINUS_EQUALS, INLINE_TIMES_EQUALS, INLINE_DIVIDE_EQUALS,
                          INLINE_INSERT, INLINE_REMOVE_KEY, INLINE_PUT>(op);
}

// The comparisons of two names looked up as they run, met by a
// conditional, that jump to their code by a label of their own ("k high <"
// before "if" in a merge's loop); the others go through names2. (Each
// label more moves how the whole loop keeps its registers: all six cost
// every pair 1-7%.)
#define QUIP_NAMES_BRANCH_OPS(X) X(LESS, less)

// The labels the step loop's records run at, other than each op's own (see
// threadRecords): QUIP_THREAD_LABEL(name, label) for each, THREAD_<name>
// running at label. The enum and the step loop's table are made from this
// one list.
#define QUIP_THREAD_LESS_LABEL(op) QUIP_THREAD_LABEL(LESS_##op, inlineLess_##op)
#define QUIP_THREAD_NAMES_LABELS(op, function)                                                     \
  QUIP_THREAD_LABEL(NAMES_VALUE_LITERAL_##op, namesValueLiteral_##op)                              \
  QUIP_THREAD_LABEL(NAMES_VALUE_VALUE_##op, namesValueValue_##op)
#define QUIP_THREAD_NAMES_BRANCH_LABELS(op, function)                                              \
  QUIP_THREAD_LABEL(NAMES_VALUE_VALUE_##op##_IF, namesValueValueIf_##op)                           \
  QUIP_THREAD_LABEL(NAMES_VALUE_VALUE_##op##_IFELSE, namesValueValueIfElse_##op)
#define QUIP_THREAD_LABELS                                                                         \
  QUIP_THREAD_LABEL(NUMBER_END, numberEnd)                                                         \
  QUIP_THREAD_LABEL(LITERAL_CHAIN, literalChain)                                                   \
  QUIP_THREAD_LABEL(ASSIGN_ADD, assignAdd)                                                         \
  QUIP_THREAD_LABEL(ASSIGN_SUBTRACT, assignSubtract)                                               \
  QUIP_THREAD_LABEL(VALUE_CHAIN, valueChain)                                                       \
  QUIP_THREAD_LABEL(NAMES2, names2)                                                                \
  QUIP_THREAD_LABEL(NAME_CHAIN, nameChain)                                                         \
  QUIP_THREAD_LABEL(VALUE_OP_READING, valueOpReading)                                              \
  QUIP_THREAD_LABEL(VALUE_OP, valueOp)                                                             \
  QUIP_THREAD_LABEL(CALL_PROCEDURE_LAST, callProcedureLast)                                        \
  QUIP_THREAD_LABEL(INLINE_ADD, inlineAdd)                                                         \
  QUIP_THREAD_LABEL(INLINE_SUBTRACT, inlineSubtract)                                               \
  QUIP_THREAD_LABEL(INLINE_EQUAL, inlineEqual)                                                     \
  QUIP_THREAD_LABEL(INLINE_NOT_EQUAL, inlineNotEqual)                                              \
  QUIP_THREAD_LABEL(INLINE_NOT, inlineNot)                                                         \
  QUIP_THREAD_LABEL(INLINE_AND, inlineAnd)                                                         \
  QUIP_THREAD_LABEL(INLINE_OR, inlineOr)                                                           \
  QUIP_THREAD_LABEL(INLINE_HAS_KEY, inlineHasKey)                                                  \
  QUIP_THREAD_LABEL(INLINE_BEGIN, inlineBegin)                                                     \
  QUIP_THREAD_LABEL(INLINE_END, inlineEnd)                                                         \
  QUIP_THREAD_LABEL(INLINE_EVAL, inlineEval)                                                       \
  QUIP_LESS_OPS(QUIP_THREAD_LESS_LABEL)                                                            \
  QUIP_BINARY_OPS(QUIP_THREAD_NAMES_LABELS)                                                        \
  QUIP_THREAD_LABEL(NAMES_VALUE_LITERAL_EQUAL, namesValueLiteralEqual)                             \
  QUIP_THREAD_LABEL(NAMES_VALUE_LITERAL_EQUAL_IFELSE, namesValueLiteralIfElseEqual)                \
  QUIP_THREAD_LABEL(NAMES_VALUE_VALUE_AT, namesValueValueAt)                                       \
  QUIP_THREAD_LABEL(NAMES_VALUE_FIELD, namesValueField)                                            \
  QUIP_THREAD_LABEL(NAME_DEF_FIELD, nameDefField)                                                  \
  QUIP_THREAD_LABEL(NAME_DEF_MODULUS, nameDefModulus)                                              \
  QUIP_NAMES_BRANCH_OPS(QUIP_THREAD_NAMES_BRANCH_LABELS)

enum ThreadLabel : uint8_t {
#define QUIP_THREAD_LABEL(name, label) THREAD_##name,
  QUIP_THREAD_LABELS
#undef QUIP_THREAD_LABEL
      THREAD_LABEL_COUNT
};

// Fills in the handlers of a form's records: the code of each op (labels),
// where a number goes on before each (chain), and the special cases. Out of
// the step loop, which runs it once per form: kept there, its locals would
// weigh on how the loop's own are kept in registers.
[[gnu::noinline]] void threadRecords(ProcedureCode *code, const void *const *labels,
                                     const void *const *chain, const void *const *special) {
  for (uint32_t i = 0; i <= code->count; ++i) {
    CodeStep &record = code->steps()[i];
    record.handler = labels[record.op];
    if (record.op == CODE_ASSIGN_LITERAL && record.inlineOp != INLINE_DEF)
      record.handler = record.inlineOp == INLINE_PLUS_EQUALS ? special[THREAD_ASSIGN_ADD]
                                                             : special[THREAD_ASSIGN_SUBTRACT];
    // A name's number goes along a chain when the record after it takes
    // one (`d: n def`, `s d 10 modulus +`).
    if (record.op == CODE_VALUE && i < code->count &&
        chain[code->steps()[i + 1].op] != special[THREAD_NUMBER_END] &&
        (code->steps()[i + 1].op != CODE_INLINE || code->steps()[i + 1].inlineOp == INLINE_MODULUS))
      record.handler = special[THREAD_VALUE_CHAIN];
    // So does a number literal before a "def" taking a local.
    if (record.op == CODE_PUSH_PLAIN && i < code->count &&
        code->steps()[i + 1].op == CODE_INLINE_DEF_LOCAL && code->body->elements[i].isPlainNumber())
      record.handler = special[THREAD_LITERAL_CHAIN];
    // A literal name, then a field of a local's record, a local's
    // remainder by a literal or an element of an array at a local index,
    // then a "def" making a local (a comparator's "sa: a score: lookup
    // def", a heap's "t: heapKeys i at def"): the name's record takes the
    // number straight into the local, the name never pushed.
    if (record.op == CODE_PUSH_PLAIN && i + 4 < code->count && code->body->elements[i].isSymbol() &&
        code->steps()[i + 1].op == CODE_NAMES && code->steps()[i + 1].steps == 3 &&
        code->steps()[i + 4].op == CODE_INLINE_DEF_LOCAL) {
      CodeOp value = code->steps()[i + 1].first;
      // (An element by the field's label, which tests for it where the
      // field's own case fails: a label more moves how the whole loop keeps
      // its registers.)
      if (value == CODE_VALUE_FIELD || value == CODE_VALUE_VALUE_AT)
        record.handler = special[THREAD_NAME_DEF_FIELD];
      if (value == CODE_VALUE_LITERAL_MODULUS)
        record.handler = special[THREAD_NAME_DEF_MODULUS];
    }
    if (record.op == CODE_NAMES && namesOf(CodeOp(record.first)) == 2)
      record.handler = special[THREAD_NAMES2];
    // The kinds most often looked up as they run (a procedure's locals
    // compared or counted, a local tested against a literal to choose
    // between two bodies, a field of a local's record) go on to their own
    // code by a jump of their own.
    if (record.op == CODE_NAMES) {
      switch (record.first) {
#define QUIP_NAMES_HANDLER(op, function)                                                           \
  case CODE_VALUE_LITERAL_##op:                                                                    \
    record.handler = special[THREAD_NAMES_VALUE_LITERAL_##op];                                     \
    break;                                                                                         \
  case CODE_VALUE_VALUE_##op:                                                                      \
    record.handler = special[THREAD_NAMES_VALUE_VALUE_##op];                                       \
    break;
        QUIP_BINARY_OPS(QUIP_NAMES_HANDLER)
#undef QUIP_NAMES_HANDLER
      case CODE_VALUE_LITERAL_EQUAL:
        record.handler = special[THREAD_NAMES_VALUE_LITERAL_EQUAL];
        break;
      case CODE_VALUE_LITERAL_EQUAL_IFELSE:
        record.handler = special[THREAD_NAMES_VALUE_LITERAL_EQUAL_IFELSE];
        break;
      case CODE_VALUE_VALUE_AT:
        record.handler = special[THREAD_NAMES_VALUE_VALUE_AT];
        break;
      case CODE_VALUE_FIELD:
        record.handler = special[THREAD_NAMES_VALUE_FIELD];
        break;
#define QUIP_NAMES_BRANCH_HANDLER(op, function)                                                    \
  case CODE_VALUE_VALUE_##op##_IF:                                                                 \
    record.handler = special[THREAD_NAMES_VALUE_VALUE_##op##_IF];                                  \
    break;                                                                                         \
  case CODE_VALUE_VALUE_##op##_IFELSE:                                                             \
    record.handler = special[THREAD_NAMES_VALUE_VALUE_##op##_IFELSE];                              \
    break;
        QUIP_NAMES_BRANCH_OPS(QUIP_NAMES_BRANCH_HANDLER)
#undef QUIP_NAMES_BRANCH_HANDLER
      default:
        break;
      }
    }
    if (record.op == CODE_NAME && i < code->count &&
        chain[code->steps()[i + 1].op] != special[THREAD_NUMBER_END] &&
        (code->steps()[i + 1].op != CODE_INLINE || code->steps()[i + 1].inlineOp == INLINE_MODULUS))
      record.handler = special[THREAD_NAME_CHAIN];
    if (record.op == CODE_VALUE_OP)
      record.handler = valueOpTouchesNoFrame(record.inlineOp) ? special[THREAD_VALUE_OP_READING]
                                                              : special[THREAD_VALUE_OP];
    // A call in last position (a loop's tail call) knows it.
    if (record.op == CODE_CALL_PROCEDURE && code->steps()[i + 1].op == CODE_END)
      record.handler = special[THREAD_CALL_PROCEDURE_LAST];
    // A less frequent builtin gets code of its own too: one jump to it
    // rather than two.
    if (record.op == CODE_INLINE) {
      switch (record.inlineOp) {
#define QUIP_LESS_HANDLER(op)                                                                      \
  case INLINE_##op:                                                                                \
    record.handler = special[THREAD_LESS_##op];                                                    \
    break;
        QUIP_LESS_OPS(QUIP_LESS_HANDLER)
#undef QUIP_LESS_HANDLER
      case INLINE_PLUS_EQUALS:
        record.handler = special[THREAD_INLINE_ADD];
        break;
      case INLINE_MINUS_EQUALS:
        record.handler = special[THREAD_INLINE_SUBTRACT];
        break;
      case INLINE_EQUAL:
        record.handler = special[THREAD_INLINE_EQUAL];
        break;
      case INLINE_NOT_EQUAL:
        record.handler = special[THREAD_INLINE_NOT_EQUAL];
        break;
      case INLINE_NOT:
        record.handler = special[THREAD_INLINE_NOT];
        break;
      case INLINE_AND:
        record.handler = special[THREAD_INLINE_AND];
        break;
      case INLINE_OR:
        record.handler = special[THREAD_INLINE_OR];
        break;
      case INLINE_HAS_KEY:
        record.handler = special[THREAD_INLINE_HAS_KEY];
        break;
      case INLINE_BEGIN:
        record.handler = special[THREAD_INLINE_BEGIN];
        break;
      case INLINE_END:
        record.handler = special[THREAD_INLINE_END];
        break;
      case INLINE_EVAL:
        record.handler = special[THREAD_INLINE_EVAL];
        break;
      default:
        break;
      }
    }
  }
  code->threaded = 1;
}

} // namespace

// After a builtin: the loop goes on by itself unless its caller has
// something to do (the state changed, the bindings moved, or a script was
// spawned while frames are being cut).
[[gnu::always_inline]] inline bool Interpreter::goesOnAfterCall(State entered,
                                                                uint32_t stamp) const {
  return state() == entered && m_epoch == g_bindingEpoch && m_stamp == stamp &&
         !(m_frameSteps && entered == RUNNING && m_manager &&
           m_manager->spawnCount() != m_spawnsSeen);
}

// The body a record belongs to, from its form's header.
static inline const ProcedureCode *formOf(const CodeStep *step) {
  return reinterpret_cast<const ProcedureCode *>(step - step->position) - 1;
}

Token *Interpreter::placeName(const CodeStep *step, uint32_t which) {
  // The name is the record's token (or the one after it), found in the
  // table and its place remembered. (A body written over while it runs
  // leaves its form at once, so the token is the one compiled; it is
  // tested all the same.)
  const Token &token = formOf(step)->body->elements[step->position + which];
  if (!token.isSymbol())
    return nullptr;
  NameEntry *entry = boundSynced(token.symbol());
  if (!entry)
    return nullptr;
  const_cast<CodeStep *>(step)->places[which] = &entry->slot;
  m_placesTaken = true;
  return entry->slot;
}

inline const CodeStep *Interpreter::takeKnown(const CodeStep *bind, uint32_t count, Token *top,
                                              uint32_t level, uint32_t first) {
  Local *local = m_localNext;
  // (A scope takes one local at least: no test before the first.)
#ifndef NDEBUG
  CORVANE_ASSERT(count != 0 && first + count <= m_localRoom);
#endif
  m_localCount = first + count;
  Token *value = top;
  // The link of each local that hides a binding: its index as a link.
  uint32_t link = kLocalLink | first;
  // Counted down, and the cursor and the record after the binds taken from
  // where the loop leaves its pointers: no end worked out from the count.
  do {
    // (The name's first field: the entry itself.)
    NameEntry *entry = reinterpret_cast<NameEntry *>(const_cast<const void **>(bind->takenName));
#ifndef NDEBUG
    CORVANE_ASSERT(entry->name == bind->boundName.symbol().identity() && entry->kept != m_stamp &&
                   (!entry->slot || entry->level < level));
#endif
    --value;
    local->name = bind->boundName.symbol();
    // A local past the count holds nothing to let go (its value went when
    // its scope did): the value moves in over it.
#ifndef NDEBUG
    CORVANE_ASSERT(!local->value.hasPayload());
#endif
    value->moveInto(local->value);
    local->entry = entry;
    Token *hidden = entry->slot;
    std::memcpy(&local->hidden, bindingOf(entry), kBindingBytes);
    entry->hidden = hidden ? link : kNoBinding;
    entry->slot = &local->value;
    // (Stored alone: packed with the link into a vector register first, the
    // two cost three instructions more.)
    __asm__("" : "+r"(level));
    entry->level = level;
    ++local;
    ++link;
    bind += 3;
    // Left as the loop leaves them: otherwise GCC works both out again from
    // the count after the loop (ten instructions).
    __asm__("" : "+r"(local), "+r"(bind));
  } while (--count != 0);
  m_localNext = local;
  return bind;
}

Interpreter::NameEntry *Interpreter::rememberName(Symbol name, const void *const *&place) {
  NameEntry *entry = nameAt(name);
  if (entry) {
    place = &entry->name;
    m_placesTaken = true;
  }
  return entry;
}

void Interpreter::takeLocals(CodeStep *begin, ArrayBody *operands) {
  uint32_t count = begin->locals;
  CodeStep *binds = begin + 1;
  for (uint32_t i = 0; i < count; ++i) {
    CodeStep &bind = binds[3 * i];
    Symbol name = bind.boundName.symbol();
    NameEntry *entry = nameAt(name);
    if (entry) {
      // Found where takeKnown() looks next time (a table that moves
      // before then is kept, emptied, while records may point into it).
      bind.takenName = &entry->name;
      m_placesTaken = true;
    }
    Token &value = operands->elements[operands->count - 1];
    defineNew(entry, name, value);
    --operands->count;
  }
  // The next call takes them by takeKnown() while nothing renews the
  // version: each name's entry where its record has it (a name new here
  // has one since, found next time) and kept by no record.
  if (m_nameVersion == kNoVersion || m_stamp == 0)
    return;
  for (uint32_t i = 0; i < count; ++i) {
    const CodeStep &bind = binds[3 * i];
    const void *const *place = bind.takenName;
    if (*place != bind.boundName.symbol().identity() ||
        reinterpret_cast<const NameEntry *>(place)->kept == m_stamp)
      return;
  }
  begin->takenVersion = m_nameVersion;
}

void Interpreter::fillFrames(const PendingFrame *frames, uint32_t count) {
  // The frames above the top are contiguous and hold no body (see
  // pushFilledBody); the stack's size and top are written once.
  uint32_t n = m_procedures.size();
  CORVANE_ASSERT(n != 0 && n + count <= m_procedures.capacity());
  ProcedureFrame *top = m_top;
  for (uint32_t i = 0; i < count; ++i) {
    const CodeStep *back = frames[i].back;
    ArrayBody *caller = formOf(back)->body;
    if (top->procedure.m_body != caller) {
      m_top = top;
      switchTopBody(caller);
    }
    top->position = back->position;
    ++top;
    CORVANE_ASSERT(top->procedure.m_body == nullptr);
    top->procedure.m_body = frames[i].body;
    top->position = 0;
  }
  m_procedures.setSize(n + count);
  m_top = top;
}

Interpreter::CodeExit Interpreter::runCode(ProcedureCode *code, uint32_t position,
                                           unsigned int &budget, inlined::Operands &operands,
                                           uint32_t stamp) {
  // Where each op's records run (see CodeOps.def).
#define QUIP_CODE_OP(name, labels, chain, under) &&labels,
  static const void *const kLabels[] = {
#include "quip/CodeOps.def"
  };
  // Where a number computed and not yet on the stack goes on, by the op of
  // the record after it (see NUMBER_ON).
  // (A comparison's truth cannot wait under a number: its records of two
  // names, or a name and a literal, start no chain.)
#define QUIP_CODE_OP(name, labels, chain, under) &&chain,
#define QUIP_CODE_NUMBER_OP(name, labels, chain, under, function)                                  \
  (std::is_same_v<decltype(inlined::function(0.0f, 0.0f)), bool> ? &&numberEnd : &&chain),
  static const void *const kChain[] = {
#include "quip/CodeOps.def"
  };
  // Where two numbers computed and not yet on the stack go on (see
  // UNDER_ON): an op of two numbers takes them.
#define QUIP_CODE_OP(name, labels, chain, under) &&under,
  static const void *const kUnder[] = {
#include "quip/CodeOps.def"
  };
  static_assert(std::size(kLabels) == CODE_OP_COUNT && std::size(kChain) == CODE_OP_COUNT &&
                std::size(kUnder) == CODE_OP_COUNT);
  unsigned int remaining = budget;
  inlined::Operands stack = operands;
  // "true" and "false", read once here: a function's own static is tested
  // for being made at every read.
  const Symbol trueValue = trueSymbol();
  const Symbol falseValue = falseSymbol();
  auto truthOf = [falseValue](const Token &token) {
    return !(token.isSymbol() && token.symbol() == falseValue);
  };
  // The executable truth of equality and logic.
  auto setTruth = [&](Token &slot, bool truth) {
    slot.setPlainSymbol(truth ? trueValue : falseValue, true);
  };
  // The caller leaves when a builtin changes the state; it has not yet.
  const State entered = state();
  // The running body is the top frame's (BODY()): it lives while its
  // records run, since the frame holds it, and once that is retired the loop
  // moves to the next frame. (Read from the frame where needed, rather than
  // kept in a local that would live in memory across the whole loop.)
  //
  // Or it is a conditional's chosen body entered from the last record of the
  // frame's own (a branch): a loop goes from its procedure into its body and
  // back at every turn, and taking the body into the frame and giving it
  // back costs more than the rest of a short turn. The frame's body holds
  // it among its tokens, and keeps it while no array is written, so the
  // frame takes it (TAKE_BRANCH) only before anything looks at the frame,
  // writes into an array or calls a builtin; a call in last position
  // replaces the frame's body, and one back to that very body needs nothing.
  // Which body runs is read from the running record (RUNNING()): nothing
  // needs to be written down at every turn to know it.
  const CodeStep *step;
  uint32_t p = position;
  // The budget left at position 0 of the running body.
  unsigned int base;
  // The tokens of the running record.
  uint32_t k = 0;
  // The procedure a record enters, and where a conditional remembers its
  // form (see BRANCH_CODE).
  ArrayBody *next;
  ProcedureCode **branchCode = nullptr;
  // A number computed and not yet on the stack (see NUMBER_ON), and one
  // below it (see UNDER_ON).
  float number = 0.0f;
  float under = 0.0f;
  // A truth computed and not yet on the stack (see TRUTH_ON).
  bool truth = false;
  // The value a name is bound to, for the records of names.
  const Token *held = nullptr;
  CodeExit result;
  // The frames of bodies entered from a record that is not their caller's
  // last (a conditional's, a procedure's), not made yet: a frame costs a
  // push and, when its body is done, a pop and a look at the caller's form,
  // where going back needs only the record to go on at. They are made
  // (fillFrames) before anything may look at the procedure stack, write
  // into an array or leave the loop: wherever the running branch is taken
  // (TAKE_BRANCH). Each holds its body, as a frame would, and the stack
  // keeps room for them all, so the depth limit is met where it was.
  uint32_t pending = 0;
#define PENDING() (m_pendingFrames.data())

// A frame not made yet goes on top of them. (Its two words are stored
// apart: put together in a vector register first, they cost two
// instructions more.)
#define PUSH_PENDING(record, entered)                                                              \
  do {                                                                                             \
    PendingFrame *frame = &PENDING()[pending];                                                     \
    frame->body = (entered);                                                                       \
    __asm__("" : "+r"(frame));                                                                     \
    frame->back = (record);                                                                        \
    ++pending;                                                                                     \
  } while (0)

#define BODY() (m_top->procedure.m_body)
// The body whose records run: its form's, found from the running record.
#define RUNNING() (formOf(step)->body)
#define TAKE_BRANCH()                                                                              \
  do {                                                                                             \
    if (QUIP_UNLIKELY(pending != 0)) {                                                             \
      fillFrames(PENDING(), pending);                                                              \
      pending = 0;                                                                                 \
    }                                                                                              \
    ArrayBody *running = RUNNING();                                                                \
    if (BODY() != running)                                                                         \
      switchTopBody(running);                                                                      \
  } while (0)
// Runs the record step points at. A body is run by its records only when
// the budget has room for all its tokens left, so no record tests it: the
// budget left at position q is base - q (see start).
#define DISPATCH() goto * step->handler
// A number on its way along a chain (NUMBER_ON) is dead where a record is
// done: setting it there (and where the loop enters a body) tells the
// compiler so. Otherwise, since a computed jump may reach any label, it
// would count the number live across every builtin call, and keep it in
// memory throughout. It is given no value, only declared written, by an
// empty asm: a zero written at every record's end cost an instruction at
// each (merge 2%). The number below it (UNDER_ON) is dead there too: so
// declared, it stays in a register rather than in memory.
#if defined(__x86_64__)
#define FORGET_NUMBER() __asm__("" : "=x"(number), "=x"(under))
#else
#define FORGET_NUMBER() number = 0.0f
#endif
// The record ran whole: each record sets k, its count of tokens, first.
#define NEXT()                                                                                     \
  do {                                                                                             \
    step += k;                                                                                     \
    FORGET_NUMBER();                                                                               \
    DISPATCH();                                                                                    \
  } while (0)
// The position of the record's token, and of the token after the record.
#define POSITION() (step->position)
#define AFTER() (step->position + k)
// Whether the record reaches the body's end (its frame goes first).
#define LAST() (step[k].op == CODE_END)
#define LEAVE(how)                                                                                 \
  do {                                                                                             \
    result = (how);                                                                                \
    goto leave;                                                                                    \
  } while (0)
// After a builtin call (remaining set before it: the call may free the body
// and its records): the loop goes on outside.
#define AFTER_CALL()                                                                               \
  do {                                                                                             \
    stack = inlined::Operands(this);                                                               \
    if (remaining != 0 && goesOnAfterCall(entered, stamp))                                         \
      goto enter;                                                                                  \
    LEAVE(remaining == 0 ? CODE_EXIT_BUDGET : CODE_EXIT_LEAVE);                                    \
  } while (0)
// An op that may write into arrays: this very body may have changed, and
// then its records no longer say what its tokens are.
#define NEXT_UNLESS_CHANGED()                                                                      \
  do {                                                                                             \
    if (BODY()->version == BODY()->code->version)                                                  \
      NEXT();                                                                                      \
    remaining = base - AFTER();                                                                    \
    step += k;                                                                                     \
    if (step->op == CODE_END)                                                                      \
      goto frameDone;                                                                              \
    m_top->position = POSITION();                                                                  \
    LEAVE(remaining == 0 ? CODE_EXIT_BUDGET : CODE_EXIT_RELOAD);                                   \
  } while (0)

// Before a record hands the loop to what it runs (a builtin, a body): the
// frame takes the running branch and notes where it goes on, or goes when
// the record was its last; the budget is worked out from the position.
#define LEAVE_FRAME_AFTER_RECORD()                                                                 \
  do {                                                                                             \
    TAKE_BRANCH();                                                                                 \
    if (LAST())                                                                                    \
      retireTop();                                                                                 \
    else                                                                                           \
      m_top->position = AFTER();                                                                   \
    remaining = base - AFTER();                                                                    \
  } while (0)

// The binding a name record's name (its first, or for 1 the second) is
// seen at: read at the place the record remembers, found and remembered
// when that holds none; a name bound nowhere runs by the token loop, which
// reports it.
#define HELD_NAME(which)                                                                           \
  do {                                                                                             \
    held = *step->places[which];                                                                   \
    if (QUIP_UNLIKELY(!held)) {                                                                    \
      held = placeName(step, which);                                                               \
      if (!held)                                                                                   \
        goto single;                                                                               \
    }                                                                                              \
  } while (0)
// A record that may have changed where names are bound (a name defined, a
// dictionary popped): when that renewed the stamp, this body's records, and
// any other's made under the old stamp, no longer hold, and the loop leaves
// (the caller looks again, and takes the new stamp).
#define NEXT_UNLESS_RESTAMPED()                                                                    \
  do {                                                                                             \
    if (__builtin_expect(m_stamp == stamp, 1))                                                     \
      NEXT();                                                                                      \
    remaining = base - AFTER();                                                                    \
    TAKE_BRANCH();                                                                                 \
    if (LAST())                                                                                    \
      dropDoneFrame();                                                                             \
    else                                                                                           \
      m_top->position = AFTER();                                                                   \
    LEAVE(remaining == 0 ? CODE_EXIT_BUDGET : CODE_EXIT_LEAVE);                                    \
  } while (0)

// The same after a record that may have called something, which it says:
// only a call renews the stamp, so one that called nothing goes on.
#define NEXT_UNLESS_CALLED_AND_RESTAMPED(called)                                                   \
  do {                                                                                             \
    if (!(called))                                                                                 \
      NEXT();                                                                                      \
    NEXT_UNLESS_RESTAMPED();                                                                       \
  } while (0)

// The procedure body next is entered (see callBody), from a record whose
// step count is known here; code is next's form, usable when made for this
// stamp and version.
#define ENTER_NEXT()                                                                               \
  do {                                                                                             \
    if (LAST())                                                                                    \
      goto callBodyLast;                                                                           \
    ENTER_ABOVE();                                                                                 \
  } while (0)
// A body with a form for this stamp is entered without making its frame,
// while there is room for it.
#define ENTER_UNMADE()                                                                             \
  do {                                                                                             \
    if (__builtin_expect(                                                                          \
            NEXT_COMPILED() && m_procedures.size() + pending < m_procedures.capacity(), 1)) {      \
      PUSH_PENDING(step + k, next);                                                                \
      ++next->references;                                                                          \
      RUN_ENTERED();                                                                               \
    }                                                                                              \
  } while (0)
// callBodyAbove's common case written out where k is known (the record the
// caller goes on at is found without a multiply); any other goes there.
#define ENTER_ABOVE()                                                                              \
  do {                                                                                             \
    ENTER_UNMADE();                                                                                \
    goto callBodyAbove;                                                                            \
  } while (0)
// The stamp is tested even for a form a record remembers: that form may have
// been freed since (its body compiled anew for another interpreter) and a
// later form of the same body, made for yet another stamp, may sit at the
// same address, which is then the body's own.
#define NEXT_COMPILED() (code->stamp == stamp && code->version == next->version)
// The body of form code has just been entered, with remaining steps of the
// budget: its records run from the first. (Written out where a body is
// entered: a jump less on every call.)
#define RUN_ENTERED()                                                                              \
  do {                                                                                             \
    step = code->steps();                                                                          \
    base = remaining;                                                                              \
    FORGET_NUMBER();                                                                               \
    if (QUIP_UNLIKELY(code->count > remaining))                                                    \
      goto tail;                                                                                   \
    DISPATCH();                                                                                    \
  } while (0)
// code is next's form, as the record entering it remembers it at *where
// (see CodeStep), or as read now when that is no longer next's. The two are
// compared where the compiler cannot see it (in asm, or through an opaque
// truth): knowing them the same, it could use the body's copy in place of
// the record's, and the callee would wait for one load more.
#if defined(__x86_64__)
#define QUIP_DIFFERENT_CODE(stale, code, body)                                                     \
  __asm__("cmpq %2, %1" : "=@ccne"(stale) : "r"(code), "m"((body)->code))
#else
#define QUIP_DIFFERENT_CODE(stale, code, body)                                                     \
  do {                                                                                             \
    stale = (body)->code != (code);                                                                \
    __asm__("" : "+r"(stale));                                                                     \
  } while (0)
#endif
// The form of next, remembered where the record keeps it; a stale one is
// replaced by next's own form (beforeRemembering run on it first).
#define REMEMBERED_CODE_AFTER(where, beforeRemembering)                                            \
  do {                                                                                             \
    ProcedureCode **remembered = (where);                                                          \
    code = *remembered;                                                                            \
    bool stale;                                                                                    \
    QUIP_DIFFERENT_CODE(stale, code, next);                                                        \
    if (QUIP_UNLIKELY(stale)) {                                                                    \
      code = next->code;                                                                           \
      beforeRemembering;                                                                           \
      *remembered = code;                                                                          \
    }                                                                                              \
  } while (0)
#define REMEMBERED_CODE(where) REMEMBERED_CODE_AFTER(where, )
// The same for a conditional's chosen body. A body whose one record pushes a
// value and neither calls nor looks at the frames (see InlinedKind) is run
// in the caller's frame (inlinedBody): its form is never remembered, so that
// only such bodies leave the common case.
#define REMEMBERED_BRANCH_CODE(where)                                                              \
  REMEMBERED_CODE_AFTER(where, if (code->inlined != INLINED_NONE) goto inlinedBody)
// The inlined body's value is on the stack: its tokens are counted and the
// caller goes on after the record that chose it.
#define INLINED_DONE(steps)                                                                        \
  do {                                                                                             \
    base -= (steps);                                                                               \
    remaining -= (steps);                                                                          \
    NEXT();                                                                                        \
  } while (0)
// Where a conditional record remembers the form of the body it enters.
#define BRANCH_CODE(record, truth)                                                                 \
  ((truth) ? &const_cast<CodeStep *>(&(record))[1].enteredCode                                     \
           : &const_cast<CodeStep *>(&(record))[1].elseCode)
// A truth just computed (popping `popped` operands first) meets the
// conditional after it: the two run as one record, without the truth going
// through the stack. The body is chosen right here, where the truth was
// computed: a branch on it predicts far better than one shared by all.
#define BRANCH_ON(truth, popped)                                                                   \
  do {                                                                                             \
    const CodeStep &after = step[k];                                                               \
    if (after.op == CODE_IF || after.op == CODE_IFELSE) {                                          \
      if ((popped) != 0)                                                                           \
        stack.setCount(stack.n - (popped));                                                        \
      next = (truth) ? after.thenBody : after.elseBody;                                            \
      branchCode = BRANCH_CODE(after, truth);                                                      \
      k += after.steps;                                                                            \
      goto branch;                                                                                 \
    }                                                                                              \
  } while (0)

// A number just computed, its operands gone (popped slots), is not yet
// written: it would go to slot stack.n. When the record after it takes a
// number on top (arithmetic or a comparison with a literal, a name or the
// value below, a remainder, equality with a literal, or "def" of a name
// the top dictionary holds), that record runs on it in a register, and so
// on: a chain of operations on one number goes through the stack only at its
// end (numberEnd). Any record whose common case does not hold leaves the
// number on the stack and runs by itself.
#define CHAIN()                                                                                    \
  do {                                                                                             \
    step += k;                                                                                     \
    goto *kChain[step->op];                                                                        \
  } while (0)
#define NUMBER_ON(result, popped)                                                                  \
  do {                                                                                             \
    number = (result);                                                                             \
    if ((popped) != 0)                                                                             \
      stack.setCount(stack.n - (popped));                                                          \
    CHAIN();                                                                                       \
  } while (0)
// A second number computed while one waits (number): the waiting one goes
// under it, and an op of two numbers after them takes both in registers
// (`s d 10 modulus +`, `a b c * +`); any other record finds both on the
// stack (underEnd). The slot above the two is there (the record tested).
#define UNDER_ON(result)                                                                           \
  do {                                                                                             \
    under = number;                                                                                \
    number = (result);                                                                             \
    step += k;                                                                                     \
    goto *kUnder[step->op];                                                                        \
  } while (0)
// A truth computed, its operands gone (popped slots): it meets a
// conditional, or an "and" or "or" with a value below it (truthLogic), or
// goes on the stack where they were.
#define TRUTH_ON(value, popped, executable) TRUTH_ON_TESTING(value, popped, executable, false)
// The same from a record that pops nothing and has not tested for a free
// slot (tested): the truth needs one only when it goes on the stack, and if
// there is none the record's first token runs alone.
#define TRUTH_ON_TESTING(value, popped, executable, tested)                                        \
  do {                                                                                             \
    truth = (value);                                                                               \
    BRANCH_ON(truth, popped);                                                                      \
    if (step[k].op == CODE_INLINE &&                                                               \
        (step[k].inlineOp == INLINE_AND || step[k].inlineOp == INLINE_OR) &&                       \
        stack.n - (popped) != 0) {                                                                 \
      stack.setCount(stack.n - (popped));                                                          \
      step += k;                                                                                   \
      goto truthLogic;                                                                             \
    }                                                                                              \
    if ((tested) && QUIP_UNLIKELY(stack.n == stack.body->capacity))                                \
      goto first;                                                                                  \
    Token &slot = stack.at(stack.n - (popped));                                                    \
    slot.releaseHeld();                                                                            \
    slot.setPlainSymbol((truth) ? trueValue : falseValue, executable);                             \
    stack.setCount(stack.n - (popped) + 1);                                                        \
    NEXT();                                                                                        \
  } while (0)
// The result of an op of two numbers: the truth of a comparison (literal)
// or a number, going on as above.
#define RESULT_ON(result, popped) RESULT_ON_TESTING(result, popped, false)
#define RESULT_ON_TESTING(result, popped, tested)                                                  \
  do {                                                                                             \
    if constexpr (std::is_same_v<decltype(result), bool>)                                          \
      TRUTH_ON_TESTING(result, popped, false, tested);                                             \
    else                                                                                           \
      NUMBER_ON(result, popped);                                                                   \
  } while (0)
// Whether an op of two numbers gives a truth.
#define QUIP_GIVES_TRUTH(function) (std::is_same_v<decltype(inlined::function(0.0f, 0.0f)), bool>)

  goto start;
enter:
  FORGET_NUMBER();
  CORVANE_ASSERT(pending == 0);
  // The frames have changed: the new top frame goes on here when its body
  // has a form for this stamp, else the caller looks at it.
  if (remaining == 0)
    LEAVE(CODE_EXIT_BUDGET);
  if (!m_top)
    LEAVE(CODE_EXIT_RELOAD);
  code = BODY()->code;
  p = m_top->position;
  if (code->version != BODY()->version || code->stamp != stamp || p >= BODY()->count)
    LEAVE(CODE_EXIT_RELOAD);
  goto start;
callBody:
  // The procedure body next (a k-step record's own procedure, already
  // counted) is entered: in place of the top frame when the record is its
  // last, above it otherwise. (A record of one step tests that itself, where
  // its step count is known.) A body with a form for this stamp goes straight
  // on by its records; any other is looked at from the frame. A compiled body
  // is never empty, so its frame is pushed (unless the push meets the
  // procedure-stack limit, which finishes the script); and any form has been
  // threaded, since the loop starts on every form it is given as soon as it
  // is compiled. A form made at the body's version was made at its count
  // too: every change of a procedure body's count moves its version (only
  // the operand stack, never a procedure, is counted without).
  REMEMBERED_BRANCH_CODE(branchCode);
callChosen:
  if (LAST())
    goto callBranchLast;
  goto callBodyAbove;
callBranchLast:
  // A conditional's body from the running body's last record runs in the
  // frame as it is (a branch).
  if (QUIP_UNLIKELY(!NEXT_COMPILED())) {
    // An empty one ends the frame, which, not made yet, needs no making.
    if (pending != 0 && next->count == 0)
      goto pendingDone;
    TAKE_BRANCH();
    replaceTop(next);
    goto enter;
  }
  RUN_ENTERED();
callBodyLast:
  if (pending != 0)
    goto pendingLast;
  // A loop's turn ends where it began: a branch that has run in the
  // frame's body (nothing has written into an array or bound a name since,
  // or the frame would have taken it) calls that body again, whose form
  // (code, next's own) has run this very turn.
  if (BODY() == next && BODY() != RUNNING())
    RUN_ENTERED();
  // The callee is read before the frame's body may go (the frame's own
  // body, when a branch runs, which the callee then replaces).
  if (QUIP_UNLIKELY(!NEXT_COMPILED())) {
    replaceTop(next);
    goto enter;
  }
  // A call back to the frame's own body keeps it.
  if (BODY() != next)
    switchTopBody(next);
  RUN_ENTERED();
pendingLast : {
  // The same for a frame not made yet: the callee takes it.
  PendingFrame &top = PENDING()[pending - 1];
  // A loop's turn: its body's form was found current when the frame was
  // entered, and stays so while the frame is not made.
  if (top.body == next)
    RUN_ENTERED();
  if (QUIP_UNLIKELY(!NEXT_COMPILED())) {
    if (next->count == 0)
      goto pendingDone;
    TAKE_BRANCH();
    replaceTop(next);
    goto enter;
  }
  {
    ArrayBody *old = top.body;
    ++next->references;
    top.body = next;
    Array::letGo(old);
  }
  RUN_ENTERED();
}
callBodyAbove:
  ENTER_UNMADE();
  // An empty body pushes no frame: the caller goes on.
  if (next->count == 0) {
    step += k;
    FORGET_NUMBER();
    DISPATCH();
  }
  TAKE_BRANCH();
  m_top->position = AFTER();
  if (QUIP_UNLIKELY(!NEXT_COMPILED())) {
    pushBody(next);
    goto enter;
  }
  pushFilledBody(next);
  if (!m_top)
    goto enter;
  RUN_ENTERED();
start:
  if (!code->threaded) {
#define QUIP_THREAD_LABEL(name, label) &&label,
    static const void *const kSpecial[] = {QUIP_THREAD_LABELS};
#undef QUIP_THREAD_LABEL
    static_assert(std::size(kSpecial) == THREAD_LABEL_COUNT);
    threadRecords(code, kLabels, kChain, kSpecial);
  }
  step = code->steps() + p;
  // A body whose tokens left fit in the budget runs by its records, none of
  // which need test it; the budget's last tokens run one by one.
  base = remaining + p;
  if (QUIP_UNLIKELY(code->count - p > remaining))
    goto tail;
  DISPATCH();

tail:
  // The budget ends inside this body: its tokens run one at a time, as the
  // token loop runs them, until it does.
  TAKE_BRANCH();
  if (remaining == 0) {
    m_top->position = POSITION();
    LEAVE(CODE_EXIT_BUDGET);
  }
  goto single;

first:
  // The record's first token alone. (A record whose names are looked up as
  // it runs has found its first name's value: a procedure there is entered
  // as the name alone would enter it.)
  k = 1;
  if (step->op == CODE_NAMES)
    goto value;
  switch (step->first) {
  case CODE_PUSH_PLAIN:
    goto pushPlainToken;
  case CODE_PUSH_ARRAY:
    goto pushArray;
  case CODE_VALUE:
    goto value;
  case CODE_NAME:
    goto name;
  default:
    goto single;
  }

frameDone:
  // Every token has run: the frame goes.
  remaining = base - POSITION();
  if (pending != 0)
    goto pendingDone;
  dropDoneFrame();
  goto enter;

pendingDone : {
  // A frame not made yet is done (remaining set): its caller goes on at
  // the record it left, by its records while the budget has room for all
  // its tokens left.
  PendingFrame &done = PENDING()[--pending];
  step = done.back;
  Array::letGo(done.body);
  base = remaining + step->position;
  FORGET_NUMBER();
  if (QUIP_UNLIKELY(remaining < m_longestForm) && formOf(step)->count - step->position > remaining)
    goto tail;
  DISPATCH();
}

pushPlain:
  // A number or a literal symbol: pushed. (The record carries the token.)
  k = 1;
  if (QUIP_UNLIKELY(stack.n == stack.body->capacity))
    goto single;
  freshSlot(stack).setPlainBits(step->pushedHead, step->pushedPayload);
  stack.setCount(stack.n + 1);
  NEXT();

pushPlainToken:
  // The same from the body, for a record whose first token it is.
  if (QUIP_UNLIKELY(stack.n == stack.body->capacity))
    goto single;
  stack.at(stack.n).assignPlain(RUNNING()->elements[POSITION()]);
  stack.setCount(stack.n + 1);
  NEXT();

pushArray:
  // An array literal (a procedure met inside a procedure is data): pushed.
  k = 1;
  if (QUIP_UNLIKELY(stack.n == stack.body->capacity))
    goto single;
  stack.at(stack.n).assignArray(RUNNING()->elements[POSITION()]);
  stack.setCount(stack.n + 1);
  NEXT();

pushOther:
  // A string or dictionary literal: pushed.
  k = 1;
  push(RUNNING()->elements[POSITION()]);
  stack = inlined::Operands(this);
  NEXT();

  // Builtins.
inlineOp : {
  // A builtin run inline ("if" and "ifelse" among them), its common case
  // here and any other by the call. (It may write into an array, or push a
  // frame: the frame is made first.)
  k = 1;
  TAKE_BRANCH();
  InlineOp op = step->inlineOp;
  if (op == INLINE_IF || op == INLINE_IFELSE) {
    if (LAST())
      retireTop();
    else
      m_top->position = AFTER();
    if (inlined::run(op, this, stack)) {
      remaining = base - AFTER();
      goto enter;
    }
    // The frame is already where the call needs it.
    remaining = base - AFTER();
    int error = 0;
    step->builtin(this, &error);
    AFTER_CALL();
  }
  // The ops met most have records of their own: the rest are the less
  // frequent ones.
  if (inlined::runLess(op, this, stack))
    NEXT_UNLESS_CHANGED();
  goto call;
}

// The less frequent builtins run inline, each by a label of its own, their
// common case here and any other by the call. None of these writes into an
// array or looks at the frames: they need not look at the body's version.
// ("putIndex" writes into the operand stack, which no script holds,
// "insert" over a key the dictionary holds, "removeKey" out of a dictionary
// that is not on the dictionary stack: what they let go cannot be a running
// body, which its frame, or the body it runs in as a branch, holds.)
#define QUIP_INLINE_LESS(op)                                                                       \
  inlineLess_##op : k = 1;                                                                         \
  if (inlined::runLess(INLINE_##op, this, stack))                                                  \
    NEXT();                                                                                        \
  goto call;
  QUIP_LESS_OPS(QUIP_INLINE_LESS)
#undef QUIP_INLINE_LESS

// An op of two numbers ("+", "<" ...) on the two on top; its number goes
// along a chain, a comparison's truth meets the conditional after it.
#define QUIP_INLINE_BINARY(op, function)                                                           \
  inline_##op : {                                                                                  \
    k = 1;                                                                                         \
    if (QUIP_UNLIKELY(stack.n < 2 || !stack.fromTop(0).isNumber() ||                               \
                      !stack.fromTop(1).isNumber()))                                               \
      goto call;                                                                                   \
    auto r = inlined::function(stack.fromTop(1).number(), stack.fromTop(0).number());              \
    RESULT_ON(r, 2);                                                                               \
  }
  QUIP_BINARY_OPS(QUIP_INLINE_BINARY)
#undef QUIP_INLINE_BINARY

  // The truths of "==", "!=", "not", "and" and "or", each meeting the
  // conditional after it; the operands are let go first.
#define QUIP_INLINE_EQUALITY(label, equal)                                                         \
  label : {                                                                                        \
    k = 1;                                                                                         \
    if (QUIP_UNLIKELY(stack.n < 2))                                                                \
      goto call;                                                                                   \
    Token &a = stack.fromTop(1);                                                                   \
    bool truth = inlined::equalReleased(a, stack.fromTop(0)) == (equal);                           \
    BRANCH_ON(truth, 2);                                                                           \
    setTruth(a, truth);                                                                            \
    stack.setCount(stack.n - 1);                                                                   \
    NEXT();                                                                                        \
  }
  QUIP_INLINE_EQUALITY(inlineEqual, true)
  QUIP_INLINE_EQUALITY(inlineNotEqual, false)
#undef QUIP_INLINE_EQUALITY

inlineNot : {
  k = 1;
  if (QUIP_UNLIKELY(stack.n < 1))
    goto call;
  Token &x = stack.fromTop(0);
  truth = !truthOf(x);
  x.release();
  BRANCH_ON(truth, 1);
  if (step[k].op == CODE_END && pending != 0)
    goto truthReturn;
  setTruth(x, truth);
  NEXT();
}
truthReturn : {
  // The last record of a frame not made yet has worked out a truth (truth,
  // its operand's slot on top let go), and the caller goes on at a
  // conditional that enters a body on it ("cond { a b less not } { false: }
  // ifelse { ... } { ... } ifelse"): the body is entered as though the
  // truth had gone on top, the frame returned and the conditional taken the
  // truth off, while the budget has room for the caller's tokens left; else
  // the truth goes on top and the frame is done.
  const CodeStep *back = PENDING()[pending - 1].back;
  remaining = base - AFTER();
  if ((back->op == CODE_IF || back->op == CODE_IFELSE) && remaining >= m_longestForm) {
    next = truth ? back->thenBody : back->elseBody;
    if (next) {
      stack.setCount(stack.n - 1);
      step = back;
      base = remaining + step->position;
      k = step->steps;
      remaining = base - AFTER();
      branchCode = BRANCH_CODE(*step, truth);
      // A body with its form remembered, entered above the caller (as in a
      // merge's step), takes the frame just done in place: the depth stays
      // what it was, so there is room.
      code = *branchCode;
      bool stale;
      QUIP_DIFFERENT_CODE(stale, code, next);
      if (__builtin_expect(!stale && !LAST() && NEXT_COMPILED(), 1)) {
        PendingFrame &frame = PENDING()[pending - 1];
        ArrayBody *done = frame.body;
        frame.body = next;
        frame.back = step + k;
        ++next->references;
        Array::letGo(done);
        RUN_ENTERED();
      }
      Array::letGo(PENDING()[--pending].body);
      goto callBody;
    }
  }
  setTruth(stack.fromTop(0), truth);
  step += k;
  goto frameDone;
}

#define QUIP_INLINE_LOGICAL(label, both)                                                           \
  label : {                                                                                        \
    k = 1;                                                                                         \
    if (QUIP_UNLIKELY(stack.n < 2))                                                                \
      goto call;                                                                                   \
    Token &b = stack.fromTop(0);                                                                   \
    Token &a = stack.fromTop(1);                                                                   \
    bool truth = (both) ? truthOf(a) && truthOf(b) : truthOf(a) || truthOf(b);                     \
    b.release();                                                                                   \
    a.release();                                                                                   \
    BRANCH_ON(truth, 2);                                                                           \
    setTruth(a, truth);                                                                            \
    stack.setCount(stack.n - 1);                                                                   \
    NEXT();                                                                                        \
  }
  QUIP_INLINE_LOGICAL(inlineAnd, true)
  QUIP_INLINE_LOGICAL(inlineOr, false)
#undef QUIP_INLINE_LOGICAL

inlineHasKey : {
  // The literal truth, meeting the conditional after it.
  k = 1;
  bool holds;
  if (QUIP_UNLIKELY(!inlined::hasKey(stack, holds)))
    goto call;
  TRUTH_ON(holds, 2, false);
}

inlineDup:
  k = 1;
  // A number's copy goes along a chain (`dup 0 ==`).
  if (stack.n != 0 && stack.n != stack.body->capacity && stack.fromTop(0).isPlainNumber())
    NUMBER_ON(stack.fromTop(0).number(), 0);
  if (inlined::dup(stack))
    NEXT();
  goto call;
inlineSwap:
  // "swap": the two on top exchanged; with the record after it, some pairs
  // run as one (below).
  k = 1;
  if (QUIP_UNLIKELY(stack.n < 2))
    goto call;
  {
    Token *top = stack.body->elements + stack.n;
    // "swap 1 index" copies the number swapped down back up: it goes along a
    // chain straight from the swap, rather than from the slot just written.
    if (step[1].op == CODE_LITERAL_INDEX && step[1].depth == 1 && top[-1].isPlainNumber() &&
        stack.n != stack.body->capacity) {
      float copied = top[-1].number();
      top[-1].swap(top[-2]);
      k += step[1].steps;
      NUMBER_ON(copied, 0);
    }
    // "swap putIndex": the value below the top goes into the slot at the
    // position on top, where it is, not swapped first.
    if (step[1].op == CODE_INLINE && step[1].inlineOp == INLINE_PUT_INDEX && top[-1].isNumber()) {
      uint32_t slot;
      if (stackSlot(stack.n - 2, top[-1].number(), slot)) {
        stack.at(slot).takeFrom(top[-2]);
        stack.setCount(stack.n - 2);
        k += step[1].steps;
        NEXT();
      }
    }
    // "swap pop": the value below the top goes, and the top takes its slot.
    if (step[1].op == CODE_INLINE_POP) {
      top[-2].takeFrom(top[-1]);
      stack.setCount(stack.n - 1);
      k += step[1].steps;
      NEXT();
    }
    top[-1].swap(top[-2]);
  }
  NEXT();
inlinePop:
  // "pop": the top goes.
  k = 1;
  if (inlined::pop(stack))
    NEXT();
  goto call;
inlineDef : {
  k = 1;
  // "def" into a scope of locals, or of a name the top dictionary holds
  // where that is a base one; the other cases are the token loop's.
  if (QUIP_UNLIKELY(stack.n < 2 || !stack.fromTop(1).isSymbol()))
    goto single;
  if (!atBase()) {
    DefinedLocal defined = defineLocal(stack.fromTop(1).symbol(), stack.fromTop(0));
    if (QUIP_UNLIKELY(defined == NOT_DEFINED))
      goto single;
    stack.setCount(stack.n - 2);
    NEXT_UNLESS_CALLED_AND_RESTAMPED(defined == DEFINED_BY_CALLS);
  }
  Token *stored = storedEntry(this, *step, stack.fromTop(1).symbol(), true);
  if (QUIP_UNLIKELY(!inlined::storeOver(stored, stack.fromTop(0))))
    goto single;
  stack.setCount(stack.n - 2);
  NEXT();
}

inlineEval : {
  // "eval" of an array: its body is entered as a call enters one, the
  // operand's handle going to the frame, without leaving the loop for the
  // builtin (which runs any other value, and reports an empty stack).
  k = 1;
  if (QUIP_UNLIKELY(stack.n == 0 || !stack.fromTop(0).isArray()))
    goto call;
  if (!LAST()) {
    // Its frame, not made yet, takes the operand's handle (see callBodyAbove).
    next = stack.fromTop(0).array().m_body;
    code = next->code;
    if (__builtin_expect(NEXT_COMPILED() && m_procedures.size() + pending < m_procedures.capacity(),
                         1)) {
      {
        Token &top = stack.fromTop(0);
        Array procedure(std::move(top.array()));
        top.release();
        stack.setCount(stack.n - 1);
        PENDING()[pending] = PendingFrame{step + k, procedure.m_body};
        procedure.m_body = nullptr;
      }
      ++pending;
      remaining = base - AFTER();
      RUN_ENTERED();
    }
  }
  LEAVE_FRAME_AFTER_RECORD();
  {
    Token &top = stack.fromTop(0);
    next = top.array().m_body;
    Array procedure(std::move(top.array()));
    top.release();
    stack.setCount(stack.n - 1);
    pushProcedure(std::move(procedure));
  }
  // An empty one pushed nothing; a push past the depth limit finished the
  // script.
  if (QUIP_UNLIKELY(!m_top || BODY() != next)) {
    stack = inlined::Operands(this);
    goto enter;
  }
  code = next->code;
  if (QUIP_UNLIKELY(!NEXT_COMPILED()))
    goto enter;
  RUN_ENTERED();
}

inlineBegin:
  // "begin" taking no locals: a new empty scope.
  k = 1;
  beginScope();
  NEXT();

scopeLocals : {
  // "begin" and the "name: swap def" records after it: the values on top
  // go into a new scope as its locals, the first from the top. (The record
  // after them is found from the last, which the locals are taken up to:
  // neither step nor k need be kept across them, where they would go to
  // memory and back.)
  uint32_t count = step->locals;
  if (QUIP_UNLIKELY(stack.n < count))
    goto first;
    // The loop keeps the table at the epoch (see resolveInCode): the empty
    // scope needs nothing of beginScope() but its push.
#ifndef NDEBUG
  CORVANE_ASSERT(m_epoch == g_bindingEpoch);
#endif
  uint32_t level = m_scopes.size();
  // (Read once: the push's store could be the count's, for all GCC knows.)
  uint32_t firstLocal = m_localCount;
  m_scopes.push(Scope{nullptr, firstLocal});
  if (__builtin_expect(step->takenVersion == m_nameVersion && firstLocal + count <= m_localRoom,
                       1)) {
    // takeKnown() calls nothing: the stamp stands.
    Token *top = stack.body->elements + stack.n;
    stack.setCount(stack.n - count);
    step = takeKnown(step + 1, count, top, level, firstLocal);
    FORGET_NUMBER();
    DISPATCH();
  }
  takeLocals(const_cast<CodeStep *>(step), stack.body);
  stack.n -= count;
  k = step->steps;
  NEXT_UNLESS_RESTAMPED();
}

inlineEnd:
  // "end": the top scope goes, the names it hid come back. (The builtin
  // reports a stack it may not pop.)
  k = 1;
  if (QUIP_UNLIKELY(m_scopes.size() <= 2))
    goto call;
  {
    EndedLocals ended = endLocalsQuickly();
    if (ended != NOT_ENDED)
      NEXT_UNLESS_CALLED_AND_RESTAMPED(ended == ENDED_BY_CALLS);
  }
  endScope();
  NEXT_UNLESS_RESTAMPED();

// "+=" or "-=" of a computed amount, remembering the entry as "def" does.
#define QUIP_INLINE_UPDATE(label, sign)                                                            \
  label : {                                                                                        \
    k = 1;                                                                                         \
    if (QUIP_UNLIKELY(stack.n < 2 || !stack.fromTop(0).isNumber() ||                               \
                      !stack.fromTop(1).isSymbol()))                                               \
      goto single;                                                                                 \
    Token *stored = storedEntry(this, *step, stack.fromTop(1).symbol(), false);                    \
    if (QUIP_UNLIKELY(!stored || !stored->isNumber()))                                             \
      goto single;                                                                                 \
    float amount = stack.fromTop(0).number();                                                      \
    stack.setCount(stack.n - 2);                                                                   \
    stored->setPlainNumber(stored->number() sign amount);                                          \
    NEXT();                                                                                        \
  }
  QUIP_INLINE_UPDATE(inlineAdd, +)
  QUIP_INLINE_UPDATE(inlineSubtract, -)
#undef QUIP_INLINE_UPDATE
inlineAt:
  // "at": the element of the array below at the index on top.
  k = 1;
  if (inlined::at(stack))
    NEXT();
  goto call;
inlinePut:
  // "put": the value on top goes into the array below at the index between.
  // (Into an array of data, the running frames are not touched: no frame
  // is made first.)
  k = 1;
  if (inlined::put<true>(stack))
    NEXT();
  TAKE_BRANCH();
  if (inlined::put(stack))
    NEXT_UNLESS_CHANGED();
  goto call;

call : {
  k = 1;
  // The whole builtin, which reports what went wrong.
  LEAVE_FRAME_AFTER_RECORD();
  int error = 0;
  step->builtin(this, &error);
  AFTER_CALL();
}

  // Names bound to values.
value:
  // A name's value: a procedure entered, any other value pushed (a builtin,
  // bound since the form was made, runs by the token loop).
  k = 1;
  held = step->slot;
heldValue : {
  // (Its type tested in order of use, rather than through a table: a jump
  // through a table at every name predicts badly.)
  const Token &bound = *held;
  Type type = bound.type();
  if (type == TYPE_NUMBER || type == TYPE_SYMBOL) {
    if (QUIP_UNLIKELY(stack.n == stack.body->capacity))
      goto single;
    stack.at(stack.n).assignPlain(bound);
    stack.setCount(stack.n + 1);
    NEXT();
  }
  if (type == TYPE_ARRAY) {
    if (bound.isExecutable()) {
      remaining = base - AFTER();
      next = bound.array().m_body;
      code = next->code;
      // A procedure of one name bound to a procedure (a comparator
      // `{ before }` held in a local) would push a frame only for that name
      // to hand it over to the procedure named: that one is entered here,
      // its name's step counted, as the frame would have it.
      // (A form that forwards holds the stamp it was made under, which
      // tells that it was made for this one; a record not the body's last
      // leaves at least its caller's next token in the budget.)
      if (code->forwards == stamp && code->version == next->version) {
        CodeStep &only = *code->steps();
        if (only.slot->isProcedure()) {
          if (!LAST()) {
            --remaining;
            next = only.slot->array().m_body;
            REMEMBERED_CODE(&only.enteredCode);
            ENTER_UNMADE();
            // No room for a frame not made yet (the depth limit may be
            // near, which the one name's own frame meets first), or no form:
            // that body is entered, as any other.
            ++remaining;
            next = held->array().m_body;
            code = next->code;
            goto callBodyAbove;
          }
          if (remaining != 0) {
            --remaining;
            next = only.slot->array().m_body;
            REMEMBERED_CODE(&only.enteredCode);
            goto callBodyLast;
          }
        }
      }
      ENTER_NEXT();
    }
    if (QUIP_UNLIKELY(stack.n == stack.body->capacity))
      goto single;
    stack.at(stack.n).assignArray(bound);
    stack.setCount(stack.n + 1);
    NEXT();
  }
  if (type == TYPE_DICTIONARY) {
    if (QUIP_UNLIKELY(stack.n == stack.body->capacity))
      goto single;
    // (A record held by a name is pushed at every use: its handle is
    // counted here, rather than by the general copy.)
    freshSlot(stack).assignDictionary(bound);
    stack.setCount(stack.n + 1);
    NEXT();
  }
  // A builtin: a name bound to one when compiled would have its record, so
  // the token loop decides.
  if (QUIP_UNLIKELY(type == TYPE_BUILTIN))
    goto single;
  push(bound);
  stack = inlined::Operands(this);
  NEXT();
}

name:
  // A name looked up as it runs (an undefined one runs by the token loop,
  // which reports it).
  k = 1;
  HELD_NAME(0);
  goto heldValue;

nameChain : {
  // The same, its number going along a chain.
  k = 1;
  HELD_NAME(0);
  if (QUIP_UNLIKELY(!held->isNumber() || stack.n == stack.body->capacity))
    goto heldValue;
  NUMBER_ON(held->number(), 0);
}

names2 : {
  // A record whose names are looked up as it runs: their places go into the
  // record, which then runs as the record of its kind (first) does; a name
  // bound nowhere runs by the token loop, which reports it.
  HELD_NAME(1);
  const_cast<CodeStep *>(step)->second = const_cast<Token *>(held);
}
names1 : {
  // The same of one name.
  HELD_NAME(0);
  const_cast<CodeStep *>(step)->slot = const_cast<Token *>(held);
  goto *kLabels[step->first];
}
// The same for the kinds most often met (see threadRecords).
#define QUIP_NAMES_RECORDS(op, function)                                                           \
  namesValueLiteral_##op : HELD_NAME(0);                                                           \
  const_cast<CodeStep *>(step)->slot = const_cast<Token *>(held);                                  \
  goto valueLiteral_##op;                                                                          \
  namesValueValue_##op : HELD_NAME(1);                                                             \
  const_cast<CodeStep *>(step)->second = const_cast<Token *>(held);                                \
  HELD_NAME(0);                                                                                    \
  const_cast<CodeStep *>(step)->slot = const_cast<Token *>(held);                                  \
  goto valueValue_##op;
  QUIP_BINARY_OPS(QUIP_NAMES_RECORDS)
#undef QUIP_NAMES_RECORDS
namesValueLiteralIfElseEqual:
  HELD_NAME(0);
  const_cast<CodeStep *>(step)->slot = const_cast<Token *>(held);
  goto valueLiteralIfElse_EQUAL;
namesValueLiteralEqual:
  HELD_NAME(0);
  const_cast<CodeStep *>(step)->slot = const_cast<Token *>(held);
  goto valueLiteralEqual;
namesValueValueAt:
  HELD_NAME(1);
  const_cast<CodeStep *>(step)->second = const_cast<Token *>(held);
  HELD_NAME(0);
  const_cast<CodeStep *>(step)->slot = const_cast<Token *>(held);
  goto valueValueAt;
namesValueField:
  HELD_NAME(0);
  const_cast<CodeStep *>(step)->slot = const_cast<Token *>(held);
  goto heldField;

bind : {
  // "name: swap def": the value on top is stored under the name, as "def"
  // would (its other cases run token by token).
  k = 3;
  if (QUIP_UNLIKELY(stack.n == 0))
    goto first;
  Symbol bound = step->boundName.symbol();
  if (!atBase()) {
    DefinedLocal defined = defineLocal(bound, stack.fromTop(0));
    if (QUIP_UNLIKELY(defined == NOT_DEFINED))
      goto first;
    stack.setCount(stack.n - 1);
    NEXT_UNLESS_CALLED_AND_RESTAMPED(defined == DEFINED_BY_CALLS);
  }
  Token *stored = step->slot;
  if (!stored) {
    // Found once, and kept when its binding may be (see storedEntry).
    bool keep;
    stored = bindingFor(bound, true, keep);
    if (keep)
      const_cast<CodeStep *>(step)->slot = stored;
  }
  if (QUIP_UNLIKELY(!inlined::storeOver(stored, stack.fromTop(0))))
    goto first;
  stack.setCount(stack.n - 1);
  NEXT();
}

// What "lookup" found goes on the stack: a number along a chain, another
// value copied, or the literal empty symbol for a key not there.
#define PUSH_LOOKED_UP(value)                                                                      \
  do {                                                                                             \
    if ((value) && (value)->isPlainNumber())                                                       \
      NUMBER_ON((value)->number(), 0);                                                             \
    if (value)                                                                                     \
      stack.at(stack.n).assignOther(*(value));                                                     \
    else                                                                                           \
      freshSlot(stack).setPlainSymbol(Symbol::emptySymbol(), false);                               \
    stack.setCount(stack.n + 1);                                                                   \
    NEXT();                                                                                        \
  } while (0)
valueField:
  held = step->slot;
heldField : {
  k = 3;
  // "d key: lookup", the key a literal one, looked for first where it was
  // last found.
  const Token &dictionary = *held;
  if (QUIP_UNLIKELY(!dictionary.isDictionary() || stack.n == stack.body->capacity))
    goto first;
  const Token *value = dictionary.dictionary().findNear(step->fieldName.symbol(),
                                                        const_cast<CodeStep *>(step)->fieldPlace);
  if (value && value->isPlainNumber())
    NUMBER_ON(value->number(), 0);
  // A name found ("s kind: lookup lookup") is the key of the "lookup" after
  // it into the dictionary on top, and is never pushed.
  if (value && value->isSymbol() && step[k].op == CODE_INLINE &&
      step[k].inlineOp == INLINE_LOOKUP && stack.n != 0 && stack.fromTop(0).isDictionary()) {
    inlined::lookupInto(stack.fromTop(0), value->symbol());
    k += 1;
    NEXT();
  }
  PUSH_LOOKED_UP(value);
}

literalChain:
  // A number literal (the record carries its bits) going along a chain.
  k = 1;
  if (QUIP_UNLIKELY(stack.n == stack.body->capacity))
    goto single;
  NUMBER_ON(std::bit_cast<float>(uint32_t(step->pushedPayload)), 0);

valueChain : {
  // A name's number going along a chain (the record after it takes one).
  k = 1;
  const Token &bound = *step->slot;
  if (QUIP_UNLIKELY(!bound.isNumber() || stack.n == stack.body->capacity))
    goto value;
  NUMBER_ON(bound.number(), 0);
}

callProcedure : {
  // A name that was bound to a procedure, tested for being one still.
  k = 1;
  const Token &bound = *step->slot;
  if (QUIP_UNLIKELY(!bound.isProcedure()))
    goto value;
  next = bound.array().m_body;
  remaining = base - AFTER();
  REMEMBERED_CODE(&const_cast<CodeStep *>(step)->enteredCode);
  ENTER_NEXT();
}

callProcedureLast : {
  // The same for the body's last record: the callee takes its frame.
  const Token &bound = *step->slot;
  if (QUIP_UNLIKELY(!bound.isProcedure())) {
    k = 1;
    goto value;
  }
  next = bound.array().m_body;
  remaining = base - (POSITION() + 1);
  REMEMBERED_CODE(&const_cast<CodeStep *>(step)->enteredCode);
  goto callBodyLast;
}

valueOpOfNames:
  // A name's value and the builtin after it run on it (2 steps), reached
  // from a record of names looked up as it runs (its code is not chosen
  // when threaded).
  if (valueOpTouchesNoFrame(step->inlineOp))
    goto valueOpReading;
valueOp:
  // The same, its builtin one that may write into an array (the frame is
  // made first); one that writes into none (or a "put" into an array of
  // data) runs from valueOpReading.
  TAKE_BRANCH();
valueOpReading : {
  k = 2;
  // The value is pushed and the builtin's common case runs on it; when that
  // does not hold, the name alone has run and the builtin's own record
  // follows.
  const Token &bound = *step->slot;
  if (QUIP_UNLIKELY(stack.n == stack.body->capacity))
    goto first;
  if (bound.type() == TYPE_NUMBER) {
    stack.at(stack.n).assignPlain(bound);
  } else if (bound.type() == TYPE_SYMBOL) {
    // "d k lookup", the dictionary on top: the key is read where the name
    // holds it, never pushed.
    if (step->inlineOp == INLINE_LOOKUP && stack.n != 0 && stack.fromTop(0).isDictionary()) {
      inlined::lookupInto(stack.fromTop(0), bound.symbol());
      NEXT();
    }
    stack.at(stack.n).assignPlain(bound);
  } else if (bound.type() == TYPE_ARRAY && !bound.isExecutable())
    stack.at(stack.n).assignArray(bound);
  else
    goto first;
  stack.setCount(stack.n + 1);
  // A "put" here goes only into an array of data; any other is the put's
  // own record's.
  if (!(step->inlineOp == INLINE_PUT ? inlined::put<true>(stack)
                                     : inlined::run(step->inlineOp, this, stack))) {
    k = 1;
    NEXT();
  }
  if (valueOpTouchesNoFrame(step->inlineOp))
    NEXT();
  NEXT_UNLESS_CHANGED();
}

// A value on top, a name bound to a number: the op runs on the two.
#define QUIP_VALUE_BINARY(op, function)                                                            \
  value_##op : {                                                                                   \
    k = 2;                                                                                         \
    const Token &bound = *step->slot;                                                              \
    if (QUIP_UNLIKELY(stack.n == 0 || !bound.isNumber() || !stack.fromTop(0).isNumber()))          \
      goto first;                                                                                  \
    auto r = inlined::function(stack.fromTop(0).number(), bound.number());                         \
    RESULT_ON(r, 1);                                                                               \
  }
  QUIP_BINARY_OPS(QUIP_VALUE_BINARY)
#undef QUIP_VALUE_BINARY

// Two names bound to numbers: the op runs on them, its result pushed.
#define QUIP_VALUE_VALUE_BINARY(op, function)                                                      \
  valueValue_##op : {                                                                              \
    k = 3;                                                                                         \
    const Token &lhs = *step->slot;                                                                \
    const Token &rhs = *step->second;                                                              \
    if (QUIP_UNLIKELY(!lhs.isNumber() || !rhs.isNumber() ||                                        \
                      (!QUIP_GIVES_TRUTH(function) && stack.n == stack.body->capacity)))           \
      goto first;                                                                                  \
    auto r = inlined::function(lhs.number(), rhs.number());                                        \
    RESULT_ON_TESTING(r, 0, QUIP_GIVES_TRUTH(function));                                           \
  }
  QUIP_BINARY_OPS(QUIP_VALUE_VALUE_BINARY)
#undef QUIP_VALUE_VALUE_BINARY

// "a b ==", "a b !=": two names bound to numbers, the executable truth of
// equality (any other values run by their own records).
#define QUIP_VALUE_VALUE_EQUALITY(label, equal)                                                    \
  label : {                                                                                        \
    k = 3;                                                                                         \
    const Token &lhs = *step->slot;                                                                \
    const Token &rhs = *step->second;                                                              \
    if (QUIP_UNLIKELY(!lhs.isNumber() || !rhs.isNumber()))                                         \
      goto first;                                                                                  \
    TRUTH_ON_TESTING((lhs.number() == rhs.number()) == (equal), 0, true, true);                    \
  }
  QUIP_VALUE_VALUE_EQUALITY(valueValueEqual, true)
  QUIP_VALUE_VALUE_EQUALITY(valueValueNotEqual, false)
#undef QUIP_VALUE_VALUE_EQUALITY

// A comparison of a name and a literal, or of two names, and the "if" or
// "ifelse" after it (steps more): the body is chosen and entered as the
// records' own conditional would enter it (see callBody), the count of steps
// known here. Values that are not numbers run the name alone.
#define BRANCH_ON_CONDITIONAL(truth, steps)                                                        \
  do {                                                                                             \
    const CodeStep &after = step[3];                                                               \
    bool holds = (truth);                                                                          \
    next = holds ? after.thenBody : after.elseBody;                                                \
    branchCode = BRANCH_CODE(after, holds);                                                        \
    k = 3 + (steps);                                                                               \
    remaining = base - AFTER();                                                                    \
    if ((steps) == 2 && !next)                                                                     \
      goto branch;                                                                                 \
    REMEMBERED_BRANCH_CODE(branchCode);                                                            \
    if (LAST())                                                                                    \
      goto callBranchLast;                                                                         \
    ENTER_ABOVE();                                                                                 \
  } while (0)
#define QUIP_COMPARISON_BRANCH(op, function, conditional, steps)                                   \
  valueLiteral##conditional##_##op : {                                                             \
    const Token &bound = *step->slot;                                                              \
    if (QUIP_UNLIKELY(!bound.isNumber()))                                                          \
      goto first;                                                                                  \
    BRANCH_ON_CONDITIONAL(inlined::function(bound.number(), step->number), steps);                 \
  }                                                                                                \
  valueValue##conditional##_##op : {                                                               \
    const Token &lhs = *step->slot;                                                                \
    const Token &rhs = *step->second;                                                              \
    if (QUIP_UNLIKELY(!lhs.isNumber() || !rhs.isNumber()))                                         \
      goto first;                                                                                  \
    BRANCH_ON_CONDITIONAL(inlined::function(lhs.number(), rhs.number()), steps);                   \
  }
// A record's code before "if" (two tokens with it) and before "ifelse" (three).
#define QUIP_BEFORE_CONDITIONALS(record, op, function)                                             \
  record(op, function, If, 2) record(op, function, IfElse, 3)
#define QUIP_COMPARISON_BRANCHES(op, function)                                                     \
  QUIP_BEFORE_CONDITIONALS(QUIP_COMPARISON_BRANCH, op, function)
  QUIP_COMPARISONS(QUIP_COMPARISON_BRANCHES)
#undef QUIP_COMPARISON_BRANCHES
#undef QUIP_COMPARISON_BRANCH
// A comparison of two names met by a conditional: by a jump of its own
// rather than through the table of kinds (names2), the values compared as
// found.
#define QUIP_NAMES_BRANCH_RECORD(op, function, conditional, steps)                                 \
  namesValueValue##conditional##_##op : {                                                          \
    HELD_NAME(1);                                                                                  \
    const_cast<CodeStep *>(step)->second = const_cast<Token *>(held);                              \
    const Token *rhs = held;                                                                       \
    HELD_NAME(0);                                                                                  \
    const_cast<CodeStep *>(step)->slot = const_cast<Token *>(held);                                \
    if (QUIP_UNLIKELY(!held->isNumber() || !rhs->isNumber()))                                      \
      goto first;                                                                                  \
    BRANCH_ON_CONDITIONAL(inlined::function(held->number(), rhs->number()), steps);                \
  }
#define QUIP_NAMES_BRANCH_RECORDS(op, function)                                                    \
  QUIP_BEFORE_CONDITIONALS(QUIP_NAMES_BRANCH_RECORD, op, function)
  QUIP_NAMES_BRANCH_OPS(QUIP_NAMES_BRANCH_RECORDS)
#undef QUIP_NAMES_BRANCH_RECORDS
#undef QUIP_NAMES_BRANCH_RECORD
#undef QUIP_BEFORE_CONDITIONALS
#undef BRANCH_ON_CONDITIONAL

valueModulus : {
  // "d modulus": the remainder of the number on top by a name's number.
  k = 2;
  const Token &bound = *step->slot;
  float remainder;
  if (QUIP_UNLIKELY(stack.n == 0 || !bound.isNumber() || !stack.fromTop(0).isNumber() ||
                    !inlined::remainderOf(stack.fromTop(0).number(), bound.number(), remainder)))
    goto first;
  NUMBER_ON(remainder, 1);
}

valueAt : {
  // "i at": the element of the array on top at a name's index.
  k = 2;
  const Token &bound = *step->slot;
  if (QUIP_UNLIKELY(stack.n == 0 || !bound.isNumber() || !stack.fromTop(0).isArray()))
    goto first;
  Token &array = stack.fromTop(0);
  uint32_t i;
  if (QUIP_UNLIKELY(!indexBelow(bound.number(), array.array().count(), i)))
    goto first;
  {
    // The copy is made before the array's handle goes: it may be the last.
    // (Its own block: a computed jump out of a block runs no destructor.)
    Token element(std::as_const(array.array())[i]);
    array.swap(element);
  }
  NEXT();
}

valueValueAt : {
  k = 3;
  // "a i at": the element of a name's array at another name's index.
  const Token &array = *step->slot;
  const Token &index = *step->second;
  if (QUIP_UNLIKELY(!array.isDataArray() || !index.isNumber() || stack.n == stack.body->capacity))
    goto first;
  uint32_t i;
  if (QUIP_UNLIKELY(!indexBelow(index.number(), array.array().count(), i)))
    goto first;
  {
    Token &slot = stack.at(stack.n);
    const Token &element = std::as_const(array.array())[i];
    // A record read from a list of them (a comparator's operand, most often)
    // is counted in here rather than by the general copy, once a plain
    // element has been tested for as the copy tests it.
    if (__builtin_expect(!slot.hasPayload() && !element.hasPayload(), 1))
      slot.setPlainBits(element.plainBits().head, element.plainBits().payload);
    else if (element.isDictionary() && !slot.hasPayload()) {
      slot.assignDictionary(element);
      // A list of records is most often walked one element at a time,
      // either way (a sort's scans): the neighbours' bodies, whose counts
      // the next reads touch, are fetched now rather than missed then.
      // (The list is read again from the record, through an empty asm the
      // compiler cannot see into, and the index found from the element:
      // kept from the reads above, they would take registers across every
      // element's read, records or not.)
      const Token *list = step->slot;
      asm("" : "+r"(list));
      const Token *elements = &std::as_const(list->array())[0];
      uint32_t count = list->array().count();
      uint32_t at = uint32_t(&element - elements);
      if (at + 1 < count && elements[at + 1].isDictionary())
        __builtin_prefetch(elements[at + 1].dictionary().body());
      if (at > 0 && elements[at - 1].isDictionary())
        __builtin_prefetch(elements[at - 1].dictionary().body());
    } else
      slot.assignOther(element);
  }
  stack.setCount(stack.n + 1);
  NEXT();
}

copyElement : {
  // "a k b i at put": b's element at i goes into a at k where the tokens
  // would put it, with nothing pushed; the other cases (a name not found
  // yet, values of other kinds, an index out of range, an array that is
  // code or an element that is, a stack with no room for the four values)
  // run the name a alone. "a k v put" runs at putNamed. (The same label for
  // both: a label more moves how the whole loop keeps its registers.)
  if (QUIP_UNLIKELY(step->steps != 6))
    goto putNamed;
  k = 6;
  const CodeStep &read = step[2];
  const Token *target = *step->places[0];
  const Token *at = *step->places[1];
  const Token *source = *read.places[0];
  const Token *index = *read.places[1];
  if (QUIP_UNLIKELY(!target || !at || !source || !index)) {
    if (!placeName(step, 0) || !placeName(step, 1) || !placeName(&read, 0) || !placeName(&read, 1))
      goto first;
    goto copyElement;
  }
  if (QUIP_UNLIKELY(!target->isDataArray() || !at->isNumber() || !source->isDataArray() ||
                    !index->isNumber() || stack.body->capacity - stack.n < 4))
    goto first;
  uint32_t from, to;
  if (QUIP_UNLIKELY(!indexBelow(index->number(), source->array().count(), from) ||
                    !wholeIndexBelow(at->number(), target->array().count(), to)))
    goto first;
  {
    ArrayBody *into = target->array().m_body;
    const Token &element = source->array().m_body->elements[from];
    const Token &old = into->elements[to];
    // Into an array of data, over an element that is no code either (a
    // plain one is none), as "put" of a name's array goes (see
    // inlined::put).
    if (QUIP_UNLIKELY(into->code != &g_noProcedureCode))
      goto first;
    if (__builtin_expect(!old.hasPayload() && !element.hasPayload(), 1)) {
      ++into->version;
      Token::PlainBits bits = element.plainBits();
      into->elements[to].setPlainBits(bits.head, bits.payload);
    } else {
      if (QUIP_UNLIKELY(old.isArray() && old.array().body()->code != &g_noProcedureCode))
        goto first;
      // The copy is counted before the old element goes: the two may be
      // one.
      Token copy(element);
      const_cast<Token *>(target)->array().takeInto(to, copy);
    }
  }
  NEXT();
}

putNamed : {
  // "a k v put", v a name looked up as it runs bound to a number, a symbol,
  // a record or an array of data: its value goes into a at k as the tokens
  // would put it, with nothing pushed. Its places are a's and k's, v's that
  // of the record of "v put" two on; any other case runs the name a alone.
  k = 4;
  const CodeStep &read = step[2];
  const Token *target = *step->places[0];
  const Token *at = *step->places[1];
  const Token *value = *read.places[0];
  if (QUIP_UNLIKELY(!target || !at || !value)) {
    if (!placeName(step, 0) || !placeName(step, 1) || !placeName(&read, 0))
      goto first;
    goto putNamed;
  }
  uint32_t to;
  if (QUIP_UNLIKELY(!target->isDataArray() || !at->isNumber() ||
                    !(value->isNumber() || value->isSymbol() || value->isDictionary() ||
                      value->isDataArray()) ||
                    stack.body->capacity - stack.n < 3 ||
                    !wholeIndexBelow(at->number(), target->array().count(), to)))
    goto first;
  {
    ArrayBody *into = target->array().m_body;
    Token &old = into->elements[to];
    if (QUIP_UNLIKELY(into->code != &g_noProcedureCode))
      goto first;
    if (__builtin_expect(!old.hasPayload() && !value->hasPayload(), 1)) {
      ++into->version;
      Token::PlainBits bits = value->plainBits();
      old.setPlainBits(bits.head, bits.payload);
    } else {
      if (QUIP_UNLIKELY(old.isArray() && old.array().body()->code != &g_noProcedureCode))
        goto first;
      // The copy is counted before the old element goes: the two may be
      // one.
      Token copy(*value);
      const_cast<Token *>(target)->array().takeInto(to, copy);
    }
  }
  NEXT();
}

valueValueHasKey : {
  k = 3;
  // "d k hasKey": whether a name's dictionary holds another name's key.
  const Token &dictionary = *step->slot;
  const Token &key = *step->second;
  if (QUIP_UNLIKELY(!dictionary.isDictionary() || !key.isSymbol()))
    goto first;
  TRUTH_ON_TESTING(dictionary.dictionary().find(key.symbol()) != nullptr, 0, false, true);
}

valueValueLookup : {
  k = 3;
  // "d k lookup": the value (a number along a chain), or the literal empty
  // symbol; the dictionary's handle never goes on the stack.
  const Token &dictionary = *step->slot;
  const Token &key = *step->second;
  if (QUIP_UNLIKELY(!dictionary.isDictionary() || !key.isSymbol() ||
                    stack.n == stack.body->capacity))
    goto first;
  const Token *value = dictionary.dictionary().find(key.symbol());
  PUSH_LOOKED_UP(value);
}

stringConcat : {
  k = 2;
  // A string literal joined to the string on top, where it is (see
  // Token::appendText).
  if (QUIP_UNLIKELY(stack.n == 0 || !stack.fromTop(0).isString()))
    goto first;
  Token &left = stack.fromTop(0);
  const String &text = RUNNING()->elements[POSITION()].string();
  if (QUIP_UNLIKELY(uint64_t(left.stringLength()) + text.length() > kMaxStringLength))
    goto first;
  left.appendText(text.pointerAt(0), text.length());
  left.setExecutable(false);
  NEXT();
}

bump : {
  // "d k d k lookup n + insert": the number stored under the key moves by n
  // where it is. Anything else (no such key, another value) runs token by
  // token.
  k = step->steps;
  const Token &dictionary = *step->slot;
  const Token &key = *step->second;
  if (QUIP_UNLIKELY(!dictionary.isDictionary() || !key.isSymbol()))
    goto first;
  Token *stored = dictionary.dictionary().find(key.symbol());
  if (QUIP_UNLIKELY(!stored || !stored->isNumber()))
    goto first;
  float amount = RUNNING()->elements[POSITION() + k - 3].number();
  storeNumber(*stored,
              step->inlineOp == INLINE_ADD ? stored->number() + amount : stored->number() - amount);
  NEXT();
}

literalOp:
  // A number literal taken by the op after it as its top operand.
  k = 2;
  if (QUIP_UNLIKELY(!inlined::withLiteral(step->inlineOp, this, stack, step->number)))
    goto first;
  NEXT();

#define QUIP_LITERAL_BINARY(op, function)                                                          \
  literal_##op : {                                                                                 \
    k = 2;                                                                                         \
    if (QUIP_UNLIKELY(stack.n == 0 || !stack.fromTop(0).isNumber()))                               \
      goto first;                                                                                  \
    auto r = inlined::function(stack.fromTop(0).number(), step->number);                           \
    RESULT_ON(r, 1);                                                                               \
  }
  QUIP_BINARY_OPS(QUIP_LITERAL_BINARY)
#undef QUIP_LITERAL_BINARY

literalModulus : {
  // "n modulus": the remainder of the number on top, by the literal's
  // inverse worked out when compiled.
  k = 2;
  if (QUIP_UNLIKELY(stack.n == 0 || !stack.fromTop(0).isNumber()))
    goto first;
  float remainder;
  if (QUIP_UNLIKELY(!inlined::remainderByInverse(stack.fromTop(0).number(), step->inverse,
                                                 step->number, remainder)))
    goto first;
  NUMBER_ON(remainder, 1);
}

literalIndex : {
  // "n index": a copy of the value n below the top. (The depth is worked
  // out when compiled for the usual whole number.)
  k = 2;
  const Token *source;
  if (step->depth < stack.n && stack.n != stack.body->capacity) {
    source = &stack.fromTop(step->depth);
  } else {
    uint32_t slot;
    if (QUIP_UNLIKELY(stack.n == stack.body->capacity || !stackSlot(stack.n, step->number, slot)))
      goto first;
    source = &stack.at(slot);
  }
  // A number's copy goes along a chain (`1 index modulus`).
  if (source->isPlainNumber())
    NUMBER_ON(source->number(), 0);
  stack.at(stack.n).assignOther(*source);
  stack.setCount(stack.n + 1);
  NEXT();
}

// "2 swap putIndex": the value on top goes into the slot at that position of
// the stack below it (a whole number from the top, worked out when
// compiled, or any other position the way "putIndex" takes it).
literalSwapPutIndex : {
  k = 3;
  if (QUIP_UNLIKELY(stack.n == 0))
    goto first;
  uint32_t slot;
  if (step->depth < stack.n - 1)
    slot = stack.n - 2 - step->depth;
  else if (QUIP_UNLIKELY(!stackSlot(stack.n - 1, step->number, slot)))
    goto first;
  stack.at(slot).takeFrom(stack.fromTop(0));
  stack.setCount(stack.n - 1);
  NEXT();
}

// "0 ==", "0 !=": the executable truth of equality.
#define QUIP_LITERAL_EQUALITY(label, equal)                                                        \
  label : {                                                                                        \
    k = 2;                                                                                         \
    if (QUIP_UNLIKELY(stack.n == 0 || !stack.fromTop(0).isNumber()))                               \
      goto first;                                                                                  \
    Token &lhs = stack.fromTop(0);                                                                 \
    bool truth = (lhs.number() == step->number) == (equal);                                        \
    BRANCH_ON(truth, 1);                                                                           \
    setTruth(lhs, truth);                                                                          \
    NEXT();                                                                                        \
  }
  QUIP_LITERAL_EQUALITY(literalEqual, true)
  QUIP_LITERAL_EQUALITY(literalNotEqual, false)
#undef QUIP_LITERAL_EQUALITY

valueLiteralOp : {
  // A name bound to a number, a literal and the op of the two.
  k = 3;
  const Token &bound = *step->slot;
  if (QUIP_UNLIKELY(!bound.isNumber() || stack.n == stack.body->capacity))
    goto first;
  stack.at(stack.n).assignPlain(bound);
  stack.setCount(stack.n + 1);
  if (!inlined::withLiteral(step->inlineOp, this, stack, step->number))
    // The name alone has run: the rest goes by its own records.
    k = 1;
  NEXT();
}

#define QUIP_VALUE_LITERAL_BINARY(op, function)                                                    \
  valueLiteral_##op : {                                                                            \
    k = 3;                                                                                         \
    const Token &bound = *step->slot;                                                              \
    if (QUIP_UNLIKELY(!bound.isNumber() ||                                                         \
                      (!QUIP_GIVES_TRUTH(function) && stack.n == stack.body->capacity)))           \
      goto first;                                                                                  \
    auto r = inlined::function(bound.number(), step->number);                                      \
    RESULT_ON_TESTING(r, 0, QUIP_GIVES_TRUTH(function));                                           \
  }
  QUIP_BINARY_OPS(QUIP_VALUE_LITERAL_BINARY)
#undef QUIP_VALUE_LITERAL_BINARY

valueLiteralModulus : {
  // "d n modulus": the remainder of a name's number by a literal.
  k = 3;
  const Token &bound = *step->slot;
  float remainder;
  if (QUIP_UNLIKELY(
          !bound.isNumber() || stack.n == stack.body->capacity ||
          !inlined::remainderByInverse(bound.number(), step->inverse, step->number, remainder)))
    goto first;
  NUMBER_ON(remainder, 0);
}

// "d 0 ==", "d 0 !=": a name bound to a number against a literal, the
// executable truth of equality.
#define QUIP_VALUE_LITERAL_EQUALITY(label, equal)                                                  \
  label : {                                                                                        \
    k = 3;                                                                                         \
    const Token &bound = *step->slot;                                                              \
    if (QUIP_UNLIKELY(!bound.isNumber()))                                                          \
      goto first;                                                                                  \
    TRUTH_ON_TESTING((bound.number() == step->number) == (equal), 0, true, true);                  \
  }
  QUIP_VALUE_LITERAL_EQUALITY(valueLiteralEqual, true)
  QUIP_VALUE_LITERAL_EQUALITY(valueLiteralNotEqual, false)
#undef QUIP_VALUE_LITERAL_EQUALITY

assignLiteral : {
  // "name: 0 def": the entry is known, in the top dictionary while that is
  // a base one ("+=" and "-=" have code of their own, chosen when the
  // records are threaded).
  k = 3;
  Token &stored = *step->slot;
  if (QUIP_UNLIKELY(stored.isBuiltin() || !atBase()))
    goto first;
  stored.release();
  stored.setPlainNumber(step->number);
  NEXT();
}

// "name: 1 +=", "name: 1 -=".
#define QUIP_ASSIGN_LITERAL(label, sign)                                                           \
  label : {                                                                                        \
    k = 3;                                                                                         \
    Token &stored = *step->slot;                                                                   \
    if (__builtin_expect(stored.isPlainNumber(), 1))                                               \
      stored.setValueOfPlainNumber(stored.number() sign step->number);                             \
    else if (stored.isNumber())                                                                    \
      stored.setPlainNumber(stored.number() sign step->number);                                    \
    else                                                                                           \
      goto first;                                                                                  \
    NEXT();                                                                                        \
  }
  QUIP_ASSIGN_LITERAL(assignAdd, +)
  QUIP_ASSIGN_LITERAL(assignSubtract, -)
#undef QUIP_ASSIGN_LITERAL

assignNamed : {
  // The same for a name looked up as it runs (the amount negated for "-="
  // when compiled); a name bound nowhere, or to anything but a number, runs
  // by its tokens (the literal pushed first).
  k = 3;
  held = *step->places[0];
  if (QUIP_UNLIKELY(!held)) {
    held = placeName(step, 0);
    if (!held)
      goto first;
  }
  Token &stored = *const_cast<Token *>(held);
  if (QUIP_UNLIKELY(!stored.isNumber()))
    goto first;
  if (__builtin_expect(stored.isPlainNumber(), 1))
    stored.setValueOfPlainNumber(stored.number() + step->number);
  else
    stored.setPlainNumber(stored.number() + step->number);
  NEXT();
}

conditional : {
  k = step->steps;
  // The array literal (or the two) and "if" (or "ifelse"): the chosen one
  // goes straight into a frame.
  if (QUIP_UNLIKELY(stack.n == 0))
    goto first;
  Token &condition = stack.fromTop(0);
  bool holds = truthOf(condition);
  next = holds ? step->thenBody : step->elseBody;
  branchCode = BRANCH_CODE(*step, holds);
  condition.release();
  stack.setCount(stack.n - 1);
  remaining = base - AFTER();
  if (!next) {
    if (LAST()) {
      if (pending != 0)
        goto pendingDone;
      dropDoneFrame();
      goto enter;
    }
    step += k;
    FORGET_NUMBER();
    DISPATCH();
  }
  goto callBody;
}

// The records a number not yet on the stack meets (NUMBER_ON).
#define QUIP_CHAIN_BINARY(op, function)                                                            \
  chainLiteral_##op : {                                                                            \
    k = 2;                                                                                         \
    auto r = inlined::function(number, step->number);                                              \
    RESULT_ON(r, 0);                                                                               \
  }                                                                                                \
  chainValue_##op : {                                                                              \
    k = 2;                                                                                         \
    const Token &bound = *step->slot;                                                              \
    if (QUIP_UNLIKELY(!bound.isNumber()))                                                          \
      goto numberEnd;                                                                              \
    auto r = inlined::function(number, bound.number());                                            \
    RESULT_ON(r, 0);                                                                               \
  }                                                                                                \
  chainInline_##op : {                                                                             \
    /* The number is the right operand; the left is on top. */                                     \
    k = 1;                                                                                         \
    if (QUIP_UNLIKELY(stack.n == 0 || !stack.fromTop(0).isNumber()))                               \
      goto numberEnd;                                                                              \
    auto r = inlined::function(stack.fromTop(0).number(), number);                                 \
    stack.setCount(stack.n - 1);                                                                   \
    RESULT_ON(r, 0);                                                                               \
  }
  QUIP_BINARY_OPS(QUIP_CHAIN_BINARY)
#undef QUIP_CHAIN_BINARY
chainModulus : {
  // "n modulus" of the number on its way.
  k = 2;
  float remainder;
  if (QUIP_UNLIKELY(!inlined::remainderByInverse(number, step->inverse, step->number, remainder)))
    goto numberEnd;
  NUMBER_ON(remainder, 0);
}
chainInlineOther : {
  // Of the other builtins, "modulus" (the number the divisor, the dividend
  // on top), "==" and "!=" of a number on top.
  k = 1;
  if (QUIP_UNLIKELY(stack.n == 0 || !stack.fromTop(0).isNumber()))
    goto numberEnd;
  if (step->inlineOp == INLINE_MODULUS) {
    float remainder;
    if (QUIP_UNLIKELY(!inlined::remainderOf(stack.fromTop(0).number(), number, remainder)))
      goto numberEnd;
    stack.setCount(stack.n - 1);
    NUMBER_ON(remainder, 0);
  }
  if (step->inlineOp == INLINE_EQUAL)
    TRUTH_ON(stack.fromTop(0).number() == number, 1, true);
  if (step->inlineOp == INLINE_NOT_EQUAL)
    TRUTH_ON(stack.fromTop(0).number() != number, 1, true);
  goto numberEnd;
}
chainValueModulus : {
  // "d modulus" of the number on its way, a name's number the divisor.
  k = 2;
  const Token &bound = *step->slot;
  float remainder;
  if (QUIP_UNLIKELY(!bound.isNumber() || !inlined::remainderOf(number, bound.number(), remainder)))
    goto numberEnd;
  NUMBER_ON(remainder, 0);
}
chainSwapPutIndex : {
  // The number goes into the slot at that position of the stack.
  k = 3;
  uint32_t slot;
  if (step->depth < stack.n)
    slot = stack.n - 1 - step->depth;
  else if (QUIP_UNLIKELY(!stackSlot(stack.n, step->number, slot)))
    goto numberEnd;
  storeNumber(stack.at(slot), number);
  NEXT();
}
chainEqual:
  // "n ==" and "n !=" of the number on its way.
  k = 2;
  TRUTH_ON(number == step->number, 0, true);
chainNotEqual:
  k = 2;
  TRUTH_ON(number != step->number, 0, true);
chainDef:
  // The name is on top; when the top dictionary holds it the number is
  // stored there.
  k = 1;
  if (QUIP_UNLIKELY(stack.n == 0 || !stack.fromTop(0).isSymbol()))
    goto numberEnd;
chainDefStored : {
  Token *stored = storedEntry(this, *step, stack.fromTop(0).symbol(), true);
  if (QUIP_UNLIKELY(!stored || stored->isBuiltin())) {
    // Or a new local (the value's slot is written either way).
    if (!stored && !atBase()) {
      DefinedLocal defined = takeLocalNumber(this, stack, number);
      if (defined != NOT_DEFINED)
        NEXT_UNLESS_CALLED_AND_RESTAMPED(defined == DEFINED_BY_CALLS);
    }
    goto numberEnd;
  }
  storeNumber(*stored, number);
  stack.setCount(stack.n - 1);
  NEXT();
}
nameDefField : {
  // A literal name (this record's), "d key: lookup" of a name looked up as
  // it runs (the next record's) and a "def" making a local: the number
  // found goes into the new local, as the three records would put it there,
  // with the name never on the stack. In any other case (no number found in
  // a dictionary, no new local made) the name is pushed and the records
  // after it run as before, finding what they found. (The stack is tested
  // for the room the three would use.)
  const CodeStep &field = step[1];
  held = *field.places[0];
  if (QUIP_UNLIKELY(!held || !held->isDictionary() || stack.n + 1 >= stack.body->capacity)) {
    if (field.first == CODE_VALUE_VALUE_AT)
      goto nameDefElement;
    goto pushPlain;
  }
  const Token *value = held->dictionary().findNear(field.fieldName.symbol(),
                                                   const_cast<CodeStep &>(field).fieldPlace);
  if (QUIP_UNLIKELY(!value || !value->isPlainNumber()))
    goto pushPlain;
  number = value->number();
  goto nameDef;
}
nameDefModulus : {
  // The same of "d n modulus", n a literal.
  const CodeStep &modulus = step[1];
  held = *modulus.places[0];
  float remainder;
  if (QUIP_UNLIKELY(
          !held || !held->isNumber() || stack.n + 1 >= stack.body->capacity ||
          !inlined::remainderByInverse(held->number(), modulus.inverse, modulus.number, remainder)))
    goto pushPlain;
  number = remainder;
  goto nameDef;
}
nameDefElement : {
  // The same of "a i at" (a's name kept or not, i's looked up as it runs),
  // the element a number.
  const CodeStep &read = step[1];
  const Token *array = *read.places[0];
  const Token *index = *read.places[1];
  uint32_t i;
  if (QUIP_UNLIKELY(!array || !index || !array->isDataArray() || !index->isNumber() ||
                    stack.n + 1 >= stack.body->capacity ||
                    !indexBelow(index->number(), array->array().count(), i)))
    goto pushPlain;
  const Token &element = std::as_const(array->array())[i];
  if (QUIP_UNLIKELY(!element.isPlainNumber()))
    goto pushPlain;
  // The "def" record's common case as below, or the name's local in this
  // scope holding a number, which the number goes over ("t" of a heap's
  // exchange, taken twice). (Written out here: tried in the shared code,
  // the test moves how the other records keep their registers.)
  if (__builtin_expect(m_scopes.size() > m_base &&
                           defineLocalNumberAt(std::bit_cast<Symbol>(step->pushedPayload),
                                               element.number(),
                                               const_cast<CodeStep *>(step)[4].takenName),
                       1)) {
    k = 5;
    NEXT();
  }
  if (m_scopes.size() > m_base && storeLocalNumberAt(std::bit_cast<Symbol>(step->pushedPayload),
                                                     element.number(), step[4].takenName)) {
    k = 5;
    NEXT();
  }
  goto pushPlain;
}
nameDef:
  // The "def" record's common case (see chainDefLocal).
  if (__builtin_expect(m_scopes.size() > m_base &&
                           defineLocalNumberAt(std::bit_cast<Symbol>(step->pushedPayload), number,
                                               const_cast<CodeStep *>(step)[4].takenName),
                       1)) {
    k = 5;
    NEXT();
  }
  goto pushPlain;
chainDefLocal:
  // The same for a "def" that most often makes a new local: tried first.
  k = 1;
  if (QUIP_UNLIKELY(stack.n == 0 || !stack.fromTop(0).isSymbol()))
    goto numberEnd;
  // (Not at the base: the stack is never below it here, so this also tells
  // the compiler that it holds a top, which defineLocalNumberAt() then need
  // not test for. Any other case is chainDefStored's.)
  if (m_scopes.size() > m_base) {
    // Its name's entry found where the record last found it.
    if (__builtin_expect(defineLocalNumberAt(stack.fromTop(0).symbol(), number,
                                             const_cast<CodeStep *>(step)->takenName),
                         1)) {
      stack.setCount(stack.n - 1);
      NEXT();
    }
    DefinedLocal defined = takeLocalNumber(this, stack, number);
    if (defined != NOT_DEFINED)
      NEXT_UNLESS_CALLED_AND_RESTAMPED(defined == DEFINED_BY_CALLS);
  }
  goto chainDefStored;
// The records that compute a second number while one waits (UNDER_ON); a
// record whose own case does not hold finds the first on the stack. Two
// slots must be free for underEnd. (Those of comparisons are never reached:
// kChain sends a truth's records to numberEnd.)
#define QUIP_CHAIN_UNDER(op, function)                                                             \
  chainUnderValueLiteral_##op : {                                                                  \
    k = 3;                                                                                         \
    const Token &bound = *step->slot;                                                              \
    if (!bound.isNumber() || QUIP_UNLIKELY(stack.n + 1 >= stack.body->capacity))                   \
      goto numberEnd;                                                                              \
    UNDER_ON(inlined::function(bound.number(), step->number));                                     \
  }                                                                                                \
  chainUnderValueValue_##op : {                                                                    \
    k = 3;                                                                                         \
    const Token &lhs = *step->slot;                                                                \
    const Token &rhs = *step->second;                                                              \
    if (!lhs.isNumber() || !rhs.isNumber() || QUIP_UNLIKELY(stack.n + 1 >= stack.body->capacity))  \
      goto numberEnd;                                                                              \
    UNDER_ON(inlined::function(lhs.number(), rhs.number()));                                       \
  }                                                                                                \
  underInline_##op : {                                                                             \
    k = 1;                                                                                         \
    auto r = inlined::function(under, number);                                                     \
    RESULT_ON(r, 0);                                                                               \
  }
  QUIP_BINARY_OPS(QUIP_CHAIN_UNDER)
#undef QUIP_CHAIN_UNDER
chainUnderValueLiteralModulus : {
  // "d n modulus" while a number waits.
  k = 3;
  const Token &bound = *step->slot;
  float remainder;
  if (!bound.isNumber() || QUIP_UNLIKELY(stack.n + 1 >= stack.body->capacity) ||
      !inlined::remainderByInverse(bound.number(), step->inverse, step->number, remainder))
    goto numberEnd;
  UNDER_ON(remainder);
}
underInlineOther:
  // "==" and "!=" of the two.
  k = 1;
  if (step->inlineOp == INLINE_EQUAL)
    TRUTH_ON(under == number, 0, true);
  if (step->inlineOp == INLINE_NOT_EQUAL)
    TRUTH_ON(under != number, 0, true);
  goto underEnd;
truthLogic : {
  // A truth not yet on the stack (truth) meets "and" or "or" with a value on
  // top: the two give the next truth, which goes on as any other.
  k = 1;
  Token &lhs = stack.fromTop(0);
  bool both = step->inlineOp == INLINE_AND ? truthOf(lhs) && truth : truthOf(lhs) || truth;
  lhs.release();
  TRUTH_ON(both, 1, true);
}
underEnd:
  // The record after them takes neither: both go on the stack.
  freshSlot(stack).setPlainNumber(under);
  stack.setCount(stack.n + 1);
  goto numberEnd;

numberEnd:
  // The record does not take the number: it goes on the stack.
  freshSlot(stack).setPlainNumber(number);
  stack.setCount(stack.n + 1);
  DISPATCH();

branch : {
  // A comparison and the conditional after it, as one record of k steps.
  remaining = base - AFTER();
  if (!next) {
    if (LAST()) {
      if (pending != 0)
        goto pendingDone;
      dropDoneFrame();
      goto enter;
    }
    step += k;
    FORGET_NUMBER();
    DISPATCH();
  }
  goto callBody;
}

inlinedBody : {
  // A conditional's chosen body of one record (code its form) runs in the
  // caller's frame: no frame, pending or made, and no reference (the
  // caller's tokens hold the body, and the record writes into no array). It
  // does so when the form is current, when the budget has room for its
  // tokens and for the longest form after them (the caller's tokens left
  // fit, as on entering it), and when a frame pushed here would not meet the
  // depth limit; otherwise, or when its own case does not hold, it is
  // entered as any other body (callChosen). Its kind is chosen by a switch
  // rather than by a label the form holds: a label reached by a computed
  // jump would keep what it reads (k, code) live across every record's jump.
  if (QUIP_UNLIKELY(!NEXT_COMPILED() || remaining < m_longestForm + code->count ||
                    m_procedures.size() + pending >= kMaxProcedureDepth))
    goto callChosen;
  const CodeStep &only = *code->steps();
// An op of two numbers on a name's value (lhs) and a number (rhs), when
// the value is one: its number, or a comparison's literal truth, goes on the
// stack (inlinedNumber, inlinedTruth), each case going there rather than
// pushing it itself, which keeps the loop's code small.
#define INLINED_BINARY_ON(function, lhs, rhs)                                                      \
  do {                                                                                             \
    const Token *value = (lhs);                                                                    \
    if (QUIP_UNLIKELY(!value->isNumber()))                                                         \
      goto callChosen;                                                                             \
    auto r = inlined::function(value->number(), (rhs));                                            \
    if constexpr (std::is_same_v<decltype(r), bool>) {                                             \
      truth = r;                                                                                   \
      goto inlinedTruth;                                                                           \
    } else {                                                                                       \
      number = r;                                                                                  \
      goto inlinedNumber;                                                                          \
    }                                                                                              \
  } while (0)
  switch (code->inlined) {
  case INLINED_PUSH:
    if (QUIP_UNLIKELY(stack.n == stack.body->capacity))
      goto callChosen;
    freshSlot(stack).setPlainBits(only.pushedHead, only.pushedPayload);
    stack.setCount(stack.n + 1);
    INLINED_DONE(1);
#define QUIP_INLINED_BINARY(op, function)                                                          \
  case INLINED_VALUE_LITERAL_##op:                                                                 \
    INLINED_BINARY_ON(function, only.slot, only.number);                                           \
  case INLINED_NAMES_VALUE_LITERAL_##op: {                                                         \
    const Token *lhs = *only.places[0];                                                            \
    if (QUIP_UNLIKELY(!lhs))                                                                       \
      goto callChosen;                                                                             \
    INLINED_BINARY_ON(function, lhs, only.number);                                                 \
  }                                                                                                \
  case INLINED_VALUE_VALUE_##op: {                                                                 \
    const Token *rhs = only.second;                                                                \
    if (QUIP_UNLIKELY(!rhs->isNumber()))                                                           \
      goto callChosen;                                                                             \
    INLINED_BINARY_ON(function, only.slot, rhs->number());                                         \
  }                                                                                                \
  case INLINED_NAMES_VALUE_VALUE_##op: {                                                           \
    const Token *lhs = *only.places[0];                                                            \
    const Token *rhs = *only.places[1];                                                            \
    if (QUIP_UNLIKELY(!lhs || !rhs || !rhs->isNumber()))                                           \
      goto callChosen;                                                                             \
    INLINED_BINARY_ON(function, lhs, rhs->number());                                               \
  }
    QUIP_BINARY_OPS(QUIP_INLINED_BINARY)
#undef QUIP_INLINED_BINARY
  default:
    __builtin_unreachable();
  }
#undef INLINED_BINARY_ON
}
inlinedTruth:
  // The slot for it is there, or the body is entered as any other.
  if (QUIP_UNLIKELY(stack.n == stack.body->capacity))
    goto callChosen;
  freshSlot(stack).setPlainSymbol(truth ? trueValue : falseValue, false);
  stack.setCount(stack.n + 1);
  INLINED_DONE(3);
inlinedNumber:
  if (QUIP_UNLIKELY(stack.n == stack.body->capacity))
    goto callChosen;
  freshSlot(stack).setPlainNumber(number);
  stack.setCount(stack.n + 1);
  INLINED_DONE(3);

single:
  // One token, as the token loop runs it.
  {
    TAKE_BRANCH();
    remaining = base - POSITION();
    m_top->position = POSITION();
    bool changed = advanceOnce();
    stack = inlined::Operands(this);
    if (--remaining == 0)
      LEAVE(CODE_EXIT_BUDGET);
    if (!changed || goesOnAfterCall(entered, stamp))
      goto enter;
    LEAVE(CODE_EXIT_LEAVE);
  }

leave:
  CORVANE_ASSERT(pending == 0);
  budget = remaining;
  operands = stack;
  return result;
#undef BODY
#undef PENDING
#undef PUSH_PENDING
#undef RUNNING
#undef TAKE_BRANCH
#undef DISPATCH
#undef FORGET_NUMBER
#undef NEXT
#undef LAST
#undef LEAVE
#undef AFTER_CALL
#undef NEXT_UNLESS_CHANGED
#undef NEXT_UNLESS_RESTAMPED
#undef HELD_NAME
#undef BRANCH_ON
#undef CHAIN
#undef ENTER_NEXT
#undef ENTER_ABOVE
#undef ENTER_UNMADE
#undef NEXT_UNLESS_CALLED_AND_RESTAMPED
#undef REMEMBERED_CODE
#undef REMEMBERED_CODE_AFTER
#undef REMEMBERED_BRANCH_CODE
#undef PUSH_LOOKED_UP
#undef INLINED_DONE
#undef RUN_ENTERED
#undef QUIP_DIFFERENT_CODE
#undef BRANCH_CODE
#undef NEXT_COMPILED
#undef UNDER_ON
#undef NUMBER_ON
#undef TRUTH_ON
#undef TRUTH_ON_TESTING
#undef RESULT_ON_TESTING
#undef QUIP_GIVES_TRUTH
#undef RESULT_ON
#undef QUIP_THREAD_LABELS
#undef QUIP_THREAD_LESS_LABEL
#undef QUIP_THREAD_NAMES_LABELS
#undef QUIP_THREAD_NAMES_BRANCH_LABELS
}

} // namespace quip
