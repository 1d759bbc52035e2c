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

#include <cctype>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace scene_doubles;

namespace {

// Each test runs SceneTest's own setup first and installSceneObjects after it, in that order,
// before any case is built.
class WorldMistakes : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    installSceneObjects();
  }
};

// Counts matches that may overlap, since each new search starts one character past the last match:
// "aaa" holds "aa" twice, at 0 and at 1. An empty part matches at every position, so the count is
// the text's length plus one. The tests use the count to demand that a warning is written exactly
// once.
size_t occurrences(const std::string &text, const std::string &part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Levels of children below the object, following the first child.
uint32_t depthOf(const game::Object3D &object) {
  // Counts edges down the first-child line. A lone object gives 0, and an object whose only child
  // has no children gives 1. Siblings after the first are never visited, so a wide tree counts no
  // deeper than its first branch.
  uint32_t depth = 0;
  for (const game::Object3D *at = &object; at->childCount() > 0; at = at->childAt(0))
    ++depth;
  return depth;
}

} // namespace

// The script's last value is the scene entry; the loops are made with
// "insert", which stores a dictionary inside itself.
TEST_F(WorldMistakes, AnObjectThatHoldsItselfIsRefusedAtAnyDepth) {
  // built checks the shape that is left after the refusal, so each case says which children
  // survive as well as what is warned.
  struct Case {
    const char *name;
    const wchar_t *source;
    const char *warning;
    std::function<bool(game::Object3D &)> built;
  };
  // In the first case, insert puts l into its own children, so child 0 of l is l: it is refused
  // and no child is kept. In the grandchild case, a keeps b but b drops a, so the count is 1 and
  // then 0. In the sibling case, the fog at index 0 is made and l at index 1 is refused, which
  // leaves a count of 1.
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
         // A reference dynamic_cast throws std::bad_cast when the object is no Actor, so a wrong
         // class fails the case instead of reading through a null pointer.
         auto &actor = dynamic_cast<Actor &>(o);
         return actor.componentCount() == 1 && actor.componentAt(0)->childCount() == 0;
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The entry is parsed before capture begins, so the log holds only what create writes.
    quip::Dictionary entry = dictionaryOf(c.source);
    testing::internal::CaptureStderr();
    std::unique_ptr<game::Object3D> object(game::ObjectFactory::instance()->create(&world, entry));
    std::string log = testing::internal::GetCapturedStderr();
    // This runs before the ASSERT below, so the entry has passed through breakLoops even when that
    // ASSERT ends the test early.
    breakLoops(entry);
    ASSERT_NE(object, nullptr) << log;
    EXPECT_EQ(occurrences(log, c.warning), 1u) << log;
    // The total of one WARNING shows the refusal was reported once, not once for each time the
    // loop could be followed.
    EXPECT_EQ(occurrences(log, "WARNING"), 1u) << log;
    EXPECT_TRUE(c.built(*object));
    // detach runs before the unique_ptr deletes the object at the end of each pass.
    object->detach();
  }
}

// The scene s holds l, and l holds both s and itself. The scene graph keeps l alone: s under l is
// refused as an object that holds l, and l under l as itself. That gives the two "holds it" lines
// counted below.
TEST_F(WorldMistakes, ASceneThatHoldsItselfIsBuiltOnceAndDrawn) {
  quip::Dictionary file = dictionaryOf(L"s: (name: s:) def l: (class: light: name: l:) def "
                                       L"l children: [s l] insert s children: [l] insert "
                                       L"(scene: s)");
  testing::internal::CaptureStderr();
  world.read(file);
  std::string log = testing::internal::GetCapturedStderr();
  // The loops live in the dictionary under the file's scene key, so breakLoops is given that
  // dictionary and not the file.
  breakLoops(file.lookup(sym(L"scene"))->dictionary());
  ASSERT_EQ(world.sceneGraph()->childCount(), 1u);
  EXPECT_EQ(world.sceneGraph()->childAt(0)->childCount(), 0u);
  EXPECT_EQ(occurrences(log, "holds it"), 2u) << log;
}

