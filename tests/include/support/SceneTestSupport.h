#pragma once
// A test framework (for the language's builtins and the script manager)
// with the doubles' makers, a world without a database, and dictionaries
// from script text.

#include "SceneDoubles.h"
#include "quip/Array.h"
#include "quip/Parser.h"
#include "quip/ScriptManager.h"
#include "support/FrameworkTestSupport.h"
#include "world/World.h"

namespace scene_doubles {

class SceneTest : public testing_support::FrameworkTest {
protected:
  quip::Dictionary dictionaryOf(const wchar_t *source) {
    quip::ScriptManager &scripts = framework->scriptManager();
    quip::Token value =
        scripts.finish(scripts.spawn(quip::translate(String(source), String(L"test"))));
    EXPECT_TRUE(value.isDictionary()) << narrow(value.toReportString());
    return value.isDictionary() ? value.dictionary() : quip::Dictionary();
  }
  // The object the factory builds from the text.
  game::Object3D *build(const wchar_t *source) {
    return game::ObjectFactory::instance()->create(&world, dictionaryOf(source));
  }
  static Symbol sym(const wchar_t *t) { return Symbol::intern(t); }
  // Takes "children" and "components" out of every dictionary the value
  // reaches, so that a dictionary a test put inside itself lets its body go.
  static void breakLoops(quip::Dictionary d) {
    for (Symbol key : {sym(L"children"), sym(L"components")}) {
      const quip::Token *found = d.lookup(key);
      if (!found)
        continue;
      quip::Token held = *found;
      d.remove(key);
      if (!held.isArray())
        continue;
      for (uint32_t i = 0; i < held.array().count(); ++i)
        if (held.array()[i].isDictionary())
          breakLoops(held.array()[i].dictionary());
    }
  }

  DoubleMakers makers;
  World world{nullptr, Symbol::intern(L"test"), String(L"test")};
};

} // namespace scene_doubles
