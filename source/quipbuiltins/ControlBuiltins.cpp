// Control flow and definitions:
// "==", "!=", "not", "and", "or", "if", "ifelse", "switch", "eval", "return",
// "begin", "end", "def", "load", "bind", "+=", "-=", "*=", "/=", "index",
// "putIndex".

#include "quipbuiltins/ControlBuiltins.h"

#include "container/HashTable.h"
#include "quip/InlineBuiltins.h"
#include "quipbuiltins/VisitedBodies.h"

#include <cmath>

namespace quip {

namespace {

// Results are symbol tokens, so comparisons and logic leave the symbols true or false on the
// stack, never numbers.
Token truth(bool value) { return Token(value ? trueSymbol() : falseSymbol(), true); }

// Pops two values of any type, top (b) first.
bool popPair(Interpreter *interpreter, int *error, const char *function, Token &a, Token &b) {
  // The top operand fills b before a is tried: with 1 2 on the stack, a is 1 and b is 2. If
  // popping b fails, a is never popped.
  return popArgument(interpreter, error, function, b) &&
         popArgument(interpreter, error, function, a);
}

} // namespace

// Equality is whatever Token's operator== decides. Nothing is pushed when popPair fails.
void builtin_eq(Interpreter *interpreter, int *error) {
  Token a, b;
  if (popPair(interpreter, error, __func__, a, b))
    interpreter->push(truth(a == b));
}

void builtin_not_eq(Interpreter *interpreter, int *error) {
  Token a, b;
  if (popPair(interpreter, error, __func__, a, b))
    interpreter->push(truth(a != b));
}

// Both operands are already popped and evaluated before toBool runs, so and and or do not
// short-circuit at script level.
void builtin_and(Interpreter *interpreter, int *error) {
  Token a, b;
  if (popPair(interpreter, error, __func__, a, b))
    interpreter->push(truth(a.toBool() && b.toBool()));
}

void builtin_or(Interpreter *interpreter, int *error) {
  Token a, b;
  if (popPair(interpreter, error, __func__, a, b))
    interpreter->push(truth(a.toBool() || b.toBool()));
}

void builtin_not(Interpreter *interpreter, int *error) {
  Token x;
  if (popArgument(interpreter, error, __func__, x))
    interpreter->push(truth(!x.toBool()));
}

namespace {
// The general paths of if and ifelse, out of line so the fast ones need no frame.
[[gnu::noinline]] void ifPopped(Interpreter *interpreter, int *error) {
  // The body is on top, so it is popped before the condition: cond { ... } if. A false condition
  // pushes nothing and runs nothing.
  Token body, condition;
  if (!popArgument(interpreter, error, "builtin_if", L"trueBody", TYPE_ARRAY, body))
    return;
  if (!popArgument(interpreter, error, "builtin_if", condition))
    return;
  if (condition.toBool())
    interpreter->pushProcedure(body.array());
}

[[gnu::noinline]] void ifelsePopped(Interpreter *interpreter, int *error) {
  Token falseBody, trueBody, condition;
  if (!popArgument(interpreter, error, "builtin_ifelse", L"falseBody", TYPE_ARRAY, falseBody))
    return;
  if (!popArgument(interpreter, error, "builtin_ifelse", L"trueBody", TYPE_ARRAY, trueBody))
    return;
  if (!popArgument(interpreter, error, "builtin_ifelse", condition))
    return;
  interpreter->pushProcedure(condition.toBool() ? trueBody.array() : falseBody.array());
}
} // namespace

// The inline helper works on the operand stack directly. Only when it declines does the popping
// path run, and that path is the one that reports type and underflow errors.
void builtin_if(Interpreter *interpreter, int *error) {
  inlined::Operands stack(interpreter);
  if (!inlined::ifThen(interpreter, stack))
    ifPopped(interpreter, error);
}

void builtin_ifelse(Interpreter *interpreter, int *error) {
  inlined::Operands stack(interpreter);
  if (!inlined::ifThenElse(interpreter, stack))
    ifelsePopped(interpreter, error);
}

// Operands are value then cases, with cases on top. The value must be a symbol, which is used as
// the dictionary key.
void builtin_switch(Interpreter *interpreter, int *error) {
  Token cases, value;
  if (!popArgument(interpreter, error, __func__, L"cases", TYPE_DICTIONARY, cases))
    return;
  if (!popArgument(interpreter, error, __func__, L"value", TYPE_SYMBOL, value))
    return;
  Symbol key = value.symbol();
  const Token *found = cases.dictionary().lookup(key);
  if (!found) {
    // With no entry for the value, the entry named default is tried instead.
    key = SYM(L"default");
    found = cases.dictionary().lookup(key);
  }
  // Neither key present: nothing runs and no error is set.
  if (!found)
    return;
  // An entry that is not an array is not run, and is said.
  if (!found->isArray()) {
    // Reports against the key that matched, which may be default, without touching *error, so the
    // script carries on.
    reportWrongType(key, *found, TYPE_ARRAY);
    return;
  }
  interpreter->pushProcedure(found->array());
}

// Arrays are run as procedures and symbols are executed as names. Anything else goes back on the
// stack unchanged, so 5 eval leaves 5.
void builtin_eval(Interpreter *interpreter, int *error) {
  Token x;
  if (!popArgument(interpreter, error, __func__, x))
    return;
  if (x.isArray())
    interpreter->pushProcedure(x.array());
  else if (x.isSymbol())
    interpreter->executeName(x.symbol());
  else
    interpreter->push(x);
}

// Ends the innermost running procedure. With none running it reports underflow instead of popping.
void builtin_return(Interpreter *interpreter, int *error) {
  if (interpreter->procedureDepth() == 0) {
    builtinError(interpreter, error, __func__, L"procedure stack underflow");
    return;
  }
  interpreter->popProcedure();
}

// Cannot fail, so the error pointer goes unused.
void builtin_begin(Interpreter *interpreter, int *) { interpreter->beginScope(); }

// Refuses to pop when the dictionary stack is empty, reporting underflow instead.
void builtin_end(Interpreter *interpreter, int *error) {
  if (interpreter->dictionaryDepth() == 0) {
    builtinError(interpreter, error, __func__, L"dictionary stack underflow");
    return;
  }
  interpreter->popDictionary();
}

// Stack order is name then value, so /x 3 def pops 3 first and then /x. The value is moved into
// define.
void builtin_def(Interpreter *interpreter, int *error) {
  Token value, name;
  if (!popArgument(interpreter, error, __func__, value))
    return;
  if (!popArgument(interpreter, error, __func__, L"name", TYPE_SYMBOL, name))
    return;
  // The first dictionary from the top that accepts the store keeps it; a
  // frozen dictionary without the name passes it down, a full one fails.
  if (!interpreter->define(name.symbol(), std::move(value)))
    dictionaryFull(interpreter, error, __func__);
}

void builtin_load(Interpreter *interpreter, int *error) {
  Token name;
  if (!popArgument(interpreter, error, __func__, L"name", TYPE_SYMBOL, name))
    return;
  // A name found nowhere leaves the stack without the popped name and reports LOAD FAILED.
  const Token *value = interpreter->lookup(name.symbol(), true);
  if (!value) {
    builtinError(interpreter, error, __func__, L"LOAD FAILED");
    return;
  }
  interpreter->push(*value);
}

namespace {

using Bindings = container::HashTable<Symbol, Token>;

// Replaces bound names in place, walking executable sub-arrays, each body
// once (remembered in a hash set, so a procedure bound into itself ends),
// from an explicit list so that depth does not use the C stack.
void bindBody(const Array &root, const Bindings &bindings) {
  // Keyed by the shared body, so two tokens holding the same body are walked once.
  VisitedBodies seen;
  container::Vector<Token> pending;
  // pending is used as a stack, so sub-bodies are walked depth first.
  pending.push(Token(root, true));
  while (!pending.isEmpty()) {
    Token next = pending.pop();
    Array &body = next.array();
    if (seen.contains(body.body()))
      continue;
    seen.put(body.body(), true);
    for (uint32_t i = 0; i < body.count(); ++i) {
      Token &element = body[i];
      // Only executable symbols are replaced; literal symbols such as /x stay as written.
      if (element.isSymbol() && element.isExecutable()) {
        if (const Token *bound = bindings.lookup(element.symbol())) {
          body.noteStored(*bound);
          element = *bound;
        }
      }
      // Tested after any replacement, so a bound value that is itself a procedure is also walked.
      if (element.isProcedure())
        pending.push(element);
    }
  }
}

} // namespace

// Stack order is function then vars, with vars on top. Bound values are those defined at bind
// time, so a later def of the same name does not reach the body.
void builtin_bind(Interpreter *interpreter, int *error) {
  Token vars, function;
  if (!popArgument(interpreter, error, __func__, L"vars", TYPE_ARRAY, vars))
    return;
  if (!popArgument(interpreter, error, __func__, L"function", TYPE_ARRAY, function))
    return;
  // Checked before any lookup, so a literal array is rejected without changes.
  if (!function.isExecutable()) {
    builtinError(interpreter, error, __func__, L"cannot bind a non-executable array");
    return;
  }
  Bindings bindings;
  const Array &names = vars.array();
  // Every name is resolved before the body is touched. A non-symbol or undefined name therefore
  // fails with the body left as it was.
  for (uint32_t i = 0; i < names.count(); ++i) {
    const Token &name = names[i];
    if (!name.isSymbol()) {
      builtinError(interpreter, error, __func__,
                   String(L"non-symbol found in binding set: ") + name.toReportString());
      return;
    }
    const Token *value = interpreter->lookup(name.symbol());
    if (!value) {
      builtinError(interpreter, error, __func__,
                   String(L"undefined variable to bind: ") + name.toReportString());
      return;
    }
    bindings.put(name.symbol(), *value);
  }
  // The body is changed in place, and the same token is pushed back, so every holder of that body
  // sees the bindings.
  bindBody(function.array(), bindings);
  interpreter->push(function);
}

namespace {

// The general path of compoundAssign, out of line so the fast one needs no frame.
template <typename Op>
[[gnu::noinline]] void compoundAssignPopped(Interpreter *interpreter, int *error,
                                            const char *function, Op op) {
  // Stack order is name then number: /x 4 -= pops 4 and then /x. The stored value is the left
  // operand, so x holding 10 becomes op(10, 4).
  Token number, name;
  if (!popArgument(interpreter, error, function, L"number", TYPE_NUMBER, number))
    return;
  if (!popArgument(interpreter, error, function, L"name", TYPE_SYMBOL, name))
    return;
  Token *stored = interpreter->lookup(name.symbol(), true);
  // An undefined name returns with nothing stored or pushed.
  if (!stored)
    return;
  if (!stored->isNumber()) {
    // Only a number can be updated; anything else stays as it was.
    typeCheckFailed(interpreter, error, function, name.symbol().text(), *stored, TYPE_NUMBER);
    return;
  }
  *stored = Token(op(stored->number(), number.number()));
}

// Tries the inline form on the operand stack first. The popping path, with its error reports, runs
// only when that declines.
template <typename Op>
inline void compoundAssign(Interpreter *interpreter, int *error, const char *function, Op op) {
  inlined::Operands stack(interpreter);
  if (!inlined::compoundAssign(interpreter, stack, op))
    compoundAssignPopped(interpreter, error, function, op);
}

} // namespace

void builtin_plusEquals(Interpreter *interpreter, int *error) {
  compoundAssign(interpreter, error, __func__, inlined::add);
}

void builtin_minusEquals(Interpreter *interpreter, int *error) {
  compoundAssign(interpreter, error, __func__, inlined::subtract);
}

void builtin_timesEquals(Interpreter *interpreter, int *error) {
  compoundAssign(interpreter, error, __func__, inlined::multiply);
}

void builtin_divideEquals(Interpreter *interpreter, int *error) {
  compoundAssign(interpreter, error, __func__, inlined::divide);
}

// The position is popped before stackSlot runs, so the slot is reckoned on the stack without it. A
// position outside the stack reports out of bounds and pushes nothing.
void builtin_index(Interpreter *interpreter, int *error) {
  Token position;
  if (!popArgument(interpreter, error, __func__, L"v", TYPE_NUMBER, position))
    return;
  uint32_t slot;
  if (!stackSlot(interpreter->stackSize(), position.number(), slot)) {
    builtinError(interpreter, error, __func__, L"index out of bounds");
    return;
  }
  // The element is copied out first, so push does not receive a reference into the storage it is
  // about to grow.
  Token copy(interpreter->operands()[slot]);
  interpreter->push(copy);
}

// Value and position are both popped before the slot is computed, so the position counts the stack
// without them.
void builtin_putIndex(Interpreter *interpreter, int *error) {
  Token value, position;
  if (!popArgument(interpreter, error, __func__, value))
    return;
  if (!popArgument(interpreter, error, __func__, L"index", TYPE_NUMBER, position))
    return;
  uint32_t slot;
  if (!stackSlot(interpreter->stackSize(), position.number(), slot)) {
    builtinError(interpreter, error, __func__, L"index out of bounds");
    return;
  }
  // Overwrites the slot in place; nothing is pushed.
  interpreter->operands()[slot] = value;
}

} // namespace quip
