/*
 * Finds what the effect builtins act on: the script's database, falling back to the current one,
 * the current game engine, and a render group chosen by an optional "display" symbol. Each failed
 * lookup raises a builtin error and yields null, so a caller only has to return. It also maps a
 * screen point to world space through whole pixels and reads optional typed settings.
 */
#include "bindings/EngineTargets.h"

#include "camera/ViewTransform.h"
#include "file/Database.h"
#include "framework/GameEngine.h"
#include "quip/Builtin.h"
#include "quip/Dictionary.h"
#include "video/RenderGroup.h"

#include <cmath>
#include <cstdint>

namespace bindings {

Database *scriptDatabase(quip::Interpreter *interpreter, int *error, const char *function) {
  Database *database = interpreter->database();
  if (!database)
    database = Database::current();
  if (!database)
    quip::builtinError(interpreter, error, function, L"no database");
  return database;
}

framework::GameEngine *currentEngine(quip::Interpreter *interpreter, int *error,
                                     const char *function) {
  framework::GameEngine *engine = framework::GameEngine::current();
  if (!engine)
    quip::builtinError(interpreter, error, function, L"no game engine is current");
  return engine;
}

video::RenderGroup *namedGroup(quip::Interpreter *interpreter, int *error, const char *function,
                               Symbol name) {
  video::RenderGroup *group = video::RenderGroupTable::instance().find(name);
  if (!group)
    quip::builtinError(interpreter, error, function,
                       String(L"no render group named ") + name.text());
  return group;
}

video::RenderGroup *targetGroup(quip::Interpreter *interpreter, int *error, const char *function,
                                const quip::Dictionary *args) {
  // A "display" of another type counts as absent and falls to the engine's group, but a symbol
  // naming no group fails the call.
  if (args)
    if (const quip::Token *display = setting(*args, SYM(L"display"), quip::TYPE_SYMBOL))
      return namedGroup(interpreter, error, function, display->symbol());
  framework::GameEngine *engine = currentEngine(interpreter, error, function);
  return engine ? &engine->renderGroup() : nullptr;
}

namespace {

// Out of range clamps, NaN is 0.
int truncated(float value) {
  if (std::isnan(value))
    return 0;
  if (value <= -2147483648.0f)
    return INT32_MIN;
  // 2147483520 is the largest float below 2^31, so int() cannot overflow: 3e9 becomes 2147483520.
  // int() truncates toward zero, so -3.7 becomes -3.
  if (value >= 2147483520.0f)
    return 2147483520;
  return int(value);
}

} // namespace

math::Vector2 pixelToWorld(const ViewTransform &transform, float x, float y) {
  return transform.screenToWorld(math::Vector2i(truncated(x), truncated(y)));
}

const quip::Token *setting(const quip::Dictionary &args, Symbol key, quip::Type type) {
  const quip::Token *value = args.lookupTyped(key, type);
  return value && value->type() == type ? value : nullptr;
}

} // namespace bindings
