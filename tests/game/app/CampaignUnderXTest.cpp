// A campaign begun as a player begins it, in the program under an X server
// on the generated data with the one-block level in the first place: home's
// Play opens the welcome page, Go! starts the level, OK closes the tutorial,
// an arrow key rolls the ball into the block, the score card's OK shows the
// campaign's scores with the sky-blue frame round "Total Score", and Next
// loads the second level. The profile has refused posting beforehand, so no
// question covers the scores. Needs the generated data and xdotool.

#include "OneBlockLevel.h"
#include "file/BufferBinary.h"
#include "support/ProgramUnderX.h"
#include "tumblix/scores/UserProfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace testing_support;

namespace {

bool skyBlue(const Pixel &p) { return p.b > 200 && p.g > 140 && p.r < 110; }

// A profile that was asked once and refused posting, and remembers it.
std::string refusingProfile() {
  UserProfile::instance().setPostScoresPermission(1, true);
  file::BufferBinary bytes;
  UserProfile::instance().writeTo(bytes);
  UserProfile::destroy();
  return std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

} // namespace

class CampaignUnderX : public PlayableUnderX {};

TEST_F(CampaignUnderX, PlayGoAndTheFirstLevelLeadToTheCampaignScoresAndNextToTheSecondLevel) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(dataWithLevel(folder, error)) << error;
  folder.write("user.bin", refusingProfile());
  int status = -2;
  std::thread run([&] {
    status =
        runProgram(program, {"--frames", "2000"}, folder.path(), display, secondsForFrames(2000));
  });
  const std::string log = folder.path("stderr.txt");
  auto screen = [&](const char *text) { return waitForText(log, text, kGenerousSeconds); };

  bool reached = screen("Enter screen: home\n");
  // Play, at (centre - 45, a third of the height).
  reached =
      reached && clickButtonUntilLogged(display, 115, 322, log, "Enter screen: campaignStart");
  // Go!'s plum splat near the lower right, on the page's paper, and the
  // message on the world in black under the globe, once Go! has come in.
  reached = reached && waitUntilStill(display, 255, 450);
  const Pixel go = onScreen(display, 255, 22);
  const Pixel paper = onScreen(display, 3, 120);
  int dark = 0;
  for (const Pixel &p : onScreen(display, 20, 350, 280, 40))
    dark += p.r + p.g + p.b < 150 ? 1 : 0;
  // Go!, at (width - 65, 30).
  reached =
      reached && clickUntil(display, 255, 450, [&] { return holdsText(log, "Level begin: 0"); });
  // The tutorial's OK once its card is up, then the right arrow held until
  // the level completes.
  reached = reached && popupFace(waitForPixel(display, 30, 240, popupFace)) &&
            clickUntil(display, 160, 330, [&] { return !popupFace(onScreen(display, 30, 240)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  const bool held = xdotool(display, "keydown Right");
  const bool completed = reached && screen("Enter screen: levelComplete");
  xdotool(display, "keyup Right");
  // The score card's OK, at (centre, 35).
  reached =
      completed && clickButtonUntilLogged(display, 160, 445, log, "Enter screen: campaignScores");
  // The mode buttons' frames, 20 below the top, once Next has come in:
  // "Total Score" left of the centre is selected, the level's button right
  // of it is not.
  reached = reached && waitUntilStill(display, 255, 450);
  const Pixel campaignFrame = onScreen(display, 160 - 75 - 73, 460);
  const Pixel levelFrame = onScreen(display, 160 + 75 - 73, 460);
  // Next, at (255, 30).
  reached =
      reached && clickUntil(display, 255, 450, [&] { return holdsText(log, "Level begin: 1"); });
  run.join();

  const std::string text = contentsOf(log);
  ASSERT_TRUE(reached) << text;
  EXPECT_EQ(status, 0) << text;
  EXPECT_TRUE(held);
  EXPECT_TRUE(go.r > 50 && go.r < 110 && go.g < 60 && go.b > 50 && go.b < 110) << describe(go);
  EXPECT_TRUE(paper.r > 225 && paper.g > 220 && paper.b > 205) << describe(paper);
  EXPECT_GT(dark, 300) << "the world message";
  EXPECT_TRUE(skyBlue(campaignFrame)) << describe(campaignFrame);
  EXPECT_FALSE(skyBlue(levelFrame)) << describe(levelFrame);
  const char *order =
      missingInOrder(text, {"Enter screen: home\n", "Enter screen: campaignStart",
                            "Enter screen: game", "Level begin: 0", "Enter screen: levelComplete",
                            "Enter screen: campaignScores", "Level begin: 1"});
  EXPECT_EQ(order, nullptr) << "missing or out of order: " << order << "\n" << text;
}
