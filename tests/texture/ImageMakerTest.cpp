#include "ImageMaker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Pixel {
  uint8_t r, g, b, a;
};

Pixel at(const PixelBuffer &image, uint32_t x, uint32_t y) {
  Pixel p{};
  image.getPixel(x, y, p.r, p.g, p.b, p.a);
  return p;
}

} // namespace

TEST(ImageMaker, FlatSquaresWithAnEdgeDiscsAndSoftDots) {
  texpack::ImageRecipe recipe;
  recipe.size = 32;
  recipe.color = math::PackedColor(200, 40, 40, 255);
  recipe.color2 = math::PackedColor(20, 20, 20, 255);
  recipe.cell = 3;
  struct Case {
    const wchar_t *kind;
    uint32_t x, y;
    uint8_t r, a;
  };
  const Case cases[] = {
      // The square: its edge is cell pixels wide.
      {L"square", 0, 0, 20, 255},
      {L"square", 2, 16, 20, 255},
      {L"square", 3, 16, 200, 255},
      {L"square", 16, 29, 20, 255},
      // The disc: clear in the corners, its rim in the second colour.
      {L"disc", 0, 0, 20, 0},
      {L"disc", 16, 16, 200, 255},
      {L"disc", 1, 16, 20, 255},
      // The dot: opaque in the middle, nothing at the edge.
      {L"dot", 0, 16, 200, 0},
      {L"dot", 31, 31, 200, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.x << ", " << c.y);
    recipe.kind = Symbol::intern(c.kind);
    PixelBuffer image;
    ASSERT_TRUE(texpack::makeImage(recipe, image));
    const Pixel p = at(image, c.x, c.y);
    EXPECT_EQ(p.r, c.r);
    EXPECT_EQ(p.a, c.a);
  }
  recipe.kind = Symbol::intern(L"dot");
  PixelBuffer dot;
  ASSERT_TRUE(texpack::makeImage(recipe, dot));
  EXPECT_GT(at(dot, 16, 16).a, 220);
  EXPECT_LT(at(dot, 24, 16).a, at(dot, 20, 16).a);
}

TEST(ImageMaker, ABodyIsDrawnThatWideInTheMiddleAndClearAroundIt) {
  texpack::ImageRecipe recipe;
  recipe.size = 64;
  recipe.body = 46.0f;
  recipe.color = math::PackedColor(200, 40, 40, 255);
  recipe.color2 = math::PackedColor(20, 20, 20, 255);
  recipe.cell = 4;
  recipe.kind = Symbol::intern(L"square");
  PixelBuffer square;
  ASSERT_TRUE(texpack::makeImage(recipe, square));
  // Pixels 9 to 54 hold the block; its edge starts there.
  EXPECT_EQ(at(square, 8, 32).a, 0);
  EXPECT_EQ(at(square, 9, 32).a, 255);
  EXPECT_EQ(at(square, 9, 32).r, 20);
  EXPECT_EQ(at(square, 32, 13).r, 200);
  EXPECT_EQ(at(square, 54, 32).a, 255);
  EXPECT_EQ(at(square, 55, 32).a, 0);
  recipe.kind = Symbol::intern(L"disc");
  PixelBuffer disc;
  ASSERT_TRUE(texpack::makeImage(recipe, disc));
  EXPECT_GT(at(disc, 32, 9).a, 240);
  EXPECT_EQ(at(disc, 32, 6).a, 0);
  EXPECT_EQ(at(disc, 32, 32).r, 200);
}

TEST(ImageMaker, ATickRunsDownToItsCornerAndUpToTheRight) {
  texpack::ImageRecipe recipe;
  recipe.kind = Symbol::intern(L"checkMark");
  recipe.size = 50;
  recipe.cell = 2;
  PixelBuffer tick;
  ASSERT_TRUE(texpack::makeImage(recipe, tick));
  // The corner low on the left (rows run down), both strokes' middles and
  // their ends; clear above the corner and in the far corners.
  EXPECT_EQ(at(tick, 20, 38).a, 255);
  EXPECT_EQ(at(tick, 14, 31).a, 255);
  EXPECT_EQ(at(tick, 31, 24).a, 255);
  EXPECT_EQ(at(tick, 42, 10).a, 255);
  EXPECT_EQ(at(tick, 20, 25).a, 0);
  EXPECT_EQ(at(tick, 2, 2).a, 0);
  EXPECT_EQ(at(tick, 47, 47).a, 0);
}

namespace {

PixelBuffer madeOf(const wchar_t *kind, uint32_t size, uint32_t cell, float body = 0.0f,
                   math::PackedColor color = math::PackedColor(200, 40, 40, 255),
                   math::PackedColor color2 = math::PackedColor(20, 20, 20, 255)) {
  texpack::ImageRecipe recipe;
  recipe.kind = Symbol::intern(kind);
  recipe.size = size;
  recipe.cell = cell;
  recipe.body = body;
  recipe.color = color;
  recipe.color2 = color2;
  PixelBuffer image;
  EXPECT_TRUE(texpack::makeImage(recipe, image));
  return image;
}

} // namespace

