/*
 * Holds the two registrar hooks, a per-thread count of nested runs, and the error helpers builtins
 * share. Every report goes through builtinError, which writes "<function>: <text>" to the
 * interpreter and sets the error flag; the other helpers only pick the text.
 */
#include "quip/Builtin.h"

#include "quip/Limits.h"

namespace quip {

namespace {
BuiltinRegistrar g_registrar = nullptr;
BuiltinRegistrar g_engineRegistrar = nullptr;
// Counts entered NestedRun objects on this thread only; each entered one adds one and its
// destructor takes it back.
thread_local int t_nestedRuns = 0;
} // namespace

void setBuiltinRegistrar(BuiltinRegistrar registrar) { g_registrar = registrar; }
BuiltinRegistrar builtinRegistrar() { return g_registrar; }

void setEngineBuiltinRegistrar(BuiltinRegistrar registrar) { g_engineRegistrar = registrar; }
BuiltinRegistrar engineBuiltinRegistrar() { return g_engineRegistrar; }

NestedRun::NestedRun(Interpreter *interpreter, int *error, const char *function)
    : m_entered(t_nestedRuns < kMaxSpawnDepth) {
  if (m_entered)
    ++t_nestedRuns;
  else
    builtinError(interpreter, error, function, L"nested too deeply");
}

NestedRun::~NestedRun() {
  if (m_entered)
    --t_nestedRuns;
}

int NestedRun::depth() { return t_nestedRuns; }

void registerBuiltin(Dictionary &dictionary, const wchar_t *name, Builtin function) {
  dictionary.set(Symbol::intern(name), Token(function));
}

void unregisterBuiltin(Dictionary &dictionary, const wchar_t *name) {
  dictionary.remove(Symbol::intern(name));
}

void builtinError(Interpreter *interpreter, int *error, const char *function, const String &text) {
  String message(function);
  message += L": ";
  message += text;
  interpreter->reportError(message);
  // A null flag still gets the message reported; only the store is skipped.
  if (error)
    *error = 1;
}

void builtinError(Interpreter *interpreter, int *error, const char *function, const wchar_t *text) {
  builtinError(interpreter, error, function, String(text));
}

void dictionaryFull(Interpreter *interpreter, int *error, const char *function) {
  builtinError(interpreter, error, function, L"dictionary size too large");
}

bool symbolOf(Interpreter *interpreter, int *error, const char *function, const wchar_t *text,
              Symbol &out) {
  if (Symbol::tryIntern(text, out))
    return true;
  builtinError(interpreter, error, function, L"symbol table full");
  return false;
}

void typeCheckFailed(Interpreter *interpreter, int *error, const char *function,
                     const wchar_t *argumentName, const Token &token, Type expected) {
  // The message prints the value: built only when it will be shown.
  if (!diagnostics()) {
    // Without diagnostics nothing is reported, but the flag is still set, so the caller fails the
    // same way.
    if (error)
      *error = 1;
    return;
  }
  builtinError(interpreter, error, function, typeCheckMessage(argumentName, token, expected));
}

} // namespace quip
