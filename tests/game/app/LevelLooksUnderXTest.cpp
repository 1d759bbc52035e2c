// The game's program under an X server with the project's generated data
// tree, as a player starts it: a level of the catalogue with chomps and money
// bugs shows them (their skeletons' colours at their cells on a screenshot of
// the window), and five varied levels played untouched log no asset that is
// not found. Needs the generated data (texpack, fontmake, soundpack,
// skeletonc, levelwriter).

#include "LevelView.h"
#include "LevelWriter.h"
#include "OneBlockLevel.h"
#include "support/ProgramUnderX.h"
#include "support/TempFolder.h"
#include "surface/PNGLoader.h"
#include "surface/PixelBuffer.h"
#include "xstring/String.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>

using namespace testing_support;

namespace {

// The window's pixels, read from the X server's root window (with no window
// manager the program's window sits at its top left).
class Screenshot {
public:
  explicit Screenshot(const std::string &display) {
    Display *x = XOpenDisplay(display.c_str());
    if (!x)
      return;
    m_image =
        XGetImage(x, DefaultRootWindow(x), 0, 0, windowWidth, windowHeight, AllPlanes, ZPixmap);
    XCloseDisplay(x);
  }
  ~Screenshot() {
    if (m_image)
      XDestroyImage(m_image);
  }
  Screenshot(const Screenshot &) = delete;
  Screenshot &operator=(const Screenshot &) = delete;
  bool taken() const { return m_image != nullptr; }
  void rgb(int x, int y, int &r, int &g, int &b) const {
    const unsigned long p = XGetPixel(m_image, x, y);
    r = int((p >> 16) & 0xff);
    g = int((p >> 8) & 0xff);
    b = int(p & 0xff);
  }
  // Pixels within the box (clipped to the window) that pass the test.
  template <typename Test> int count(int x0, int y0, int x1, int y1, Test test) const {
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(windowHeight - 1, y1); ++y)
      for (int x = std::max(0, x0); x <= std::min(windowWidth - 1, x1); ++x) {
        int r, g, b;
        rgb(x, y, r, g, b);
        n += test(r, g, b) ? 1 : 0;
      }
    return n;
  }

private:
  XImage *m_image = nullptr;
};

// A chomp's jaws: a violet that no floor or block of the data tree has
// (bluer than the magenta blocks, redder than the blue ones).
bool chompViolet(int r, int g, int b) { return b > g + 60 && b > r + 30 && r > g + 15; }
// A money bug's wings: a lime, greener than red and far redder than blue,
// unlike the green blocks, the golden ones and the green floors.
bool bugLime(int r, int g, int b) { return g > r + 35 && r > b + 40; }

struct LevelLooksUnderX : testing::Test {
  void SetUp() override {
    program = builtProgram("game/tumblix/app/tumblix");
    if (access(program.c_str(), X_OK) != 0)
      GTEST_SKIP() << "the program is not built: " << program;
    const std::string data = std::string(CORVANE_SOURCE_DIR) + "/data";
    if (!std::filesystem::exists(data + "/engineConfig/level00_0.bin") ||
        !std::filesystem::exists(data + "/ship/mediaPalm/textures.dat"))
      GTEST_SKIP() << "the data tree is not generated";
    std::vector<std::string> errors;
    ASSERT_TRUE(levelwriter::planLevels(data, plans, errors));
    display = ownDisplayForProgram(own);
    ASSERT_FALSE(display.empty()) << "no X server: set DISPLAY or install Xvfb";
  }
  // The program in a folder of its own that sees the project's data tree.
  void startIn(TempFolder &folder) {
    std::filesystem::create_directory_symlink(std::string(CORVANE_SOURCE_DIR) + "/data",
                                              folder.path("data"));
  }

  std::string program, display;
  std::unique_ptr<PrivateDisplay> own;
  std::vector<levelwriter::LevelPlan> plans;
};

} // namespace