// A chain 150 levels deep: the first 100 levels below the root are made and
// the rest is refused in one warning.
TEST_F(WorldMistakes, NestingIsCutBelowItsLimitWithOneWarning) {
  // grow redefines d as a light whose only child is the previous d, bumps the counter and calls
  // itself while the counter is under 150. This leaves d as a single line of nested lights.
  const wchar_t *chain = L"d: (class: light:) def n: 0 def "
                         L"grow: { d: (class: light: children: [d]) def n: 1 += n 150 < { grow } "
                         L"if } def grow ";
  {
    testing::internal::CaptureStderr();
    // Building d by itself: its depth must equal Object3D::MaxNesting, and the levels cut below it
    // must produce one warning, not one per dropped level.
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
    // The same chain read as a scene child. Here the warning names the refused object by its path,
    // child 0 of a light, under the world's file.
    world.read(dictionaryOf((String(chain) + L"(scene: (children: [d]))").c_str()));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(depthOf(*world.sceneGraph()), game::Object3D::MaxNesting);
    EXPECT_EQ(occurrences(log, "test/world.!: object (child 0 of light)"), 1u) << log;
  }
  {
    testing::internal::CaptureStderr();
    // Components nest under an actor and are bounded by Component::MaxNesting. The message says
    // "below its object" rather than "below the scene".
    std::unique_ptr<game::Object3D> actor(
        build(L"c: (class: worldGeometry: type: sphere:) def n: 0 def "
              L"grow: { c: (class: worldGeometry: type: sphere: children: [c]) def n: 1 += n 150 < "
              L"{ grow } if } def grow (class: actor: name: deep: components: [c])"));
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(actor, nullptr);
    const game::Component *at = dynamic_cast<Actor &>(*actor).componentAt(0);
    // Counting starts at 1 because the top component is itself a level, unlike depthOf, where the
    // root counts 0. A chain cut at the limit therefore gives exactly MaxNesting.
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
  // others defaults to 0; only the terrain cases set it to 1, for their extra warning.
  struct Case {
    const wchar_t *source;
    const char *warning;
    // Other warnings of the case: a terrain here has no data file.
    size_t others = 0;
  };
  // Most wrong values are dropped ("not read"). A few are replaced and said: grid extents of -1
  // keep 10, a clip plane index of -1 uses plane 0, and water tesselation of -3 uses 1.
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
    // The total must be this case's warning plus its expected others, so no second report of the
    // same key slips through.
    EXPECT_EQ(occurrences(log, "WARNING"), 1u + c.others) << log;
    object->detach();
  }
}

