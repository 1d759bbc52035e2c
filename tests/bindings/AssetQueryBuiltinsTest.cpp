// Asset query builtins over the framework's database: name lists, existence
// tests, preloading, single queries and their failures.

#include "AssetBindingTestSupport.h"

#include "audio/Player.h"
#include "billboard/Billboard2DManager.h"
#include "framework/AssetManager.h"
#include "support/GLFixture.h"
#include "surface/PixelBuffer.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

using namespace bindingtest;
using quiptest::BuiltinCase;

namespace {

class AssetQueries : public AssetBindingTest {
protected:
  // Each name becomes a TextureSimple over an 8 by 8 RGB888 buffer in the database's texture
  // manager; it has no GL name until something loads it, as the touch test checks.
  void addTextures(std::initializer_list<const wchar_t *> names) {
    for (const wchar_t *name : names) {
      auto *pixels = new PixelBuffer;
      pixels->create(8, 8, PixelBuffer::RGB888);
      database->textureManager().addTexture(new TextureSimple(database, sym(name), pixels));
    }
  }
};

// A manager of the obstacle kind that holds a fixed list.
class ListedObstacles : public AssetManager {
public:
  bool contains(Symbol name) const override { return name == Symbol::intern(L"rock"); }
  // The names are pushed unsorted; the filter runs on that list and sorting comes last, which
  // gives the builtin its alphabetical result.
  container::Vector<Symbol> findNames(const String &filter) const override {
    container::Vector<Symbol> names;
    names.push(Symbol::intern(L"rock"));
    names.push(Symbol::intern(L"gate"));
    names.push(Symbol::intern(L"rockSlide"));
    filterSymbols(names, filter);
    sortSymbols(names);
    return names;
  }
};

// The maker the test installs for the obstacle kind; the database reference is not used.
AssetManager *makeListedObstacles(CorvaneDatabase &) { return new ListedObstacles; }

TEST_F(AssetQueries, NameListsAreFilteredInAnyCaseThenSorted) {
  addTextures({L"redGlow", L"blockRedSingle", L"ballShadow", L"blockBonusTeal"});
  CorvaneDatabase::setManagerMaker(CorvaneDatabase::OBSTACLES, makeListedObstacles);
  // Filter words split on spaces or commas, ignore case, and must all appear: "RED block" keeps
  // blockRedSingle but drops redGlow, which lacks block, and blockBonusTeal, which lacks red.
  static const BuiltinCase cases[] = {
      {L"framework: \"\" listAllTextures", "[ballShadow blockBonusTeal blockRedSingle redGlow]",
       ""},
      {L"framework: \"RED block\" listAllTextures", "[blockRedSingle]", ""},
      {L"framework: \"red,GLOW\" listAllTextures", "[redGlow]", ""},
      {L"framework: \"nothing\" listAllTextures", "[]", ""},
      // The kind's manager answers, whichever is installed.
      {L"framework: \"\" listAllObstacles", "[gate rock rockSlide]", ""},
      {L"framework: \"ROCK\" listAllObstacles", "[rock rockSlide]", ""},
      {L"framework: \"\" listAllWorlds", "[]", ""},
  };
  CHECK_CASES(cases);
  // The maker is a static setting of CorvaneDatabase, so it is cleared before the test ends.
  CorvaneDatabase::setManagerMaker(CorvaneDatabase::OBSTACLES, nullptr);
  // The names are executable symbols.
  quip::Token list = topOf(L"framework: \"\" listAllTextures");
  ASSERT_TRUE(list.isArray());
  EXPECT_FALSE(list.isExecutable());
  ASSERT_EQ(list.array().count(), 4u);
  EXPECT_TRUE(list.array()[0].isSymbol());
  EXPECT_TRUE(list.array()[0].isExecutable());
}

TEST_F(AssetQueries, PagesComeInTheFactorysOrderWithTheFiltersSwaps) {
  for (const wchar_t *name : {L"ant", L"bee", L"cat", L"dog", L"eel"})
    addPage(name);
  // The filter removes a name by swapping in the last one: ant fails and eel takes its place,
  // giving eel bee cat dog; eel and bee pass, cat fails and dog takes its place, then dog fails
  // and is dropped, leaving eel bee.
  static const BuiltinCase cases[] = {
      {L"\"\" listAllPages", "[ant bee cat dog eel]", ""},
      // "ant" goes first, and the last name takes its place.
      {L"\"e\" listAllPages", "[eel bee]", ""},
  };
  CHECK_CASES(cases);
}

TEST_F(AssetQueries, ExistenceTestsCreateNothing) {
  // The manager's count is taken before and after, so a query that made a placeholder for the
  // missing name would show up here.
  uint32_t before = database->billboard2DManager().count();
  static const BuiltinCase cases[] = {
      {L"framework: nothing: billboardExists", "'false'", ""},
      {L"framework: nothing: particleSystemExists", "'false'", ""},
      {L"framework: nothing: skeletonExists", "'false'", ""},
  };
  CHECK_CASES(cases);
  EXPECT_EQ(database->billboard2DManager().count(), before);
  EXPECT_FALSE(database->billboard2DManager().contains(sym(L"nothing")));
}

TEST_F(AssetQueries, TouchingTexturesLoadsThemAndAPlaceholderForAMissingName) {
  gltest::canvas();
  addTextures({L"solid"});
  auto *solid = static_cast<TextureSimple *>(database->textureManager().find(sym(L"solid")));
  // An empty list loads nothing: solid keeps GL name 0 and the manager still holds one texture.
  static const BuiltinCase cases[] = {
      {L"[] touchTextures", "", ""},
  };
  CHECK_CASES(cases);
  EXPECT_EQ(solid->existingGLName(), 0u);
  EXPECT_EQ(database->textureManager().count(), 1u);

  // Stderr is captured because loading the missing name prints a warning, checked below.
  testing::internal::CaptureStderr();
  // Element 1 of the wrong type is reported but the others are still loaded: solid gets a GL name,
  // and missing gets a placeholder texture that has one too.
  static const BuiltinCase loading[] = {
      {L"[solid: 5 missing:] touchTextures", "",
       "builtin_touchTextures: element 1 is no symbol: 5"},
  };
  CHECK_CASES(loading);
  std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("Texture missing not found"), std::string::npos) << warnings;
  EXPECT_NE(solid->existingGLName(), 0u);
  auto *missing = static_cast<TextureSimple *>(database->textureManager().find(sym(L"missing")));
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->placeholder());
  EXPECT_NE(missing->existingGLName(), 0u);
}

