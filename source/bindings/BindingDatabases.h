#pragma once
// The asset databases that builtins name or use, each found or refused with
// a report under the builtin's message name.

#include "quip/Interpreter.h"
#include "xstring/Symbol.h"

class CorvaneDatabase;

namespace bindings {

// The database registered under the name, seen as the engine's asset
// database; null after a report when there is none or it holds no assets.
CorvaneDatabase *namedDatabase(quip::Interpreter *interpreter, int *error, const char *function,
                               Symbol name);
// The current database; null after a report when there is none.
CorvaneDatabase *currentDatabase(quip::Interpreter *interpreter, int *error, const char *function);
// The database of the calling script's manager, else the current one.
CorvaneDatabase *scriptDatabase(quip::Interpreter *interpreter, int *error, const char *function);

} // namespace bindings
