// The example page whose active code moves a widget through writeDict and
// readDict: shown by the engine's program under X and photographed, the box
// is where the code put it and no longer where the page placed it.

#include "support/ExampleRun.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

bool near(const PixelBuffer &frame, uint32_t x, uint32_t y, int r, int g, int b) {
  return nearColour(frame, x, y, r, g, b, 3);
}

TEST(MovedWidgetPage, TheShotShowsTheBoxWhereTheActiveCodeMovedIt) {
  ExampleRun run;
  if (!run.built())
    GTEST_SKIP() << "the program is not built: " << run.program;
  ASSERT_NO_FATAL_FAILURE(run.linkData());
  PixelBuffer frame;
  ASSERT_NO_FATAL_FAILURE(
      run.shoot({"--frames", "10", "--pages", ExampleRun::data() + "/examples/movedWidget.!"},
                "moved.png", frame));
  std::string log = run.log();
  EXPECT_EQ(log.find("--pages: no pages"), std::string::npos) << log;
  EXPECT_EQ(log.find("builtin_"), std::string::npos) << log;
  ASSERT_EQ(frame.width(), 320u);
  ASSERT_EQ(frame.height(), 480u);
  // Rows count down from the top: the box now covers 200..280 across and
  // 100..180 down; its first place, 20..100 across and 380..460 down, is bare.
  EXPECT_TRUE(near(frame, 240, 140, 230, 51, 25));
  EXPECT_TRUE(near(frame, 205, 175, 230, 51, 25));
  EXPECT_FALSE(near(frame, 60, 420, 230, 51, 25));
}

} // namespace
