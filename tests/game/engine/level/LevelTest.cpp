/*
 * Tests a Level built with a null argument: its starting state, floor plane, effect lists and
 * empty tables, the lookup from geometry to block, and how the camera's field of view follows the
 * window size. They also cover the visible rectangle, sprite size and cell range the camera gives,
 * and where the camera starts. Tests that depend on the window put a FakeWindow in place through
 * WindowSwap before the Level is built, so the Level sees that size. The cell helpers turn vectors
 * into pairs so that gtest can compare and print them.
 */
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/bodies/GameCategories.h"

#include "support/FakeWindow.h"
#include "video/Window.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using testing_support::WindowSwap;

// Pairs compare with == and print in failure messages, which math::Vector2i may not do under
// gtest.
std::pair<int, int> cell(int x, int y) { return {x, y}; }
std::pair<int, int> cell(const math::Vector2i &v) { return {v.x, v.y}; }

} // namespace

TEST(Level, BuildsWithItsFloorPlaneAndEmptyTables) {
  Level level(nullptr);
  EXPECT_EQ(level.level(), &level);
  EXPECT_EQ(level.state(), Level::NOT_BEGUN);
  EXPECT_FALSE(level.isComplete());
  EXPECT_FALSE(level.isFailed());

  const physics::Plane &plane = level.floorPlane();
  EXPECT_EQ(plane.plane.point, math::Vector3(0.0f, 0.0f, -1.45f));
  EXPECT_EQ(plane.plane.normal, math::Vector3(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(plane.category, uint32_t(CATEGORY_FLOOR));
  ASSERT_EQ(level.simulation().geometries.size(), 1u);
  EXPECT_EQ(level.simulation().geometries[0], &plane);

  // The effect lists, in this order.
  ASSERT_EQ(level.effects().listCount(), 3u);
  // The order is part of the contract: effects are looked up by list index elsewhere, so the names
  // are checked at fixed positions.
  EXPECT_EQ(level.effects().listName(0), SYM(L"ground"));
  EXPECT_EQ(level.effects().listName(1), SYM(L"block"));
  EXPECT_EQ(level.effects().listName(2), SYM(L"object"));

  EXPECT_EQ(level.groupScoreDropTable().count(), 0u);
  EXPECT_EQ(level.groupCounts().count(), 0u);
  EXPECT_EQ(level.groupTimers().size(), 0u);
  // The group count table starts empty but already has its 11 buckets.
  EXPECT_EQ(level.groupCounts().bucketCount(), 11u);
  EXPECT_EQ(level.ballStart().x, 0.0f);
  EXPECT_EQ(level.ballStart().y, 0.0f);
  EXPECT_EQ(level.cameraMargins().x, 100.0f);
  EXPECT_EQ(level.cameraMargins().y, 100.0f);
}

TEST(Level, BlockTableByGeometry) {
  Level level(nullptr);
  physics::Plane a, b;
  // The block pointer is only stored and compared here. Casting the second plane gives a non-null
  // value distinct from the key &a, so a lookup of &b also proves that keys are not confused with
  // values.
  Block *block = reinterpret_cast<Block *>(&b);
  level.addBlock(&a, block);
  EXPECT_EQ(level.blockFromGeometry(&a), block);
  EXPECT_EQ(level.blockFromGeometry(&b), nullptr);
  EXPECT_TRUE(level.removeBlock(&a));
  // A second remove of the same geometry reports false, so duplicate removal is visible to
  // callers.
  EXPECT_FALSE(level.removeBlock(&a));
  EXPECT_EQ(level.blockFromGeometry(&a), nullptr);
}

TEST(Level, FieldOfViewSixtyDegreesOnTheLargerSide) {
  struct Case {
    int w, h;
    float fovX, fovY;
  };
  // The larger side gets 60 degrees and the smaller gets 60 scaled by the ratio of the sides: 320
  // x 480 gives 60 × 320/480 = 40 across.
  const Case cases[] = {
      {320, 480, 40.0f, 60.0f},
      {480, 320, 60.0f, 40.0f},
      {500, 500, 60.0f, 60.0f},
      // A window of no size counts as 1 x 1.
      {0, 0, 60.0f, 60.0f},
  };
  for (const Case &c : cases) {
    testing_support::FakeWindow window(c.w, c.h);
    WindowSwap swap(&window);
    Level level(nullptr);
    EXPECT_FLOAT_EQ(level.camera().fov().x, c.fovX) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(level.camera().fov().y, c.fovY) << c.w << "x" << c.h;
  }
  // A window change reaches the camera through touch.
  testing_support::FakeWindow window(320, 480);
  WindowSwap swap(&window);
  Level level(nullptr);
  window.setSize(math::Vector2i(480, 320));
  // Resizing the window alone does not update the camera; the new size is applied when touch is
  // called.
  level.touch();
  EXPECT_FLOAT_EQ(level.camera().fov().x, 60.0f);
  EXPECT_FLOAT_EQ(level.camera().fov().y, 40.0f);
}

TEST(Level, VisibleRectangleAndSpriteSizeUnderTheCamera) {
  testing_support::FakeWindow window(320, 480);
  WindowSwap swap(&window);
  Level level(nullptr);
  // The rectangle is computed only on this call; it is not refreshed as the camera is built.
  level.refreshVisibleRectangle();
  // Half extents at depth 55: tan(20 degrees) and tan(30 degrees) times 55.
  EXPECT_NEAR(level.visibleMin().x, -20.018f, 1e-3f);
  EXPECT_NEAR(level.visibleMin().y, -31.754f, 1e-3f);
  EXPECT_NEAR(level.visibleMax().x, 20.018f, 1e-3f);
  EXPECT_NEAR(level.visibleMax().y, 31.754f, 1e-3f);
  // The cell corners enclose the visible rectangle: the low corner is rounded outwards below, and
  // the high corner outwards above.
  EXPECT_EQ(cell(level.visibleCellLow()), cell(-7, -11));
  EXPECT_EQ(cell(level.visibleCellHigh()), cell(7, 11));
  // 160 pixels cover 20.018 units: 4.173913 units are about 33.4 pixels.
  EXPECT_NEAR(level.spriteSize(), 4.173913f * 160.0f / 20.018f, 0.01f);

  // Without a window nothing projects: the corners stay where they were.
  WindowSwap none(nullptr);
  // Moving the camera would shift the corners by 30 if anything were projected; the unchanged x
  // below shows the refresh left the old values.
  level.camera().setPosition(math::Vector3(30.0f, 0.0f, 55.0f));
  level.refreshVisibleRectangle();
  EXPECT_NEAR(level.visibleMin().x, -20.018f, 1e-3f);
}

TEST(Level, CellRangeCoversBothCorners) {
  struct Case {
    math::Vector3 a, b;
    math::Vector2i low, high;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {0, 0}, {0, 0}},
      {{-1, -1, 0}, {1, 1, 0}, {-1, -1}, {1, 1}},
      // Corners in any order.
      {{7, 2, 0}, {-4, 9, 0}, {-2, 0}, {3, 3}},
      {{3, 6, 0}, {6, 3, 0}, {1, 1}, {2, 2}},
  };
  for (const Case &c : cases) {
    math::Vector2i low, high;
    // Each axis is ordered on its own before the cells are found. In the third case, x comes from
    // 7 then -4 and y from 2 then 9, yet low and high still come out ordered.
    Level::cellRange(c.a, c.b, low, high);
    EXPECT_EQ(cell(low), cell(c.low));
    EXPECT_EQ(cell(high), cell(c.high));
  }
}

TEST(Level, CameraHomeIsAboveTheBallStart) {
  // What the loader sets.
  struct LoadedLevel : Level {
    // m_ballStart and m_fitsOnScreen are reachable only from a subclass, so the loader's result is
    // reproduced by setting them directly.
    LoadedLevel(float x, float y, bool fits) : Level(nullptr) {
      m_ballStart = math::Vector2(x, y);
      m_fitsOnScreen = fits;
    }
  };
  // The camera sits above the ball start at height 55, the same depth used for the visible
  // rectangle above.
  EXPECT_EQ(LoadedLevel(6.0f, -9.0f, false).cameraHome(), math::Vector3(6.0f, -9.0f, 55.0f));
  // A floor that fits on screen is seen from above the origin.
  EXPECT_EQ(LoadedLevel(6.0f, -9.0f, true).cameraHome(), math::Vector3(0.0f, 0.0f, 55.0f));
}
