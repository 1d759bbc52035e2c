// What a new player must tell apart, drawn on a real GLES 1.1 context with
// the data tree's generated pictures and read back: lava against the
// coloured blocks, the ball against every floor, and the score bar's
// time-bonus gauge with its word. Needs the generated data (texpack,
// fontmake).

#include "LevelTestSupport.h"
#include "LevelText.h"
#include "LevelWriter.h"
#include "TestPages.h"
#include "framework/FrameworkTestSupport.h"

#include "engine/Ball.h"
#include "engine/BlockColors.h"
#include "engine/Level.h"
#include "engine/ScoreBar.h"
#include "file/BufferBinary.h"
#include "support/GLFixture.h"
#include "texture/TextureManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using gltest::Rgba;

std::string describe(const Rgba &c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Hue in degrees, 0 to 360.
float hueOf(float r, float g, float b) {
  const float high = std::max({r, g, b}), low = std::min({r, g, b});
  if (high - low < 1e-3f)
    return 0.0f;
  float h = 0.0f;
  if (high == r)
    h = std::fmod((g - b) / (high - low), 6.0f);
  else if (high == g)
    h = (b - r) / (high - low) + 2.0f;
  else
    h = (r - g) / (high - low) + 4.0f;
  h *= 60.0f;
  return h < 0.0f ? h + 360.0f : h;
}

float hueDistance(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360.0f - d);
}

// Relative luminance as the web's contrast guidelines define it.
float luminance(const Rgba &c) {
  auto linear = [](int v) {
    const float s = float(v) / 255.0f;
    return s <= 0.03928f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrast(const Rgba &a, const Rgba &b) {
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Mean {
  double r = 0, g = 0, b = 0;
  int n = 0;
  void add(const Rgba &c) {
    r += c.r;
    g += c.g;
    b += c.b;
    ++n;
  }
  float hue() const { return n ? hueOf(float(r / n), float(g / n), float(b / n)) : 0.0f; }
};

class HazardLooksReadBack : public testing_support::FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    gltest::resetWindow();
    testing_support::loadDataTree(CorvaneDatabase::LOAD_TEXTURES |
                                  CorvaneDatabase::LOAD_BILLBOARDS | CorvaneDatabase::LOAD_FONTS);
  }
  // A level from its description, loaded as the game loads its files.
  static bool loadLevel(const std::string &description, Level &level) {
    levelwriter::LevelPlan plan;
    std::string error;
    file::BufferBinary bytes;
    if (!levelwriter::readDescription(description, plan, error) ||
        !levelwriter::levelFile(plan, bytes, error)) {
      ADD_FAILURE() << error;
      return false;
    }
    bytes.seek(0);
    return level.load(bytes);
  }
  // The level's floor, ground (lava), blocks and objects (the ball), seen
  // from its camera over a cleared screen; the camera stays applied until
  // release.
  static void draw(video::OpenGLCanvas &canvas, Level &level) {
    canvas.clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
    canvas.pushVertexDimensionOverride(true);
    level.camera().apply(canvas);
    level.renderFloors(canvas);
    level.renderGround(canvas);
    level.renderBlocks(canvas);
    level.renderObjects(canvas);
    canvas.flush();
  }
  static void release(video::OpenGLCanvas &canvas, Level &level) {
    level.camera().release(canvas);
    canvas.popVertexDimensionOverride();
  }
  static Rgba at(const Level &level, const math::Vector3 &world) {
    const math::Vector2 p = level.camera().projectToPixel(world);
    return gltest::glPixel(int(std::lround(p.x)), int(std::lround(p.y)));
  }
  // The mean of the pixels over the world rectangle between the corners.
  static Mean meanOver(const Level &level, const math::Vector3 &low, const math::Vector3 &high) {
    const math::Vector2 a = level.camera().projectToPixel(low);
    const math::Vector2 b = level.camera().projectToPixel(high);
    Mean mean;
    for (int y = int(std::min(a.y, b.y)); y <= int(std::max(a.y, b.y)); ++y)
      for (int x = int(std::min(a.x, b.x)); x <= int(std::max(a.x, b.x)); ++x)
        mean.add(gltest::glPixel(x, y));
    return mean;
  }
};

} // namespace

// A player tells lava from the blocks to break by its colour: the hue of
// the pool as drawn (crust, glowing seams and rim together) lies at least
// 20 degrees from the hue of every block colour's face.
TEST_F(HazardLooksReadBack, LavaIsNoBlocksColour) {
  constexpr float margin = 20.0f;
  video::OpenGLCanvas &canvas = gltest::clearedScreen();
  Level level(nullptr);
  // A pool of four by four cells and a block of each colour in a row.
  ASSERT_TRUE(loadLevel("interior interiorBlack\nbackground backgroundBlack\nball 0 -4\n"
                        "lava -4 -3 -1 0\n"
                        "map -6 6\n.............\n.............\n.b.g.m.o.r.t.\n"
                        ".............\n.............\n.............\n.............\n"
                        ".............\n.............\n.............\n.............\n"
                        ".............\nend\n",
                        level));
  draw(canvas, level);
  const float cell = Level::cellSize, half = 0.5f * cell;
  const math::Vector3 poolLow = Level::cellCentre(math::Vector2i(-4, -3));
  const math::Vector3 poolHigh = Level::cellCentre(math::Vector2i(-1, 0));
  const Mean lava = meanOver(level, poolLow - math::Vector3(half, half, 0.0f),
                             poolHigh + math::Vector3(half, half, 0.0f));
  ASSERT_GT(lava.n, 100);
  const char *names[COLOR_COUNT] = {"blue", "green", "magenta", "orange", "red", "teal"};
  for (unsigned colour = 0; colour < COLOR_COUNT; ++colour) {
    // The middle half of the block's face.
    const math::Vector3 centre = Level::cellCentre(math::Vector2i(-5 + 2 * int(colour), 4));
    const math::Vector3 quarter(0.25f * cell, 0.25f * cell, 0.0f);
    const Mean face = meanOver(level, centre - quarter, centre + quarter);
    EXPECT_GE(hueDistance(lava.hue(), face.hue()), margin)
        << names[colour] << " blocks at hue " << face.hue() << ", lava at " << lava.hue();
  }
  release(canvas, level);
}

