#include "quip/ProcedureCode.h"

#include "quip/InlineBuiltins.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <new>

namespace quip {

namespace {

// The builtin a token runs when executed: its own, or the one its name is
// bound to where that binding may be kept; null for anything else.
const Token *builtinOf(Interpreter *interpreter, const Token &token) {
  if (token.isBuiltin())
    return &token;
  if (token.isSymbol() && token.isExecutable()) {
    const Token *value = interpreter->keptBinding(token.symbol());
    if (value && value->isBuiltin())
      return value;
  }
  return nullptr;
}

InlineOp opAt(Interpreter *interpreter, const Token *tokens, uint32_t i, uint32_t n) {
  if (i >= n)
    return INLINE_NONE;
  const Token *builtin = builtinOf(interpreter, tokens[i]);
  return builtin ? builtin->inlineOp() : INLINE_NONE;
}

// The entry of an executable name bound to a value that is not a builtin;
// null for anything else. When that binding may not be kept, looked is set
// (the record looks its names up as it runs). A name bound nowhere yet is
// taken for a value looked up as it runs (a local of the procedure, made
// after it is entered): its own token stands for the entry, which the
// record finds before any use.
Token *boundValue(Interpreter *interpreter, const Token *tokens, uint32_t i, uint32_t n,
                  bool &looked) {
  if (i >= n || !tokens[i].isSymbol() || !tokens[i].isExecutable())
    return nullptr;
  Token *value = interpreter->keptBinding(tokens[i].symbol());
  if (!value) {
    value = interpreter->lookup(tokens[i].symbol());
    looked = true;
    if (!value)
      return const_cast<Token *>(&tokens[i]);
  }
  return !value->isBuiltin() ? value : nullptr;
}

// Ops of two numbers that take a number literal as their right operand.
bool isBinaryWithLiteral(InlineOp op) {
  switch (op) {
  case INLINE_ADD:
  case INLINE_SUBTRACT:
  case INLINE_MULTIPLY:
  case INLINE_DIVIDE:
  case INLINE_LESS:
  case INLINE_GREATER:
  case INLINE_LESS_OR_EQUAL:
  case INLINE_GREATER_OR_EQUAL:
  case INLINE_EQUAL:
  case INLINE_NOT_EQUAL:
  case INLINE_MODULUS:
    return true;
  default:
    return false;
  }
}

// The record of its own for an op of a kind, or the kind's general one.
CodeOp inlineRecord(InlineOp op) {
  switch (op) {
#define QUIP_CODE_OPS(name, function)                                                              \
  case INLINE_##name:                                                                              \
    return CODE_INLINE_##name;
    QUIP_BINARY_OPS(QUIP_CODE_OPS)
#undef QUIP_CODE_OPS
  case INLINE_DUP:
    return CODE_INLINE_DUP;
  case INLINE_SWAP:
    return CODE_INLINE_SWAP;
  case INLINE_POP:
    return CODE_INLINE_POP;
  case INLINE_DEF:
    return CODE_INLINE_DEF;
  case INLINE_AT:
    return CODE_INLINE_AT;
  case INLINE_PUT:
    return CODE_INLINE_PUT;
  default:
    return CODE_INLINE;
  }
}

CodeOp literalRecord(InlineOp op) {
  switch (op) {
#define QUIP_CODE_OPS(name, function)                                                              \
  case INLINE_##name:                                                                              \
    return CODE_LITERAL_##name;
    QUIP_BINARY_OPS(QUIP_CODE_OPS)
#undef QUIP_CODE_OPS
  case INLINE_MODULUS:
    return CODE_LITERAL_MODULUS;
  case INLINE_INDEX:
    return CODE_LITERAL_INDEX;
  case INLINE_EQUAL:
    return CODE_LITERAL_EQUAL;
  case INLINE_NOT_EQUAL:
    return CODE_LITERAL_NOT_EQUAL;
  default:
    return CODE_LITERAL_OP;
  }
}

CodeOp valueLiteralRecord(InlineOp op) {
  switch (op) {
#define QUIP_CODE_OPS(name, function)                                                              \
  case INLINE_##name:                                                                              \
    return CODE_VALUE_LITERAL_##name;
    QUIP_BINARY_OPS(QUIP_CODE_OPS)
#undef QUIP_CODE_OPS
  case INLINE_MODULUS:
    return CODE_VALUE_LITERAL_MODULUS;
  case INLINE_EQUAL:
    return CODE_VALUE_LITERAL_EQUAL;
  case INLINE_NOT_EQUAL:
    return CODE_VALUE_LITERAL_NOT_EQUAL;
  default:
    return CODE_VALUE_LITERAL_OP;
  }
}

// The record of two names and an op of two numbers (or "at", "hasKey",
// "lookup", "==" or "!="); CODE_TOKEN for any other op.
CodeOp valueValueRecord(InlineOp op) {
  switch (op) {
#define QUIP_CODE_OPS(name, function)                                                              \
  case INLINE_##name:                                                                              \
    return CODE_VALUE_VALUE_##name;
    QUIP_BINARY_OPS(QUIP_CODE_OPS)
#undef QUIP_CODE_OPS
  case INLINE_AT:
    return CODE_VALUE_VALUE_AT;
  case INLINE_HAS_KEY:
    return CODE_VALUE_VALUE_HAS_KEY;
  case INLINE_LOOKUP:
    return CODE_VALUE_VALUE_LOOKUP;
  case INLINE_EQUAL:
    return CODE_VALUE_VALUE_EQUAL;
  case INLINE_NOT_EQUAL:
    return CODE_VALUE_VALUE_NOT_EQUAL;
  default:
    return CODE_TOKEN;
  }
}

CodeOp valueOpRecord(InlineOp op) {
  switch (op) {
#define QUIP_CODE_OPS(name, function)                                                              \
  case INLINE_##name:                                                                              \
    return CODE_VALUE_##name;
    QUIP_BINARY_OPS(QUIP_CODE_OPS)
#undef QUIP_CODE_OPS
  case INLINE_MODULUS:
    return CODE_VALUE_MODULUS;
  case INLINE_AT:
    return CODE_VALUE_AT;
  default:
    return CODE_VALUE_OP;
  }
}

// The record of a builtin run by a token or a name.
CodeStep builtinStep(CodeStep step, const Token &builtin) {
  InlineOp op = builtin.inlineOp();
  step.op = op != INLINE_NONE ? inlineRecord(op) : CODE_CALL;
  step.inlineOp = op;
  if (op == INLINE_DEF || op == INLINE_PLUS_EQUALS || op == INLINE_MINUS_EQUALS)
    // It remembers where it stored (none yet); its other cases are steps of
    // the token loop.
    step.definedName = nullptr;
  else
    step.builtin = builtin.builtin();
  return step;
}

CodeStep plainStep(CodeOp op, uint8_t steps, uint32_t position) {
  CodeStep step;
  step.handler = nullptr;
  step.op = op;
  step.steps = steps;
  step.inlineOp = INLINE_NONE;
  step.first = CODE_TOKEN;
  step.position = position;
  step.number = 0.0f;
  step.depth = kNoDepth;
  step.slot = nullptr;
  step.places[0] = &g_notFound;
  step.places[1] = &g_notFound;
  return step;
}

// A push of a number or a literal symbol, which carries the token itself.
void pushStep(CodeStep &step, const Token &token) {
  step.op = CODE_PUSH_PLAIN;
  Token::PlainBits bits = token.plainBits();
  step.pushedHead = bits.head;
  step.pushedPayload = bits.payload;
}

// The depth a number literal names as a stack position: a whole number from
// the top, or kNoDepth for any other (worked out at run time).
uint32_t literalDepth(float x) {
  return x >= 0 && x < 2147483648.0f && float(int(x)) == x ? uint32_t(int(x)) : kNoDepth;
}

// The same executable name at two places.
bool sameName(const Token *tokens, uint32_t a, uint32_t b) {
  return tokens[a].isSymbol() && tokens[a].isExecutable() && tokens[b].isSymbol() &&
         tokens[b].isExecutable() && tokens[a].symbol() == tokens[b].symbol();
}

// The steps of a counter bumped in a dictionary from position p ("d k d k
// lookup n + insert", or "d k d k m lookupElse n + insert", or "-"), the
// first two names bound to values; 0 for anything else. op is the "+" or
// "-".
uint8_t bumpSteps(Interpreter *interpreter, const Token *tokens, uint32_t p, uint32_t n,
                  InlineOp &op) {
  if (p + 8 > n || !sameName(tokens, p, p + 2) || !sameName(tokens, p + 1, p + 3))
    return 0;
  uint32_t q = p + 4;
  if (opAt(interpreter, tokens, q, n) == INLINE_LOOKUP)
    q += 1;
  else if (tokens[q].isNumber() && opAt(interpreter, tokens, q + 1, n) == INLINE_LOOKUP_ELSE)
    q += 2;
  else
    return 0;
  if (q + 3 > n || !tokens[q].isNumber())
    return 0;
  op = opAt(interpreter, tokens, q + 1, n);
  if ((op != INLINE_ADD && op != INLINE_SUBTRACT) ||
      opAt(interpreter, tokens, q + 2, n) != INLINE_INSERT)
    return 0;
  return uint8_t(q + 3 - p);
}

CodeStep stepFor(Interpreter *interpreter, const Token *tokens, uint32_t p, uint32_t n) {
  CodeStep step = plainStep(CODE_TOKEN, 1, p);
  const Token &token = tokens[p];
  switch (token.type()) {
  case TYPE_NUMBER: {
    InlineOp op = opAt(interpreter, tokens, p + 1, n);
    if (op == INLINE_SWAP && opAt(interpreter, tokens, p + 2, n) == INLINE_PUT_INDEX) {
      step.op = CODE_LITERAL_SWAP_PUT_INDEX;
      step.first = CODE_PUSH_PLAIN;
      step.steps = 3;
      step.inlineOp = INLINE_PUT_INDEX;
      step.number = token.number();
      step.depth = literalDepth(step.number);
    } else if (inlined::takesLiteral(op)) {
      step.op = literalRecord(op);
      step.first = CODE_PUSH_PLAIN;
      step.steps = 2;
      step.inlineOp = op;
      step.number = token.number();
      float x = token.number();
      if (op == INLINE_MODULUS) {
        step.inverse = inlined::literalInverse(x);
        // A divisor without one takes the general record.
        if (std::bit_cast<uint32_t>(step.inverse) == 0)
          step.op = CODE_LITERAL_OP;
      } else {
        step.depth = literalDepth(x);
      }
    } else {
      pushStep(step, token);
    }
    return step;
  }
  case TYPE_SYMBOL: {
    if (!token.isExecutable()) {
      pushStep(step, token);
      if (p + 2 < n && tokens[p + 1].isNumber()) {
        InlineOp op = opAt(interpreter, tokens, p + 2, n);
        Token *slot = nullptr;
        if (op == INLINE_PLUS_EQUALS || op == INLINE_MINUS_EQUALS)
          slot = interpreter->keptBinding(token.symbol());
        else if (op == INLINE_DEF)
          slot = interpreter->keptBindingInTop(token.symbol());
        if (slot) {
          step.op = CODE_ASSIGN_LITERAL;
          step.first = CODE_PUSH_PLAIN;
          step.steps = 3;
          step.inlineOp = op;
          step.number = tokens[p + 1].number();
          step.slot = slot;
        } else if ((op == INLINE_PLUS_EQUALS || op == INLINE_MINUS_EQUALS) &&
                   !std::isnan(tokens[p + 1].number())) {
          // A local's counter: its place is found as the record runs. The
          // amount is added, negated for "-=" (the same sum unless it is NaN,
          // whose sign would show).
          float amount = tokens[p + 1].number();
          step.op = CODE_ASSIGN_NAMED;
          step.first = CODE_PUSH_PLAIN;
          step.steps = 3;
          step.inlineOp = op;
          step.number = op == INLINE_PLUS_EQUALS ? amount : -amount;
          step.slot = nullptr;
        }
      } else if (opAt(interpreter, tokens, p + 1, n) == INLINE_SWAP &&
                 opAt(interpreter, tokens, p + 2, n) == INLINE_DEF) {
        step.op = CODE_BIND;
        step.first = CODE_PUSH_PLAIN;
        step.steps = 3;
        step.inlineOp = INLINE_DEF;
        // The name is the record's own, read from here rather than from
        // the body; slot is its kept entry once found.
        step.boundName = token.symbol();
        step.slot = nullptr;
      }
      return step;
    }
    // A name whose binding is kept runs by its place, found now; any other
    // (a local, or one not bound yet) is looked up as it runs, and so are
    // the names of a record it starts. One bound nowhere yet is most often
    // a local of this very procedure, made once it is entered: it is taken
    // for a value, which the records test as they run.
    Token *kept = interpreter->keptBinding(token.symbol());
    Token *value = kept ? kept : interpreter->lookup(token.symbol());
    if (value && value->isBuiltin()) {
      if (kept)
        return builtinStep(step, *value);
      step.op = CODE_NAME;
      return step;
    }
    if (kept) {
      step.op = value->isProcedure() ? CODE_CALL_PROCEDURE : CODE_VALUE;
      step.slot = value;
    } else {
      step.op = CODE_NAME;
    }
    // Whether the second name of a record of two is looked up as it runs.
    bool looked = false;
    InlineOp bumpOp;
    if (uint8_t steps = bumpSteps(interpreter, tokens, p, n, bumpOp);
        steps && boundValue(interpreter, tokens, p + 1, n, looked)) {
      step.op = CODE_BUMP;
      step.first = CODE_VALUE;
      step.steps = steps;
      step.inlineOp = bumpOp;
      step.second = boundValue(interpreter, tokens, p + 1, n, looked);
    } else if (InlineOp op = opAt(interpreter, tokens, p + 1, n);
               (looked = false, op != INLINE_NONE && op != INLINE_IF && op != INLINE_IFELSE &&
                                    op != INLINE_EVAL && (kept || op != INLINE_NOT))) {
      // (A name looked up as it runs before "not" is most often a procedure
      // giving a truth, a comparator held in a local: the name's own record
      // enters it, and "not"'s meets what comes after.)
      step.op = valueOpRecord(op);
      step.first = CODE_VALUE;
      step.steps = 2;
      step.inlineOp = op;
    } else if (Token *second = boundValue(interpreter, tokens, p + 1, n, looked);
               second && (op = opAt(interpreter, tokens, p + 2, n)) != INLINE_NONE &&
               valueValueRecord(op) != CODE_TOKEN) {
      step.op = valueValueRecord(op);
      step.first = CODE_VALUE;
      step.steps = 3;
      step.inlineOp = op;
      step.second = second;
    } else if (p + 2 < n && tokens[p + 1].isNumber()) {
      InlineOp op = opAt(interpreter, tokens, p + 2, n);
      if (isBinaryWithLiteral(op)) {
        step.op = valueLiteralRecord(op);
        step.first = CODE_VALUE;
        step.steps = 3;
        step.inlineOp = op;
        step.number = tokens[p + 1].number();
        if (op == INLINE_MODULUS) {
          step.inverse = inlined::literalInverse(step.number);
          if (std::bit_cast<uint32_t>(step.inverse) == 0)
            step.op = CODE_VALUE_LITERAL_OP;
        }
      }
    } else if (p + 2 < n && tokens[p + 1].isSymbol() && !tokens[p + 1].isExecutable() &&
               opAt(interpreter, tokens, p + 2, n) == INLINE_LOOKUP) {
      step.op = CODE_VALUE_FIELD;
      step.first = CODE_VALUE;
      step.steps = 3;
      step.inlineOp = INLINE_LOOKUP;
      step.fieldName = tokens[p + 1].symbol();
      step.fieldPlace = 0;
    }
    if (step.first == CODE_VALUE && (!kept || (namesOf(step.op) == 2 && looked))) {
      // The names are looked up as the record runs (see CODE_NAMES).
      step.first = step.op;
      step.op = CODE_NAMES;
    }
    return step;
  }
  case TYPE_BUILTIN:
    return builtinStep(step, token);
  case TYPE_ARRAY:
    // The bodies are held by the tokens, which stay while the record does
    // (a change of this body moves its version).
    if (opAt(interpreter, tokens, p + 1, n) == INLINE_IF) {
      step.op = CODE_IF;
      step.first = CODE_PUSH_ARRAY;
      step.steps = 2;
      step.thenBody = const_cast<ArrayBody *>(token.array().body());
      step.elseBody = nullptr;
    } else if (p + 2 < n && tokens[p + 1].isArray() &&
               opAt(interpreter, tokens, p + 2, n) == INLINE_IFELSE) {
      step.op = CODE_IFELSE;
      step.first = CODE_PUSH_ARRAY;
      step.steps = 3;
      step.thenBody = const_cast<ArrayBody *>(token.array().body());
      step.elseBody = const_cast<ArrayBody *>(tokens[p + 1].array().body());
    } else {
      step.op = CODE_PUSH_ARRAY;
    }
    return step;
  case TYPE_STRING:
    step.op = CODE_PUSH;
    if (opAt(interpreter, tokens, p + 1, n) == INLINE_CONCAT) {
      step.op = CODE_STRING_CONCAT;
      step.steps = 2;
      step.inlineOp = INLINE_CONCAT;
    }
    return step;
  case TYPE_DICTIONARY:
    step.op = CODE_PUSH;
    return step;
  default:
    return step;
  }
}

// The record of a comparison of a name and a literal, or of two names, met
// by a conditional (its form for "ifelse" or for "if"); CODE_TOKEN for any
// other record.
CodeOp branchRecord(CodeOp op, bool ifElse) {
  switch (op) {
#define QUIP_BRANCH_RECORDS(name, function)                                                        \
  case CODE_VALUE_LITERAL_##name:                                                                  \
    return ifElse ? CODE_VALUE_LITERAL_##name##_IFELSE : CODE_VALUE_LITERAL_##name##_IF;           \
  case CODE_VALUE_VALUE_##name:                                                                    \
    return ifElse ? CODE_VALUE_VALUE_##name##_IFELSE : CODE_VALUE_VALUE_##name##_IF;
    QUIP_COMPARISONS(QUIP_BRANCH_RECORDS)
#undef QUIP_BRANCH_RECORDS
  default:
    return CODE_TOKEN;
  }
}

// A procedure's locals are taken as it starts: "begin" and the "name: swap
// def" records after it, as long as their names differ (a name taken twice
// goes over the first, which the records alone do), run as one record.
void takeLocals(CodeStep *steps, uint32_t p, uint32_t n) {
  constexpr uint32_t kMostLocals = 16;
  auto nameOf = [&](uint32_t local) { return steps[p + 1 + 3 * local].boundName.symbol(); };
  auto takenBefore = [&](uint32_t local) {
    for (uint32_t i = 0; i < local; ++i)
      if (nameOf(i) == nameOf(local))
        return true;
    return false;
  };
  uint32_t count = 0;
  while (count < kMostLocals && p + 1 + 3 * count < n && steps[p + 1 + 3 * count].op == CODE_BIND &&
         !takenBefore(count))
    ++count;
  if (count == 0)
    return;
  for (uint32_t i = 0; i < count; ++i)
    steps[p + 1 + 3 * i].takenName = &g_noName;
  steps[p].op = CODE_LOCALS;
  steps[p].steps = uint8_t(1 + 3 * count);
  steps[p].first = CODE_TOKEN;
  steps[p].locals = count;
  steps[p].takenVersion = 0;
}

// The kind of a body whose one record covers it and runs in its caller's
// frame; INLINED_NONE for any other.
InlinedKind inlinedKind(const CodeStep *steps, uint32_t n) {
  const CodeStep &only = steps[0];
  if (n == 0 || only.steps != n)
    return INLINED_NONE;
  bool names = only.op == CODE_NAMES;
  switch (names ? only.first : only.op) {
  case CODE_PUSH_PLAIN:
    return names ? INLINED_NONE : INLINED_PUSH;
#define QUIP_INLINED_KIND(op, function)                                                            \
  case CODE_VALUE_LITERAL_##op:                                                                    \
    return names ? INLINED_NAMES_VALUE_LITERAL_##op : INLINED_VALUE_LITERAL_##op;                  \
  case CODE_VALUE_VALUE_##op:                                                                      \
    return names ? INLINED_NAMES_VALUE_VALUE_##op : INLINED_VALUE_VALUE_##op;
    QUIP_BINARY_OPS(QUIP_INLINED_KIND)
#undef QUIP_INLINED_KIND
  default:
    return INLINED_NONE;
  }
}

} // namespace

ProcedureCode *compileProcedure(ArrayBody *body, Interpreter *interpreter, uint32_t stamp) {
  uint32_t n = body->count;
  size_t bytes = sizeof(ProcedureCode) + sizeof(CodeStep) * (n + 1);
  auto *code = static_cast<ProcedureCode *>(std::malloc(bytes));
  if (!code)
    throw std::bad_alloc();
  code->body = body;
  code->version = body->version;
  code->stamp = stamp;
  code->count = n;
  code->compiles = hasCompiledForm(body) ? body->code->compiles + 1 : 0;
  code->threaded = 0;
  CodeStep *steps = code->steps();
  for (uint32_t p = 0; p < n; ++p)
    steps[p] = stepFor(interpreter, body->elements, p, n);
  steps[n] = plainStep(CODE_END, 0, n);
  for (uint32_t p = 0; p < n; ++p)
    if (steps[p].op == CODE_INLINE && steps[p].inlineOp == INLINE_BEGIN)
      takeLocals(steps, p, n);
  // The "def" records between a "begin" and its "end".
  for (uint32_t p = 0, scopes = 0; p < n; ++p) {
    if (steps[p].op == CODE_LOCALS ||
        (steps[p].op == CODE_INLINE && steps[p].inlineOp == INLINE_BEGIN))
      ++scopes;
    else if (steps[p].op == CODE_INLINE && steps[p].inlineOp == INLINE_END && scopes != 0)
      --scopes;
    else if (steps[p].op == CODE_INLINE_DEF && scopes != 0) {
      steps[p].op = CODE_INLINE_DEF_LOCAL;
      steps[p].takenName = &g_noName;
      // A number literal right before it ("x: 0 def") is pushed, to go
      // along a chain to it, rather than taken by a record of "0 def",
      // which looks for the name in the top dictionary first.
      if (p != 0 && steps[p - 1].op == CODE_LITERAL_OP && steps[p - 1].inlineOp == INLINE_DEF) {
        steps[p - 1] = plainStep(CODE_TOKEN, 1, p - 1);
        pushStep(steps[p - 1], body->elements[p - 1]);
      }
    }
  }
  // A comparison's record that a conditional follows knows it.
  for (uint32_t p = 0; p + 3 < n; ++p) {
    CodeStep &step = steps[p];
    CodeOp conditional = steps[p + 3].op;
    if (step.steps != 3 || (conditional != CODE_IF && conditional != CODE_IFELSE))
      continue;
    CodeOp &kind = step.op == CODE_NAMES ? step.first : step.op;
    if (CodeOp fused = branchRecord(kind, conditional == CODE_IFELSE); fused != CODE_TOKEN)
      kind = fused;
  }
  // A name looked up as it runs, or one whose binding is kept.
  auto named = [](const CodeStep &step) { return step.op == CODE_NAME || step.op == CODE_VALUE; };
  // The first record of a put of names, for the records it spans (its own
  // kind kept as the first).
  auto copyRecord = [](CodeStep &step, uint8_t records) {
    step.first = step.op;
    step.op = CODE_COPY_ELEMENT;
    step.steps = records;
    step.inlineOp = INLINE_PUT;
  };
  // An element copied from one array to another by names looked up as they
  // run: the names a and k go before the record of "b i at", and "put" after
  // it. (An array a whose binding is kept, such as a global heap's, is
  // looked up the same way here: its record's slot stays for its name
  // alone.)
  for (uint32_t p = 0; p + 6 <= n; ++p) {
    if (named(steps[p]) && steps[p + 1].op == CODE_NAME && steps[p + 2].op == CODE_NAMES &&
        steps[p + 2].first == CODE_VALUE_VALUE_AT && steps[p + 5].op == CODE_INLINE_PUT) {
      copyRecord(steps[p], 6);
    }
  }
  // The same of a value put by a name looked up as it runs ("a k v put",
  // k kept or not: a heap's size): the record of "v put" two on gives v's
  // place.
  for (uint32_t p = 0; p + 4 <= n; ++p) {
    if (named(steps[p]) && named(steps[p + 1]) && steps[p + 2].op == CODE_NAMES &&
        steps[p + 2].first == CODE_VALUE_OP && steps[p + 2].inlineOp == INLINE_PUT) {
      copyRecord(steps[p], 4);
    }
  }
  // No callee's form is remembered yet.
  for (uint32_t p = 0; p < n; ++p) {
    if (steps[p].op == CODE_CALL_PROCEDURE)
      steps[p].enteredCode = nullptr;
    if (steps[p].op == CODE_IF || steps[p].op == CODE_IFELSE)
      steps[p + 1].enteredCode = nullptr;
    if (steps[p].op == CODE_IFELSE)
      steps[p + 1].elseCode = nullptr;
  }
  code->inlined = inlinedKind(steps, n);
  code->forwards = n == 1 && steps[0].op == CODE_CALL_PROCEDURE ? stamp : 0;
  freeProcedureCode(body->code);
  body->code = code;
  return code;
}

Token *const g_notFound = nullptr;
const void *const g_noName = nullptr;

ProcedureCode g_noProcedureCode = {nullptr, UINT64_MAX, 0, 0, 0, 0, INLINED_NONE, 0};

uint32_t compileThreshold(const ProcedureCode *stale) {
  // Twice is a loop or a called procedure; each form that went stale before
  // adds to the wait, up to a bound that keeps the cost of compiling small
  // beside the entries run without.
  if (stale == &g_noProcedureCode)
    return 2;
  uint32_t wait = 2 + 4 * stale->compiles;
  return wait < 64 ? wait : 64;
}

std::bitset<CODE_OP_COUNT> compiledOps(const ArrayBody *body) {
  std::bitset<CODE_OP_COUNT> ops;
  if (!hasCompiledForm(body))
    return ops;
  const CodeStep *steps = body->code->steps();
  for (uint32_t p = 0; p <= body->code->count; ++p) {
    ops.set(steps[p].op);
    if (steps[p].op == CODE_NAMES)
      ops.set(steps[p].first);
  }
  return ops;
}

void freeProcedureCode(ProcedureCode *code) {
  if (code != &g_noProcedureCode)
    std::free(code);
}

} // namespace quip
