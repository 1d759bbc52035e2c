// Spawning and code-loading builtins:
// "spawn", "spawnRemote", "spawnToCompletion", "read", "parse", "deserialize".

#include "quipbuiltins/SpawnBuiltins.h"

#include "file/FileStatus.h"
#include "quip/Parser.h"
#include "quip/ScriptFile.h"
#include "quip/ScriptManager.h"
#include "quip/Serializer.h"
#include "quipbuiltins/CallerManager.h"

namespace quip {

// Nothing is pushed back and the interpreter that spawn returns is dropped, so the calling script
// gets no handle to the new one; callerManager reports the failure when the caller has no manager.
void builtin_spawn(Interpreter *interpreter, int *error) {
  Token script;
  if (!popArgument(interpreter, error, __func__, L"script", TYPE_ARRAY, script))
    return;
  if (ScriptManager *manager = callerManager(interpreter, error, __func__))
    manager->spawn(script.array());
}

void builtin_spawnRemote(Interpreter *interpreter, int *error) {
  Token managerName, script;
  // The manager name is on top of the stack and the script below it, so a script pushes the
  // procedure first and then the name.
  if (!popArgument(interpreter, error, __func__, L"managerName", TYPE_SYMBOL, managerName))
    return;
  if (!popArgument(interpreter, error, __func__, L"script", TYPE_ARRAY, script))
    return;
  if (ScriptManager *manager = managerNamed(interpreter, error, __func__, managerName.symbol()))
    manager->spawn(script.array());
}

void builtin_spawnToCompletion(Interpreter *interpreter, int *error) {
  Token script;
  if (!popArgument(interpreter, error, __func__, L"script", TYPE_ARRAY, script))
    return;
  ScriptManager *manager = callerManager(interpreter, error, __func__);
  if (!manager)
    return;
  // Each run nests inside the caller's on the C stack.
  NestedRun nested(interpreter, error, __func__);
  if (nested.entered())
    manager->spawn(script.array())->runToCompletion();
}

void builtin_read(Interpreter *interpreter, int *error) {
  Token path;
  if (!popArgument(interpreter, error, __func__, L"scriptFile", TYPE_STRING, path))
    return;
  Array code = loadScript(path.string());
  // An empty array is the only failure sign loadScript gives here, so a file that parses to no
  // code at all is reported just like an unreadable one, and nothing is pushed.
  if (code.count() == 0) {
    builtinError(interpreter, error, __func__, String(L"Unable to parse script: ") + path.string());
    return;
  }
  interpreter->pushProcedure(code);
}

void builtin_parse(Interpreter *interpreter, int *error) {
  Token source;
  if (!popArgument(interpreter, error, __func__, L"source", TYPE_STRING, source))
    return;
  // Parse failures never set the error flag: a message or the code is pushed, then a boolean on
  // top. For example, a translation giving exactly one error token leaves "Parse Failed" and
  // false.
  Array code = translate(source.string(), String(L"<<data>>"));
  if (code.count() == 1 && code[0].isError()) {
    interpreter->push(Token(L"Parse Failed"));
    interpreter->push(Token(falseSymbol(), true));
  } else if (code.count() != 0) {
    interpreter->push(Token(code, true));
    interpreter->push(Token(trueSymbol(), true));
  } else {
    interpreter->push(Token(L"Parse Failed: No code generated"));
    interpreter->push(Token(falseSymbol(), true));
  }
}

void builtin_deserialize(Interpreter *interpreter, int *error) {
  Token source;
  if (!popArgument(interpreter, error, __func__, L"source", TYPE_STRING, source))
    return;
  // A missing file would stop the program inside the reader: it is a script
  // error instead, and the value is an error token.
  if (!file::exists(source.string()) || file::isDirectory(source.string())) {
    builtinError(interpreter, error, __func__,
                 String(L"Unable to open value file: ") + source.string());
    // An empty token is still pushed after the error, so the stack holds one result either way.
    interpreter->push(Token());
    return;
  }
  Serializer serializer(source.string());
  Token value = serializer.read();
  // A file that exists but will not open is reported, yet whatever read returned is still pushed
  // as the value.
  if (!serializer.opened())
    builtinError(interpreter, error, __func__,
                 String(L"Unable to open value file: ") + source.string());
  interpreter->push(value);
}

} // namespace quip
