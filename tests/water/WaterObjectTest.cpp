// The water object's keys, its lists and its surf timing; the terrain's
// decoration and surf line keys and the placement of decorations.

#include "billboard/Billboard3D.h"
#include "camera/Camera.h"
#include "framework/CorvaneDatabase.h"
#include "support/RecordingGLCanvas.h"
#include "support/SceneTestSupport.h"
#include "terrain/Grid.h"
#include "water/Water.h"
#include "world/SceneObjects.h"

using namespace scene_doubles;

namespace {

// Scene fixture with the scene objects' factory installed; the GUI's scene world finder is cleared
// before the base fixture tears down.
class WaterObject : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    installSceneObjects();
  }
  void TearDown() override {
    GUI::setSceneWorldFinder(nullptr);
    SceneTest::TearDown();
  }
  World *databaseWorld() {
    // Made on first call on the test's database and reused by later calls until the fixture ends.
    if (!m_world)
      m_world.reset(new World(corvaneDatabase(), sym(L"d"), String(L"d")));
    return m_world.get();
  }

private:
  std::unique_ptr<World> m_world;
};

} // namespace

TEST_F(WaterObject, ListsAreReadWholeAndEmptyItemsLeaveTheirElementUnset) {
  std::unique_ptr<water::Water> w(new water::Water(databaseWorld()));
  // Two render passes, the second empty, two decals, the second empty, and one surf with a
  // four-point spline.
  w->read(dictionaryOf(
      L"(tesselation: 8 renderPasses: [(lit: false:) ()] "
      L"decals: [(position: [1 0 2] extents: [3 0 3] rotation: 45) ()] "
      L"surf: [(totalTime: 2 travel: [1 0] start: (type: catmullRom2D: points: [[0 0] [1 0] [2 "
      L"1] [3 1]]))])"));
  EXPECT_EQ(w->className(), sym(L"water"));
  EXPECT_EQ(w->tesselation, 8u);
  ASSERT_EQ(w->renderPassCount(), 2u);
  EXPECT_FALSE(w->renderPass(0).lit);
  ASSERT_EQ(w->decalCount(), 2u);
  EXPECT_EQ(w->decal(0).extents, math::Vector3(3, 0, 3));
  ASSERT_EQ(w->surfCount(), 1u);
  ASSERT_NE(w->surf(0).start(), nullptr);
  EXPECT_EQ(w->surf(0).totalTime, 2.0f);

  quip::Dictionary d;
  w->write(d);
  EXPECT_EQ(d.lookup(sym(L"tesselation"))->number(), 8.0f);
  const quip::Array &passes = d.lookup(sym(L"renderPasses"))->array();
  ASSERT_EQ(passes.count(), 2u);
  EXPECT_TRUE(passes[0].isDictionary());
  // Written arrays keep one element per item, so the count stays 2 while the empty pass's element
  // is not a dictionary.
  EXPECT_FALSE(passes[1].isDictionary()); // an empty pass leaves its element unset
  const quip::Array &decals = d.lookup(sym(L"decals"))->array();
  ASSERT_EQ(decals.count(), 2u);
  const quip::Dictionary &decal = decals[0].dictionary();
  EXPECT_EQ(decal.lookup(sym(L"rotation"))->number(), 45.0f);
  EXPECT_NE(decal.lookup(sym(L"position")), nullptr);
  // A decal with no pass set writes no renderPass key, and a surf writes no position key.
  EXPECT_EQ(decal.lookup(sym(L"renderPass")), nullptr);
  EXPECT_FALSE(decals[1].isDictionary());
  const quip::Dictionary &surf = d.lookup(sym(L"surf"))->array()[0].dictionary();
  EXPECT_EQ(surf.lookup(sym(L"totalTime"))->number(), 2.0f);
  EXPECT_NE(surf.lookup(sym(L"start")), nullptr);
  EXPECT_NE(surf.lookup(sym(L"travel")), nullptr);
  EXPECT_EQ(surf.lookup(sym(L"position")), nullptr);

  // Present and empty: the list goes; absent: the list stays.
  w->read(dictionaryOf(L"(decals: [])"));
  EXPECT_EQ(w->decalCount(), 0u);
  EXPECT_EQ(w->surfCount(), 1u);
  quip::Dictionary bare;
  w->write(bare);
  EXPECT_EQ(bare.lookup(sym(L"decals")), nullptr);

  // The factory makes it for "water"; it updates its children first.
  std::unique_ptr<game::Object3D> made(build(L"(class: water: tesselation: 3)"));
  ASSERT_NE(dynamic_cast<water::Water *>(made.get()), nullptr);
  EXPECT_EQ(static_cast<water::Water *>(made.get())->tesselation, 3u);
}

