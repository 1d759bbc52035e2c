/*
 * Tests a terrain grid against a recording canvas that keeps each layer pass and each draw call it
 * is handed, so the tests can read what was drawn. setFlat builds a flat height map plus extra
 * layers. Each test then either calls prepareLayers and reads each layer's strip indices and cell
 * flags, or renders or visits the grid and inspects the canvas records. Decorations need a camera
 * applied to the canvas first, because their placement and fading are measured from its position.
 * The grid's render only queues them on the render list until renderRenderList runs. Queries take
 * world points, so a grid translated by (100, 10, 0) answers near x = 100 and adds 10 to its
 * heights.
 */
#include "billboard/Billboard3D.h"
#include "camera/Camera.h"
#include "support/RecordingGLCanvas.h"
#include "terrain/Grid.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A flat rows x columns map of the given height, spacing apart, under
// the grid: one layer, "base", then extra layers more.
void setFlat(terrain::Grid &grid, int rows, int columns, float height, float spacing = 1.0f,
             int extra = 0) {
  // Every height starts from this unit scale; the horizontal spacing is applied by setHeightMap
  // below, so a 41-point row at spacing 5 spans 40 * 5 = 200 units.
  HeightMap map(math::Size2i(rows, columns), math::Vector3(1, 1, 1));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      map.setHeight(i, j, height);
  // The y scale stays 1, so the height written above is the height the grid reports before any
  // transform.
  grid.setHeightMap(map, math::Vector3(spacing, 1, spacing));
  // Extra layers are added only after the height map is set, so each new layer gets cells for the
  // final map size.
  for (int k = 0; k < extra; ++k)
    grid.addLayer();
}

// Copied into a std::vector so EXPECT_EQ can compare against literal index lists and print both
// sides on failure.
std::vector<int> list(const container::Vector<uint16_t> &indices) {
  return std::vector<int>(indices.data(), indices.data() + indices.size());
}

} // namespace

TEST(TerrainDraw, LayersLieAQuarterAboveEachOtherAndOnlyLaterOnesAreForcedToBlend) {
  gltest::RecordingGLCanvas canvas;
  terrain::Grid grid;
  setFlat(grid, 3, 3, 1.0f, 1.0f, 2);
  grid.render(canvas);

  ASSERT_EQ(canvas.layers.size(), 3u);
  const float heights[3] = {0.0f, 0.25f, 0.5f};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(canvas.layers[i].first); // the dry part
    // Element 7 of each layer's model matrix carries its vertical offset, which steps by 0.25 from
    // one layer to the next.
    EXPECT_FLOAT_EQ(canvas.layers[i].model.m[7], heights[i]);
    EXPECT_EQ(canvas.layers[i].blending, i > 0);
  }
  // Render must put the model matrix back to identity once the layers are done, or later draws
  // would inherit the last layer's lift.
  EXPECT_EQ(canvas.matrix(video::Canvas::MODEL), math::Matrix4());
  EXPECT_FALSE(grid.dirty());

  canvas.layers.clear();
  // A direct drawTerrain call with 0 still records all three layers, but the base layer then lacks
  // the dry-part flag that render gave it.
  canvas.drawTerrain(grid, 0);
  ASSERT_EQ(canvas.layers.size(), 3u);
  EXPECT_FALSE(canvas.layers[0].first);
}

