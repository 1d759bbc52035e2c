// The game's program on the project's generated data under an X server: past
// the tutorial card, a click in the play area once the level has run a few
// seconds brings up the pause page, and the program's "--shot" picture
// of its last frame shows the pause card and the Continue button over the
// level. Needs the generated data (texpack, fontmake, soundpack, skeletonc,
// levelwriter on data/) and xdotool.

#include "OneBlockLevel.h"
#include "WindowPixels.h"
#include "support/ProgramUnderX.h"
#include "support/TempFolder.h"
#include "surface/PNGLoader.h"
#include "surface/PixelBuffer.h"
#include "xstring/String.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace testing_support;

namespace {

// The pause card's sky-blue rim at its left edge, level with its middle
// (the ball's intro card has it too).
bool cardRim(const Pixel &p) { return p.b > 200 && p.g > 140 && p.r < 110; }
// Continue's plum face below its caption, which only the pause page has.
bool continueFace(const Pixel &p) { return p.r > p.g + 20 && p.b > p.g + 20 && p.g < 80; }

} // namespace

TEST(PauseUnderX, AClickInThePlayAreaPausesTheLevelAndTheShotShowsIt) {
  const std::string program = builtProgram("game/tumblix/app/tumblix");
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
                        display, 2 * kGenerousSeconds);
  });
  // The first play starts on the tutorial card: its OK lets the level on.
  // A tap pauses only after some seconds of play, so the play area is
  // tapped, where the pause page has no button, until the pause card shows.
  const bool begun = waitForText(folder.path("stderr.txt"), "Level begin: 0", kGenerousSeconds);
  const Pixel card = waitForPixel(display, 30, 240, popupFace);
  const bool okClicked =
      clickUntil(display, 160, 330, [&] { return !popupFace(onScreen(display, 30, 240)); });
  const bool paused = clickUntil(
      display, 220, 190,
      [&] {
        return cardRim(onScreen(display, 11, 398)) && continueFace(onScreen(display, 100, 224));
      },
      kGenerousSeconds, 1000);
  run.join();
  const std::string log = contentsOf(folder.path("stderr.txt"));
  ASSERT_TRUE(begun) << log;
  EXPECT_TRUE(popupFace(card)) << describe(card);
  EXPECT_TRUE(okClicked);
  EXPECT_TRUE(paused);
  ASSERT_EQ(status, 0) << log;
  EXPECT_EQ(log.find("Font "), std::string::npos) << "a font is missing:\n" << log;
  EXPECT_NE(log.find("Shot: "), std::string::npos) << log;

  PixelBuffer picture;
  ASSERT_TRUE(PNGLoader::loadPNG(String::fromUtf8(shot.c_str()), picture)) << log;
  ASSERT_EQ(picture.width(), 320u);
  ASSERT_EQ(picture.height(), 480u);
  const Pixel rim = inPicture(picture, 11, 398);
  EXPECT_TRUE(cardRim(rim)) << "rim " << describe(rim);
  const Pixel face = inPicture(picture, 100, 224);
  EXPECT_TRUE(continueFace(face)) << "face " << describe(face);
}
