#pragma once
// Numbers that place, size or time what a builtin draws or starts. A NaN or
// an infinity there would reach the canvas's matrices and vertices and spoil
// the whole frame, so such a number fails the builtin, naming the argument
// or the setting, and nothing is drawn or started.

#include "quip/Token.h"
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
// left as it was when the key is absent or holds another type; false after
// the report when the number is not finite.
bool finiteSetting(quip::Interpreter *interpreter, int *error, const char *function,
                   const quip::Dictionary &args, Symbol key, float &out);

} // namespace bindings
