// The world builtins over the data tree's demo world: listed, selected once
// however often asked, left unselected by an unlisted name, and its objects
// described and changed by dictionaries.

#include "bindings/Bindings.h"
#include "framework/CorvaneDatabase.h"
#include "game/Object3D.h"
#include "gui/PageFactory.h"
#include "quip/Dictionary.h"
#include "quip/Parser.h"
#include "support/BuiltinCases.h"
#include "support/WorldBuiltinTest.h"
#include "world/World.h"

using quiptest::BuiltinCase;

namespace {

class WorldBuiltins : public worldtest::WorldBuiltinTest {
protected:
  WorldBuiltins() : WorldBuiltinTest(CorvaneDatabase::LOAD_WORLDS) {}
  WorldManager &worlds() { return corvaneDatabase()->worldManager(); }
};

TEST_F(WorldBuiltins, TheDemoWorldIsListedAndSelectedOnce) {
  static const BuiltinCase listed[] = {
      {L"framework: \"\" listAllWorlds", "[demo]", ""},
      {L"framework: \"DEM\" listAllWorlds", "[demo]", ""},
      {L"framework: \"other\" listAllWorlds", "[]", ""},
  };
  CHECK_CASES(listed);
  EXPECT_FALSE(worlds().isLoaded(Symbol::intern(L"demo")));

  EXPECT_EQ(eval(L"demo: selectWorld"), "");
  World *demo = worlds().currentWorld();
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(demo->name(), Symbol::intern(L"demo"));
  // Selected again, it is not read again: what changed stays.
  demo->setDebugDraw(true);
  EXPECT_EQ(eval(L"demo: selectWorld"), "");
  EXPECT_EQ(worlds().currentWorld(), demo);
  EXPECT_TRUE(demo->debugDraw());

  EXPECT_EQ(eval(L"nowhere: selectWorld"), "");
  EXPECT_EQ(worlds().currentWorld(), nullptr);
  EXPECT_TRUE(worlds().isLoaded(Symbol::intern(L"demo")));
}

TEST_F(WorldBuiltins, AnObjectOfTheSelectedWorldIsDescribedAndChanged) {
  static const BuiltinCase unselected[] = {
      {L"demoScene: objectWriteDict", "", "builtin_objectWriteDict: no world is selected"},
      {L"demoScene: () objectReadDict", "", "builtin_objectReadDict: no world is selected"},
  };
  CHECK_CASES(unselected);

  eval(L"demo: selectWorld");
  static const BuiltinCase cases[] = {
      {L"demoScene: objectWriteDict class: lookup", "'graph'", ""},
      {L"nothing: objectWriteDict", "",
       "builtin_objectWriteDict: no object named nothing in world demo"},
      {L"nothing: () objectReadDict", "",
       "builtin_objectReadDict: no object named nothing in world demo"},
      // A changed key, read back.
      {L"demoScene: demoScene: objectWriteDict dup"
       L" transform: (translation: [1 2 3]) insert objectReadDict"
       L" demoScene: objectWriteDict transform: lookup translation: lookup",
       "[1 2 3]", ""},
  };
  CHECK_CASES(cases);
  game::Object3D *scene = *worlds().currentWorld()->objects().lookup(Symbol::intern(L"demoScene"));
  EXPECT_EQ(scene->transform().translation.y, 2.0f);
}

} // namespace

namespace {

// A dictionary a script hands to an object is the script's: what is wrong in
// it, and in the children it makes, is said under the builtin, inside the
// file of the script where one is being read; never under the world's file
// the object was first read from (as it was before).
TEST_F(WorldBuiltins, AHandedDictionaryIsSaidUnderTheBuiltinNotTheWorldsFile) {
  eval(L"demo: selectWorld");
  const std::string direct = quiptest::captureErrors([&] {
    eval(L"demoLight: (transform: [[1]] children: [(class: fog: name: madeFog: transform: 7)])"
         L" objectReadDict");
  });
  // A page script, read as its file is.
  const std::string fromPage = quiptest::captureErrors([&] {
    GUI::PageFactory::instance()->loadPages(
        String(L"pages/handed.!"),
        quip::Token(quip::translate(String(L"demoFog: (transform: 5) objectReadDict ()"),
                                    String(L"pages/handed.!")),
                    true));
  });
  const struct {
    const std::string &said;
    const char *line;
  } cases[] = {
      {direct, "\nobjectReadDict: light demoLight: \"transform\" is not a dictionary: [[1]]"},
      {direct, "\nobjectReadDict: fog madeFog: \"transform\" is not a dictionary: 7"},
      {fromPage,
       "\npages/handed.!: objectReadDict: fog demoFog: \"transform\" is not a dictionary: 5"},
  };
  for (const auto &c : cases)
    EXPECT_NE(c.said.find(c.line), std::string::npos) << c.said;
  EXPECT_EQ((direct + fromPage).find("world.!"), std::string::npos) << direct << fromPage;
  // Once the builtin is done, a read of the object names the world's file.
  quip::Dictionary wrong;
  wrong.set(Symbol::intern(L"transform"), quip::Token(5.0f));
  game::Object3D *light = *worlds().currentWorld()->objects().lookup(Symbol::intern(L"demoLight"));
  const std::string own = quiptest::captureErrors([&] { light->read(wrong); });
  EXPECT_NE(own.find("world.!: light demoLight: \"transform\""), std::string::npos) << own;
}

} // namespace
