// The engine's program under X with the demo world on the example scene
// page: it loads the world list and the world, draws 30 frames and writes
// the last one. The kinds of scene objects add their probes of the shot.

#include "support/ProgramUnderX.h"
#include "support/TempFolder.h"
#include "surface/PNGLoader.h"
#include "surface/PixelBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <unistd.h>

using namespace testing_support;

namespace {

const std::string g_data = std::string(CORVANE_SOURCE_DIR) + "/data";

TEST(DemoWorld, TheProgramShowsItOnTheScenePage) {
  std::string program = builtProgram("source/app/corvane");
  if (access(program.c_str(), X_OK) != 0)
    GTEST_SKIP() << "the program is not built: " << program;
  ASSERT_EQ(access((g_data + "/config/fonts.!").c_str(), R_OK), 0)
      << "made by tools/fontmake (./test.sh runs it)";
  std::unique_ptr<PrivateDisplay> own;
  std::string display = displayForProgram(own);
  ASSERT_FALSE(display.empty()) << "no X server: set DISPLAY or install Xvfb";

  TempFolder folder;
  ASSERT_EQ(symlink(g_data.c_str(), folder.path("data").c_str()), 0);
  int status = runProgram(program,
                          {"--world", "demo", "--pages", g_data + "/examples/scene.!", "--frames",
                           "30", "--shot", "world.png"},
                          folder.path(), display, 180);
  std::string log = contentsOf(folder.path("stderr.txt"));
  ASSERT_EQ(status, 0) << log;
  EXPECT_NE(log.find("Executed world file"), std::string::npos) << log;
  EXPECT_NE(log.find("worlds/demo/world.!"), std::string::npos) << log;
  // No warning but the sound device's, which a machine may lack.
  for (size_t at = log.find("WARNING\n"); at != std::string::npos;
       at = log.find("WARNING\n", at + 1))
    EXPECT_EQ(log.compare(at + 8, 13, "source/audio/"), 0) << log.substr(at, 200);
  EXPECT_EQ(log.find("--world: no world"), std::string::npos) << log;
  EXPECT_EQ(log.find("--pages: no pages"), std::string::npos) << log;
  EXPECT_NE(log.find("Frame shot: 320x480 written to world.png"), std::string::npos) << log;

  PixelBuffer frame;
  ASSERT_TRUE(PNGLoader::loadPNG(String::fromUtf8(folder.path("world.png").c_str()), frame));
  EXPECT_EQ(frame.width(), 320u);
  EXPECT_EQ(frame.height(), 480u);

  // The island ahead of the camera (tools/terraingen's "island.dat"): its
  // grass layer on the hill, its sand layer on the shore before it; the sea
  // in front (the water's pass over the clear colour), its pale decal to
  // the left and the terrain's surf ring along the shore.
  struct Probe {
    const char *what;
    uint32_t x, y;
    int r, g, b;
  };
  const Probe probes[] = {
      {"grass", 170, 115, 51, 153, 38},       {"sand", 160, 190, 216, 191, 114},
      {"sea", 160, 400, 18, 62, 107},         {"decal", 70, 290, 140, 204, 216},
      {"surf ring", 160, 228, 183, 197, 210},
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
