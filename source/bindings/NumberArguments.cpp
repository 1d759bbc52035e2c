#include "bindings/NumberArguments.h"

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
  const quip::Token *value = args.lookup(key);
  if (!value || !value->isNumber())
    return true;
  if (!finiteOrReport(interpreter, error, function, key.text(), value->number()))
    return false;
  out = value->number();
  return true;
}

} // namespace bindings
