// The game's program on the project's generated data under an X server, as
// a player first meets it: a fresh start plays the intro and hands over to
// the home menu (its dark purple and its three splats on the "--shot"
// picture); Play and Levels, clicked through the X server, go on to their
// screens; a game left in play comes back out of black. Needs the generated
// data (texpack, fontmake, soundpack, skeletonc, levelwriter on data/) and
// xdotool.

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

class HomeUnderX : public PlayableUnderX {
protected:
  void SetUp() override {
    PlayableUnderX::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    data = std::string(CORVANE_SOURCE_DIR) + "/data";
    if (access((data + "/config/skeletons/titleBackground.bin").c_str(), R_OK) != 0)
      GTEST_SKIP() << "the data tree is not generated (./test.sh makes it)";
  }

  // A folder of the test's own that sees the project's data.
  std::unique_ptr<TempFolder> playFolder() {
    auto folder = std::make_unique<TempFolder>();
    std::filesystem::create_directory_symlink(data, folder->path("data"));
    return folder;
  }

  int run(const TempFolder &folder, const std::vector<std::string> &arguments) {
    // Bounded against a hang only: a loaded machine runs the frames slower.
    return runProgram(program, arguments, folder.path(), display, 600);
  }

  PixelBuffer shot(const std::string &path) {
    PixelBuffer picture;
    EXPECT_TRUE(PNGLoader::loadPNG(String::fromUtf8(path.c_str()), picture)) << path;
    return picture;
  }

  std::string data;
};

} // namespace

TEST_F(HomeUnderX, AFreshStartPlaysTheIntroThenShowsTheHomeMenu) {
  // The intro hands over after 2.6 s of its frames (each a step of 1/30 s,
  // however long it takes to draw): still playing at frame 60, handed over
  // by frame 160.
  {
    auto folder = playFolder();
    ASSERT_EQ(run(*folder, {"--frames", "60"}), 0) << contentsOf(folder->path("stderr.txt"));
    const std::string log = contentsOf(folder->path("stderr.txt"));
    EXPECT_NE(log.find("Enter screen: homeIntro"), std::string::npos) << log;
    EXPECT_EQ(log.find("Enter screen: home\n"), std::string::npos) << log;
  }
  auto folder = playFolder();
  const std::string path = folder->path("shot.png");
  ASSERT_EQ(run(*folder, {"--frames", "160", "--shot", path}), 0)
      << contentsOf(folder->path("stderr.txt"));
  const std::string log = contentsOf(folder->path("stderr.txt"));
  const char *missing = missingInOrder(
      log, {"Enter screen: homeIntro", "Finished load.", "Enter screen: home\n", "Shot: "});
  EXPECT_EQ(missing, nullptr) << "missing or out of order: " << missing << "\n" << log;
  EXPECT_EQ(log.find("Font "), std::string::npos) << "a font is missing:\n" << log;
  // Every picture of the intro and the menu is in the data.
  for (const char *name :
       {"loadingToTitle", "titleBackground", "textPlay", "textLevels", "textOptions",
        "textLogoSmall", "ulvLogo", "loadingBlock", "mainGlowSquare", "titleSplat", "splatLarge"})
    EXPECT_EQ(log.find(std::string(name) + " not found"), std::string::npos) << name << "\n" << log;

  const PixelBuffer picture = shot(path);
  ASSERT_EQ(picture.width(), 320u);
  ASSERT_EQ(picture.height(), 480u);
  // The home background's very dark purple in the corners.
  for (const Pixel corner : {inPicture(picture, 3, 3), inPicture(picture, 316, 476)})
    EXPECT_TRUE(corner.r >= 15 && corner.r <= 35 && corner.g <= 8 && corner.b >= 12 &&
                corner.b <= 32)
        << "corner " << describe(corner);
  // The three buttons' sky-blue splats, just below their labels.
  struct Probe {
    const char *button;
    int x, y;
  };
  for (const Probe &p :
       {Probe{"play", 115, 132}, Probe{"levels", 145, 70}, Probe{"options", 225, 24}}) {
    const Pixel splat = inPicture(picture, p.x, p.y);
    EXPECT_TRUE(splat.b > 200 && splat.g > 140 && splat.r < 110)
        << p.button << " " << describe(splat);
  }
  // The title's plum splat above them.
  const Pixel title = inPicture(picture, 160, 380);
  EXPECT_TRUE(title.r > 55 && title.r < 95 && title.b > 50 && title.g < 45) << describe(title);
}

