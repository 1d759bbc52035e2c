// The drawing example page, shown by the engine's program under X and
// photographed: its draw area's rectangles, outline, polyline and billboard,
// and the drop and particle system that its active code starts.

#include "support/ExampleRun.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace testing_support;

namespace {

// The shot's pixel at a point of the page (y up from the bottom).
void pixelAt(const PixelBuffer &frame, int x, int y, int &r, int &g, int &b) {
  uint8_t pr, pg, pb, pa;
  frame.getPixel(uint32_t(x), frame.height() - 1 - uint32_t(y), pr, pg, pb, pa);
  r = pr;
  g = pg;
  b = pb;
}

// Lines are drawn with the canvas's line texture, a little fainter.
void expectNear(const PixelBuffer &frame, int x, int y, int r, int g, int b, int tolerance = 12) {
  int pr, pg, pb;
  pixelAt(frame, x, y, pr, pg, pb);
  EXPECT_TRUE(std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance &&
              std::abs(pb - b) <= tolerance)
      << "at " << x << "," << y << ": " << pr << " " << pg << " " << pb;
}

// The "solid" texture's green, plain or tinted by the effects' colours.
int greenAround(const PixelBuffer &frame, int cx, int cy, int radius) {
  int count = 0;
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x) {
      int r, g, b;
      pixelAt(frame, x, y, r, g, b);
      count += g > 120 && r < 100 && b < 130 ? 1 : 0;
    }
  return count;
}

TEST(DrawExample, TheProgramShowsTheDrawingAndTheEffects) {
  ExampleRun run;
  if (!run.built())
    GTEST_SKIP() << "the program is not built: " << run.program;
  ASSERT_NO_FATAL_FAILURE(run.linkData("ship/mediaPalm/textures.dat", "tools/texpack"));
  PixelBuffer frame;
  ASSERT_NO_FATAL_FAILURE(run.shoot(
      {"--frames", "20", "--pages", ExampleRun::data() + "/examples/draw.!"}, "shot.png", frame));
  std::string log = run.log();
  EXPECT_EQ(log.find("builtin_"), std::string::npos) << log;
  EXPECT_EQ(log.find("--pages: no pages"), std::string::npos) << log;
  ASSERT_EQ(frame.width(), 320u);
  ASSERT_EQ(frame.height(), 480u);
  // The two filled rectangles.
  expectNear(frame, 80, 380, 230, 51, 51);
  expectNear(frame, 240, 380, 51, 77, 230);
  // The outline round (20, 120, 120, 80): a side, and nothing inside.
  expectNear(frame, 19, 160, 255, 230, 25, 30);
  expectNear(frame, 80, 199, 255, 230, 25, 30);
  expectNear(frame, 80, 160, 0, 0, 0);
  // The polyline: along y 120, then up x 300 from where the first ended.
  expectNear(frame, 240, 120, 25, 230, 230, 30);
  expectNear(frame, 300, 160, 25, 230, 230, 30);
  expectNear(frame, 240, 160, 0, 0, 0);
  // The billboard at its own position.
  expectNear(frame, 80, 50, 40, 200, 90);
  // The drop at the screen's middle and the sparks round their point; none
  // where nothing was started.
  EXPECT_GT(greenAround(frame, 160, 240, 8), 40);
  EXPECT_GT(greenAround(frame, 240, 280, 30), 20);
  EXPECT_EQ(greenAround(frame, 80, 260, 30), 0);
}

} // namespace
