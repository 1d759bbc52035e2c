#pragma once
// The calling convention of builtins, the language's and the engine's alike.
// A builtin takes its arguments from the operand stack, top first, testing
// each before the next is popped; on a failure it reports "<message name>:
// <text>" through the interpreter, stores 1 in the error flag and returns
// without pushing (what it popped is lost, what it did not reach stays). The
// message name is the function's own name ("builtin_" + the script name)
// unless its family gives another.

#include "quip/Interpreter.h"

namespace quip {

// Binds (or, with remove, unbinds) the language's builtins in a dictionary.
using BuiltinRegistrar = void (*)(Dictionary &dictionary, bool remove);
// Managers register the language's builtins through this hook, which the
// builtins library installs when a program calls quip::installBuiltins();
// without it a manager starts with no builtins.
void setBuiltinRegistrar(BuiltinRegistrar registrar);
BuiltinRegistrar builtinRegistrar();

// The engine's builtins: the framework binds them in its own manager through
// this hook, which the bindings library installs when a program calls
// bindings::installBuiltins() before making the framework; without it the
// framework's manager has the language's builtins only.
void setEngineBuiltinRegistrar(BuiltinRegistrar registrar);
BuiltinRegistrar engineBuiltinRegistrar();

void registerBuiltin(Dictionary &dictionary, const wchar_t *name, Builtin function);
void unregisterBuiltin(Dictionary &dictionary, const wchar_t *name);

// Reports "<function>: <text>" and sets the error flag.
void builtinError(Interpreter *interpreter, int *error, const char *function, const String &text);
void builtinError(Interpreter *interpreter, int *error, const char *function, const wchar_t *text);

// Pops one argument: "stack underflow" when there is none.
inline bool popArgument(Interpreter *interpreter, int *error, const char *function, Token &out) {
  if (interpreter->stackSize() == 0) {
    builtinError(interpreter, error, function, L"stack underflow");
    return false;
  }
  interpreter->pop(out);
  return true;
}

// Reports the type-check message for an argument of the wrong type.
void typeCheckFailed(Interpreter *interpreter, int *error, const char *function,
                     const wchar_t *argumentName, const Token &token, Type expected);

// Pops one argument of a given type: the type-check message (naming the
// argument) when its tag differs.
inline bool popArgument(Interpreter *interpreter, int *error, const char *function,
                        const wchar_t *argumentName, Type expected, Token &out) {
  if (!popArgument(interpreter, error, function, out))
    return false;
  if (out.type() == expected)
    return true;
  typeCheckFailed(interpreter, error, function, argumentName, out, expected);
  return false;
}

// Reports "dictionary size too large": a dictionary holding
// kMaxDictionaryKeys keys refused a new one.
void dictionaryFull(Interpreter *interpreter, int *error, const char *function);

// The symbol of a text, made when new unless the symbol table is full
// (Symbol::tryIntern): then false after reporting "symbol table full".
bool symbolOf(Interpreter *interpreter, int *error, const char *function, const wchar_t *text,
              Symbol &out);

// Pushes a truth as the language's plain "true" or "false".
inline void pushTruth(Interpreter *interpreter, bool value) {
  interpreter->push(Token(value ? trueSymbol() : falseSymbol(), false));
}

// Runs to completion nested inside one another on this thread (a script run
// at once by a builtin that runs more code at once, and so on): counted once
// for every builtin that nests such runs, so that code that restarts itself
// stops at kMaxSpawnDepth instead of exhausting the C stack.
class NestedRun {
public:
  // Refuses, reporting "nested too deeply" under the message name, when the
  // limit is reached; entered() tells which.
  NestedRun(Interpreter *interpreter, int *error, const char *function);
  ~NestedRun();
  NestedRun(const NestedRun &) = delete;
  NestedRun &operator=(const NestedRun &) = delete;
  bool entered() const { return m_entered; }
  static int depth();

private:
  bool m_entered;
};

} // namespace quip