TEST(TerrainStrips, CellsGoToTheDryOrSubmergedStripsOfTheLayersThatShowThem) {
  struct Case {
    const char *what;
    float height;
    int layers;
    bool useCoastline;
    std::vector<int> lastAbove, lastBelow, firstAbove;
  };
  // The triangle strip of a 3 x 3 vertex map: 3,0,4,1,5,2 zigzags between vertex rows 1 and 0, the
  // repeated 2 and 6 make degenerate triangles that join the rows, and 6,3,7,4,8,5 covers rows 2
  // and 1, for 14 indices in all.
  const std::vector<int> whole = {3, 0, 4, 1, 5, 2, 2, 6, 6, 3, 7, 4, 8, 5};
  const Case cases[] = {
      {"dry", 1.0f, 1, true, whole, {}, whole},
      {"submerged", -1.0f, 1, true, {}, whole, {}},
      {"at the water level: both", 0.0f, 1, true, whole, whole, whole},
      {"without the coastline every cell is above", -1.0f, 1, false, whole, {}, whole},
      {"opaque layers cover the ones below", 1.0f, 2, true, whole, {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gltest::RecordingGLCanvas canvas;
    terrain::Grid grid;
    grid.useCoastline = c.useCoastline;
    setFlat(grid, 3, 3, c.height, 1.0f, c.layers - 1);
    // Strips and flags are built here without rendering, so no camera or canvas state is involved.
    grid.prepareLayers();
    terrain::Layer &last = grid.layer(uint32_t(c.layers - 1));
    EXPECT_EQ(list(last.indicesAbove()), c.lastAbove);
    EXPECT_EQ(list(last.indicesBelow()), c.lastBelow);
    EXPECT_EQ(list(grid.layer(0).indicesAbove()), c.firstAbove);
  }
}

TEST(TerrainStrips, ATranslucentCornerKeepsTheLayerBelowShowing) {
  gltest::RecordingGLCanvas canvas;
  terrain::Grid grid;
  setFlat(grid, 2, 2, 1.0f, 1.0f, 1);
  // One corner of the top layer falls just short of opaque, which is enough to keep the base
  // layer's single cell uncovered and drawn.
  grid.layer(1).colors[3].a = 0.999f;
  grid.prepareLayers();
  // A 2 x 2 map has one cell, whose strip is its 4 corner indices.
  EXPECT_EQ(grid.layer(0).indicesAbove().size(), 4u);
  EXPECT_EQ(grid.layer(0).cellFlags[0] & terrain::CELL_COVERED, 0);

  // Every corner of the top layer clear: flagged invisible.
  for (math::Color &color : grid.layer(1).colors)
    color.a = 0.0f;
  // The colours changed after the last prepare, so the grid is marked dirty before the flags are
  // computed again.
  grid.markDirty();
  grid.prepareLayers();
  EXPECT_NE(grid.layer(1).cellFlags[0] & terrain::CELL_INVISIBLE, 0);
}

TEST(TerrainQueries, HeightColourAndDecorationCellsAtAWorldPoint) {
  World world(nullptr, Symbol::intern(L"w"), String(L"w"));
  terrain::Grid grid(&world);
  setFlat(grid, 3, 3, 2.0f, 1.0f, 1);
  terrain::Layer &base = grid.layer(0);
  terrain::Layer &over = grid.layer(1);
  grid.transform().translation = math::Vector3(100, 10, 0);
  // Attaching registers exactly one geometry with the world's simulation; detach at the end
  // removes it again.
  grid.attach();
  EXPECT_EQ(world.simulation().geometries.size(), 1u);
  for (math::Color &c : base.colors)
    c = math::Color(1.0f, 0.0f, 0.0f, 1.0f);
  for (math::Color &c : over.colors)
    c = math::Color(0.0f, 0.0f, 1.0f, 0.5f);

  float h = 0;
  // Local point (0.5, 0.5) lies on the flat map at height 2; the translation adds 10, giving 12.
  EXPECT_TRUE(grid.heightAt(math::Vector3(100.5f, 0, 0.5f), h));
  EXPECT_FLOAT_EQ(h, 12.0f);
  // The world origin is 100 units left of the translated grid, outside the map, so the query fails
  // and reports nothing.
  EXPECT_FALSE(grid.heightAt(math::Vector3(0, 0, 0), h));

  math::Color color;
  ASSERT_TRUE(grid.colorAt(math::Vector3(100.5f, 0, 0.5f), false, color));
  EXPECT_NEAR(color.r, 0.5f, 1e-5f); // normal blend of half blue over red
  EXPECT_NEAR(color.b, 0.5f, 1e-5f);
  EXPECT_NEAR(color.a, 1.0f, 1e-5f);

  EXPECT_TRUE(grid.decorationAllowed(math::Vector3(100.5f, 0, 0.5f), 3));
  // The 3 x 3 map has 2 x 2 cells centred on the origin, so local (0.5, 0.5) is row 1, column 1,
  // index 1 * 2 + 1 = 3.
  grid.decorationMask[3] = 0x01; // cell (1, 1): only decoration 0
  EXPECT_TRUE(grid.decorationAllowed(math::Vector3(100.5f, 0, 0.5f), 0));
  EXPECT_FALSE(grid.decorationAllowed(math::Vector3(100.5f, 0, 0.5f), 3));
  EXPECT_FALSE(grid.decorationAllowed(math::Vector3(0, 0, 0), 0));
  grid.detach();
  EXPECT_EQ(world.simulation().geometries.size(), 0u);
}

TEST(TerrainDraw, DecorationsStandInFrontOfTheCameraWithinTheirRadius) {
  gltest::RecordingGLCanvas canvas;
  terrain::Grid grid;
  // 41 points at spacing 5 give a 200-unit square; the camera at (0, 3, 0) sits over its middle.
  setFlat(grid, 41, 41, 0.5f, 5.0f); // 200 x 200, centred
  terrain::Decoration &grass = grid.addDecoration();
  Billboard3D *billboard = new Billboard3D;
  billboard->size = math::Vector2(2, 4);
  grass.setBillboard(billboard);
  grass.cutoffRadius = 30.0f;
  grass.step = 5.0f;
  grass.takeGroundColor = false;
  Camera camera;
  camera.setPosition(math::Vector3(0, 3, 0));
  camera.apply(canvas);

  // The grid's render puts it on the render list; its decorations draw late.
  grid.render(canvas);
  // Render has only queued the decorations at this point, so nothing has been drawn yet.
  EXPECT_TRUE(canvas.draws.empty());
  canvas.renderRenderList();
  canvas.clearRenderList();
  ASSERT_EQ(canvas.draws.size(), 1u);
  const gltest::RecordingGLCanvas::Draw &d = canvas.draws[0];
  EXPECT_EQ(d.primitive, video::PRIMITIVE_TRIANGLE_LIST);
  ASSERT_GT(d.positions.size(), 0u);
  // Each billboard is two triangles of a triangle list, six vertices per decoration.
  ASSERT_EQ(d.positions.size() % 6, 0u);
  for (size_t q = 0; q < d.positions.size(); q += 6) {
    // Corner 1 (second vertex) is the bottom left: the foot is 1 to its right.
    math::Vector3 foot = d.positions[q + 1] + math::Vector3(1, 0, 0);
    EXPECT_NEAR(foot.y, 0.5f, 1e-4f);           // on the ground
    // The top vertex is the ground height 0.5 plus the billboard height 4.
    EXPECT_NEAR(d.positions[q].y, 4.5f, 1e-4f); // and 4 high
    math::Vector3 toFoot = foot - camera.position();
    toFoot.y = 0;
    EXPECT_LE(toFoot.lengthSquared(), 30.0f * 30.0f + 1e-2f);
    // Fading over the outer quarter of the squared radius.
    float d2 = (foot - camera.position()).lengthSquared();
    // Only points within the inner three quarters of the squared radius, 0.75 * 900 = 675, are
    // checked for full alpha; beyond that they may fade.
    if (d2 < 0.75f * 900.0f) {
      EXPECT_NEAR(d.colors[q].a, 1.0f, 1.0f / 255.0f);
    }
  }
  // Drawing the decorations must leave alpha testing off for whatever is drawn after them.
  EXPECT_FALSE(canvas.renderState().alphaTest());

  // Out of reach of the terrain: nothing.
  canvas.draws.clear();
  // At x = 1000 the 30-unit radius cannot reach the grid, whose edge is at x = 100.
  camera.setPosition(math::Vector3(1000, 3, 0));
  camera.apply(canvas);
  grid.visit(canvas);
  EXPECT_TRUE(canvas.draws.empty());
}

TEST(TerrainDraw, DecorationPlacementIsCountedInWholeStepsUpToItsBound) {
  struct Case {
    const char *what;
    float radius, step;
    bool drawn;
  };
  const float infinity = INFINITY;
  const Case cases[] = {
      {"128 steps along each axis: the bound", 64.0f, 1.0f, true},
      {"129 steps", 64.5f, 1.0f, false},
      // Offsets of -1e8 + 1 round back to -1e8: a float loop never ends.
      {"a step below the float spacing at the radius", 1.0e8f, 1.0f, false},
      {"an infinite radius", infinity, 1.0f, false},
      {"a step that is not a number", 30.0f, std::nanf(""), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gltest::RecordingGLCanvas canvas;
    terrain::Grid grid;
    setFlat(grid, 41, 41, 0.5f, 5.0f);
    terrain::Decoration &grass = grid.addDecoration();
    grass.setBillboard(new Billboard3D);
    grass.cutoffRadius = c.radius;
    grass.step = c.step;
    grass.takeGroundColor = false;
    Camera camera;
    camera.setPosition(math::Vector3(0, 3, 0));
    camera.apply(canvas);
    grid.visit(canvas);
    // Drawn means at least one draw call that actually carries vertices.
    EXPECT_EQ(!canvas.draws.empty() && !canvas.draws[0].positions.empty(), c.drawn);
  }
}

TEST(TerrainDraw, DecorationsPastTheEighthAreNotPlacedAtAll) {
  // The cells' mask has eight bits: a ninth decoration can stand nowhere.
  struct CountingCanvas : gltest::RecordingGLCanvas {
    void drawTerrainDecoration(const video::TerrainDecoration &decoration) override {
      // Counts one call per decoration handed to the canvas, so 9 decorations with 8 calls shows
      // the ninth was never passed on.
      ++placed;
      gltest::RecordingGLCanvas::drawTerrainDecoration(decoration);
    }
    int placed = 0;
  } canvas;
  terrain::Grid grid;
  setFlat(grid, 41, 41, 0.5f, 5.0f);
  for (int k = 0; k < 9; ++k)
    grid.addDecoration().setBillboard(new Billboard3D);
  Camera camera;
  camera.apply(canvas);
  grid.visit(canvas);
  EXPECT_EQ(canvas.placed, 8);
}

TEST(TerrainDraw, SurfRibbonsCloseTheirLoops) {
  gltest::RecordingGLCanvas canvas;
  terrain::Grid grid;
  terrain::SurfLine &surf = grid.createSurfLine();
  container::Vector<math::Vector3> inner, outer;
  const float square[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (const float *p : square) {
    inner.push(math::Vector3(p[0], 0, p[1]));
    outer.push(math::Vector3(p[0] * 2 - 5, 0, p[1] * 2 - 5));
  }
  surf.addLoop(inner, outer);
  ASSERT_EQ(surf.loops[0].segmentLengths.size(), 4u);
  // The fourth segment runs from (0, 10) back to (0, 0), so the loop is closed with a 10-unit
  // side.
  EXPECT_FLOAT_EQ(surf.loops[0].segmentLengths[3], 10.0f); // back to the first point
  grid.render(canvas);

  ASSERT_EQ(canvas.draws.size(), 1u);
  const gltest::RecordingGLCanvas::Draw &d = canvas.draws[0];
  // Five inner and outer pairs: the closing pair repeats the first point so the ribbon meets
  // itself.
  ASSERT_EQ(d.positions.size(), 10u); // 4 points and the first again, inner and outer
  for (size_t k = 0; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const float *p = square[k % 4];
    EXPECT_EQ(d.positions[2 * k], math::Vector3(p[0], 0, p[1]));
    EXPECT_EQ(d.positions[2 * k + 1], math::Vector3(p[0] * 2 - 5, 0, p[1] * 2 - 5));
    // The u coordinate grows by 0.2 for each side of the square and ends at 0.8 on the repeated
    // first point; v is 0 on the inner edge and 1 on the outer.
    gltest::expectCoordinate(d.texCoords[2 * k], 0.2f * float(k), 0.0f);
    gltest::expectCoordinate(d.texCoords[2 * k + 1], 0.2f * float(k), 1.0f);
  }

  // A single point makes one segment of length 0.
  terrain::SurfLoop single;
  single.inner.push(math::Vector3(1, 2, 3));
  single.computeSegmentLengths();
  // A single point still yields one entry, so segmentLengths always matches the point count here.
  ASSERT_EQ(single.segmentLengths.size(), 1u);
  EXPECT_FLOAT_EQ(single.segmentLengths[0], 0.0f);
}
