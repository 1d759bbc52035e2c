// What a world's author can get wrong in the shape of a scene: an object
// that holds itself, nesting without end, and keys holding values of the
// wrong type. Each is refused with one warning naming the world's file,
// the object and the key, and the rest of the scene is built.

#include "support/SceneTestSupport.h"

#include "game/Component.h"
#include "game/TreeObject.h"
#include "scene/Graph.h"
#include "scene/Grid.h"
#include "world/Actor.h"
#include "world/SceneObjects.h"

#include <functional>
#include <memory>
#include <string>

using namespace scene_doubles;

namespace {

class WorldMistakes : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    installSceneObjects();
  }
};

size_t occurrences(const std::string &text, const std::string &part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Levels of children below the object, following the first child.
uint32_t depthOf(const game::Object3D &object) {
  uint32_t depth = 0;
  for (const game::Object3D *at = &object; at->childCount() > 0; at = at->childAt(0))
    ++depth;
  return depth;
}

} // namespace

// The script's last value is the scene entry; the loops are made with
// "insert", which stores a dictionary inside itself.
TEST_F(WorldMistakes, AnObjectThatHoldsItselfIsRefusedAtAnyDepth) {
  struct Case {
    const char *name;
    const wchar_t *source;
    const char *warning;
    std::function<bool(game::Object3D &)> built;
  };
  const Case cases[] = {
      {"its own child", L"l: (class: light: name: l:) def l children: [l] insert l",
       "test/world.!: object l (child 0 of l) is itself or an object that holds it",
       [](game::Object3D &o) { return o.childCount() == 0; }},
      {"its grandchild",
       L"a: (class: light: name: a:) def b: (class: fog: name: b: children: [a]) def "
       L"a children: [b] insert a",
       "test/world.!: object a (child 0 of b) is itself or an object that holds it",
       [](game::Object3D &o) { return o.childCount() == 1 && o.childAt(0)->childCount() == 0; }},
      {"beside a sibling that is made",
       L"l: (class: light: name: l:) def l children: [(class: fog: name: f:) l] insert l",
       "test/world.!: object l (child 1 of l) is itself or an object that holds it",
       [](game::Object3D &o) { return o.childCount() == 1; }},
      {"a component's child",
       L"c: (class: worldGeometry: type: sphere: name: c:) def c children: [c] insert "
       L"(class: actor: name: hero: components: [c])",
       "test/world.!: actor hero: component c: child 0 is itself or a component that holds it",
       [](game::Object3D &o) {
         auto &actor = dynamic_cast<Actor &>(o);
         return actor.componentCount() == 1 && actor.componentAt(0)->childCount() == 0;
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    quip::Dictionary entry = dictionaryOf(c.source);
    testing::internal::CaptureStderr();
    std::unique_ptr<game::Object3D> object(game::ObjectFactory::instance()->create(&world, entry));
    std::string log = testing::internal::GetCapturedStderr();
    breakLoops(entry);
    ASSERT_NE(object, nullptr) << log;
    EXPECT_EQ(occurrences(log, c.warning), 1u) << log;
    EXPECT_EQ(occurrences(log, "WARNING"), 1u) << log;
    EXPECT_TRUE(c.built(*object));
    object->detach();
  }
}

TEST_F(WorldMistakes, ASceneThatHoldsItselfIsBuiltOnceAndDrawn) {
  quip::Dictionary file = dictionaryOf(L"s: (name: s:) def l: (class: light: name: l:) def "
                                       L"l children: [s l] insert s children: [l] insert "
                                       L"(scene: s)");
  testing::internal::CaptureStderr();
  world.read(file);
  std::string log = testing::internal::GetCapturedStderr();
  breakLoops(file.lookup(sym(L"scene"))->dictionary());
  ASSERT_EQ(world.sceneGraph()->childCount(), 1u);
  EXPECT_EQ(world.sceneGraph()->childAt(0)->childCount(), 0u);
  EXPECT_EQ(occurrences(log, "holds it"), 2u) << log;
}

// A chain 150 levels deep: the first 100 levels below the root are made and
// the rest is refused in one warning.
TEST_F(WorldMistakes, NestingIsCutBelowItsLimitWithOneWarning) {
  const wchar_t *chain = L"d: (class: light:) def n: 0 def "
                         L"grow: { d: (class: light: children: [d]) def n: 1 += n 150 < { grow } "
                         L"if } def grow ";
  {
    testing::internal::CaptureStderr();
    std::unique_ptr<game::Object3D> object(build((String(chain) + L"d").c_str()));
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(depthOf(*object), game::Object3D::MaxNesting);
    EXPECT_EQ(occurrences(log, "would be nested 101 levels below the scene, more than 100; not "
                               "made"),
              1u)
        << log;
  }
  {
    testing::internal::CaptureStderr();
    world.read(dictionaryOf((String(chain) + L"(scene: (children: [d]))").c_str()));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(depthOf(*world.sceneGraph()), game::Object3D::MaxNesting);
    EXPECT_EQ(occurrences(log, "test/world.!: object (child 0 of light)"), 1u) << log;
  }
  {
    testing::internal::CaptureStderr();
    std::unique_ptr<game::Object3D> actor(
        build(L"c: (class: worldGeometry: type: sphere:) def n: 0 def "
              L"grow: { c: (class: worldGeometry: type: sphere: children: [c]) def n: 1 += n 150 < "
              L"{ grow } if } def grow (class: actor: name: deep: components: [c])"));
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(actor, nullptr);
    const game::Component *at = dynamic_cast<Actor &>(*actor).componentAt(0);
    uint32_t levels = 1;
    for (; at->childCount() > 0; at = at->childAt(0))
      ++levels;
    EXPECT_EQ(levels, game::Component::MaxNesting);
    EXPECT_EQ(occurrences(log, "would be nested 101 levels below its object, more than 100"), 1u)
        << log;
    actor->detach();
  }
}

// Each value of the wrong type, shape or sign is refused with one warning
// naming the file, the object and the key; the object is still made.
TEST_F(WorldMistakes, AKeyOfTheWrongTypeIsWarnedAboutOnce) {
  struct Case {
    const wchar_t *source;
    const char *warning;
    // Other warnings of the case: a terrain here has no data file.
    size_t others = 0;
  };
  const Case cases[] = {
      {L"(class: light: name: l: children: 5)",
       "test/world.!: light l: \"children\" is not an array: 5; not read"},
      {L"(class: light: name: 5)", "test/world.!: Object: \"name\" is not a symbol: 5; not read"},
      {L"(class: light: name: l: transform: [1 2 3])",
       "test/world.!: light l: \"transform\" is not a dictionary: [1 2 3]; not read"},
      {L"(class: light: name: l: light: 5)",
       "test/world.!: Light l: \"light\" is not a dictionary: 5; not read"},
      {L"(class: light: name: l: light: (ambient: [1 1]))",
       "test/world.!: Light l: \"ambient\" is not four numbers: [1 1]; not read"},
      {L"(class: grid: name: g: extents: -1)",
       "test/world.!: Grid g: \"extents\" of -1 are below 0; kept 10"},
      {L"(class: grid: name: g: extents: wide:)",
       "test/world.!: Grid g: \"extents\" is not a number: 'wide'; not read"},
      {L"(class: grid: name: g: unitSize: [1 2])",
       "test/world.!: Grid g: \"unitSize\" is not three numbers: [1 2]; not read"},
      {L"(class: grid: name: g: unitSize: [1 0 1])",
       "test/world.!: Grid g: \"unitSize\" of 1 0 1 is not above 0 in each part; not read"},
      {L"(class: fog: name: f: density: -0.5)",
       "test/world.!: Fog f: a \"density\" of -0.5 is not 0 or above; not read"},
      {L"(class: water: name: w: surf: [(totalTime: 0)])",
       "test/world.!: Water w: surf 0: a \"totalTime\" of 0 is not above 0; not read"},
      {L"(class: fog: name: f: density: thick:)",
       "test/world.!: Fog f: \"density\" is not a number: 'thick'; not read"},
      {L"(class: clipPlane: name: c: index: -1)",
       "test/world.!: Clip plane c: \"index\" of -1 is no plane's index; plane 0 is used"},
      {L"(class: path: name: p: spline: 5)",
       "test/world.!: Path p: \"spline\" is not a dictionary: 5; not read"},
      {L"(class: skyBox: name: s: skyBox: 5)",
       "test/world.!: Sky box s: \"skyBox\" is not a dictionary: 5; not read"},
      {L"(class: trackingCameraController: name: t: target: 5)",
       "test/world.!: Tracking camera controller t: \"target\" is not a symbol: 5; not read"},
      {L"(class: water: name: w: tesselation: -3)",
       "test/world.!: Water w: a \"tesselation\" of -3 is below 1; 1 is used"},
      {L"(class: water: name: w: decals: [5])",
       "test/world.!: Water w: decal 0 is not a dictionary: 5"},
      {L"(class: water: name: w: surf: 5)",
       "test/world.!: Water w: \"surf\" is not an array: 5; not read"},
      {L"(class: terrain: name: t: layers: [(name: 5)])",
       "test/world.!: Terrain t: layer 0: \"name\" is not a symbol: 5; not read", 1},
      {L"(class: terrain: name: t: decorations: [(billboard: 5)])",
       "test/world.!: Terrain t: decoration 0: \"billboard\" is not a dictionary: 5; not read", 1},
      {L"(class: terrain: name: t: surfLine: (loop: [5]))",
       "test/world.!: Terrain t: surf line: loop 0 is not a dictionary: 5", 1},
      {L"(class: actor: name: a: controller: (class: robot:))",
       "test/world.!: actor a: \"controller\" has the unknown class \"robot\" (the one known is "
       "\"avatar\"); not read"},
      {L"(class: actor: name: a: controller: 5)",
       "test/world.!: actor a: \"controller\" is not a dictionary: 5; not read"},
      {L"(class: actor: name: a: components: [(class: sprite:)])",
       "test/world.!: actor a: component 0 has the unknown class \"sprite\"; not made"},
      {L"(class: actor: name: a: components: [(type: sphere:)])",
       "test/world.!: actor a: component 0 has no \"class\"; not made"},
      {L"(class: actor: name: a: components: [5])",
       "test/world.!: actor a: component 0 is not a dictionary: 5"},
      {L"(class: actor: name: a: components: 5)",
       "test/world.!: actor a: \"components\" is not an array: 5; not read"},
      {L"(class: actor: name: a: components: [(class: worldGeometry: name: w: type: cube:)])",
       "test/world.!: actor a: component w: \"type\" names no shape"},
      {L"(class: actor: name: a: components: [(class: skeleton: name: k: scale: 2)])",
       "test/world.!: actor a: component k: \"scale\" is not two numbers: 2; not read"},
      {L"(class: actor: name: a: components: [(class: worldGeometry: type: sphere: name: w: "
       L"children: 5)])",
       "test/world.!: actor a: component w: \"children\" is not an array: 5; not read"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.source)));
    testing::internal::CaptureStderr();
    std::unique_ptr<game::Object3D> object(build(c.source));
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(object, nullptr) << log;
    EXPECT_EQ(occurrences(log, c.warning), 1u) << log;
    EXPECT_EQ(occurrences(log, "WARNING"), 1u + c.others) << log;
    object->detach();
  }
}

TEST_F(WorldMistakes, AGridWithNegativeExtentsKeepsItsLines) {
  testing::internal::CaptureStderr();
  std::unique_ptr<game::Object3D> grid(build(L"(class: grid: extents: -0.5)"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(dynamic_cast<scene::Grid &>(*grid).extents(), scene::Grid::defaultExtents);
}

TEST_F(WorldMistakes, ASceneThatIsNoDictionaryIsSaidAndTheOldSceneKept) {
  world.read(dictionaryOf(L"(scene: (children: [(class: light: name: kept:)]))"));
  testing::internal::CaptureStderr();
  world.read(dictionaryOf(L"(scene: 5 sunLight: [1 1])"));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(occurrences(log, "test/world.!: World test: \"scene\" is not a dictionary: 5; not "
                             "read"),
            1u)
      << log;
  EXPECT_EQ(occurrences(log, "test/world.!: World test: \"sunLight\" is not four numbers"), 1u)
      << log;
  EXPECT_EQ(world.sceneGraph()->childCount(), 1u);
}