TEST_F(AssetQueries, PreloadingSkipsWhatItCannotFind) {
  addPage(L"shown");
  testing::internal::CaptureStderr();
  // The trailing 1 reaching the stack shows the script goes on after a page it cannot find.
  static const BuiltinCase cases[] = {
      {L"[shown: gone: shown:] touchPages 1", "1", "builtin_touchPages: no page named gone"},
      // No audio device: nothing loads and no name is looked for.
      {L"[a: \"b\"] touchSounds", "", "builtin_touchSounds: element 1 is no symbol: \"b\""},
      {L"[nothing:] touchSkeletons", "", ""},
  };
  CHECK_CASES(cases);
  testing::internal::GetCapturedStderr();
}

TEST_F(AssetQueries, WithTheAudioDeviceOpenAMissingSoundIsReported) {
  testing::internal::CaptureStderr();
  // Opening prints to stderr, which is captured and dropped; without a device the player is
  // destroyed before skipping so the singleton does not outlive the test.
  bool opened = audio::Player::instance().initialize();
  testing::internal::GetCapturedStderr();
  if (!opened) {
    audio::Player::destroyInstance();
    GTEST_SKIP() << "no audio device, not even the dummy one";
  }
  static const BuiltinCase cases[] = {
      {L"[gone:] touchSounds 1", "1", "builtin_touchSounds: no sound named gone"},
  };
  CHECK_CASES(cases);
  audio::Player::destroyInstance();
}

TEST_F(AssetQueries, SkeletonTimeTakesTheDatabaseFromTheTop) {
  // The database is on top and the skeleton beneath: a numeric database fails first and leaves
  // walk on the stack, while a numeric skeleton fails after both are popped.
  std::string database =
      typeCheck("builtin_skeletonTotalAnimationTime", "database", "5", "number", "symbol");
  std::string skeleton =
      typeCheck("builtin_skeletonTotalAnimationTime", "skeleton", "5", "number", "symbol");
  testing::internal::CaptureStderr();
  const BuiltinCase cases[] = {
      {L"walk: 5 skeletonTotalAnimationTime", "'walk'", database.c_str()},
      {L"5 framework: skeletonTotalAnimationTime", "", skeleton.c_str()},
      {L"walk: nowhere: skeletonTotalAnimationTime", "",
       "builtin_skeletonTotalAnimationTime: no database named nowhere"},
      // An undefined name measures the store's placeholder.
      {L"walk: framework: skeletonTotalAnimationTime", "0", ""},
  };
  CHECK_CASES(cases);
  testing::internal::GetCapturedStderr();
}

TEST_F(AssetQueries, TextIsMeasuredInANamedFont) {
  auto *font = new Font;
  font->setName(sym(L"plain"));
  font->setMetrics(10.0f, 12.0f, 9.0f, 4.0f);
  database->fontFactory().insert(font);
  // stringHeight gives the font's 12 whatever the text, and an empty string measures 0 wide.
  static const BuiltinCase cases[] = {
      {L"\"\" plain: stringWidth", "0", ""},
      {L"\"whatever\" plain: stringHeight", "12", ""},
      {L"\"text\" nofont: stringWidth", "", "builtin_stringWidth: no font named nofont"},
      {L"\"text\" nofont: stringHeight", "", "builtin_stringHeight: no font named nofont"},
  };
  CHECK_CASES(cases);
}

TEST_F(AssetQueries, UnknownDatabasesAndMissingWorldsFailAndPushNothing) {
  // A plain Database, not a CorvaneDatabase, is found by name but has no asset managers, hence the
  // "holds no assets" failure.
  Database::registerDatabase(new Database(sym(L"plainData"), String(L".")));
  static const BuiltinCase cases[] = {
      {L"nowhere: \"\" listAllTextures", "", "builtin_listAllTextures: no database named nowhere"},
      {L"plainData: \"\" listAllShapes", "",
       "builtin_listAllShapes: database plainData holds no assets"},
      {L"nowhere: a: billboardExists", "", "builtin_billboardExists: no database named nowhere"},
      {L"nowhere: refreshSkeletons", "", "builtin_refreshSkeletons: no database named nowhere"},
      // This program has no world library.
      {L"demo: selectWorld", "", "builtin_selectWorld: no worlds in this program"},
  };
  CHECK_CASES(cases);
}

} // namespace