TEST_F(LevelLooksUnderX, ChompsAndMoneyBugsShowAtTheirCells) {
  // The first level whose chomps and money bugs the view holds at the start.
  int chosen = -1;
  for (size_t i = 0; i < plans.size() && chosen < 0; ++i) {
    const levelwriter::LevelPlan &plan = plans[i];
    if (plan.chomps.empty() || plan.moneyBugs.empty())
      continue;
    const View view(plan);
    bool seen = true;
    for (const auto &[c, r] : plan.chomps)
      seen = seen && view.shows(c, r, 24);
    for (const levelwriter::PlannedBug &bug : plan.moneyBugs)
      for (const auto &[c, r] : bug.path)
        seen = seen && view.shows(c, r, 24);
    if (seen)
      chosen = int(i);
  }
  ASSERT_GE(chosen, 0) << "no level shows chomps and money bugs from its start";
  const levelwriter::LevelPlan &plan = plans[size_t(chosen)];
  SCOPED_TRACE(plan.name);

  // Where each chomp's jaws and each money bug's wings should show, with the
  // fewest pixels of their colour each must cover there.
  struct Spot {
    std::string what;
    int x0, y0, x1, y1;
    bool (*colour)(int, int, int);
    int fewest;
  };
  std::vector<Spot> spots;
  const View view(plan);
  const int cell = int(3.0f * view.perUnitX);
  for (const auto &[c, r] : plan.chomps) {
    const auto [x, y] = view.pixel(c, r);
    spots.push_back({"chomp at " + std::to_string(c) + ", " + std::to_string(r), x - cell / 2,
                     y - cell / 2, x + cell / 2, y + cell / 2, chompViolet, 10});
  }
  for (const levelwriter::PlannedBug &bug : plan.moneyBugs) {
    int x0 = windowWidth, y0 = windowHeight, x1 = 0, y1 = 0;
    for (const auto &[c, r] : bug.path) {
      const auto [x, y] = view.pixel(c, r);
      x0 = std::min(x0, x - cell);
      y0 = std::min(y0, y - cell);
      x1 = std::max(x1, x + cell);
      y1 = std::max(y1, y + cell);
    }
    // Its wings, inside their rim and edge, cover some thirty pixels.
    spots.push_back({"money bug about " + std::to_string(bug.path[0].first) + ", " +
                         std::to_string(bug.path[0].second),
                     x0, y0, x1, y1, bugLime, 20});
  }
  auto shows = [&](const Screenshot &shot, const Spot &spot) {
    return shot.count(spot.x0, spot.y0, spot.x1, spot.y1, spot.colour) > spot.fewest;
  };

  TempFolder folder;
  startIn(folder);
  int status = -2;
  std::atomic<bool> running = true;
  std::thread run([&] {
    status = runProgram(program, {"--level", std::to_string(chosen), "--frames", "900"},
                        folder.path(), display, 2 * kGenerousSeconds);
    running = false;
  });
  // Past the ball's intro and the camera's move home, the window is read
  // until every one shows, or the run ends.
  const bool begun = waitForText(folder.path("stderr.txt"), "Level begin: ", kGenerousSeconds);
  std::unique_ptr<Screenshot> shot;
  while (begun && running) {
    shot = std::make_unique<Screenshot>(display);
    if (shot->taken() && std::all_of(spots.begin(), spots.end(),
                                     [&](const Spot &spot) { return shows(*shot, spot); }))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  run.join();
  const std::string log = contentsOf(folder.path("stderr.txt"));
  ASSERT_TRUE(begun) << log;
  ASSERT_EQ(status, 0) << log;
  ASSERT_TRUE(shot && shot->taken());
  for (const Spot &spot : spots)
    EXPECT_TRUE(shows(*shot, spot)) << spot.what;
}

TEST_F(LevelLooksUnderX, FiveLevelsPlayedUntouchedFindEveryAsset) {
  // Blocks only; a secret and a second room; chomps and a gate; lava, a gate
  // and a worm; fire, money bugs, worms, tar and doors: twelve seconds each.
  for (const char *name : {"level00_0", "level02_1", "level12_0", "level21_1", "level30_0"}) {
    SCOPED_TRACE(name);
    int index = -1;
    for (size_t i = 0; i < plans.size(); ++i)
      if (plans[i].name == name)
        index = int(i);
    ASSERT_GE(index, 0);
    TempFolder folder;
    startIn(folder);
    const int status = runProgram(program, {"--level", std::to_string(index), "--frames", "360"},
                                  folder.path(), display, secondsForFrames(360));
    const std::string log = contentsOf(folder.path("stderr.txt"));
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("Level begin: " + std::to_string(index)), std::string::npos) << log;
    // Played for all its frames, not ended early.
    EXPECT_NE(log.find("(360 frames in "), std::string::npos) << log;
    for (size_t at = log.find("not found"); at != std::string::npos;
         at = log.find("not found", at + 1)) {
      const size_t from = log.rfind('\n', at) + 1;
      ADD_FAILURE() << log.substr(from, log.find('\n', at) - from);
    }
  }
}

