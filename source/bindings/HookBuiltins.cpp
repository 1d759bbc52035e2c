// Framework and game-engine hooks: ending the program, a frame drawn at once,
// graphics memory given back, the frame cap, the game's centre, the current
// engine's level and option steps, and a raw line to standard error. Without
// a current engine the engine's steps do nothing and the centre is the
// window's.

#include "bindings/BindingRows.h"
#include "framework/Framework.h"
#include "framework/GameEngine.h"
#include "math/Vector2.h"
#include "quip/Builtin.h"
#include "video/Window.h"
#include "xstring/Print.h"

#include <cstdio>

namespace bindings {

namespace {

using quip::Interpreter;
using quip::Token;

void builtin_quit(Interpreter *, int *) {
  if (Framework *framework = Framework::instance())
    framework->setQuit(true);
}

// Ignored by the framework while it draws: drawing code asks for it too.
void builtin_refreshScreen(Interpreter *, int *) {
  if (Framework *framework = Framework::instance())
    framework->render();
}

// Shaders, pooled buffers and every texture's device copy, none kept.
void builtin_freeGraphicsDeviceMemory(Interpreter *, int *) {
  if (Framework *framework = Framework::instance())
    framework->releaseGraphics(nullptr);
}

// Every symbol but false caps the frame rate.
void builtin_capFramerate(Interpreter *interpreter, int *error) {
  Token enable;
  if (!quip::popArgument(interpreter, error, __func__, L"enable", quip::TYPE_SYMBOL, enable))
    return;
  if (Framework *framework = Framework::instance())
    framework->setFixedRate(enable.toBool());
}

void builtin_gameCenter(Interpreter *interpreter, int *) {
  framework::GameEngine *engine = framework::GameEngine::current();
  math::Vector2 center = engine ? engine->viewCenter() : video::Window::screenCenter();
  interpreter->push(Token(center.x));
  interpreter->push(Token(center.y));
}

// The level hooks may run the game's scripts at once.
template <void (framework::GameEngine::*step)()> void engineStep() {
  if (framework::GameEngine *engine = framework::GameEngine::current())
    (engine->*step)();
}

void builtin_levelInit(Interpreter *, int *) { engineStep<&framework::GameEngine::levelInit>(); }

void builtin_levelRestart(Interpreter *, int *) {
  engineStep<&framework::GameEngine::levelRestart>();
}

void builtin_levelBegin(Interpreter *, int *) { engineStep<&framework::GameEngine::levelBegin>(); }

void builtin_gameEngineLoadOptions(Interpreter *, int *) {
  engineStep<&framework::GameEngine::loadOptions>();
}

void builtin_gameEngineSaveOptions(Interpreter *, int *) {
  engineStep<&framework::GameEngine::saveOptions>();
}

// The text as it stands: no newline added, no character special.
void builtin_error(Interpreter *interpreter, int *error) {
  Token message;
  if (!quip::popArgument(interpreter, error, __func__, L"message", quip::TYPE_STRING, message))
    return;
  xstring::write(stderr, message.string());
  fflush(stderr);
}

const Binding g_rows[] = {
    {L"quit", builtin_quit},
    {L"refreshScreen", builtin_refreshScreen},
    {L"freeGraphicsDeviceMemory", builtin_freeGraphicsDeviceMemory},
    {L"capFramerate", builtin_capFramerate, true},
    {L"gameCenter", builtin_gameCenter},
    {L"levelInit", builtin_levelInit},
    {L"levelRestart", builtin_levelRestart},
    {L"levelBegin", builtin_levelBegin},
    {L"gameEngineLoadOptions", builtin_gameEngineLoadOptions},
    {L"gameEngineSaveOptions", builtin_gameEngineSaveOptions},
    {L"error", builtin_error},
};

} // namespace

BindingRows hookBindings() { return rowsOf(g_rows); }

} // namespace bindings
