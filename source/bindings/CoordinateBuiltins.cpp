// Coordinate builtins: screen pixels to the current game engine's world and
// back through its view transform, and whether a point lies on the window.
// A coordinate that is not a finite number fails the call.

#include "bindings/BindingRows.h"
#include "bindings/EngineTargets.h"
#include "bindings/NumberArguments.h"
#include "framework/GameEngine.h"
#include "math/Vector2.h"
#include "quip/Builtin.h"
#include "video/Window.h"

namespace bindings {

namespace {

using quip::Interpreter;
using quip::Token;

// The y coordinate is popped before x because it was pushed last and sits on top. The && stops at
// the first value that is not finite, so x stays on the stack when y fails.
bool popPoint(Interpreter *interpreter, int *error, const char *function, const wchar_t *xName,
              const wchar_t *yName, Token &x, Token &y) {
  return popFinite(interpreter, error, function, yName, y) &&
         popFinite(interpreter, error, function, xName, x);
}

void builtin_isOnScreen(Interpreter *interpreter, int *error) {
  Token x, y;
  if (!popPoint(interpreter, error, __func__, L"screenX", L"screenY", x, y))
    return;
  math::Vector2 size = video::Window::screenSize();
  float sx = x.number();
  float sy = y.number();
  // Both edges count: on an 800 by 600 window, (800, 600) is on screen and (800.5, 0) is not. Only
  // the window size is used, so no engine is needed.
  quip::pushTruth(interpreter, 0.0f <= sx && sx <= size.x && 0.0f <= sy && sy <= size.y);
}

void builtin_toScreen(Interpreter *interpreter, int *error) {
  Token x, y;
  if (!popPoint(interpreter, error, __func__, L"worldX", L"worldY", x, y))
    return;
  // Both coordinates are already popped when a missing engine fails the call.
  framework::GameEngine *engine = currentEngine(interpreter, error, __func__);
  if (!engine)
    return;
  math::Vector2 screen =
      engine->viewTransform().worldToScreen(math::Vector2(x.number(), y.number()));
  // The results are pushed x first and y second, so y ends up on top, the same order popPoint
  // reads.
  interpreter->push(Token(screen.x));
  interpreter->push(Token(screen.y));
}

void builtin_toWorld(Interpreter *interpreter, int *error) {
  Token x, y;
  if (!popPoint(interpreter, error, __func__, L"screenX", L"screenY", x, y))
    return;
  framework::GameEngine *engine = currentEngine(interpreter, error, __func__);
  if (!engine)
    return;
  math::Vector2 world = pixelToWorld(engine->viewTransform(), x.number(), y.number());
  interpreter->push(Token(world.x));
  interpreter->push(Token(world.y));
}

// The order of these rows sets this family's names and positions in builtinName.
const Binding g_rows[] = {
    {L"toWorld", builtin_toWorld},
    {L"toScreen", builtin_toScreen},
    {L"isOnScreen", builtin_isOnScreen},
};

} // namespace

BindingRows coordinateBindings() { return rowsOf(g_rows); }

} // namespace bindings
