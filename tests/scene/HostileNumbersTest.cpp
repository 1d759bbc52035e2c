// A world file's numbers that are not finite, and sizes beyond what draws at
// frame rate: each is refused with a warning that names the object and the
// key, and the field keeps what it had. In the scripts "0 0 /" is NaN and
// "1 0 /" an infinity.

#include "support/SceneTestSupport.h"

#include "billboard/Billboard3D.h"
#include "math/Spline2D.h"
#include "math/Spline3D.h"
#include "scene/Fog.h"
#include "scene/Grid.h"
#include "scene/LightObject.h"
#include "scene/Path.h"
#include "terrain/Decoration.h"
#include "terrain/Grid.h"
#include "water/Water.h"
#include "world/SceneObjects.h"

#include <cmath>
#include <functional>
#include <memory>

using namespace scene_doubles;

namespace {

class HostileNumbers : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    installSceneObjects();
  }
};

bool same(const math::Vector3 &a, float x, float y, float z) {
  return a.x == x && a.y == y && a.z == z;
}

bool same(const math::Color &a, const math::Color &b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

template <typename Kind> Kind &as(game::Object3D &object) { return dynamic_cast<Kind &>(object); }

} // namespace

TEST_F(HostileNumbers, EachIsRefusedWithAWarningAndTheFieldKept) {
  struct Case {
    const wchar_t *source;
    const char *warning;
    std::function<bool(game::Object3D &)> kept;
  };
  const Case cases[] = {
      {L"(class: terrain: name: island: waterLevel: 0 0 /)",
       "Terrain island: \"waterLevel\" holds a number that is not finite",
       [](game::Object3D &o) { return as<terrain::Grid>(o).waterLevel() == 0.0f; }},
      {L"(class: terrain: name: island: waterLevel: 1 0 /)", "Terrain island: \"waterLevel\"",
       [](game::Object3D &o) { return as<terrain::Grid>(o).waterLevel() == 0.0f; }},
      {L"(class: terrain: name: island: scale: [2 0 0 / 2])", "Terrain island: \"scale\"",
       [](game::Object3D &o) {
         return same(as<terrain::Grid>(o).heightMap()->spacing(), 1, 1, 1);
       }},
      {L"(class: terrain: name: island: decorations: [(step: 0 0 / cutoffRadius: 1 0 /)])",
       "Terrain island: decoration 0: \"step\"",
       [](game::Object3D &o) {
         terrain::Decoration &d = as<terrain::Grid>(o).decoration(0);
         return d.step == 10.0f && d.cutoffRadius == 100.0f;
       }},
      {L"(class: terrain: name: island: decorations: [(cutoffRadius: 1000000 step: 0.001)])",
       "Terrain island: decoration 0: a \"cutoffRadius\" of 1e+06 with a \"step\" of 0.001",
       [](game::Object3D &o) {
         terrain::Decoration &d = as<terrain::Grid>(o).decoration(0);
         return d.step == 10.0f && d.cutoffRadius == 100.0f;
       }},
      {L"(class: terrain: name: island: layers: [(minHeight: 0 0 /)])",
       "Terrain island: layer 0: \"minHeight\"",
       [](game::Object3D &o) { return as<terrain::Grid>(o).layer(0).minHeight == 0.0f; }},
      {L"(class: terrain: name: island: surfLine: (loop: [(inner: [[0 0 0] [1 0 0 / 0]])]))",
       "Terrain island: surf line: loop 0: \"inner\"",
       [](game::Object3D &o) { return as<terrain::Grid>(o).surfLine()->loops[0].inner.isEmpty(); }},
      {L"(class: grid: name: g: transform: (translation: [0 0 0 / 0]))",
       "grid g transform: \"translation\"",
       [](game::Object3D &o) { return same(o.transform().translation, 0, 0, 0); }},
      {L"(class: grid: name: g: transform: (translation: [1 2 3] axis: [0 1 0] angle: 1 0 /))",
       "grid g transform: \"angle\"",
       [](game::Object3D &o) {
         // The translation beside it is taken.
         return o.transform().angle() == 0.0f && same(o.transform().translation, 1, 2, 3);
       }},
      {L"(class: grid: name: g: unitSize: [1 0 0 / 1])", "Grid g: \"unitSize\"",
       [](game::Object3D &o) { return same(as<scene::Grid>(o).unitSize(), 10, 10, 10); }},
      {L"(class: grid: name: g: extents: 999999)",
       "Grid g: \"extents\" of 999999 are more than 256",
       [](game::Object3D &o) { return as<scene::Grid>(o).extents() == 10; }},
      {L"(class: grid: name: g: extents: 0 0 /)", "Grid g: \"extents\"",
       [](game::Object3D &o) { return as<scene::Grid>(o).extents() == 10; }},
      {L"(class: path: name: p: spline: (type: catmullRom3D: points: [[0 0 0] [1 0 0 / 0 0] "
       L"[2 0 0] [3 0 0]]))",
       "Path p spline: \"points\"",
       [](game::Object3D &o) { return as<scene::Path>(o).spline() == nullptr; }},
      {L"(class: fog: name: f: start: 0 0 /)", "Fog f: \"start\"",
       [](game::Object3D &o) { return as<Fog>(o).start == Fog::defaultStart; }},
      {L"(class: water: name: sea: tesselation: 65535)",
       "Water sea: a \"tesselation\" of 65535 is more than 256",
       [](game::Object3D &o) { return as<water::Water>(o).tesselation == 1u; }},
      {L"(class: water: name: sea: tesselation: 0 0 /)", "Water sea: \"tesselation\"",
       [](game::Object3D &o) { return as<water::Water>(o).tesselation == 1u; }},
      {L"(class: water: name: sea: surf: [(totalTime: 0 0 /)])", "Water sea: surf 0: \"totalTime\"",
       [](game::Object3D &o) { return as<water::Water>(o).surf(0).totalTime == 1.0f; }},
      {L"(class: water: name: sea: surf: [(start: (type: catmullRom2D: points: [[0 0] [1 0 0 /] "
       L"[2 0] [3 0]]))])",
       "Water sea: surf 0 start: \"points\"",
       [](game::Object3D &o) { return as<water::Water>(o).surf(0).start() == nullptr; }},
      {L"(class: water: name: sea: decals: [(position: [1 0 / 0 0])])",
       "Water sea: decal 0: \"position\"",
       [](game::Object3D &o) { return same(as<water::Water>(o).decal(0).position, 0, 0, 0); }},
      {L"(class: fog: name: f: color: [0 0 / 1 1 1])", "Fog f: \"color\"",
       [](game::Object3D &o) { return same(as<Fog>(o).color, Fog::defaultColor); }},
      {L"(class: grid: name: g: color: [1 1 1 0 0 /])", "Grid g: \"color\"",
       [](game::Object3D &o) {
         return same(as<scene::Grid>(o).color(), scene::Grid::defaultColor);
       }},
      {L"(class: light: name: l: light: (diffuse: [1 0 0 / 1 1]))", "Light l: \"diffuse\"",
       [](game::Object3D &o) {
         return same(as<LightObject>(o).light().diffuse, LightObject::defaultDiffuse);
       }},
      {L"(class: path: name: p: format: (lineWidthStart: 0 0 / lineWidthEnd: 2))",
       "Path p format: \"lineWidthStart\"",
       [](game::Object3D &o) {
         const video::RibbonRenderPass &f = as<scene::Path>(o).format();
         return f.lineWidthStart == video::RibbonRenderPass().lineWidthStart &&
                f.lineWidthEnd == 2.0f;
       }},
      {L"(class: path: name: p: format: (steps: -1))",
       "Path p format: a \"steps\" of -1 is not 0 or above; not read",
       [](game::Object3D &o) {
         return as<scene::Path>(o).format().steps == video::RibbonRenderPass().steps;
       }},
      {L"(class: path: name: p: format: (steps: 0 0 / renderPass: (color: [1 0 / 1 1])))",
       "Path p format render pass: \"color\"",
       [](game::Object3D &o) {
         return as<scene::Path>(o).format().steps == video::RibbonRenderPass().steps;
       }},
      // A decoration's billboard names its place in the terrain; the world's
      // file and the terrain come from the reading scopes, which its own
      // reader names.
      {L"(class: terrain: name: island: decorations: [(billboard: (size: [1 0 0 /]))])",
       "decoration 0 billboard: \"size\"",
       [](game::Object3D &o) {
         const Billboard3D *b = as<terrain::Grid>(o).decoration(0).billboard();
         return b && std::isfinite(b->size.y);
       }},
      {L"(class: terrain: name: island: decorations: [(billboard: (size: [-1 2]))])",
       "decoration 0 billboard: ",
       [](game::Object3D &o) {
         return as<terrain::Grid>(o).decoration(0).billboard()->size.x >= 0.0f;
       }},
      {L"(class: terrain: name: island: decorations: [(billboard: (initialColor: [1 0 0 / 1 "
       L"1]))])",
       "decoration 0 billboard: \"initialColor\"",
       [](game::Object3D &o) {
         return std::isfinite(as<terrain::Grid>(o).decoration(0).billboard()->initialColor.g);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.source)));
    testing::internal::CaptureStderr();
    std::unique_ptr<game::Object3D> object(build(c.source));
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(object, nullptr);
    EXPECT_NE(log.find("WARNING"), std::string::npos) << log;
    EXPECT_NE(log.find(c.warning), std::string::npos) << log;
    EXPECT_TRUE(c.kept(*object));
    object->setName(Symbol());
  }
}