// Edges are sampled within each pixel: a ring's inner edge (a clear middle
// inside an opaque rim) and the globe's coasts come out with pixels part
// way between their two sides, not as steps.
TEST(ImageMaker, EdgesCrossingAPixelGiveItPartCover) {
  const PixelBuffer ring = madeOf(L"disc", 64, 8, 0.0f, math::PackedColor(255, 255, 255, 0),
                                  math::PackedColor(255, 255, 255, 255));
  int innerEdge = 0;
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x) {
      const float d = std::hypot(float(x) + 0.5f - 32.0f, float(y) + 0.5f - 32.0f);
      const uint8_t a = at(ring, x, y).a;
      if (d < 25.0f)
        innerEdge += a > 0 && a < 255 ? 1 : 0;
    }
  EXPECT_GT(innerEdge, 20);

  const PixelBuffer map = madeOf(L"earthMap", 128, 0, 0.0f, math::PackedColor(40, 90, 190, 255),
                                 math::PackedColor(60, 160, 70, 255));
  int coast = 0;
  for (uint32_t y = 16; y < 112; ++y)
    for (uint32_t x = 0; x < 128; ++x) {
      const Pixel p = at(map, x, y);
      const bool sea = p.r == 40 && p.g == 90 && p.b == 190;
      const bool land = p.r == 60 && p.g == 160 && p.b == 70;
      coast += sea || land ? 0 : 1;
    }
  EXPECT_GT(coast, 50);
}

// The signs and objects the game draws: each is its shape, opaque inside
// and clear round it (the tiling lava fills its picture).
TEST(ImageMaker, SignsAndObjectsAreTheirShapes) {
  const struct Case {
    const wchar_t *kind;
    uint32_t cell;
    float body;
    // A point inside the shape and one outside it (clear), or none.
    uint32_t inX, inY;
    int outX, outY;
  } cases[] = {
      // A star: its top point, and clear between the top and right points.
      {L"star", 1, 0.0f, 32, 4, 50, 6},     {L"bolt", 2, 0.0f, 32, 32, 8, 56},
      {L"bomb", 3, 0.0f, 26, 38, 2, 62},    {L"flameSign", 2, 0.0f, 32, 44, 4, 4},
      {L"trefoil", 2, 0.0f, 32, 32, 1, 1},  {L"glint", 0, 0.0f, 32, 32, 4, 4},
      {L"twirl", 3, 0.0f, 39, 42, 1, 1},    {L"flower", 5, 0.0f, 32, 32, 2, 2},
      {L"ball", 3, 56.0f, 32, 32, 1, 1},    {L"iceBall", 4, 42.667f, 32, 32, 2, 2},
      {L"boltLine", 1, 0.0f, 32, 0, 2, 32}, {L"spikes", 1, 0.0f, 32, 20, 1, 1},
      {L"phone", 0, 0.0f, 32, 32, 0, 0},    {L"balloon", 4, 0.0f, 32, 26, 62, 2},
      {L"bubble", 0, 0.0f, 32, 2, 1, 1},    {L"face", 4, 0.0f, 32, 56, 1, 1},
      {L"magma", 2, 0.0f, 32, 32, -1, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind);
    const PixelBuffer image = madeOf(c.kind, 64, c.cell, c.body);
    EXPECT_GT(at(image, c.inX, c.inY).a, 100);
    if (c.outX >= 0) {
      EXPECT_LT(at(image, uint32_t(c.outX), uint32_t(c.outY)).a, 10);
    }
  }
  // The radiation sign's blades: one points down, none up.
  const PixelBuffer sign = madeOf(L"trefoil", 64, 2);
  EXPECT_EQ(at(sign, 32, 48).r, 20);
  EXPECT_EQ(at(sign, 32, 16).r, 200);
  // The ball, within its body (rows 8 to 55): light inside a dark outline,
  // a light rim round that, clear outside.
  const PixelBuffer ball = madeOf(L"ball", 64, 4, 48.0f, math::PackedColor(250, 250, 255, 255));
  EXPECT_GT(at(ball, 32, 30).r, 180);
  EXPECT_LT(at(ball, 32, 13).r, 40);
  EXPECT_GT(at(ball, 32, 9).r, 200);
  EXPECT_EQ(at(ball, 32, 8).a, 255);
  EXPECT_EQ(at(ball, 32, 7).a, 0);
}

// The crust over the lava keeps its seams' colour where they are clear, so
// that drawn without blending the seams glow in it.
TEST(ImageMaker, TheCrustsClearSeamsKeepTheirColour) {
  const PixelBuffer crust = madeOf(L"crust", 64, 3, 0.0f, math::PackedColor(60, 30, 12, 225),
                                   math::PackedColor(255, 120, 25, 255));
  int seams = 0, plates = 0;
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x) {
      const Pixel p = at(crust, x, y);
      if (p.a == 0) {
        ++seams;
        EXPECT_EQ(p.r, 255);
      } else if (p.a == 225) {
        ++plates;
        EXPECT_EQ(p.r, 60);
      }
    }
  EXPECT_GT(seams, 40);
  EXPECT_GT(plates, 64 * 64 / 2);
}
