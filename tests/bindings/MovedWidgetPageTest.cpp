// The example page whose active code moves a widget through writeDict and
// readDict: shown by the engine's program under X and photographed, the box
// is where the code put it and no longer where the page placed it.

#include "support/ProgramUnderX.h"
#include "support/TempFolder.h"
#include "surface/PNGLoader.h"
#include "surface/PixelBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>

using namespace testing_support;

namespace {

const std::string g_data = std::string(CORVANE_SOURCE_DIR) + "/data";

bool near(const PixelBuffer &frame, uint32_t x, uint32_t y, int r, int g, int b) {
  uint8_t pr, pg, pb, pa;
  frame.getPixel(x, y, pr, pg, pb, pa);
  return std::abs(pr - r) <= 3 && std::abs(pg - g) <= 3 && std::abs(pb - b) <= 3;
}

TEST(MovedWidgetPage, TheShotShowsTheBoxWhereTheActiveCodeMovedIt) {
  std::string program = builtProgram("source/app/corvane");
  if (access(program.c_str(), X_OK) != 0)
    GTEST_SKIP() << "the program is not built: " << program;
  std::unique_ptr<PrivateDisplay> own;
  std::string display = displayForProgram(own);
  ASSERT_FALSE(display.empty()) << "no X server: set DISPLAY or install Xvfb";

  TempFolder folder;
  ASSERT_EQ(symlink(g_data.c_str(), folder.path("data").c_str()), 0);
  int status = runProgram(
      program,
      {"--frames", "10", "--pages", g_data + "/examples/movedWidget.!", "--shot", "moved.png"},
      folder.path(), display, 180);
  std::string log = contentsOf(folder.path("stderr.txt"));
  ASSERT_EQ(status, 0) << log;
  EXPECT_EQ(log.find("--pages: no pages"), std::string::npos) << log;
  EXPECT_EQ(log.find("builtin_"), std::string::npos) << log;

  PixelBuffer frame;
  ASSERT_TRUE(PNGLoader::loadPNG(String::fromUtf8(folder.path("moved.png").c_str()), frame));
  ASSERT_EQ(frame.width(), 320u);
  ASSERT_EQ(frame.height(), 480u);
  // Rows count down from the top: the box now covers 200..280 across and
  // 100..180 down; its first place, 20..100 across and 380..460 down, is bare.
  EXPECT_TRUE(near(frame, 240, 140, 230, 51, 25));
  EXPECT_TRUE(near(frame, 205, 175, 230, 51, 25));
  EXPECT_FALSE(near(frame, 60, 420, 230, 51, 25));
}

} // namespace
