/*
 * Checks how a GameEngine saves its options, registers its render group, holds still when paused
 * and is deleted as the current engine. Root points the current database at a fresh temporary
 * folder, so each test reads back the files it wrote there. OptionsEngine and the local engine
 * types override writeOptions or backgroundColor to give the saving code known content. Each test
 * builds a Scene before anything else.
 */
#include "framework/GameEngine.h"
#include "framework/CorvaneDatabase.h"
#include "quip/ScriptManager.h"
#include "support/SaveUnderLimit.h"
#include "support/ShellTestSupport.h"
#include "support/TempFolder.h"
#include "video/RenderGroup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace framework;
using namespace shelltest;
using testing_support::TempFolder;

namespace {

// Reads the file byte by byte in binary mode; a file that cannot be opened gives an empty string,
// so a missing file fails the comparisons instead of crashing.
std::string contentsOf(const std::string &path) {
  std::string text;
  if (FILE *f = fopen(path.c_str(), "rb")) {
    for (int c; (c = fgetc(f)) != EOF;)
      text += char(c);
    fclose(f);
  }
  return text;
}

// The current database rooted in a fresh folder.
struct Root {
  TempFolder dir;
  // The TempFolder member is built before this body runs, so its path already exists when the
  // database is pointed at it.
  Root() { Database::current()->setPath(String(dir.path().c_str())); }
};

// Counts update calls through a reference, so the test's int must outlive the group that owns the
// Counter.
struct Counter : video::RenderableObject {
  explicit Counter(int &updates) : updates(updates) {}
  void update(float) override { ++updates; }
  void render(video::Canvas &) override {}
  int &updates;
};

class OptionsEngine : public GameEngine {
public:
  OptionsEngine() : GameEngine(Symbol::intern(L"racer")) {}
  void writeOptions(quip::Dictionary &options) override {
    // Writes one known key, "laps", which the test then searches for in the saved text.
    options.set(Symbol::intern(L"laps"), quip::Token(3.0f));
  }
};

} // namespace

TEST(GameEngine, NullEngineWritesItsOptionsInTheDatabaseRoot) {
  Scene scene(0, false);
  Root root;
  NullEngine engine;
  EXPECT_EQ(narrow(engine.name().toString()), "null");
  // A NullEngine stays inactive after activate, unlike OptionsEngine below.
  engine.activate();
  EXPECT_FALSE(engine.isActive());
  engine.loadOptions();
  std::string text = contentsOf(root.dir.path("options.!"));
  // rfind with position 0 can only match at the start, so this is a starts-with check; the file
  // text is printed on failure.
  EXPECT_EQ(text.rfind("% Game options for null\n\n", 0), 0u) << text;
  // The whole file is the header line, a blank line, the text of an empty dictionary token and one
  // final newline.
  EXPECT_EQ(text, "% Game options for null\n\n" +
                      narrow(quip::Token(quip::Dictionary()).toString()) + "\n");
  // A second load reads the file it wrote and leaves it alone.
  engine.loadOptions();
  EXPECT_EQ(contentsOf(root.dir.path("options.!")), text);
}

TEST(GameEngine, OptionsGoToTheEngineConfigFolder) {
  Scene scene(0, false);
  Root root;
  OptionsEngine engine;
  // No "/engineConfig" folder: the options are not saved, with a warning.
  StderrCapture log;
  engine.activate();
  std::string warning = log.finish();
  EXPECT_TRUE(engine.isActive());
  // Activating without the "engineConfig" folder still activates the engine; the failed save shows
  // only as a warning naming the full path.
  EXPECT_NE(warning.find("WARNING"), std::string::npos) << warning;
  EXPECT_NE(warning.find("Cannot save " + root.dir.path("engineConfig/options.!")),
            std::string::npos)
      << warning;

  // Once the folder exists, the same options save without a warning.
  ASSERT_EQ(mkdir(root.dir.path("engineConfig").c_str(), 0700), 0);
  engine.saveOptions();
  std::string text = contentsOf(root.dir.path("engineConfig/options.!"));
  EXPECT_EQ(text.rfind("% Game options for racer\n\n", 0), 0u) << text;
  EXPECT_NE(text.find("laps"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\n');

  engine.addPageSet(Symbol::intern(L"hud"));
  EXPECT_EQ(engine.pageSetCount(), 1u);
  // Deactivating drops every page set added while the engine was active.
  engine.deactivate();
  EXPECT_EQ(engine.pageSetCount(), 0u);
  EXPECT_FALSE(engine.isActive());
}

TEST(GameEngine, PausedEngineHoldsStill) {
  Scene scene(0, false);
  GameEngine engine(Symbol::intern(L"paused"));
  // Constructing the engine registers its render group in the table under the engine's name.
  EXPECT_EQ(video::RenderGroupTable::instance().table().get(engine.name()), &engine.renderGroup());
  int updates = 0;
  engine.renderGroup().addRenderable(new Counter(updates));
  engine.update(0.1f);
  EXPECT_EQ(updates, 1);
  // Pausing the framework stops updates from reaching the renderables: the count goes 1, stays 1
  // while paused, then reaches 2 after unpausing.
  scene.framework->setPaused(true);
  engine.update(0.1f);
  EXPECT_EQ(updates, 1);
  scene.framework->setPaused(false);
  engine.update(0.1f);
  EXPECT_EQ(updates, 2);
  engine.reset();
  EXPECT_EQ(engine.renderGroup().size(), 0u);
}

TEST(GameEngine, CurrentEngineIsDeletedWithItsGroup) {
  Scene scene(0, false);
  struct Blue : GameEngine {
    Blue() : GameEngine(Symbol::intern(L"blue")) {}
    math::Color backgroundColor() const override { return math::Color(0.0f, 0.0f, 1.0f, 1.0f); }
  };
  // The engine is handed over as a heap object and later destroyed by deleteCurrent.
  GameEngine::setCurrent(new Blue);
  EXPECT_EQ(narrow(GameEngine::current()->name().toString()), "blue");
  GameEngine::deleteCurrent();
  EXPECT_EQ(GameEngine::current(), nullptr);
  // Deleting the current engine also removes its render group's entry from the table.
  EXPECT_FALSE(video::RenderGroupTable::instance().table().contains(Symbol::intern(L"blue")));
}

TEST(GameEngine, OptionsCutShortKeepTheOldFile) {
  struct WordyEngine : GameEngine {
    WordyEngine() : GameEngine(Symbol::intern(L"wordy")) {}
    void writeOptions(quip::Dictionary &options) override {
      // A 4000-character note makes the options text far longer than the 1024 given to the helper
      // below.
      options.set(Symbol::intern(L"notes"), quip::Token(String(std::wstring(4000, L'n').c_str())));
    }
  };
  Scene scene(0, false);
  Root root;
  std::string folder = root.dir.path("engineConfig");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  WordyEngine engine;
  // The helper gets the folder, the options file, the text it held before and the save action, and
  // checks that a cut-short save leaves that earlier file whole.
  testing_support::expectSaveFailsWhole(folder, folder + "/options.!", "% old options\n",
                                        [&] {
                                          engine.saveOptions();
                                          return false;
                                        },
                                        {1024, false, true});
}