// The log is captured only to keep the warning out of the output. A fraction below 0 falls back to
// defaultExtents just as -1 does.
TEST_F(WorldMistakes, AGridWithNegativeExtentsKeepsItsLines) {
  testing::internal::CaptureStderr();
  std::unique_ptr<game::Object3D> grid(build(L"(class: grid: extents: -0.5)"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(dynamic_cast<scene::Grid &>(*grid).extents(), scene::Grid::defaultExtents);
}

// The first read leaves one light, kept, in the scene. The second read gives a scene of 5 and a
// sunLight of two numbers: each is warned once, and the child count of 1 shows the refused scene
// did not replace the old one.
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

namespace {

// The wrong values every key is given, in the order of a case's marks.
const wchar_t *const g_wrongValues[] = {
    L"\"hostile\"", L"(hostile: 1)", L"[1]",   L"1000000000000000000000000000000",
    L"-1000000",    L"0 0 /",        L"1 0 /", L"hostileUnknown:"};

// tolower is given the char as unsigned char, since passing a negative char value is undefined.
// Lowering lets "Light l" and "light l" both match a case's lowercase object.
std::string lowered(std::string text) {
  for (char &c : text)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The reports of a log, each from its "WARNING" to the next.
std::vector<std::string> warningsOf(const std::string &log) {
  // Text before the first WARNING is dropped, and the last report runs to the end of the log: "x
  // WARNING a WARNING b" gives "WARNING a " and "WARNING b".
  std::vector<std::string> out;
  for (size_t at = log.find("WARNING"); at != std::string::npos;) {
    size_t next = log.find("WARNING", at + 1);
    out.push_back(log.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return out;
}

// Two values alike in every element and key.
bool alike(const quip::Token &a, const quip::Token &b) {
  // Values of different types are never alike, so a number and an array holding it differ.
  if (a.type() != b.type())
    return false;
  if (a.isArray()) {
    if (a.array().count() != b.array().count())
      return false;
    for (uint32_t i = 0; i < a.array().count(); ++i)
      if (!alike(a.array()[i], b.array()[i]))
        return false;
    return true;
  }
  if (a.isDictionary()) {
    // With equal counts, every key of a being found in b means both hold the same set of keys.
    if (a.dictionary().count() != b.dictionary().count())
      return false;
    // forEach cannot stop early, so same stays false after the first mismatch, and the && skips
    // the rest of the lookups and comparisons.
    bool same = true;
    a.dictionary().forEach([&](Symbol key, const quip::Token &value) {
      const quip::Token *other = b.dictionary().lookup(key);
      same = same && other && alike(value, *other);
    });
    return same;
  }
  // Numbers are compared by value, not through the token's own ==.
  if (a.isNumber())
    return a.number() == b.number();
  // Unset elements (a list's empty items are left so) are alike.
  return a.type() == quip::TYPE_ERROR || a == b;
}

// Only the first match is replaced, and part must be present: find returning npos makes replace
// throw std::out_of_range. For example, removing "angle: @" from "(class: light: name: l:
// transform: (angle: @))" leaves "transform: ()".
std::string replaced(const std::wstring &text, const std::wstring &part, const std::wstring &by) {
  std::wstring out = text;
  out.replace(out.find(part), part.size(), by);
  return narrow(String(out.c_str()));
}

} // namespace

// Every key of these world objects given each wrong value: a value of
// another type or shape, a number that is not finite, a word no table
// knows. Each mark says what the value gets: w, one warning naming the
// world's file, the object and the key, and the object as it is without the
// key; r, one such warning, the value read (a word read as true, a count
// held to its most); t, taken without a word (a number where one is
// expected, any value where a truth value is); -, said by the billboard's
// own reader.
TEST_F(WorldMistakes, EachWrongValueOfAKeyIsSaidOnceAndTheFieldKept) {
  // marks has one character per entry of g_wrongValues, so it is eight long. A case whose plain
  // object differs from the source with the key removed names that object in plain.
  struct Case {
    const wchar_t *source;
    const wchar_t *key;
    const char *marks;
    // The object as the warnings name it ("light l"), in any case.
    const char *object;
    // Other warnings of the case: a terrain here has no data file.
    size_t others = 0;
    // The object the field keeps, when it is not the one made without the
    // key.
    const wchar_t *plain = nullptr;
  };
  // Reading the marks: "wwwttwww" for angle means the fourth and fifth values, the long number and
  // -1000000, are taken as numbers without a word. "tttttttr" means every value is taken as a
  // truth value except the unknown word, which is read as true with one warning. "wwwrwwww" for
  // steps means the long number is held to its most and said.
  const Case cases[] = {
      {L"(class: light: name: l: transform: (translation: @))", L"translation", "wwwwwwww",
       "light l"},
      {L"(class: light: name: l: transform: (axis: @))", L"axis", "wwwwwwww", "light l"},
      {L"(class: light: name: l: transform: (angle: @))", L"angle", "wwwttwww", "light l"},
      {L"(class: actor: name: a: components: [(class: worldGeometry: name: body: type: sphere: "
       L"transform: (translation: @))])",
       L"translation", "wwwwwwww", "actor a"},
      {L"(class: water: name: w: renderPasses: [(lit: @)])", L"lit", "tttttttr", "water w"},
      {L"(class: water: name: w: renderPasses: [(cull: @)])", L"cull", "tttttttr", "water w"},
      {L"(class: water: name: w: renderPasses: [(depthWrite: @)])", L"depthWrite", "tttttttr",
       "water w"},
      {L"(class: water: name: w: renderPasses: [(color: @)])", L"color", "wwwwwwww", "water w"},
      {L"(class: water: name: w: renderPasses: [(blend: @)])", L"blend", "wwwwwwww", "water w"},
      {L"(class: water: name: w: renderPasses: [(depthFunction: @)])", L"depthFunction", "wwwwwwww",
       "water w"},
      {L"(class: water: name: w: renderPasses: [(alphaReference: @)])", L"alphaReference",
       "wwwttwww", "water w"},
      {L"(class: water: name: w: decals: [(renderPass: (texture: @))])", L"texture", "wwwwwww-",
       "water w"},
      {L"(class: path: name: p: spline: (type: @ points: [[0 0 0] [1 0 0]]))", L"type", "wwwwwwww",
       "path p"},
      {L"(class: path: name: p: spline: (type: catmullRom3D: points: @))", L"points", "wwwwwwww",
       "path p", 0, L"(class: path: name: p:)"},
      {L"(class: path: name: p: format: (lineWidthStart: @))", L"lineWidthStart", "wwwtwwww",
       "path p"},
      {L"(class: path: name: p: format: (lineWidthEnd: @))", L"lineWidthEnd", "wwwtwwww", "path p"},
      {L"(class: path: name: p: format: (steps: @))", L"steps", "wwwrwwww", "path p"},
      {L"(class: path: name: p: format: (alignment: @))", L"alignment", "wwwwwwww", "path p"},
      {L"(class: path: name: p: format: (renderPass: (cull: @)))", L"cull", "tttttttr", "path p"},
      {L"(class: terrain: name: t: surfLine: (loop: [(inner: @)]))", L"inner", "wwwwwwww",
       "terrain t", 1},
      {L"(class: terrain: name: t: surfLine: (loop: [(outer: @)]))", L"outer", "wwwwwwww",
       "terrain t", 1},
      {L"(class: terrain: name: t: decorations: [(takeGroundColor: @)])", L"takeGroundColor",
       "tttttttr", "terrain t", 1},
      {L"(class: terrain: name: t: decorations: [(billboard: (depthTest: @))])", L"depthTest",
       "ttttttt-", "terrain t", 1},
      {L"(class: terrain: name: t: decorations: [(billboard: (depthWrite: @))])", L"depthWrite",
       "ttttttt-", "terrain t", 1},
      {L"(class: actor: name: a: components: [(class: worldGeometry: name: body: type: sphere: "
       L"radius: @)])",
       L"radius", "wwwttwww", "actor a"},
      {L"(class: actor: name: a: components: [(class: worldGeometry: name: body: type: box: "
       L"extents: @)])",
       L"extents", "wwwwwwww", "actor a"},
      {L"(class: actor: name: a: components: [(class: billboard: name: b: faceCamera: @)])",
       L"faceCamera", "tttttttr", "actor a"},
      {L"(class: actor: name: a: components: [(class: billboard: name: b: billboard: "
       L"(depthTest: @))])",
       L"depthTest", "ttttttt-", "actor a"},
  };
  // A world of the test's database: render passes read their textures
  // from it.
  World named(corvaneDatabase(), sym(L"test"), String(L"test"));
  // make widens the UTF-8 text back to a String before parsing, and builds in the database-backed
  // world named "test".
  auto make = [&](const std::string &text) {
    return game::ObjectFactory::instance()->create(
        &named, dictionaryOf(String::fromUtf8(text.c_str()).c_str()));
  };
  for (const Case &c : cases) {
    const std::wstring source = c.source;
    const std::wstring key = c.key;
    // The object as it is made without the key.
    testing::internal::CaptureStderr();
    // The plain object comes from the source with "key: @" cut out, unless the case names its own
    // plain. Its log is thrown away, its written form is kept, and it is detached before any wrong
    // value is tried.
    std::unique_ptr<game::Object3D> plain(
        make(c.plain ? narrow(String(c.plain)) : replaced(source, key + L": @", L"")));
    testing::internal::GetCapturedStderr();
    ASSERT_NE(plain, nullptr);
    quip::Dictionary plainWritten;
    plain->write(plainWritten);
    plain->detach();
    // Eight is both the length of g_wrongValues and the length of each marks string; a '-' skips
    // that value.
    for (size_t v = 0; v < 8; ++v) {
      const char mark = c.marks[v];
      if (mark == '-')
        continue;
      // replaced returns narrow text, and make widens it again.
      const std::string text = replaced(source, L"@", g_wrongValues[v]);
      SCOPED_TRACE(text);
      testing::internal::CaptureStderr();
      std::unique_ptr<game::Object3D> object(make(text));
      std::string log = testing::internal::GetCapturedStderr();
      ASSERT_NE(object, nullptr) << log;
      const std::string keyText = narrow(String(c.key));
      // Only warnings that mention the key are counted and checked here. Each one must carry the
      // file prefix and the object. The lowercasing matches the lowercase object against either
      // capitalisation the readers write.
      size_t naming = 0;
      for (const std::string &warning : warningsOf(log))
        if (warning.find(keyText) != std::string::npos) {
          ++naming;
          EXPECT_NE(warning.find("test/world.!: "), std::string::npos) << warning;
          EXPECT_NE(lowered(warning).find(c.object), std::string::npos) << warning;
        }
      // A 't' value must add no warning at all; any other mark must add exactly one beyond the
      // case's others.
      EXPECT_EQ(occurrences(log, "WARNING"), (mark == 't' ? 0u : 1u) + c.others) << log;
      EXPECT_EQ(naming, mark == 't' ? 0u : 1u) << log;
      // Only a 'w' value must leave the object as it was without the key. An 'r' value is read, so
      // its written form may differ from the plain one.
      if (mark == 'w') {
        quip::Dictionary written;
        object->write(written);
        EXPECT_TRUE(alike(quip::Token(written), quip::Token(plainWritten)))
            << narrow(quip::Token(written).toReportString(true)) << "\n"
            << narrow(quip::Token(plainWritten).toReportString(true));
      }
      object->detach();
    }
  }
}

// A name that finds nothing: each is said once, with the world's file, the
// object, the key and the name, and the object is still made.
TEST_F(WorldMistakes, ANameThatFindsNothingIsSaidOnce) {
  struct Case {
    const wchar_t *source;
    const char *warning;
  };
  const Case cases[] = {
      {L"(class: actor: name: a: components: [(class: mesh: name: m: meshName: noMesh:)])",
       "test/world.!: actor a: component m: \"meshName\" names no mesh noMesh"},
      {L"(class: actor: name: a: components: [(class: particleSystem: name: p: particleSystem: "
       L"noSparks:)])",
       "test/world.!: actor a: component p: \"particleSystem\" names no particle system "
       "noSparks"},
      {L"(class: actor: name: a: components: [(class: skeleton: name: s: skeleton: noBones:)])",
       "test/world.!: actor a: component s: \"skeleton\" names no skeleton noBones"},
      {L"(scene: (children: [(class: trackingCameraController: name: chase: target: nobody:)]))",
       "test/world.!: Tracking camera controller chase: \"target\" names no object of the "
       "world: nobody"},
  };
  World named(corvaneDatabase(), sym(L"test"), String(L"test"));
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.source)));
    quip::Dictionary d = dictionaryOf(c.source);
    testing::internal::CaptureStderr();
    std::unique_ptr<game::Object3D> object;
    // Entries holding a scene key are read as a whole world into named, and the rest are made as
    // one object in it; only the object made here is detached.
    if (d.lookup(sym(L"scene")))
      named.read(d);
    else
      object.reset(game::ObjectFactory::instance()->create(&named, d));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(log, c.warning), 1u) << log;
    // A name that finds nothing may be reported as a WARNING or an ERROR, but only once in all.
    EXPECT_EQ(occurrences(log, "WARNING") + occurrences(log, "ERROR"), 1u) << log;
    if (object)
      object->detach();
  }
}

