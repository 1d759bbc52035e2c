#pragma once
// The engine's program under X on the project's own data tree, linked into
// a folder of the test's own: the example pages and the demo world, run for
// some frames and photographed. For test programs that know the source
// tree (CORVANE_SOURCE_DIR).

#include "support/ProgramRun.h"
#include "surface/PNGLoader.h"
#include "surface/PixelBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace testing_support {

struct ExampleRun : ProgramRun {
  ExampleRun() : ProgramRun("source/app/corvane") {}

  static std::string data() { return std::string(CORVANE_SOURCE_DIR) + "/data"; }

  // Links the data tree into the folder. Fails the test when the file the
  // run needs (relative to the data tree, made by the tool named) is missing
  // or there is no X server; run it under ASSERT_NO_FATAL_FAILURE.
  void linkData(const std::string &generated = "", const char *maker = "") {
    if (!generated.empty()) {
      ASSERT_EQ(access((data() + "/" + generated).c_str(), R_OK), 0)
          << "made by " << maker << " (./test.sh runs it)";
    }
    display = displayForProgram(own);
    ASSERT_FALSE(display.empty()) << "no X server: set DISPLAY or install Xvfb";
    ASSERT_EQ(symlink(data().c_str(), folder.path("data").c_str()), 0);
  }

  // Runs it with the arguments and "--shot SHOT"; fails the test unless it
  // ends with the status 0 and the shot reads back into the frame.
  void shoot(std::vector<std::string> arguments, const std::string &shot, PixelBuffer &frame) {
    arguments.insert(arguments.end(), {"--shot", shot});
    ASSERT_EQ(runProgram(program, arguments, folder.path(), display, 180), 0) << log();
    ASSERT_TRUE(PNGLoader::loadPNG(String::fromUtf8(folder.path(shot).c_str()), frame));
  }
};

// Each channel of the frame's pixel within the tolerance of the colour's.
inline bool nearColour(const PixelBuffer &frame, uint32_t x, uint32_t y, int r, int g, int b,
                       int tolerance) {
  uint8_t pr, pg, pb, pa;
  frame.getPixel(x, y, pr, pg, pb, pa);
  return std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance &&
         std::abs(pb - b) <= tolerance;
}

} // namespace testing_support
