// The engine's program under X with the demo world on the example scene
// page: it loads the world list and the world, draws 30 frames and writes
// the last one. The kinds of scene objects add their probes of the shot.

#include "support/ExampleRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

using namespace testing_support;

namespace {

bool near(const PixelBuffer &frame, uint32_t x, uint32_t y, int r, int g, int b) {
  return nearColour(frame, x, y, r, g, b, 6);
}

const std::string g_scenePage = ExampleRun::data() + "/examples/scene.!";

// The flag's orange, in its own shade or lit up to yellow.
bool orange(const PixelBuffer &frame, uint32_t x, uint32_t y) {
  uint8_t r, g, b, a;
  frame.getPixel(x, y, r, g, b, a);
  return r > 150 && g > 60 && b < 100;
}

// The flag's corner of the window: left of the panel, above the ground, as
// far as it blows either side of its pole.
const uint32_t g_flagLeft = 0, g_flagRight = 150, g_flagTop = 50, g_flagBottom = 280;

int orangeInFlagCorner(const PixelBuffer &frame) {
  int count = 0;
  for (uint32_t y = g_flagTop; y < g_flagBottom; ++y)
    for (uint32_t x = g_flagLeft; x < g_flagRight; ++x)
      count += orange(frame, x, y) ? 1 : 0;
  return count;
}

TEST(DemoWorld, TheProgramShowsItOnTheScenePage) {
  ExampleRun run;
  if (!run.built())
    GTEST_SKIP() << "the program is not built: " << run.program;
  ASSERT_NO_FATAL_FAILURE(run.linkData("config/fonts.!", "tools/fontmake"));
  PixelBuffer frame;
  ASSERT_NO_FATAL_FAILURE(
      run.shoot({"--world", "demo", "--pages", g_scenePage, "--frames", "30"}, "world.png", frame));
  std::string log = run.log();
  EXPECT_NE(log.find("Executed world file"), std::string::npos) << log;
  EXPECT_NE(log.find("worlds/demo/world.!"), std::string::npos) << log;
  // No warning but the sound device's, which a machine may lack.
  for (size_t at = log.find("WARNING\n"); at != std::string::npos;
       at = log.find("WARNING\n", at + 1))
    EXPECT_EQ(log.compare(at + 8, 13, "source/audio/"), 0) << log.substr(at, 200);
  // Neither the world nor the pages failed the run.
  EXPECT_EQ(log.find("the program will end with status 1"), std::string::npos) << log;
  EXPECT_NE(log.find("Frame shot: 320x480 written to world.png"), std::string::npos) << log;
  EXPECT_EQ(frame.width(), 320u);
  EXPECT_EQ(frame.height(), 480u);

  // The sky box's side fills the top of the view; the yellow ground grid
  // shows below the horizon, over the sky box.
  uint8_t r, g, b, a;
  frame.getPixel(160, 8, r, g, b, a);
  EXPECT_NEAR(r, 110, 3);
  EXPECT_NEAR(g, 170, 3);
  EXPECT_NEAR(b, 235, 3);
  int gridPixels = 0;
  for (uint32_t y = 300; y < 480; ++y)
    for (uint32_t x = 0; x < 320; ++x) {
      frame.getPixel(x, y, r, g, b, a);
      gridPixels += r > 200 && g > 160 && b < 90 ? 1 : 0;
    }
  EXPECT_GT(gridPixels, 100);

  // The obstacles: two green posts of one definition either side, the sky
  // blue panel between them (texpack's "solid", and "sky", whose 16-bit
  // pixels come back as 123, 182, 247).
  EXPECT_TRUE(near(frame, 84, 218, 40, 200, 90));
  EXPECT_TRUE(near(frame, 235, 218, 40, 200, 90));
  EXPECT_TRUE(near(frame, 160, 215, 123, 182, 247));
  EXPECT_FALSE(near(frame, 122, 218, 40, 200, 90));
  // The avatar above the panel, in "blockRedSingle"'s red.
  EXPECT_TRUE(near(frame, 160, 130, 220, 50, 50));
  // The flag of "worlds/demo/flag.!" on its pole left of the posts.
  EXPECT_GT(orangeInFlagCorner(frame), 200);

  // The island beyond the posts (tools/terraingen's "island.dat"): its
  // grass layer on the hill, its sand layer on the shore to the left; the
  // sea beyond it, the water's pale decal left of the posts and the
  // terrain's surf ring along the near shore.
  struct Probe {
    const char *what;
    uint32_t x, y;
    int r, g, b;
  };
  const Probe probes[] = {
      {"grass", 170, 115, 51, 153, 38},      {"sand", 40, 140, 216, 191, 114},
      {"sea", 160, 60, 50, 113, 178},        {"decal", 70, 290, 140, 204, 216},
      {"surf ring", 20, 200, 193, 212, 232},
  };
  auto pixel = [&frame](uint32_t x, uint32_t y) {
    uint8_t r, g, b, a;
    frame.getPixel(x, y, r, g, b, a);
    return std::array<int, 3>{r, g, b};
  };
  for (const Probe &p : probes) {
    std::array<int, 3> c = pixel(p.x, p.y);
    EXPECT_NEAR(c[0], p.r, 24) << p.what << " " << c[0] << " " << c[1] << " " << c[2];
    EXPECT_NEAR(c[1], p.g, 24) << p.what << " " << c[0] << " " << c[1] << " " << c[2];
    EXPECT_NEAR(c[2], p.b, 24) << p.what << " " << c[0] << " " << c[1] << " " << c[2];
  }
  // The flowers the terrain scatters on its high ground, yellow against the
  // grass and the sand, and the water's surf sprite, white on the sea in
  // the lower right: counted in their boxes (both move with time and noise).
  auto count = [&](uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, auto near) {
    int n = 0;
    for (uint32_t y = y0; y < y1; ++y)
      for (uint32_t x = x0; x < x1; ++x)
        n += near(pixel(x, y)) ? 1 : 0;
    return n;
  };
  EXPECT_GT(count(100, 130, 240, 190,
                  [](const std::array<int, 3> &c) {
                    return c[0] > 180 && c[1] > 150 && c[2] < 90 && c[1] < c[0];
                  }),
            20);
  EXPECT_GT(
      count(240, 400, 320, 480,
            [](const std::array<int, 3> &c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }),
      50);
}

} // namespace

