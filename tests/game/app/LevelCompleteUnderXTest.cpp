// The game's program under an X server, on the generated data with a level
// the test writes (the ball one free cell from the level's one red block)
// and a fresh profile, played as a player plays it: the tutorial card holds
// the level until a click on its OK, an arrow key held through the X server
// rolls the ball into the block, and the last frame, well after the level
// was complete, shows the score card over its plum backdrop; the saved
// profile holds the level's record. Needs the generated data (texpack,
// fontmake, soundpack, skeletonc, levelwriter on data/) and xdotool.

#include "OneBlockLevel.h"
#include "file/BufferBinary.h"
#include "support/ProgramUnderX.h"
#include "surface/PNGLoader.h"
#include "tumblix/scores/UserProfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace testing_support;

class LevelCompleteUnderX : public PlayableUnderX {};

TEST_F(LevelCompleteUnderX, ATutorialThenARollIntoTheBlockEndsOnTheScoreCard) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(dataWithLevel(folder, error)) << error;
  const std::string shot = folder.path("shot.png");
  int status = -2;
  std::thread run([&] {
    status = runProgram(program, {"--level", "0", "--frames", "900", "--shot", shot}, folder.path(),
                        display, 2 * kGenerousSeconds);
  });
  auto logHas = [&](const char *file, const char *text) {
    return holdsText(folder.path(file), text);
  };
  const bool begun = waitForText(folder.path("stderr.txt"), "Level begin: 0", kGenerousSeconds);

  // The tutorial's card comes up, and is still up a while later: the level
  // waits for it.
  const Pixel early = waitForPixel(display, 30, 240, popupFace);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const Pixel later = onScreen(display, 30, 240);
  // OK, below the card's ball.
  const bool clicked =
      xdotool(display, "search --sync --name Tumblix mousemove --window %1 160 330 click 1");
  const Pixel gone = waitForPixel(display, 30, 240, [](const Pixel &p) { return !popupFace(p); });

  // Past the ball's entry, the right arrow held until the level completes.
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  // The keyboard follows the pointer, left over the window by the click
  // (focusing the window by hand would count as leaving it and pause).
  const bool held = xdotool(display, "keydown Right");
  bool complete = false;
  for (int i = 0; i < kGenerousSeconds * 20 && !complete; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    complete =
        logHas("beta.txt", "levelComplete") || logHas("stderr.txt", "Enter screen: levelComplete");
  }
  xdotool(display, "keyup Right");
  run.join();
  const std::string log = contentsOf(folder.path("stderr.txt"));
  ASSERT_TRUE(begun) << log;
  ASSERT_EQ(status, 0) << log;
  EXPECT_TRUE(popupFace(early)) << describe(early);
  EXPECT_TRUE(popupFace(later)) << describe(later);
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(popupFace(gone)) << describe(gone);
  EXPECT_TRUE(held);
  ASSERT_TRUE(complete) << "the level did not complete\n" << log;
  // The screen switches 1.5 s of play after completion; the frame limit
  // ended the run after that, with the card shown.
  ASSERT_NE(log.find("Enter screen: levelComplete"), std::string::npos)
      << "the frame limit ended the run before the score card\n"
      << log;

  PixelBuffer picture;
  ASSERT_TRUE(PNGLoader::loadPNG(String::fromUtf8(shot.c_str()), picture)) << log;
  ASSERT_EQ(picture.width(), 320u);
  ASSERT_EQ(picture.height(), 480u);
  // The plum backdrop beside the card and the title.
  const Pixel backdrop = inPicture(picture, 12, 330);
  EXPECT_TRUE(std::abs(backdrop.r - 35) <= 4 && std::abs(backdrop.g - 15) <= 4 &&
              std::abs(backdrop.b - 33) <= 4)
      << describe(backdrop);
  // The card's sky-blue rim at its left edge, risen into place.
  const Pixel rim = inPicture(picture, 11, int(0.27f * 480.0f) + 55);
  EXPECT_TRUE(rim.b > 200 && rim.g > 140 && rim.r < 110) << describe(rim);

  // The profile saved on completion holds the level's record.
  file::BufferBinary saved;
  const std::string savedBytes = folder.read("user.bin");
  saved.receiveBytes(savedBytes.data(), uint32_t(savedBytes.size()));
  saved.seek(0);
  ASSERT_TRUE(UserProfile::instance().readFrom(saved));
  EXPECT_GT(UserProfile::instance().levelScore(0), 0u);
  EXPECT_GE(UserProfile::instance().levelsCompleted(), 1u);
  UserProfile::destroy();
}
