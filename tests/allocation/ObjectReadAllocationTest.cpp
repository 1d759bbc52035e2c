// A page that sets an object of the selected world each frame through
// objectReadDict allocates nothing when its dictionary holds only keys the
// object takes: the object names itself for a warning only when it has one
// to say. Before, each read built the texts naming the object and the
// scopes that handed the dictionary over, fault or not.

#include "bindings/Bindings.h"
#include "bindings/WorldAccess.h"
#include "framework/CorvaneDatabase.h"
#include "gui/PageFactory.h"
#include "gui/SceneWorld.h"
#include "support/AllocationCount.h"
#include "support/BuiltinCases.h"
#include "support/FrameworkTestSupport.h"
#include "world/SceneObjects.h"
#include "world/World.h"

#include <vector>

namespace {

class ObjectReadAllocation : public quiptest::BuiltinTest {
protected:
  ObjectReadAllocation() {
    installSceneObjects();
    framework = new testing_support::TestFramework;
    Framework::setInstance(framework);
    bindings::registerFrameworkBuiltins(manager.builtins(), false);
    CorvaneDatabase *database = corvaneDatabase();
    database->setPath(String(CORVANE_SOURCE_DIR) + L"/data");
    testing::internal::CaptureStderr();
    database->loadAll(CorvaneDatabase::LOAD_WORLDS);
    testing::internal::GetCapturedStderr();
  }
  ~ObjectReadAllocation() override {
    testing_support::tearDownFramework();
    GUI::setSceneWorldFinder(nullptr);
    bindings::setWorldAccess(nullptr);
  }

  testing_support::TestFramework *framework = nullptr;
};

TEST_F(ObjectReadAllocation, SteadyReadsOfValidKeysAllocateNothing) {
  testing::internal::CaptureStderr();
  const std::string selected = eval(L"demo: selectWorld");
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(selected, "");
  ASSERT_NE(corvaneDatabase()->worldManager().currentWorld(), nullptr);
  // The name and the dictionary, made once as a page's code keeps them.
  static const wchar_t *const cases[] = {
      L"demoLight: (transform: (translation: [-40 100 30]))",
      L"demoLight: (transform: (translation: [1 2 3] axis: [0 1 0] angle: 0.5))",
      L"demoLight: (light: (ambient: [0.1 0.1 0.1 1] diffuse: [1 0.5 0 1]"
      L" specular: [1 1 1 1]))",
      L"demoLight: (name: demoLight: transform: (translation: [0 50 0])"
      L" light: (diffuse: [0.9 0.9 0.9 1]))",
      L"demoLight: ()",
  };
  const quip::Token *bound = manager.builtins().lookup(Symbol::intern(L"objectReadDict"));
  ASSERT_TRUE(bound && bound->isBuiltin());
  const quip::Builtin objectReadDict = bound->builtin();
  for (const wchar_t *arguments : cases) {
    SCOPED_TRACE(quiptest::utf8(String(arguments)));
    quip::Interpreter *interpreter = start(arguments);
    std::vector<quip::Token> values(interpreter->stackSize());
    for (size_t k = values.size(); k-- > 0;)
      interpreter->pop(values[k]);
    int failed = 0;
    auto call = [&] {
      for (const quip::Token &value : values)
        interpreter->push(value);
      objectReadDict(interpreter, &failed);
    };
    for (int k = 0; k < 3; ++k)
      call();
    testing::internal::CaptureStderr();
    allocationCount = 0;
    allocationCounting = true;
    for (int k = 0; k < 100; ++k)
      call();
    allocationCounting = false;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(allocationCount, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(said, "");
    EXPECT_EQ(interpreter->stackSize(), 0u);
  }
}

} // namespace
