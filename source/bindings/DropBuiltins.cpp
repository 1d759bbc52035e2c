// Drop builtins: a drop of the script database's definitions starts at a
// screen point in the current game engine's render group, or, with dropV's
// settings, in world space, flying to a destination, with its own text and
// colour, in a group named by "display". A setting of another type counts
// as absent; a position that is not a finite number fails the call. What the
// drop needs is found before it is made, so a failed call leaves nothing
// behind.

#include "bindings/BindingRows.h"
#include "bindings/EngineTargets.h"
#include "bindings/NumberArguments.h"
#include "file/Database.h"
#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "math/Color.h"
#include "math/KeyRead.h"
#include "math/Vector2.h"
#include "particle/Drop.h"
#include "particle/DropDefinition.h"
#include "particle/DropFactory.h"
#include "quip/Builtin.h"
#include "quip/Dictionary.h"
#include "text/FormattedText.h"
#include "video/RenderGroup.h"

namespace bindings {

namespace {

using quip::Interpreter;
using quip::Token;

struct DropCall {
  Token name, xpos, ypos;
};

bool popDropCall(Interpreter *interpreter, int *error, const char *function, DropCall &call) {
  return popFinite(interpreter, error, function, L"ypos", call.ypos) &&
         popFinite(interpreter, error, function, L"xpos", call.xpos) &&
         quip::popArgument(interpreter, error, function, L"name", quip::TYPE_SYMBOL, call.name);
}

DropDefinition *dropDefinition(Interpreter *interpreter, int *error, const char *function,
                               Symbol name) {
  Database *database = scriptDatabase(interpreter, error, function);
  if (!database)
    return nullptr;
  DropFactory *factory = DropFactory::of(*database);
  DropDefinition *definition = factory ? factory->find(name) : nullptr;
  if (!definition)
    quip::builtinError(interpreter, error, function,
                       String(L"no drop named ") + name.text() + L" in database " +
                           database->name().text());
  return definition;
}

void builtin_drop(Interpreter *interpreter, int *error) {
  DropCall call;
  if (!popDropCall(interpreter, error, __func__, call))
    return;
  DropDefinition *definition = dropDefinition(interpreter, error, __func__, call.name.symbol());
  if (!definition)
    return;
  video::RenderGroup *group = targetGroup(interpreter, error, __func__, nullptr);
  if (!group)
    return;
  group->addRenderable(
      definition->instantiate(math::Vector2(call.xpos.number(), call.ypos.number())));
}

void builtin_dropV(Interpreter *interpreter, int *error) {
  Token argsToken;
  if (!quip::popArgument(interpreter, error, __func__, L"args", quip::TYPE_DICTIONARY, argsToken))
    return;
  DropCall call;
  if (!popDropCall(interpreter, error, __func__, call))
    return;
  const quip::Dictionary &args = argsToken.dictionary();
  DropDefinition *definition = dropDefinition(interpreter, error, __func__, call.name.symbol());
  if (!definition)
    return;
  CallScope scope(__func__);
  bool inWorldSpace = false;
  math::readKey(args, SYM(L"inWorldSpace"), inWorldSpace);
  framework::GameEngine *engine = nullptr;
  if (inWorldSpace && !(engine = currentEngine(interpreter, error, __func__)))
    return;
  video::RenderGroup *group = targetGroup(interpreter, error, __func__, &args);
  if (!group)
    return;
  float xpos = call.xpos.number();
  float ypos = call.ypos.number();
  math::Vector2 destination(xpos, ypos);
  if (!finiteSetting(interpreter, error, __func__, args, SYM(L"destX"), destination.x) ||
      !finiteSetting(interpreter, error, __func__, args, SYM(L"destY"), destination.y))
    return;

  Drop *drop = definition->instantiate(math::Vector2(xpos, ypos));
  drop->inWorldSpace = inWorldSpace;
  if (inWorldSpace) {
    math::Vector2 start = pixelToWorld(engine->viewTransform(), xpos, ypos);
    drop->start = start;
    drop->position = start;
  }
  if (inWorldSpace)
    destination = pixelToWorld(engine->viewTransform(), destination.x, destination.y);
  drop->target = destination;
  // A definition that shows no text has none to replace.
  if (const Token *text = setting(args, SYM(L"text"), quip::TYPE_STRING))
    if (drop->text())
      drop->text()->setText(text->string());
  math::readKey(args, SYM(L"color"), drop->color);
  group->addRenderable(drop);
}

const Binding g_rows[] = {
    {L"drop", builtin_drop},
    {L"dropV", builtin_dropV},
};

} // namespace

BindingRows dropBindings() { return rowsOf(g_rows); }

} // namespace bindings
