// The view every level of the catalogue opens with, drawn on a real GLES 1.1
// context at the window sizes the game is made for and read back: a room
// the window can hold above the score bar shows whole, walls and all, and
// where the ball's room is larger than that, at most a tenth of the window
// lies beyond its walls (the holes of islands are no part of that). Where
// the camera stays, every room shows whole above the score bar; where it
// follows the ball, the ball stays above the bar. Reads the generated level
// files and textures (levelwriter, texpack).

#include "support/FrameworkTestSupport.h"

#include "file/BufferBinary.h"
#include "support/GLFixture.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/bodies/FloorArea.h"
#include "tumblix/engine/bodies/WallSet.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelCatalogue.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct WindowSize {
  int width, height;
};
const WindowSize sizes[] = {{320, 480}, {480, 640}};

// What no floor, wall or gate is drawn in.
constexpr unsigned char beyond[3] = {255, 0, 255};

// The score bar's strip along the window's foot, in pixels: the level
// under it is hidden from the player.
constexpr size_t scoreBar = 20;

// A level in play, whose ball the test places.
class PlayedLevel : public Level {
public:
  PlayedLevel() : Level(nullptr) {}
  void play() { m_state = PLAYING; }
};

class OpeningViewReadBack : public testing_support::FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    gltest::resetWindow();
    testing_support::loadDataTree(CorvaneDatabase::LOAD_TEXTURES);
  }
  void TearDown() override {
    gltest::resetWindow();
    FrameworkTest::TearDown();
  }

  // The level's generated file, loaded as the game loads it: the camera at
  // its home.
  static bool loadLevel(const std::string &name, Level &level) {
    const std::string path =
        std::string(CORVANE_SOURCE_DIR) + "/data/engineConfig/" + name + ".bin";
    file::BufferBinary in;
    if (!in.open(String::fromUtf8(path.c_str()))) {
      ADD_FAILURE() << path << " cannot be read (run levelwriter first)";
      return false;
    }
    return level.load(in);
  }

  // The pixels of the window, drawn by draw under the level's camera over
  // the colour beyond; rows from the bottom.
  template <typename Draw>
  static std::vector<unsigned char> readBack(Level &level, const WindowSize &size, Draw draw) {
    video::OpenGLCanvas &canvas = gltest::canvas();
    canvas.resetMatrices();
    gltest::plainState();
    canvas.setColor(math::Color::white);
    canvas.setClearColor(math::Color(float(beyond[0]) / 255.0f, float(beyond[1]) / 255.0f,
                                     float(beyond[2]) / 255.0f, 1.0f));
    canvas.clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
    canvas.pushVertexDimensionOverride(true);
    level.camera().apply(canvas);
    draw(canvas);
    canvas.flush();
    std::vector<unsigned char> pixels(size_t(size.width) * size_t(size.height) * 4);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    level.camera().release(canvas);
    canvas.popVertexDimensionOverride();
    canvas.setClearColor(math::Color::black);
    return pixels;
  }

  static bool isBeyond(const std::vector<unsigned char> &pixels, size_t i) {
    return pixels[4 * i] == beyond[0] && pixels[4 * i + 1] == beyond[1] &&
           pixels[4 * i + 2] == beyond[2];
  }

  // The pixels of nothing that reach the window's edge through pixels of
  // nothing: what lies beyond the rooms' walls, without the holes inside
  // the islands' walls.
  static size_t beyondTheWalls(const std::vector<unsigned char> &pixels, const WindowSize &size) {
    const size_t w = size_t(size.width), h = size_t(size.height);
    std::vector<bool> seen(w * h, false);
    std::vector<size_t> open;
    auto visit = [&](size_t i) {
      if (!seen[i] && isBeyond(pixels, i)) {
        seen[i] = true;
        open.push_back(i);
      }
    };
    for (size_t x = 0; x < w; ++x) {
      visit(x);
      visit((h - 1) * w + x);
    }
    for (size_t y = 0; y < h; ++y) {
      visit(y * w);
      visit(y * w + w - 1);
    }
    size_t count = 0;
    while (!open.empty()) {
      const size_t i = open.back();
      open.pop_back();
      ++count;
      const size_t x = i % w, y = i / w;
      if (x > 0)
        visit(i - 1);
      if (x + 1 < w)
        visit(i + 1);
      if (y > 0)
        visit(i - w);
      if (y + 1 < h)
        visit(i + w);
    }
    return count;
  }
};

std::string nameOf(uint32_t level) {
  container::Vector<char> bytes;
  LevelCatalogue::instance().levelName(level).toUtf8(bytes);
  return std::string(bytes.data());
}

} // namespace