TEST_F(HostileNumbers, TheWorldsLightsKeepTheirDefaults) {
  testing::internal::CaptureStderr();
  world.read(dictionaryOf(L"(sunDirection: [0 0 0 / 0] sunLight: [1 1 1 1 0 /])"));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("World test: \"sunDirection\""), std::string::npos) << log;
  EXPECT_NE(log.find("World test: \"sunLight\""), std::string::npos) << log;
  EXPECT_TRUE(same(world.sunDirection(), 0, -1, 0));
  EXPECT_EQ(world.sunLight().a, 1.0f);
}

TEST_F(HostileNumbers, FiniteValuesAtTheBoundsAreTaken) {
  testing::internal::CaptureStderr();
  std::unique_ptr<game::Object3D> grid(build(L"(class: grid: extents: 256)"));
  std::unique_ptr<game::Object3D> water(build(L"(class: water: tesselation: 256)"));
  std::unique_ptr<game::Object3D> terrain(
      build(L"(class: terrain: decorations: [(cutoffRadius: 64 step: 1)])"));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("more than"), std::string::npos) << log;
  EXPECT_EQ(as<scene::Grid>(*grid).extents(), 256);
  EXPECT_EQ(as<water::Water>(*water).tesselation, 256u);
  EXPECT_EQ(as<terrain::Grid>(*terrain).decoration(0).cutoffRadius, 64.0f);
}
