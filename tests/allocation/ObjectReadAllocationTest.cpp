// A page that sets an object of the selected world each frame through
// objectReadDict allocates nothing when its dictionary holds only keys the
// object takes: the object names itself for a warning only when it has one
// to say. Before, each read built the texts naming the object and the
// scopes that handed the dictionary over, fault or not.

#include "bindings/Bindings.h"
#include "framework/CorvaneDatabase.h"
#include "gui/PageFactory.h"
#include "support/AllocationCount.h"
#include "support/BuiltinCases.h"
#include "support/WorldBuiltinTest.h"
#include "world/World.h"

#include <vector>

namespace {

class ObjectReadAllocation : public worldtest::WorldBuiltinTest {
protected:
  ObjectReadAllocation()
      : WorldBuiltinTest(CorvaneDatabase::LOAD_OBSTACLES | CorvaneDatabase::LOAD_WORLDS) {}
};

TEST_F(ObjectReadAllocation, SteadyReadsOfValidKeysAllocateNothing) {
  testing::internal::CaptureStderr();
  const std::string selected = eval(L"demo: selectWorld");
  // The kinds the demo world lacks, added to its scene as a page would.
  const std::string added =
      eval(L"demoScene: (children: [(class: clipPlane: name: testClip:)"
           L" (class: heliCameraController: name: testHeli:) (class: tree: name: testTree:)])"
           L" objectReadDict");
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(selected, "");
  ASSERT_EQ(added, "");
  ASSERT_NE(corvaneDatabase()->worldManager().currentWorld(), nullptr);
  // The name and the dictionary, made once as a page's code keeps them: an
  // object of each kind, with the keys it takes without making anything
  // new. (A terrain remakes its height map from its data file on each read,
  // and an actor's controller, a path's curve and a water's lists are made
  // anew: those allocate by their nature.)
  static const wchar_t *const cases[] = {
      L"demoLight: (transform: (translation: [-40 100 30]))",
      L"demoLight: (transform: (translation: [1 2 3] axis: [0 1 0] angle: 0.5))",
      L"demoLight: (light: (ambient: [0.1 0.1 0.1 1] diffuse: [1 0.5 0 1]"
      L" specular: [1 1 1 1]))",
      L"demoLight: (name: demoLight: transform: (translation: [0 50 0])"
      L" light: (diffuse: [0.9 0.9 0.9 1]))",
      L"demoLight: ()",
      L"demoFog: (name: demoFog: color: [0.5 0.6 0.7 1] density: 0.2 start: 10 end: 80"
      L" transform: (translation: [0 1 0]))",
      L"demoGrid: (name: demoGrid: unitSize: [1 2 3] extents: 4 color: [1 0 0 1])",
      L"demoPath: (name: demoPath: transform: (translation: [0 0.5 0]))",
      L"demoPath: (format: (lineWidthStart: 0.5 lineWidthEnd: 0.8 steps: 6 alignment: xz:"
      L" renderPass: (color: [1 1 0 0.5] lit: false: depthFunction: less: blend: additive:)))",
      L"demoSky: (name: demoSky: skyBox: (left: demoSkyLeft: top: demoSkyTop:))",
      L"sea: (name: sea: tesselation: 6 transform: (translation: [0 -1.5 -30]))",
      L"leftPost: (name: leftPost: transform: (translation: [-5 1.5 0]))",
      L"avatar: (name: avatar: transform: (translation: [0 4 0]))",
      L"eye: (name: eye: transform: (translation: [0 7 14] axis: [1 0 0] angle: -25))",
      L"chase: (name: chase: target: demoPath:)",
      L"testClip: (name: testClip: plane: [0 1 0 -2] index: 1)",
      L"testHeli: (name: testHeli: transform: (translation: [0 20 0]))",
      L"testTree: (name: testTree: transform: (translation: [2 0 2]))",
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
