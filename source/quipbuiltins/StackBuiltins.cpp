// Stack, type, mode and output builtins:
// "pop", "dup", "swap", "clearstack", "count", "type", "literalMode",
// "executableMode", "empty", "break", "print", "println", "dump".

#include "quipbuiltins/StackBuiltins.h"

#include "quip/InlineBuiltins.h"

#include "xstring/Print.h"

namespace quip {

void builtin_pop(Interpreter *interpreter, int *error) {
  // The inlined helpers work on the operand array directly; pop and swap report failure only
  // through their return value.
  inlined::Operands stack(interpreter);
  if (!inlined::pop(stack))
    builtinError(interpreter, error, __func__, L"stack underflow");
}

void builtin_dup(Interpreter *interpreter, int *error) {
  inlined::Operands stack(interpreter);
  // When the fast copy fails, popArgument raises the usual error for an empty stack; otherwise the
  // popped token is pushed twice.
  if (inlined::dup(stack))
    return;
  Token x;
  if (!popArgument(interpreter, error, __func__, x))
    return;
  interpreter->push(x);
  interpreter->push(x);
}

void builtin_swap(Interpreter *interpreter, int *error) {
  inlined::Operands stack(interpreter);
  if (!inlined::swap(stack))
    builtinError(interpreter, error, __func__, L"Too few arguments.");
}

void builtin_clearstack(Interpreter *interpreter, int *) {
  Token x;
  // Each popped token is released at once rather than left in the reused holder.
  while (interpreter->stackSize() != 0) {
    interpreter->pop(x);
    x.release();
  }
}

void builtin_count(Interpreter *interpreter, int *) {
  // The depth is pushed as a float, as every number is.
  interpreter->push(Token(float(interpreter->stackSize())));
}

void builtin_type(Interpreter *interpreter, int *error) {
  Token x;
  if (!popArgument(interpreter, error, __func__, x))
    return;
  // One interned symbol per type, made once.
  static const Symbol names[] = {
      Symbol::intern(typeName(TYPE_ERROR)),   Symbol::intern(typeName(TYPE_NUMBER)),
      Symbol::intern(typeName(TYPE_STRING)),  Symbol::intern(typeName(TYPE_SYMBOL)),
      Symbol::intern(typeName(TYPE_ARRAY)),   Symbol::intern(typeName(TYPE_DICTIONARY)),
      Symbol::intern(typeName(TYPE_BUILTIN)),
  };
  // The table relies on TYPE_ERROR through TYPE_BUILTIN being the values 0 to 6 in this order; any
  // higher type is interned on every call.
  Symbol name = x.type() <= TYPE_BUILTIN ? names[x.type()] : Symbol::intern(typeName(x.type()));
  interpreter->push(Token(name, true));
}

void builtin_literalMode(Interpreter *interpreter, int *error) {
  Token x;
  if (!popArgument(interpreter, error, __func__, x))
    return;
  // Only the popped token's flag changes before it is pushed back; its payload stays as it was.
  x.setExecutable(false);
  interpreter->push(x);
}

void builtin_executableMode(Interpreter *interpreter, int *error) {
  Token x;
  if (!popArgument(interpreter, error, __func__, x))
    return;
  x.setExecutable(true);
  interpreter->push(x);
}

void builtin_empty(Interpreter *interpreter, int *) {
  interpreter->push(Token(Symbol::emptySymbol(), true));
}

void builtin_break(Interpreter *, int *) {}

void builtin_print(Interpreter *interpreter, int *error) {
  Token x;
  if (!popArgument(interpreter, error, __func__, x))
    return;
  // Unlike println, no newline follows, so consecutive prints run together on one line.
  xstring::write(stdout, x.toString());
}

void builtin_println(Interpreter *interpreter, int *error) {
  Token x;
  if (!popArgument(interpreter, error, __func__, x))
    return;
  String text = x.toString();
  text += L'\n';
  xstring::write(stdout, text);
}

void builtin_dump(Interpreter *interpreter, int *) {
  // Tokens are written from depth 0 upward, one per line, without popping, so the stack is
  // unchanged.
  for (uint32_t depth = 0; depth < interpreter->stackSize(); ++depth) {
    String text = interpreter->peek(depth)->toString();
    text += L'\n';
    xstring::write(stdout, text);
  }
}

} // namespace quip