TEST_F(LevelLooksUnderX, TheDebugViewOutlinesTheBallAndBlocksWhereTheyAreDrawn) {
  // The first level, blocks only: its last frame with the debug view on and
  // off, the outlines' colour counted on and about the shapes' edges.
  const levelwriter::LevelPlan &plan = plans[0];
  ASSERT_FALSE(plan.blocks.empty());
  if (system("command -v xdotool > /dev/null") != 0)
    GTEST_SKIP() << "no xdotool (tools/setup/deps.sh installs it)";
  auto shoot = [&](bool debug, PixelBuffer &picture) {
    TempFolder folder;
    startIn(folder);
    const std::string shot = folder.path("shot.png");
    std::vector<std::string> arguments = {"--level", "0", "--frames", "420", "--shot", shot};
    if (debug)
      arguments.push_back("--debug-view");
    int status = -2;
    std::thread run([&] { status = runProgram(program, arguments, folder.path(), display, 240); });
    // The first play starts on the tutorial card: its OK lets the level on.
    waitForText(folder.path("stderr.txt"), "Level begin: 0", kGenerousSeconds);
    const bool clicked =
        popupFace(waitForPixel(display, 30, 240, popupFace)) &&
        clickUntil(display, 160, 330, [&] { return !popupFace(onScreen(display, 30, 240)); });
    run.join();
    const std::string log = contentsOf(folder.path("stderr.txt"));
    ASSERT_TRUE(clicked) << log;
    ASSERT_EQ(status, 0) << log;
    ASSERT_TRUE(PNGLoader::loadPNG(String::fromUtf8(shot.c_str()), picture)) << log;
    ASSERT_EQ(picture.width(), uint32_t(windowWidth));
    ASSERT_EQ(picture.height(), uint32_t(windowHeight));
  };
  PixelBuffer plain, debug;
  ASSERT_NO_FATAL_FAILURE(shoot(false, plain));
  ASSERT_NO_FATAL_FAILURE(shoot(true, debug));

  // The outlines' light blue, as the picture holds it over the floor and the
  // blocks (rows from the top); the blue blocks are darker and deeper.
  auto outline = [](const PixelBuffer &picture, int x, int y) {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    picture.getPixel(uint32_t(x), uint32_t(y), r, g, b, a);
    return g >= 130 && b >= 160 && g - r >= 45 && b - r >= 80 && b - g < 90;
  };
  const View view(plan);
  const auto [ballX, ballY] = view.pixel(plan.ballColumn, plan.ballRow);
  const float ballPixels = 1.45f * view.perUnitX;
  // Within two pixels of a block's side or of the ball's circle.
  auto onAnEdge = [&](int x, int y) {
    if (std::abs(std::hypot(float(x - ballX), float(y - ballY)) - ballPixels) < 2.5f)
      return true;
    for (const levelwriter::PlacedBlock &block : plan.blocks) {
      const auto [cx, cy] = view.pixel(block.column, block.row);
      const float hx = 1.5f * view.perUnitX, hy = 1.5f * view.perUnitY;
      const float dx = std::abs(float(x - cx)), dy = std::abs(float(y - cy));
      if ((std::abs(dx - hx) < 2.5f && dy < hy + 2.5f) ||
          (std::abs(dy - hy) < 2.5f && dx < hx + 2.5f))
        return true;
    }
    return false;
  };
  int before = 0, after = 0, onEdges = 0, onBall = 0;
  for (int y = 0; y < windowHeight; ++y)
    for (int x = 0; x < windowWidth; ++x) {
      before += outline(plain, x, y) ? 1 : 0;
      if (!outline(debug, x, y))
        continue;
      ++after;
      onEdges += onAnEdge(x, y) ? 1 : 0;
      onBall += std::abs(std::hypot(float(x - ballX), float(y - ballY)) - ballPixels) < 2.5f;
    }
  // A circle of about seventy pixels round the ball, and sides of blocks.
  EXPECT_GT(onBall, 35);
  EXPECT_GT(after - onBall, 200);
  EXPECT_LT(before * 20, after) << "the outline colour shows without the debug view";
  EXPECT_GT(onEdges * 10, after * 9) << onEdges << " of " << after << " outline pixels on edges";
}