TEST_F(OpeningViewReadBack, EveryLevelOpensOnItsRoom) {
  constexpr float mostBeyond = 0.1f;
  const uint32_t count = LevelCatalogue::instance().levelCount();
  ASSERT_EQ(count, 70u);
  for (const WindowSize &size : sizes) {
    gltest::window().setSize(math::Vector2i(size.width, size.height));
    const std::string window = std::to_string(size.width) + "x" + std::to_string(size.height);
    float worst = 0.0f;
    std::string worstName;
    uint32_t larger = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const std::string name = nameOf(i);
      SCOPED_TRACE(name + " at " + window);
      Level level(nullptr);
      ASSERT_TRUE(loadLevel(name, level));
      const math::Vector3 start(level.ballStart().x, level.ballStart().y, 0.0f);
      ASSERT_TRUE(level.onFloor(start));
      FloorArea &room = *level.objects().all<FloorArea>()[level.floorAreaAt(start)];
      math::Vector3 low, high;
      room.outline().drawnBounds(low, high);
      const math::Vector3 seen = level.visibleMax() - level.visibleMin();
      // The view less the score bar's strip, which hides what lies under it.
      const float seenAboveBar =
          std::fabs(seen.y) * float(size.height - int(scoreBar)) / float(size.height);
      const bool fits = high.x - low.x <= std::fabs(seen.x) && high.y - low.y <= seenAboveBar;
      if (fits) {
        // The room's floor and walls alone: none of them on the window's
        // edge or under the bar, so none of them cut off or hidden.
        const std::vector<unsigned char> pixels = readBack(level, size, [&](video::Canvas &canvas) {
          room.renderFloor(canvas);
          room.renderWalls(canvas);
        });
        uint32_t onEdge = 0;
        const size_t w = size_t(size.width), h = size_t(size.height);
        for (size_t x = 0; x < w; ++x)
          onEdge += isBeyond(pixels, (h - 1) * w + x) ? 0 : 1;
        for (size_t y = 0; y < h; ++y)
          onEdge += (isBeyond(pixels, y * w) ? 0 : 1) + (isBeyond(pixels, y * w + w - 1) ? 0 : 1);
        for (size_t y = 0; y < scoreBar; ++y)
          for (size_t x = 0; x < w; ++x)
            onEdge += isBeyond(pixels, y * w + x) ? 0 : 1;
        EXPECT_EQ(onEdge, 0u) << "the room fits above the score bar but is cut off or under it";
        continue;
      }
      ++larger;
      const std::vector<unsigned char> pixels =
          readBack(level, size, [&](video::Canvas &canvas) { level.renderFloors(canvas); });
      const float share =
          float(beyondTheWalls(pixels, size)) / float(size_t(size.width) * size_t(size.height));
      EXPECT_LE(share, mostBeyond) << share * 100.0f << "% of the window lies beyond the walls";
      if (share >= worst) {
        worst = share;
        worstName = name;
      }
    }
    // The later levels are larger than the window.
    EXPECT_GT(larger, count / 2) << window;
    std::printf("%s: %u rooms larger than the window, at most %.1f%% beyond the walls (%s)\n",
                window.c_str(), larger, double(worst) * 100.0, worstName.c_str());
  }
}

TEST_F(OpeningViewReadBack, EveryLevelShowsItsRoomsOrTheBallAboveTheScoreBar) {
  const uint32_t count = LevelCatalogue::instance().levelCount();
  ASSERT_EQ(count, 70u);
  for (const WindowSize &size : sizes) {
    gltest::window().setSize(math::Vector2i(size.width, size.height));
    const std::string window = std::to_string(size.width) + "x" + std::to_string(size.height);
    const size_t w = size_t(size.width), h = size_t(size.height);
    uint32_t staying = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const std::string name = nameOf(i);
      SCOPED_TRACE(name + " at " + window);
      PlayedLevel level;
      ASSERT_TRUE(loadLevel(name, level));
      if (level.fitsOnScreen()) {
        // The camera stays: every room, its walls drawn whole, clear of the
        // window's edges and of the bar, so that wherever the ball goes it
        // is seen.
        ++staying;
        const std::vector<unsigned char> pixels =
            readBack(level, size, [&](video::Canvas &canvas) { level.renderFloors(canvas); });
        uint32_t onEdge = 0, underBar = 0;
        for (size_t y = 0; y < h; ++y)
          onEdge += (isBeyond(pixels, y * w) ? 0 : 1) + (isBeyond(pixels, y * w + w - 1) ? 0 : 1);
        for (size_t x = 0; x < w; ++x)
          onEdge += isBeyond(pixels, (h - 1) * w + x) ? 0 : 1;
        for (size_t y = 0; y < scoreBar; ++y)
          for (size_t x = 0; x < w; ++x)
            underBar += isBeyond(pixels, y * w + x) ? 0 : 1;
        EXPECT_EQ(onEdge, 0u) << "the camera stays, but a room is cut off at the window's edge";
        EXPECT_EQ(underBar, 0u) << "the camera stays, but a room lies under the score bar";
        continue;
      }
      // The camera follows: the ball in its start and in the corners of
      // every room stays whole in the window, above the bar.
      level.play();
      std::vector<math::Vector3> places = {
          math::Vector3(level.ballStart().x, level.ballStart().y, 0.0f)};
      const float in = Level::ballRadius;
      for (uint32_t a = 0; a < level.objects().all<FloorArea>().size(); ++a) {
        math::Vector3 low, high;
        level.objects().all<FloorArea>()[a]->outline().bounds(low, high);
        for (float x : {low.x + in, high.x - in})
          for (float y : {low.y + in, high.y - in})
            places.push_back(math::Vector3(x, y, 0.0f));
      }
      for (const math::Vector3 &place : places) {
        level.ball().setPosition(place);
        level.trackCamera();
        const math::Vector2 centre = level.camera().projectToPixel(place);
        const float radius = std::fabs(
            level.camera().projectToPixel(place + math::Vector3(in, 0.0f, 0.0f)).x - centre.x);
        EXPECT_TRUE(centre.x - radius >= 0.0f && centre.x + radius <= float(size.width) &&
                    centre.y - radius >= float(scoreBar) && centre.y + radius <= float(size.height))
            << "the ball at (" << place.x << ", " << place.y << ") is seen at (" << centre.x << ", "
            << centre.y << ")";
      }
    }
    std::printf("%s: the camera stays in %u levels\n", window.c_str(), staying);
  }
}
