#pragma once
// Numbers that place, size or time what a builtin draws or starts. A NaN or
// an infinity there would reach the canvas's matrices and vertices and spoil
// the whole frame, so such a number fails the builtin, naming the argument
// or the setting, and nothing is drawn or started.

#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

namespace quip {
class Dictionary;
class Interpreter;
} // namespace quip

namespace bindings {

// False after reporting "Argument '<name>' (<value>) is not a finite number."
// when the value is NaN or infinite.
bool finiteOrReport(quip::Interpreter *interpreter, int *error, const char *function,
                    const wchar_t *name, float value);

// Pops a number argument (the type-check message when it is none) that must
// be finite.
bool popFinite(quip::Interpreter *interpreter, int *error, const char *function,
               const wchar_t *name, quip::Token &out);

// An optional number setting: out is set when the key holds a number, and
// left as it was when the key is absent or holds another type (which is
// warned about); false after the report when the number is not finite.
bool finiteSetting(quip::Interpreter *interpreter, int *error, const char *function,
                   const quip::Dictionary &args, Symbol key, float &out);

// The reading scope of one call of a builtin that takes a dictionary: a
// warning about a key of the dictionary names the builtin by its script
// name (the message name without "builtin_"), inside whatever the calling
// program is reading.
class CallScope {
public:
  explicit CallScope(const char *function);
  CallScope(const CallScope &) = delete;
  CallScope &operator=(const CallScope &) = delete;

private:
  quip::ReadContext m_scope;
};

} // namespace bindings