TEST_F(HomeUnderX, PlayLevelsAndOptionsOnAFreshProfileOpenTheirScreens) {
  struct Case {
    const char *button;
    int x, y;
    const char *screen;
  };
  // Window points from the top: Play at (centre - 45, 0.33 h), Levels at
  // (centre - 15, 0.18 h), Options at (centre + 65, 0.09 h).
  const Case cases[] = {{"play", 115, 322, "Enter screen: campaignStart"},
                        {"levels", 145, 394, "Enter screen: levelSelect"},
                        {"options", 225, 437, "Enter screen: options"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.button);
    auto folder = playFolder();
    int status = -2;
    const std::string path = folder->path("shot.png");
    std::thread running([&] { status = run(*folder, {"--frames", "240", "--shot", path}); });
    const std::string log = folder->path("stderr.txt");
    const bool home = waitForText(log, "Enter screen: home\n", kGenerousSeconds);
    const bool clicked = home && clickButtonUntilLogged(display, c.x, c.y, log, c.screen);
    running.join();
    const std::string text = contentsOf(log);
    ASSERT_TRUE(home) << text;
    EXPECT_TRUE(clicked);
    EXPECT_EQ(status, 0) << text;
    const char *missing = missingInOrder(text, {"Enter screen: home\n", c.screen});
    EXPECT_EQ(missing, nullptr) << "missing or out of order: " << missing << "\n" << text;
    EXPECT_EQ(text.find("Level begin"), std::string::npos) << text;
    if (std::string(c.button) == "options") {
      // The options' sky: deep blue along the top, pale along the bottom.
      const PixelBuffer picture = shot(path);
      for (const Pixel top : {inPicture(picture, 1, 478), inPicture(picture, 318, 478)})
        EXPECT_TRUE(std::abs(top.r - 49) <= 3 && std::abs(top.g - 178) <= 3 && top.b >= 252)
            << describe(top);
      for (const Pixel bottom : {inPicture(picture, 1, 1), inPicture(picture, 318, 1)})
        EXPECT_TRUE(std::abs(bottom.r - 173) <= 3 && std::abs(bottom.g - 227) <= 3 &&
                    std::abs(bottom.b - 247) <= 3)
            << describe(bottom);
    }
  }
}

TEST_F(HomeUnderX, AGameLeftInPlayComesBackOutOfBlack) {
  auto folder = playFolder();
  // Past the first level, so that no tutorial card is up: the second
  // level's play is left in the snapshot.
  ASSERT_EQ(run(*folder, {"--level", "1", "--frames", "150"}), 0)
      << contentsOf(folder->path("stderr.txt"));
  ASSERT_TRUE(folder->exists("snapshot.bin"));

  struct Case {
    const char *what;
    const char *frames;
    bool black;
  };
  // Each run leaves its own snapshot of the same game for the next.
  for (const Case c : {Case{"first frames", "3", true}, Case{"60th frame", "60", false}}) {
    SCOPED_TRACE(c.what);
    const std::string path = folder->path(std::string("resume") + c.frames + ".png");
    ASSERT_EQ(run(*folder, {"--frames", c.frames, "--shot", path}), 0)
        << contentsOf(folder->path("stderr.txt"));
    const std::string log = contentsOf(folder->path("stderr.txt"));
    EXPECT_EQ(log.find("Enter screen: homeIntro"), std::string::npos) << log;
    const PixelBuffer picture = shot(path);
    ASSERT_EQ(picture.height(), 480u);
    // The pause card's sky-blue rim at its left edge, level with its middle.
    const Pixel rim = inPicture(picture, 11, 398);
    if (c.black) {
      for (const Pixel p : {rim, inPicture(picture, 160, 240), inPicture(picture, 300, 40)})
        EXPECT_TRUE(p.r < 40 && p.g < 40 && p.b < 40) << describe(p);
    } else {
      EXPECT_TRUE(rim.b > 200 && rim.g > 140 && rim.r < 110) << "rim " << describe(rim);
    }
  }
}
