// The ball's trail keeps its points in storage made with it: a point a frame
// added and aged, at any frame rate, allocates nothing, from the first frame
// on and however long the play.

#include "support/AllocationCount.h"
#include "tumblix/engine/effects/Trail.h"

#include <gtest/gtest.h>

TEST(TrailAllocation, AddingAndAgingPointsAllocatesNothing) {
  for (float step : {0.0f, 0.0001f, 1.0f / 30.0f}) {
    SCOPED_TRACE(step);
    Trail trail(1.0f);
    container::Vector<math::Vector3> taken;
    taken.reserve(trail.capacity());
    allocationCount = 0;
    allocationCounting = true;
    for (int i = 0; i < 3000; ++i) {
      trail.addPoint(math::Vector3(float(i), 0.0f, 0.0f));
      trail.update(step);
      trail.takePoints(taken);
    }
    allocationCounting = false;
    EXPECT_EQ(allocationCount, 0);
    EXPECT_LE(trail.pointCount(), trail.capacity());
  }
}
