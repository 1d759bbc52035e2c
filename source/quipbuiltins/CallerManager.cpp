/*
 * Finds the script manager a builtin acts on. callerManager returns the interpreter's own manager.
 * managerNamed looks a name up in the registry of that manager, and finds nothing when there is no
 * own manager or no registry. Each one reports a builtin error and returns null on failure, so
 * callers must check the result before using it.
 */
#include "quipbuiltins/CallerManager.h"

#include "quip/Interpreter.h"
#include "quip/ScriptManager.h"
#include "quip/ScriptManagerRegistry.h"

namespace quip {

ScriptManager *callerManager(Interpreter *interpreter, int *error, const char *function) {
  ScriptManager *manager = interpreter->scriptManager();
  if (!manager)
    builtinError(interpreter, error, function, L"no script manager");
  return manager;
}

ScriptManager *managerNamed(Interpreter *interpreter, int *error, const char *function,
                            Symbol name) {
  ScriptManager *own = interpreter->scriptManager();
  ScriptManager *found = own && own->registry() ? own->registry()->find(name) : nullptr;
  if (!found)
    builtinError(interpreter, error, function, String(L"no script manager named ") + name.text());
  return found;
}

} // namespace quip
