// Screen builtins: the current screen, switching, and calls into a named
// screen through its native hook or the code it keeps. A name the registry
// does not hold fails the call and changes nothing.

#include "bindings/BindingRows.h"
#include "bindings/NumberArguments.h"
#include "quip/Builtin.h"
#include "quip/Dictionary.h"
#include "screen/Screen.h"
#include "screen/ScreenRegistry.h"

namespace bindings {

namespace {

using quip::Interpreter;
using quip::Token;

screen::Screen *namedScreen(Interpreter *interpreter, int *error, const char *function,
                            Symbol name) {
  screen::Screen *screen = screen::ScreenRegistry::instance().getScreen(name);
  if (!screen)
    quip::builtinError(interpreter, error, function, String(L"no screen named ") + name.text());
  return screen;
}

// The empty symbol while no screen is current.
void builtin_screen(Interpreter *interpreter, int *) {
  interpreter->push(Token(screen::ScreenRegistry::instance().currentScreenName(), true));
}

// Leaving and entering run the pages' code at once, which may switch again.
void builtin_screenSwitch(Interpreter *interpreter, int *error) {
  Token name;
  if (!quip::popArgument(interpreter, error, __func__, L"name", quip::TYPE_SYMBOL, name))
    return;
  if (!namedScreen(interpreter, error, __func__, name.symbol()))
    return;
  quip::NestedRun nested(interpreter, error, __func__);
  if (nested.entered())
    screen::ScreenRegistry::instance().switchScreen(name.symbol());
}

// The three arguments of a call into a screen, top first; the screen, or
// null after a report.
screen::Screen *popCall(Interpreter *interpreter, int *error, const char *function,
                        const wchar_t *dictName, Token &dict, Token &method) {
  if (!quip::popArgument(interpreter, error, function, dictName, quip::TYPE_DICTIONARY, dict))
    return nullptr;
  if (!quip::popArgument(interpreter, error, function, L"method", quip::TYPE_SYMBOL, method))
    return nullptr;
  Token name;
  if (!quip::popArgument(interpreter, error, function, L"screen", quip::TYPE_SYMBOL, name))
    return nullptr;
  return namedScreen(interpreter, error, function, name.symbol());
}

void builtin_screenCallMethod(Interpreter *interpreter, int *error) {
  Token arg, method;
  if (screen::Screen *screen = popCall(interpreter, error, __func__, L"arg", arg, method)) {
    CallScope scope(__func__);
    screen->callMethod(method.symbol(), arg.dictionary());
  }
}

// The code runs to its end inside this call; code that calls back into its
// screen again stops at the nesting limit.
void builtin_screenCallScript(Interpreter *interpreter, int *error) {
  Token dict, method;
  screen::Screen *screen = popCall(interpreter, error, __func__, L"dict", dict, method);
  if (!screen)
    return;
  quip::NestedRun nested(interpreter, error, __func__);
  CallScope scope(__func__);
  if (nested.entered())
    screen->callScript(method.symbol(), dict.dictionary());
}

const Binding g_rows[] = {
    {L"screen", builtin_screen},
    {L"screenSwitch", builtin_screenSwitch},
    {L"screenCallMethod", builtin_screenCallMethod},
    {L"screenCallScript", builtin_screenCallScript},
};

} // namespace

BindingRows screenBindings() { return rowsOf(g_rows); }

} // namespace bindings