TEST(WaterLists, SurfTimingAndTheGuardOfAnEmptyCycle) {
  struct Case {
    float totalTime, dt, elapsed, alpha, offsetX;
  };
  const Case cases[] = {
      {1.0f, 2.5f, 0.5f, 1.0f, -1.0f}, // wraps twice
      {1.0f, 0.7f, 0.7f, 1.0f, 2.0f},  // e(1) = 1: the whole travel
      {1.0f, 0.75f, 0.75f, 5.0f / 6, 2.0f},
      {0.0f, 5.0f, 5.0f, 1.0f, 2.0f}, // no cycle: ends, opaque, travelled
      {-1.0f, 5.0f, 5.0f, 1.0f, 2.0f},
      // Whole cycles come off as one at a time would leave them: in (0, T].
      {1.0f, 2.0f, 1.0f, 0.0f, 2.0f},
      {0.25f, 1.125f, 0.125f, 1.0f, -1.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.totalTime);
    SCOPED_TRACE(c.dt);
    water::Surf surf;
    surf.travel = math::Vector2(2, 0);
    surf.totalTime = c.totalTime;
    surf.advance(c.dt);
    EXPECT_NEAR(surf.elapsed, c.elapsed, 1e-5f);
    EXPECT_NEAR(surf.alpha(), c.alpha, 1e-5f);
    if (c.offsetX >= 0) {
      EXPECT_NEAR(surf.offset().x, c.offsetX, 1e-5f);
    }
  }
  // Cycles far shorter than a frame: each advance ends within one cycle.
  for (float cycle : {1e-12f, 1e-30f, 3e-7f}) {
    SCOPED_TRACE(cycle);
    water::Surf tiny;
    tiny.totalTime = cycle;
    for (int frame = 0; frame < 3; ++frame) {
      tiny.advance(1.0f / 60.0f);
      EXPECT_GT(tiny.elapsed, 0.0f);
      EXPECT_LE(tiny.elapsed, cycle);
    }
  }
  // Continuous at 0.7 T from below.
  water::Surf surf;
  surf.travel = math::Vector2(2, 0);
  // Just under 0.7 the offset is already within 1e-3 of the whole travel, so it does not jump
  // there.
  surf.elapsed = 0.6999f;
  EXPECT_NEAR(surf.offset().x, 2.0f, 1e-3f);
}

TEST_F(WaterObject, DecorationAndSurfLineKeysAreWrittenAsTheirTablesSay) {
  terrain::Grid grid(databaseWorld());
  terrain::Decoration &plain = grid.addDecoration();
  // Read with no database: the keys it sets are written back, and so are cutoffRadius, noiseScale
  // and takeGroundColor at the values checked below.
  plain.read(nullptr, dictionaryOf(L"(step: 4 fixedHeight: 2 hasFixedHeight: true:)"));
  quip::Dictionary d;
  plain.write(d);
  EXPECT_EQ(d.lookup(sym(L"cutoffRadius"))->number(), 100.0f); // always
  EXPECT_EQ(d.lookup(sym(L"step"))->number(), 4.0f);
  EXPECT_EQ(d.lookup(sym(L"noiseScale"))->number(), 1.0f);
  EXPECT_EQ(d.lookup(sym(L"takeGroundColor"))->symbol(), sym(L"true"));
  EXPECT_EQ(d.lookup(sym(L"fixedHeight"))->number(), 2.0f);
  EXPECT_EQ(d.lookup(sym(L"hasFixedHeight"))->symbol(), sym(L"true"));
  EXPECT_EQ(d.lookup(sym(L"billboard")), nullptr); // none made, none written
  EXPECT_EQ(plain.billboard(), nullptr);

  terrain::Decoration &shown = grid.addDecoration();
  // With a database the billboard dictionary makes a billboard, which is then written; with no
  // fixed height read, neither fixedHeight key is written.
  shown.read(corvaneDatabase(), dictionaryOf(L"(billboard: (size: [2 4]))"));
  ASSERT_NE(shown.billboard(), nullptr);
  quip::Dictionary e;
  shown.write(e);
  EXPECT_NE(e.lookup(sym(L"billboard")), nullptr);
  EXPECT_EQ(e.lookup(sym(L"fixedHeight")), nullptr);
  EXPECT_EQ(e.lookup(sym(L"hasFixedHeight")), nullptr);

  terrain::SurfLine &surf = grid.createSurfLine();
  // Two loops, one with two inner points and one with a single inner point and no outer points.
  surf.read(nullptr, dictionaryOf(L"(loop: [(inner: [[0 0 0] [3 0 4]] outer: [[0 0 1]]) "
                                  L"(inner: [[1 2 3]])])"));
  ASSERT_EQ(surf.loops.size(), 2u);
  ASSERT_EQ(surf.loops[0].segmentLengths.size(), 2u);
  // The first length is from (0,0,0) to (3,0,4): sqrt(9 + 16) = 5.
  EXPECT_FLOAT_EQ(surf.loops[0].segmentLengths[0], 5.0f);
  ASSERT_EQ(surf.loops[1].segmentLengths.size(), 1u); // one point: one length, 0
  EXPECT_EQ(surf.loops[1].segmentLengths[0], 0.0f);
  // A dictionary with no loop key leaves the loops as read, and the empty renderPass is not
  // written back.
  surf.read(nullptr, dictionaryOf(L"(renderPass: ())")); // no "loop": the loops stay
  EXPECT_EQ(surf.loops.size(), 2u);
  quip::Dictionary s;
  surf.write(s);
  const quip::Array &loops = s.lookup(sym(L"loop"))->array();
  ASSERT_EQ(loops.count(), 2u);
  EXPECT_EQ(loops[1].dictionary().lookup(sym(L"outer")), nullptr);
  EXPECT_EQ(s.lookup(sym(L"renderPass")), nullptr);
}