// A tracking controller whose target comes later in the file finds it: only
// a name no object has is said.
TEST_F(WorldMistakes, ATargetReadAfterItsControllerIsFound) {
  // The target hero comes after its controller in the children list, so a lookup made only while
  // the controller is read would not yet find it. The test asks for no warning at all.
  testing::internal::CaptureStderr();
  world.read(dictionaryOf(L"(scene: (children: [(class: trackingCameraController: name: chase: "
                          L"target: hero:) (class: light: name: hero:)]))"));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(occurrences(log, "WARNING"), 0u) << log;
}

TEST_F(WorldMistakes, TwoObjectsOfOneNameAreSaidAndTheLaterIsFound) {
  testing::internal::CaptureStderr();
  // The light twin is read first, and the fog twin sits under other after it.
  world.read(dictionaryOf(L"(scene: (children: [(class: light: name: twin:) (class: fog: name: "
                          L"other: children: [(class: fog: name: twin:)])]))"));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(occurrences(log, "test/world.!: fog twin: another object of the world has this name "
                             "already; the name now finds this one"),
            1u)
      << log;
  EXPECT_EQ(occurrences(log, "WARNING"), 1u) << log;
  // The lookup must find the fog, the later of the two read, which matches the warning's "now
  // finds this one".
  game::Object3D *const *found = world.objects().lookup(sym(L"twin"));
  ASSERT_TRUE(found);
  EXPECT_EQ((*found)->className(), sym(L"fog"));
}

