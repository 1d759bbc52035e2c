// Script control builtins:
// "spawnNamed", "spawnRemoteNamed", "wait", "select", "sendMessage",
// "sendRemoteMessage", "halt", "haltAll", "beginAtomic", "endAtomic",
// "currentScriptManager".

#include "quipbuiltins/ScriptControlBuiltins.h"

#include "file/Database.h"
#include "quip/Dictionary.h"
#include "quip/ScriptManager.h"
#include "quip/ScriptManagerRegistry.h"
#include "quipbuiltins/CallerManager.h"

namespace quip {

namespace {

uint32_t post(ScriptManager *manager, Symbol interpreterName, Symbol message, const Token &data) {
  uint32_t posted = 0;
  for (uint32_t i = 0; i < manager->size(); ++i) {
    Interpreter *receiver = manager->interpreterAt(i);
    if (receiver->name() == interpreterName && !receiver->isFinished()) {
      receiver->postMessage(message, data);
      ++posted;
    }
  }
  return posted;
}

// Says each handler that is not a procedure, in key order; kept out of
// select's own path, which runs at every step of a script serving messages.
[[gnu::cold, gnu::noinline]] void reportHandlersNotProcedures(const Dictionary &table) {
  table.forEach([](Symbol name, const Token &handler) {
    if (!handler.isArray())
      reportWrongType(name, handler, TYPE_ARRAY);
  });
}

} // namespace

void builtin_spawnNamed(Interpreter *interpreter, int *error) {
  Token name, script;
  if (!popArgument(interpreter, error, __func__, L"name", TYPE_SYMBOL, name))
    return;
  if (!popArgument(interpreter, error, __func__, L"script", TYPE_ARRAY, script))
    return;
  if (ScriptManager *manager = callerManager(interpreter, error, __func__))
    manager->spawn(name.symbol(), script.array());
}

void builtin_spawnRemoteNamed(Interpreter *interpreter, int *error) {
  Token interpreterName, managerName, script;
  if (!popArgument(interpreter, error, __func__, L"interpreterName", TYPE_SYMBOL, interpreterName))
    return;
  if (!popArgument(interpreter, error, __func__, L"managerName", TYPE_SYMBOL, managerName))
    return;
  if (!popArgument(interpreter, error, __func__, L"script", TYPE_ARRAY, script))
    return;
  if (ScriptManager *manager = managerNamed(interpreter, error, __func__, managerName.symbol()))
    manager->spawn(interpreterName.symbol(), script.array());
}

void builtin_wait(Interpreter *interpreter, int *error) {
  Token delay;
  if (popArgument(interpreter, error, __func__, L"delay", TYPE_NUMBER, delay))
    interpreter->wait(delay.number());
}

void builtin_select(Interpreter *interpreter, int *error) {
  Token timeout, handlers;
  if (!popArgument(interpreter, error, __func__, L"timeout", TYPE_NUMBER, timeout))
    return;
  if (!popArgument(interpreter, error, __func__, L"handlers", TYPE_DICTIONARY, handlers))
    return;
  // Only a procedure runs as a handler: one of another type would never
  // run, so it is said now, under the message it was meant for.
  // (A select may come at every step of a script that serves messages: the
  // handlers are tested in place first, and gone through in key order only
  // when there is something to say.)
  const Dictionary &table = handlers.dictionary();
  if (table.anyValue([](const Token &handler) { return !handler.isArray(); }))
    reportHandlersNotProcedures(table);
  interpreter->waitForMessages(timeout.number(), table);
}

void builtin_sendMessage(Interpreter *interpreter, int *error) {
  Token data, messageId, interpreterName;
  if (!popArgument(interpreter, error, __func__, data))
    return;
  if (!popArgument(interpreter, error, __func__, L"messageId", TYPE_SYMBOL, messageId))
    return;
  if (!popArgument(interpreter, error, __func__, L"interpreterName", TYPE_SYMBOL, interpreterName))
    return;
  ScriptManager *manager = interpreter->scriptManager();
  uint32_t posted = manager ? post(manager, interpreterName.symbol(), messageId.symbol(), data) : 0;
  interpreter->push(Token(float(posted)));
}

void builtin_sendRemoteMessage(Interpreter *interpreter, int *error) {
  Token data, messageId, interpreterName, managerName;
  if (!popArgument(interpreter, error, __func__, data))
    return;
  if (!popArgument(interpreter, error, __func__, L"messageId", TYPE_SYMBOL, messageId))
    return;
  if (!popArgument(interpreter, error, __func__, L"interpreterName", TYPE_SYMBOL, interpreterName))
    return;
  if (!popArgument(interpreter, error, __func__, L"scriptManagerName", TYPE_SYMBOL, managerName))
    return;
  // A manager that the current database does not know receives nothing.
  Database *database = Database::current();
  ScriptManager *manager =
      database ? database->scriptManagers().find(managerName.symbol()) : nullptr;
  uint32_t posted = manager ? post(manager, interpreterName.symbol(), messageId.symbol(), data) : 0;
  interpreter->push(Token(float(posted)));
}

void builtin_halt(Interpreter *interpreter, int *) { interpreter->finish(); }

void builtin_haltAll(Interpreter *interpreter, int *error) {
  Token managerName;
  if (!popArgument(interpreter, error, __func__, L"managerName", TYPE_SYMBOL, managerName))
    return;
  if (ScriptManager *manager = managerNamed(interpreter, error, __func__, managerName.symbol()))
    manager->haltAll();
}

void builtin_beginAtomic(Interpreter *interpreter, int *) { interpreter->beginAtomic(); }

void builtin_endAtomic(Interpreter *interpreter, int *) { interpreter->endAtomic(); }

void builtin_currentScriptManager(Interpreter *interpreter, int *) {
  ScriptManager *manager = interpreter->scriptManager();
  interpreter->push(Token(manager ? manager->name() : Symbol::emptySymbol(), true));
}

} // namespace quip
