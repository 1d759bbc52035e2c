// What a new player must tell apart, drawn on a real GLES 1.1 context with
// the data tree's generated pictures and read back: lava, the chomp and the
// money bug against the blocks, the ball and those creatures against every
// floor, the tar ball against the ball, and the score bar's time-bonus
// gauge with its word. Needs the generated data (texpack, fontmake,
// skeletonc).

#include "LevelText.h"
#include "LevelWriter.h"
#include "gamesupport/LevelTestSupport.h"
#include "gamesupport/TestPages.h"
#include "support/FrameworkTestSupport.h"

#include "file/BufferBinary.h"
#include "support/GLFixture.h"
#include "texture/TextureManager.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/hazards/Chomp.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/hazards/TarBall.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/objects/BlockColors.h"
#include "tumblix/engine/scoring/ScoreBar.h"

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
  // The spread of the mean's channels: 0 for a grey.
  float chroma() const {
    if (!n)
      return 0.0f;
    const double m[3] = {r / n, g / n, b / n};
    return float(*std::max_element(m, m + 3) - *std::min_element(m, m + 3));
  }
};

// A creature as a player meets it, in a level of its own at cell (0, 0): the
// line that places it, the state it is shown in, the rectangle that holds
// it (world units from the cell's centre), and the middle and half height of
// its outline.
struct Creature {
  const char *name;
  const char *line;
  void (*pose)(Level &);
  float left, bottom, right, top;
  float middle, reach;
};

const Creature creatures[] = {
    {"chomp asleep", "chomp 0 0\n", [](Level &) {}, -1.3f, -1.9f, 1.3f, 1.3f, -0.3f, 1.6f},
    {"chomp awake", "chomp 0 0\n",
     [](Level &level) { level.objects().all<Chomp>()[0]->setState(Chomp::EXTENDED); }, -1.7f, -2.7f,
     1.7f, 1.4f, -0.65f, 2.1f},
    {"money bug", "moneybug open 0 0 0 2\n", [](Level &) {}, -1.0f, -1.5f, 1.0f, 1.2f, 0.0f, 1.2f},
};

