// Effect builtins: particle systems of the script database's definitions
// started at a screen point in a render group, and render groups cleared. A
// name the database lacks gets its factory's placeholder, reported once; a
// position that is not a finite number fails the call. The group is found
// before the effect is made, so a failed call leaves nothing.

#include "bindings/BindingRows.h"
#include "bindings/EngineTargets.h"
#include "bindings/NumberArguments.h"
#include "file/Database.h"
#include "framework/CorvaneDatabase.h"
#include "framework/Framework.h"
#include "framework/GameEngine.h"
#include "math/Color.h"
#include "math/KeyRead.h"
#include "math/Vector2.h"
#include "particle/ParticleSystem.h"
#include "particle/ParticleSystemDefinition.h"
#include "particle/ParticleSystemFactory.h"
#include "quip/Builtin.h"
#include "quip/Dictionary.h"
#include "video/RenderGroup.h"

namespace bindings {

namespace {

using quip::Interpreter;
using quip::Token;

// The new effect, or null after a report.
ParticleSystem *startEffect(Interpreter *interpreter, int *error, const char *function,
                            const Token &name, const Token &xpos, const Token &ypos) {
  Database *database = scriptDatabase(interpreter, error, function);
  if (!database)
    return nullptr;
  ParticleSystemFactory *factory = ParticleSystemFactory::of(*database);
  if (!factory) {
    quip::builtinError(interpreter, error, function,
                       String(L"database ") + database->name().text() +
                           L" holds no particle systems");
    return nullptr;
  }
  // A name the database lacks is said under the builtin's name.
  CallScope scope(function);
  return factory->definition(name.symbol())
      ->instantiate(math::Vector2(xpos.number(), ypos.number()), 0.0f);
}

bool popEffectCall(Interpreter *interpreter, int *error, const char *function, Token &name,
                   Token &xpos, Token &ypos) {
  return popFinite(interpreter, error, function, L"ypos", ypos) &&
         popFinite(interpreter, error, function, L"xpos", xpos) &&
         quip::popArgument(interpreter, error, function, L"name", quip::TYPE_SYMBOL, name);
}

void builtin_particleSystem(Interpreter *interpreter, int *error) {
  Token name, xpos, ypos;
  if (!popEffectCall(interpreter, error, __func__, name, xpos, ypos))
    return;
  video::RenderGroup *group = targetGroup(interpreter, error, __func__, nullptr);
  if (!group)
    return;
  if (ParticleSystem *effect = startEffect(interpreter, error, __func__, name, xpos, ypos))
    group->addRenderable(effect);
}

void builtin_particleSystemV(Interpreter *interpreter, int *error) {
  Token argsToken, name, xpos, ypos;
  if (!quip::popArgument(interpreter, error, __func__, L"args", quip::TYPE_DICTIONARY, argsToken) ||
      !popEffectCall(interpreter, error, __func__, name, xpos, ypos))
    return;
  const quip::Dictionary &args = argsToken.dictionary();
  CallScope scope(__func__);
  video::RenderGroup *group = targetGroup(interpreter, error, __func__, &args);
  if (!group)
    return;
  ParticleSystem *effect = startEffect(interpreter, error, __func__, name, xpos, ypos);
  if (!effect)
    return;
  math::readKey(args, SYM(L"color"), effect->color);
  group->addRenderable(effect);
}

void builtin_clearEffects(Interpreter *interpreter, int *error) {
  Token name;
  if (!quip::popArgument(interpreter, error, __func__, L"name", quip::TYPE_SYMBOL, name))
    return;
  if (video::RenderGroup *group = namedGroup(interpreter, error, __func__, name.symbol()))
    group->clear();
}

// These two cannot fail: with nothing to clear they do nothing.
void builtin_clearGameEffects(Interpreter *, int *) {
  if (framework::GameEngine *engine = framework::GameEngine::current())
    engine->renderGroup().clear();
}

void builtin_clearFrameworkEffects(Interpreter *, int *) {
  if (Framework::exists())
    Framework::instance()->frameworkGroup().clear();
}

const Binding g_rows[] = {
    {L"particleSystem", builtin_particleSystem},
    {L"particleSystemV", builtin_particleSystemV},
    {L"clearGameEffects", builtin_clearGameEffects},
    {L"clearFrameworkEffects", builtin_clearFrameworkEffects},
    {L"clearEffects", builtin_clearEffects},
};

} // namespace

BindingRows effectBindings() { return rowsOf(g_rows); }

} // namespace bindings
