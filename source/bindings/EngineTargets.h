#pragma once
// What the builtins that start effects share: the database whose factories
// a script uses, the current game engine and the render group that receives
// a new effect. Each lookup that finds nothing reports under the builtin's
// message name and answers null.

#include "math/Vector2.h"
#include "quip/Token.h"
#include "xstring/Symbol.h"

class Database;
class ViewTransform;
namespace framework {
class GameEngine;
}
namespace quip {
class Dictionary;
class Interpreter;
} // namespace quip
namespace video {
class RenderGroup;
}

namespace bindings {

// The database of the script's manager, else the current one.
Database *scriptDatabase(quip::Interpreter *interpreter, int *error, const char *function);

framework::GameEngine *currentEngine(quip::Interpreter *interpreter, int *error,
                                     const char *function);

video::RenderGroup *namedGroup(quip::Interpreter *interpreter, int *error, const char *function,
                               Symbol name);

// The group that "display" names when args holds it as a symbol, else the
// current game engine's.
video::RenderGroup *targetGroup(quip::Interpreter *interpreter, int *error, const char *function,
                                const quip::Dictionary *args);

// A screen point, each coordinate truncated toward zero to a whole pixel,
// in the transform's world.
math::Vector2 pixelToWorld(const ViewTransform &transform, float x, float y);

// An optional setting: null when absent or of another type.
const quip::Token *setting(const quip::Dictionary &args, Symbol key, quip::Type type);

} // namespace bindings
