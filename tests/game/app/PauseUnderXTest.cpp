// The game's program on the project's generated data under an X server: past
// the tutorial card, a click in the play area once the level has run for
// four seconds brings up the pause page, and the program's "--shot" picture
// of its last frame shows the pause card and the Continue button over the
// level. Needs the generated data (texpack, fontmake, soundpack, skeletonc,
// levelwriter on data/) and xdotool.

#include "WindowPixels.h"
#include "support/ProgramUnderX.h"
#include "support/TempFolder.h"
#include "surface/PNGLoader.h"
#include "surface/PixelBuffer.h"
#include "xstring/String.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace testing_support;

TEST(PauseUnderX, AClickInThePlayAreaPausesTheLevelAndTheShotShowsIt) {
  const std::string program = builtProgram("game/source/app/tumblix");
  const std::string missing = missingForPlay(program);
  if (!missing.empty())
    GTEST_SKIP() << missing;
  const std::string data = std::string(CORVANE_SOURCE_DIR) + "/data";
  std::unique_ptr<PrivateDisplay> own;
  const std::string display = ownDisplayForProgram(own);
  ASSERT_FALSE(display.empty()) << "no X server: set DISPLAY or install Xvfb";

  TempFolder folder;
  std::filesystem::create_directory_symlink(data, folder.path("data"));
  const std::string shot = folder.path("shot.png");
  int status = -2;
  std::thread run([&] {
    status = runProgram(program, {"--level", "0", "--frames", "600", "--shot", shot}, folder.path(),
                        display, 240);
  });
  // The first play starts on the tutorial card: its OK, then four seconds
  // into the level, a click in the middle of the window.
  const bool begun = waitForText(folder.path("stderr.txt"), "Level begin: 0", 60);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const bool okClicked =
      xdotool(display, "search --sync --name Tumblix mousemove --window %1 160 330 click 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(4500));
  const bool clicked =
      xdotool(display, "search --sync --name Tumblix mousemove --window %1 160 240 click 1");
  run.join();
  const std::string log = contentsOf(folder.path("stderr.txt"));
  ASSERT_TRUE(begun) << log;
  EXPECT_TRUE(okClicked);
  EXPECT_TRUE(clicked);
  ASSERT_EQ(status, 0) << log;
  EXPECT_EQ(log.find("Font "), std::string::npos) << "a font is missing:\n" << log;
  EXPECT_NE(log.find("Shot: "), std::string::npos) << log;

  PixelBuffer picture;
  ASSERT_TRUE(PNGLoader::loadPNG(String::fromUtf8(shot.c_str()), picture)) << log;
  ASSERT_EQ(picture.width(), 320u);
  ASSERT_EQ(picture.height(), 480u);
  // The card's sky-blue rim at its left edge, level with its middle.
  const Pixel rim = inPicture(picture, 13, 398);
  EXPECT_TRUE(rim.b > 200 && rim.g > 140 && rim.r < 110)
      << "rim " << rim.r << "," << rim.g << "," << rim.b;
  // Continue's plum face below its caption.
  const Pixel face = inPicture(picture, 100, 224);
  EXPECT_TRUE(face.r > face.g + 20 && face.b > face.g + 20 && face.g < 80)
      << "face " << face.r << "," << face.g << "," << face.b;
}