// Each case changes one thing from the plain one and says whether any billboard is drawn. The
// terrain is 41 x 41 heights of 0.5 spaced 5 apart, with the camera 3 above it at the origin.
TEST(TerrainPlacement, DecorationsStandOnDryAllowedGroundInFrontWithinTheirRadius) {
  struct Case {
    const char *what;
    float gridY, waterLevel, step, radius;
    bool billboard, masked;
    bool draws;
  };
  const Case cases[] = {
      {"plain", 0, 0, 5, 30, true, false, true},
      {"the ground under the water level", 0, 1, 5, 30, true, false, false},
      {"a terrain moved down keeps its own heights", -10, 0, 5, 30, true, false, true},
      {"the mask bit cleared", 0, 0, 5, 30, true, true, false},
      {"step 0", 0, 0, 0, 30, true, false, false},
      {"radius 0", 0, 0, 5, 0, true, false, false},
      {"no billboard", 0, 0, 5, 30, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gltest::RecordingGLCanvas canvas;
    World world(nullptr, Symbol::intern(L"w"), String(L"w"));
    terrain::Grid grid(&world);
    HeightMap flat(math::Size2i(41, 41), math::Vector3(1, 1, 1));
    for (int i = 0; i < 41; ++i)
      for (int j = 0; j < 41; ++j)
        flat.setHeight(i, j, 0.5f);
    grid.setHeightMap(flat, math::Vector3(5, 1, 5));
    grid.setWaterLevel(c.waterLevel);
    grid.transform().translation = math::Vector3(0, c.gridY, 0);
    grid.attach();
    if (c.masked)
      for (uint8_t &bits : grid.decorationMask)
        bits = 0xFE;
    terrain::Decoration &grass = grid.addDecoration();
    if (c.billboard) {
      Billboard3D *billboard = new Billboard3D;
      billboard->size = math::Vector2(2, 4);
      grass.setBillboard(billboard);
    }
    grass.cutoffRadius = c.radius;
    grass.step = c.step;
    grass.takeGroundColor = false;
    Camera camera;
    camera.setPosition(math::Vector3(0, c.gridY + 3, 0));
    camera.apply(canvas);
    grid.visit(canvas);
    size_t vertices = 0;
    for (const auto &draw : canvas.draws)
      vertices += draw.positions.size();
    EXPECT_EQ(vertices > 0, c.draws) << vertices;
    for (const auto &draw : canvas.draws)
      for (size_t q = 0; q < draw.positions.size(); q += 6) {
        // Quads come as 6 vertices; vertex 1 plus half the billboard's width of 2 gives the foot,
        // whose height is the ground's 0.5 plus the grid's shift.
        math::Vector3 foot = draw.positions[q + 1] + math::Vector3(1, 0, 0);
        EXPECT_NEAR(foot.y, c.gridY + 0.5f, 1e-3f);
        // Allows one grid step of 5 past the camera's z of 0.
        EXPECT_LE(foot.z, 1e-3f + 5.0f); // in front: the camera looks along -z
      }
    grid.detach();
  }
}