// A fixed-shape key given more values than its shape takes reads the first
// ones and says how many it held, as a shorter one is refused and said.
TEST_F(WorldMistakes, AFixedShapeOfTooManyValuesIsSaidOnce) {
  // Three values are written first and the loop adds 99997 zeros for i from 3 to 99999, so the
  // list holds 100000 values, of which the first three are 0 1 0.
  std::wstring many(L"[0 1 0");
  for (int i = 3; i < 100000; ++i)
    many += L" 0";
  many += L"]";
  struct Case {
    const wchar_t *source;
    const char *warning;
  };
  const Case cases[] = {
      {L"(sunDirection: @)",
       "test/world.!: World test: \"sunDirection\" holds 100000 values, not 3; the first 3 are "
       "read"},
      {L"(sunLight: @)",
       "test/world.!: World test: \"sunLight\" holds 100000 values, not 4; the first 4 are read"},
      {L"(scene: (children: [(class: light: name: l: transform: (translation: @))]))",
       "test/world.!: light l transform: \"translation\" holds 100000 values, not 3"},
      {L"(scene: (children: [(class: light: name: l: light: (ambient: @))]))",
       "test/world.!: Light l: \"ambient\" holds 100000 values, not 4"},
      {L"(scene: (children: [(class: clipPlane: name: c: plane: @)]))",
       "test/world.!: Clip plane c: \"plane\" holds 100000 values, not 4"},
      {L"(scene: (children: [(class: path: name: p: spline: (type: bSpline3D: points: [@]))]))",
       "test/world.!: Path p spline: \"points\" element 0 holds 100000 values, not 3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.source)));
    std::wstring source = c.source;
    // Only the first @ is replaced, and each case source has exactly one.
    source.replace(source.find(L"@"), 1, many);
    quip::Dictionary d = dictionaryOf(source.c_str());
    testing::internal::CaptureStderr();
    world.read(d);
    std::string log = testing::internal::GetCapturedStderr();
    // The log is cut to 2000 characters in failure messages, since it may echo part of the long
    // list.
    EXPECT_EQ(occurrences(log, c.warning), 1u) << log.substr(0, 2000);
    EXPECT_EQ(occurrences(log, "WARNING"), 1u) << log.substr(0, 2000);
  }
  // The first case reads the first three values, 0 1 0, as the sun direction. The assertion checks
  // that this value is still there after the later reads of other keys.
  EXPECT_EQ(world.sunDirection(), math::Vector3(0, 1, 0));
}

// A name of a million characters is cut in every line that shows it, and
// the line still names the world's file.
TEST_F(WorldMistakes, ALongNameIsCutInTheLinesThatShowIt) {
  // The name is 1 << 20, that is 1048576, copies of 'n'.
  const Symbol name = Symbol::intern(String(std::wstring(1u << 20, L'n').c_str()));
  struct Case {
    const wchar_t *source;
    const wchar_t *key;
    const char *warning;
  };
  const Case cases[] = {
      {L"(class: trackingCameraController: name: chase: target: @)", L"target",
       "test/world.!: Tracking camera controller chase: \"target\" names no object"},
      {L"(class: actor: name: @ controller: (class: robot:))", L"name",
       "\"controller\" has the unknown class"},
      {L"(class: actor: name: a: controller: (class: @))", L"class",
       "\"controller\" has the unknown class"},
      {L"(class: light: name: l: children: [(class: @)])", L"class", "has the unknown class"},
      {L"(class: obstacle: name: o: definition: @)", L"definition", "no obstacle definition named"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.source)));
    std::wstring source = c.source;
    // Each case is written with the short symbol placeholder, and put then swaps the long name in
    // wherever that symbol sits.
    source.replace(source.find(L"@"), 1, L"placeholder:");
    quip::Dictionary d = dictionaryOf(source.c_str());
    // The long name in place of the placeholder, wherever it is.
    std::function<void(quip::Dictionary)> put = [&](quip::Dictionary at) {
      // Matching keys are gathered during forEach and set only after it returns, so the dictionary
      // is not changed while it is being walked.
      std::vector<Symbol> keys;
      at.forEach([&](Symbol key, const quip::Token &value) {
        if (value.isSymbol() && value.symbol() == sym(L"placeholder"))
          keys.push_back(key);
        else if (value.isDictionary())
          put(value.dictionary());
        else if (value.isArray())
          for (uint32_t i = 0; i < value.array().count(); ++i)
            if (value.array()[i].isDictionary())
              put(value.array()[i].dictionary());
      });
      for (Symbol key : keys)
        at.set(key, quip::Token(name, false));
    };
    put(d);
    // A scene with one child slot is parsed, and slot 0 is then set to the case's dictionary, so
    // each case is read as a child of the scene.
    quip::Dictionary scene = dictionaryOf(L"(scene: (children: [0]))");
    scene.lookup(sym(L"scene"))
        ->dictionary()
        .lookup(sym(L"children"))
        ->array()
        .set(quip::Token(d), 0);
    testing::internal::CaptureStderr();
    world.read(scene);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(log, c.warning), 1u) << log.substr(0, 2000);
    // Staying under 20000 bytes despite a name of over a million characters shows that every line
    // showing the name was cut.
    EXPECT_LT(log.size(), 20000u);
    // Every report, cut or not, must still name the world's file.
    for (const std::string &warning : warningsOf(log))
      EXPECT_NE(warning.find("test/world.!"), std::string::npos) << warning.substr(0, 2000);
  }
}