namespace {

TEST(DemoWorld, TheFlagBlowsBetweenThirtyAndSixtyFrames) {
  ExampleRun run;
  if (!run.built())
    GTEST_SKIP() << "the program is not built: " << run.program;
  ASSERT_NO_FATAL_FAILURE(run.linkData());
  PixelBuffer frames[2];
  const char *counts[2] = {"30", "60"};
  for (int i = 0; i < 2; ++i) {
    ASSERT_NO_FATAL_FAILURE(
        run.shoot({"--world", "demo", "--pages", g_scenePage, "--frames", counts[i]},
                  std::string("flag") + counts[i] + ".png", frames[i]));
    EXPECT_GT(orangeInFlagCorner(frames[i]), 200) << counts[i];
  }
  // Moved or shaded otherwise.
  int differing = 0;
  for (uint32_t y = g_flagTop; y < g_flagBottom; ++y)
    for (uint32_t x = g_flagLeft; x < g_flagRight; ++x) {
      uint8_t p[2][4];
      for (int i = 0; i < 2; ++i)
        frames[i].getPixel(x, y, p[i][0], p[i][1], p[i][2], p[i][3]);
      bool same = true;
      for (int c = 0; c < 3; ++c)
        same = same && std::abs(p[0][c] - p[1][c]) <= 12;
      differing += same ? 0 : 1;
    }
  EXPECT_GT(differing, 50);
}

} // namespace