// The ball's edge shows on every floor: round the ball, in each of sixteen
// directions, some pixel of its edge (its light rim and dark outline, the
// outer two fifths of its radius, and a pixel and a half beyond) has a
// contrast ratio of at least 3:1 with the floor next to it, by the web's
// contrast measure of relative luminance.
TEST_F(HazardLooksReadBack, TheBallsOutlineShowsOnEveryFloor) {
  constexpr float least = 3.0f;
  TextureManager *textures = TextureManager::of(*corvaneDatabase());
  ASSERT_NE(textures, nullptr);
  const container::Vector<Symbol> floors = textures->findNames(String(L"interior"));
  ASSERT_GE(floors.size(), 10u) << "no generated data";
  for (Symbol floor : floors) {
    const std::string name = gametest::utf8(floor.toString());
    SCOPED_TRACE(name);
    video::OpenGLCanvas &canvas = gltest::clearedScreen();
    Level level(nullptr);
    ASSERT_TRUE(loadLevel("interior " + name + "\nbackground backgroundBlack\nball 0 0\n" +
                              "map -4 4\nb........\n.........\n.........\n.........\n"
                              ".........\n.........\n.........\n.........\n.........\nend\n",
                          level));
    level.ball().setState(Ball::PLAYING);
    draw(canvas, level);
    const math::Vector3 centre = level.ball().getPosition();
    const float radius = 0.5f * level.ball().diameter();
    const math::Vector2 middle = level.camera().projectToPixel(centre);
    const float pixels =
        level.camera().projectToPixel(centre + math::Vector3(radius, 0, 0)).x - middle.x;
    ASSERT_GT(pixels, 5.0f);
    for (int k = 0; k < 16; ++k) {
      const float a = float(k) * float(M_PI) / 8.0f;
      const float dx = std::cos(a), dy = std::sin(a);
      auto pixelAt = [&](float r) {
        return gltest::glPixel(int(std::lround(middle.x + dx * r)),
                               int(std::lround(middle.y + dy * r)));
      };
      const Rgba ground = pixelAt(pixels * 1.8f);
      float best = 0.0f;
      for (float r = 0.6f * pixels; r <= pixels + 1.5f; r += 0.5f)
        best = std::max(best, contrast(pixelAt(r), ground));
      EXPECT_GE(best, least) << "towards " << k * 22.5f << " degrees, floor " << describe(ground);
    }
    release(canvas, level);
  }
}

// The gauge's word is a word: drawn in black over the grey (and over the
// white share of the time left), in strokes no wider than a letter's, never
// a box.
TEST_F(HazardLooksReadBack, TheTimeBonusGaugeShowsItsWordNotABlackBox) {
  blocktest::TestLevel level(nullptr);
  level.setParTime(100);
  const int x0 = 320 - 2 - ScoreBar::gaugeWidth, y0 = 1;
  const int width = int(ScoreBar::gaugeWidth), height = int(ScoreBar::gaugeHeight);
  for (float played : {100.0f, 50.0f, 0.0f}) {
    SCOPED_TRACE(played);
    level.setPlayTime(played);
    video::OpenGLCanvas &canvas = gltest::clearedScreen();
    level.starDisplay().render(canvas);
    canvas.flush();
    int dark = 0, light = 0, widestRun = 0, darkest = 255;
    for (int y = y0; y < y0 + height; ++y) {
      int run = 0;
      for (int x = x0; x < x0 + width; ++x) {
        const Rgba c = gltest::glPixel(x, y);
        const int grey = (c.r + c.g + c.b) / 3;
        darkest = std::min(darkest, grey);
        if (grey < 90) {
          ++dark;
          widestRun = std::max(widestRun, ++run);
        } else {
          run = 0;
          light += grey > 160 ? 1 : 0;
        }
      }
    }
    // The word's letters, black at their darkest.
    EXPECT_GE(dark, 40);
    EXPECT_LT(darkest, 40);
    // Letters' strokes, not a filled box, with the gauge around them.
    EXPECT_LE(widestRun, 6);
    EXPECT_GT(light, width * height / 2);
    // The gauge's ends are its own colour: light grey, or white where time
    // is left.
    const Rgba end = gltest::glPixel(x0 + width - 3, y0 + height / 2);
    EXPECT_GT(end.r, 160) << describe(end);
  }
}
