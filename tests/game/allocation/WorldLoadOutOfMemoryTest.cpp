// A world that a script selects and whose file cannot be loaded for want of
// memory stops that script with a report naming the file, and is let go:
// it stays unloaded, and a later selection loads it. The global allocation
// functions are replaced for this program (support/AllocationCounter.h in
// GameFrameAllocationTest.cpp), refusing the large requests when asked.

#include "bindings/Bindings.h"
#include "bindings/WorldAccess.h"
#include "framework/CorvaneDatabase.h"
#include "gui/SceneWorld.h"
#include "support/AllocationCount.h"
#include "support/BuiltinCases.h"
#include "support/FrameworkTestSupport.h"
#include "support/TempFolder.h"
#include "world/SceneObjects.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WorldLoadOutOfMemory : public quiptest::BuiltinTest {
protected:
  WorldLoadOutOfMemory() {
    installSceneObjects();
    framework = new testing_support::TestFramework;
    Framework::setInstance(framework);
    bindings::registerFrameworkBuiltins(manager.builtins(), false);
    folder.write("config/worlds.!", "[ (name: big: path: \"worlds/big\") ]\n");
    // An empty world, padded past the size refused.
    folder.write("worlds/big/world.!", "( )\n" + std::string(std::size_t(1) << 20, ' '));
    CorvaneDatabase *database = corvaneDatabase();
    database->setPath(folder.wide());
    testing::internal::CaptureStderr();
    database->loadAll(CorvaneDatabase::LOAD_WORLDS);
    testing::internal::GetCapturedStderr();
  }
  ~WorldLoadOutOfMemory() override {
    testing_support::tearDownFramework();
    GUI::setSceneWorldFinder(nullptr);
    bindings::setWorldAccess(nullptr);
  }

  testing_support::TempFolder folder;
  testing_support::TestFramework *framework = nullptr;
};

} // namespace

TEST_F(WorldLoadOutOfMemory, TheScriptIsStoppedNamingTheWorldsFile) {
  WorldManager &worlds = corvaneDatabase()->worldManager();
  const Symbol big = Symbol::intern(L"big");
  Outcome outcome;
  allocationRefusedFrom = std::size_t(1) << 20;
  outcome = run(L"big: selectWorld \"never\"");
  allocationRefusedFrom = 0;
  EXPECT_EQ(outcome.stack, "");
  EXPECT_EQ(outcome.errors, "Script \"script\" stopped: Out of memory loading " +
                                folder.path("worlds/big/world.!"));
  EXPECT_FALSE(worlds.isLoaded(big));
  EXPECT_EQ(worlds.currentWorld(), nullptr);
  manager.haltAll();
  manager.removeFinished();

  // With room, the same selection loads it.
  testing::internal::CaptureStderr();
  outcome = run(L"big: selectWorld \"after\"");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome.stack, "\"after\"");
  EXPECT_TRUE(worlds.isLoaded(big));
  ASSERT_NE(worlds.currentWorld(), nullptr);
  EXPECT_EQ(worlds.currentWorld()->name(), big);
}
