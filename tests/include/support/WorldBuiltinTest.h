#pragma once
// Builtin tests over the data tree's worlds: the scene objects' makers
// installed, a test framework with the framework builtins, and the
// database loaded with the parts asked for (what the load prints is
// swallowed). The teardown forgets the world access it set up.

#include "bindings/Bindings.h"
#include "bindings/WorldAccess.h"
#include "framework/CorvaneDatabase.h"
#include "gui/SceneWorld.h"
#include "support/BuiltinCases.h"
#include "support/FrameworkTestSupport.h"
#include "world/SceneObjects.h"

#include <gtest/gtest.h>

namespace worldtest {

class WorldBuiltinTest : public quiptest::BuiltinTest {
protected:
  explicit WorldBuiltinTest(uint32_t parts) {
    installSceneObjects();
    framework = new testing_support::TestFramework;
    Framework::setInstance(framework);
    bindings::registerFrameworkBuiltins(manager.builtins(), false);
    CorvaneDatabase *database = corvaneDatabase();
    database->setPath(String(CORVANE_SOURCE_DIR) + L"/data");
    testing::internal::CaptureStderr();
    database->loadAll(parts);
    testing::internal::GetCapturedStderr();
  }
  ~WorldBuiltinTest() override {
    testing_support::tearDownFramework();
    GUI::setSceneWorldFinder(nullptr);
    bindings::setWorldAccess(nullptr);
  }

  testing_support::TestFramework *framework = nullptr;
};

} // namespace worldtest
