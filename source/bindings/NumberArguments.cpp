#include "bindings/NumberArguments.h"

#include "math/KeyRead.h"
#include "quip/Builtin.h"
#include "quip/Dictionary.h"

#include <cmath>

namespace bindings {

bool finiteOrReport(quip::Interpreter *interpreter, int *error, const char *function,
                    const wchar_t *name, float value) {
  if (std::isfinite(value))
    return true;
  quip::builtinError(interpreter, error, function,
                     String(L"Argument '") + name + L"' (" + quip::Token(value).toReportString() +
                         L") is not a finite number.");
  return false;
}

bool popFinite(quip::Interpreter *interpreter, int *error, const char *function,
               const wchar_t *name, quip::Token &out) {
  return quip::popArgument(interpreter, error, function, name, quip::TYPE_NUMBER, out) &&
         finiteOrReport(interpreter, error, function, name, out.number());
}

bool finiteSetting(quip::Interpreter *interpreter, int *error, const char *function,
                   const quip::Dictionary &args, Symbol key, float &out) {
  if (math::readKey(args, key, out))
    return true;
  // Anything present but unread was said; a number that is not finite also
  // fails the call.
  const quip::Token *value = args.lookup(key);
  return !value || !value->isNumber() ||
         finiteOrReport(interpreter, error, function, key.text(), value->number());
}

namespace {

// The script name of each builtin that opened a scope, made once: a call
// made every frame (a pen's line) allocates nothing for its scope.
struct NamedFunction {
  const char *function = nullptr;
  String name;
};
constexpr int kNamedFunctions = 32;
thread_local NamedFunction t_named[kNamedFunctions];
thread_local String t_other;

const String &scriptName(const char *function) {
  for (NamedFunction &entry : t_named) {
    if (entry.function == function)
      return entry.name;
    if (!entry.function) {
      String name(function);
      const uint32_t prefix = 8; // "builtin_"
      entry.name =
          name.startsWith(L"builtin_") ? name.substring(prefix, name.length() - prefix) : name;
      entry.function = function;
      return entry.name;
    }
  }
  t_other = String(function);
  return t_other;
}

} // namespace

CallScope::CallScope(const char *function) : m_scope(scriptName(function)) {}

} // namespace bindings
