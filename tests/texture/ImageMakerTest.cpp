#include "ImageMaker.h"

#include <gtest/gtest.h>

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