class HazardLooksReadBack : public testing_support::FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    gltest::resetWindow();
    testing_support::loadDataTree(CorvaneDatabase::LOAD_TEXTURES |
                                  CorvaneDatabase::LOAD_BILLBOARDS | CorvaneDatabase::LOAD_FONTS |
                                  CorvaneDatabase::LOAD_SKELETONS);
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
  // The mean of the coloured pixels (channels spread by 40 or more) over
  // the rectangle: a creature's body without its outline, teeth or eyes.
  static Mean colouredOver(const Level &level, const math::Vector3 &low,
                           const math::Vector3 &high) {
    const math::Vector2 a = level.camera().projectToPixel(low);
    const math::Vector2 b = level.camera().projectToPixel(high);
    Mean mean;
    for (int y = int(std::min(a.y, b.y)); y <= int(std::max(a.y, b.y)); ++y)
      for (int x = int(std::min(a.x, b.x)); x <= int(std::max(a.x, b.x)); ++x) {
        const Rgba c = gltest::glPixel(x, y);
        if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) >= 40)
          mean.add(c);
      }
    return mean;
  }
  // In each of sixteen directions round the centre (pixels): the floor at
  // outside times the radius, and the best contrast with it of a pixel from
  // inside times the radius to a pixel and a half beyond the radius.
  struct EdgeLook {
    float best;
    Rgba ground;
  };
  static std::vector<EdgeLook> edgeLooks(const math::Vector2 &middle, float pixels, float inside,
                                         float outside) {
    std::vector<EdgeLook> looks;
    for (int k = 0; k < 16; ++k) {
      const float a = float(k) * float(M_PI) / 8.0f;
      const float dx = std::cos(a), dy = std::sin(a);
      auto pixelAt = [&](float r) {
        return gltest::glPixel(int(std::lround(middle.x + dx * r)),
                               int(std::lround(middle.y + dy * r)));
      };
      const Rgba ground = pixelAt(pixels * outside);
      float best = 0.0f;
      for (float r = inside * pixels; r <= pixels + 1.5f; r += 0.5f)
        best = std::max(best, contrast(pixelAt(r), ground));
      looks.push_back(EdgeLook{best, ground});
    }
    return looks;
  }
  // The directions in which no pixel from 0.3 of the radius outwards has a
  // contrast of least with the floor at outside times the radius.
  static std::vector<int> unseenDirections(const math::Vector2 &middle, float pixels, float outside,
                                           float least) {
    std::vector<int> unseen;
    const std::vector<EdgeLook> looks = edgeLooks(middle, pixels, 0.3f, outside);
    for (int k = 0; k < int(looks.size()); ++k)
      if (looks[size_t(k)].best < least)
        unseen.push_back(k);
    return unseen;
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

// The chomp (asleep and awake) and the money bug are no blocks: the mean of
// the coloured pixels of each one's body (its light rim, dark edge, teeth,
// eyes and legs left out) lies at least 30 degrees of hue from every
// coloured block's face (the stone's brown among them), and it is coloured
// where the grey blocks are not: its channels spread at least 45 more.
TEST_F(HazardLooksReadBack, ChompAndMoneyBugAreNoBlocksColour) {
  constexpr float hueMargin = 30.0f, chromaMargin = 45.0f;
  struct Face {
    const char *name;
    int column;
    bool coloured;
  };
  const Face faces[] = {{"blue", -5, true},          {"green", -4, true}, {"magenta", -3, true},
                        {"golden yellow", -2, true}, {"red", -1, true},   {"teal", 0, true},
                        {"grey", 1, false},          {"stone", 2, true}};
  for (const Creature &creature : creatures) {
    SCOPED_TRACE(creature.name);
    video::OpenGLCanvas &canvas = gltest::clearedScreen();
    Level level(nullptr);
    // The creature at the middle, the blocks in the row above, packed so
    // that the view holds them all.
    ASSERT_TRUE(loadLevel(std::string("interior interiorBlack\nbackground backgroundBlack\n"
                                      "ball 0 -4\n") +
                              creature.line +
                              "map -6 6\n.............\n.............\n.............\n"
                              ".bgmortX%....\n.............\n.............\n"
                              ".............\n.............\n.............\n"
                              ".............\n.............\n.............\n.............\nend\n",
                          level));
    creature.pose(level);
    draw(canvas, level);
    const math::Vector3 centre = Level::cellCentre(math::Vector2i(0, 0));
    const Mean body =
        colouredOver(level, centre + math::Vector3(creature.left, creature.bottom, 0.0f),
                     centre + math::Vector3(creature.right, creature.top, 0.0f));
    ASSERT_GT(body.n, 40);
    const float cell = Level::cellSize;
    for (const Face &face : faces) {
      const math::Vector3 middle = Level::cellCentre(math::Vector2i(face.column, 3));
      const math::Vector3 quarter(0.25f * cell, 0.25f * cell, 0.0f);
      const Mean block = meanOver(level, middle - quarter, middle + quarter);
      if (face.coloured)
        EXPECT_GE(hueDistance(body.hue(), block.hue()), hueMargin)
            << face.name << " blocks at hue " << block.hue() << ", the body at " << body.hue();
      else
        EXPECT_GE(body.chroma() - block.chroma(), chromaMargin)
            << face.name << " blocks' channels spread " << block.chroma() << ", the body's "
            << body.chroma();
    }
    release(canvas, level);
  }
}

// Every floor picture of the generated data.
static container::Vector<Symbol> interiorFloors() {
  TextureManager *textures = TextureManager::of(*corvaneDatabase());
  return textures ? textures->findNames(String(L"interior")) : container::Vector<Symbol>();
}

// The chomp and the money bug show on every floor as the ball does: in each
// of sixteen directions from the middle of the body some pixel out to its
// edge has a contrast of at least 3:1 with the floor clear of its legs and
// glow.
TEST_F(HazardLooksReadBack, ChompAndMoneyBugShowOnEveryFloor) {
  constexpr float least = 3.0f;
  const container::Vector<Symbol> floors = interiorFloors();
  ASSERT_GE(floors.size(), 10u) << "no generated data";
  for (Symbol floor : floors)
    for (const Creature &creature : creatures) {
      const std::string name = gametest::utf8(floor.toString());
      SCOPED_TRACE(name + ", " + creature.name);
      video::OpenGLCanvas &canvas = gltest::clearedScreen();
      Level level(nullptr);
      ASSERT_TRUE(loadLevel("interior " + name + "\nbackground backgroundBlack\nball 0 -3\n" +
                                creature.line +
                                "map -4 4\nb........\n.........\n.........\n.........\n"
                                ".........\n.........\n.........\n.........\n.........\nend\n",
                            level));
      creature.pose(level);
      draw(canvas, level);
      const math::Vector3 centre =
          Level::cellCentre(math::Vector2i(0, 0)) + math::Vector3(0.0f, creature.middle, 0.0f);
      const math::Vector2 middle = level.camera().projectToPixel(centre);
      const float pixels =
          level.camera().projectToPixel(centre + math::Vector3(creature.reach, 0, 0)).x - middle.x;
      ASSERT_GT(pixels, 5.0f);
      const std::vector<int> unseen = unseenDirections(middle, pixels, 2.4f, least);
      EXPECT_TRUE(unseen.empty()) << unseen.size() << " directions unseen, the first towards "
                                  << (unseen.empty() ? 0.0f : float(unseen[0]) * 22.5f)
                                  << " degrees";
      release(canvas, level);
    }
}

// The ball's edge shows on every floor: round the ball, in each of sixteen
// directions, some pixel of its edge (its light rim and dark outline, the
// outer two fifths of its radius, and a pixel and a half beyond) has a
// contrast ratio of at least 3:1 with the floor next to it, by the web's
// contrast measure of relative luminance.
TEST_F(HazardLooksReadBack, TheBallsOutlineShowsOnEveryFloor) {
  constexpr float least = 3.0f;
  const container::Vector<Symbol> floors = interiorFloors();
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
    const std::vector<EdgeLook> looks = edgeLooks(middle, pixels, 0.6f, 1.8f);
    for (int k = 0; k < int(looks.size()); ++k)
      EXPECT_GE(looks[size_t(k)].best, least)
          << "towards " << k * 22.5f << " degrees, floor " << describe(looks[size_t(k)].ground);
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

// A tar ball is a blob of tar, not a second ball: the ring of its head
// between the eye and the lumpy edge is dark, where the same ring of the
// ball's own look is light, on a light floor that shows both.
TEST_F(HazardLooksReadBack, TheTarBallsHeadIsDarkWhereTheBallIsLight) {
  video::OpenGLCanvas &canvas = gltest::clearedScreen();
  Level level(nullptr);
  ASSERT_TRUE(loadLevel("interior interiorSand\nbackground backgroundBlack\nball 0 -3\n"
                        "tar 0 1 1\n"
                        "map -4 4\nb........\n.........\n.........\n.........\n"
                        ".........\n.........\n.........\n.........\n.........\nend\n",
                        level));
  level.ball().setState(Ball::PLAYING);
  ASSERT_EQ(level.objects().all<TarBall>().size(), 1u);
  draw(canvas, level);
  // The mean relative luminance of the ring from inner to outer times the
  // radius (pixels) round the point.
  auto ringLuminance = [&](const math::Vector3 &centre, float radius, float inner, float outer) {
    const math::Vector2 middle = level.camera().projectToPixel(centre);
    float sum = 0.0f;
    int n = 0;
    for (int k = 0; k < 32; ++k) {
      const float a = float(k) * float(M_PI) / 16.0f;
      for (float r = inner * radius; r <= outer * radius; r += 0.5f, ++n)
        sum += luminance(gltest::glPixel(int(std::lround(middle.x + std::cos(a) * r)),
                                         int(std::lround(middle.y + std::sin(a) * r))));
    }
    return n ? sum / float(n) : 1.0f;
  };
  // The head is drawn 0.7 sprite sizes across; the ball its diameter.
  const float head = 0.35f * level.spriteSize();
  const math::Vector3 ball = level.ball().getPosition();
  const float ballPixels =
      level.camera().projectToPixel(ball + math::Vector3(0.5f * level.ball().diameter(), 0, 0)).x -
      level.camera().projectToPixel(ball).x;
  ASSERT_GT(head, 5.0f);
  ASSERT_GT(ballPixels, 5.0f);
  const float tar =
      ringLuminance(level.objects().all<TarBall>()[0]->getPosition(), head, 0.7f, 0.82f);
  const float own = ringLuminance(ball, ballPixels, 0.4f, 0.6f);
  EXPECT_LT(tar, 0.06f) << "the tar's head";
  EXPECT_GT(own, 0.4f) << "the ball";
  release(canvas, level);
}
