#include "ImageMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

uint8_t alphaAt(const PixelBuffer &image, uint32_t x, uint32_t y) {
  uint8_t r, g, b, a;
  image.getPixel(x, y, r, g, b, a);
  return a;
}

// Alike within a pixel's blend: a coast that crosses the seam covers the
// two pixels beside it by different shares.
bool sameColour(const PixelBuffer &p, uint32_t px, uint32_t py, const PixelBuffer &q, uint32_t qx,
                uint32_t qy) {
  uint8_t r1, g1, b1, a1, r2, g2, b2, a2;
  p.getPixel(px, py, r1, g1, b1, a1);
  q.getPixel(qx, qy, r2, g2, b2, a2);
  return std::abs(r1 - r2) < 40 && std::abs(g1 - g2) < 40 && std::abs(b1 - b2) < 40;
}

PixelBuffer made(const wchar_t *kind, uint32_t size, uint32_t cell = 8) {
  texpack::ImageRecipe recipe;
  recipe.kind = Symbol::intern(kind);
  recipe.size = size;
  recipe.cell = cell;
  recipe.color = math::PackedColor(40, 90, 190, 255);
  recipe.color2 = math::PackedColor(60, 160, 70, 255);
  PixelBuffer image;
  EXPECT_TRUE(texpack::makeImage(recipe, image)) << kind;
  return image;
}

} // namespace

TEST(GlobePictures, TheMapHalvesMeetAndThePolesAreIce) {
  const PixelBuffer left = made(L"earthMap", 64, 0), right = made(L"earthMap", 64, 1);
  // Where one half ends the other begins, both ways round.
  int same = 0;
  for (uint32_t y = 0; y < 64; ++y) {
    same += sameColour(left, 63, y, right, 0, y) ? 1 : 0;
    same += sameColour(right, 63, y, left, 0, y) ? 1 : 0;
  }
  EXPECT_GE(same, 120);
  // Land and sea both appear; the top and bottom rows are ice.
  bool land = false, sea = false;
  for (uint32_t y = 10; y < 54; ++y)
    for (uint32_t x = 0; x < 64; ++x) {
      uint8_t r, g, b, a;
      left.getPixel(x, y, r, g, b, a);
      land |= g == 160;
      sea |= b == 190;
    }
  EXPECT_TRUE(land && sea);
  // Ice: pale blue-grey, neither sea nor land, and below white, so that
  // the globe's light still shades it.
  auto isIce = [](const PixelBuffer &p, uint32_t x, uint32_t y) {
    uint8_t r, g, b, a;
    p.getPixel(x, y, r, g, b, a);
    return r > 120 && r < 235 && g > r && b > g && b < 245;
  };
  EXPECT_TRUE(isIce(left, 10, 0));
  EXPECT_TRUE(isIce(left, 40, 63));
  const PixelBuffer cap = made(L"earthMap", 64, 2);
  EXPECT_TRUE(isIce(cap, 32, 32));
  // Its edge is ragged: along the cap's rows the ice ends at different
  // distances from the pole.
  int shortest = 64, longest = 0;
  for (float turn = 0.0f; turn < 6.28f; turn += 0.1f) {
    int reach = 0;
    while (reach < 31 && isIce(cap, uint32_t(32.0f + float(reach) * std::sin(turn)),
                               uint32_t(32.0f - float(reach) * std::cos(turn))))
      ++reach;
    shortest = std::min(shortest, reach);
    longest = std::max(longest, reach);
  }
  EXPECT_GT(shortest, 5);
  EXPECT_GE(longest - shortest, 5);
  // Not one flat colour either: shaded from the pole to the edge.
  int darkest = 765, lightest = 0;
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x)
      if (isIce(cap, x, y)) {
        uint8_t r, g, b, a;
        cap.getPixel(x, y, r, g, b, a);
        darkest = std::min(darkest, r + g + b);
        lightest = std::max(lightest, r + g + b);
      }
  EXPECT_GT(lightest - darkest, 60);
}

TEST(GlobePictures, GlowBandBackingAndArrowShapes) {
  const struct {
    const wchar_t *kind;
    uint32_t x, y;
    bool opaque;
  } cases[] = {
      // The glow: clear inside and outside, a line over the globe's edge at
      // 0.71 of the half side, a fainter haze past it.
      {L"halo", 32, 32, false},
      {L"halo", 32 + 19, 32, false},
      {L"halo", 32 + 22, 32, true},
      {L"halo", 32 + 25, 32, false},
      {L"halo", 63, 32, false},
      // The band: strongest along the middle.
      {L"band", 5, 32, true},
      {L"band", 5, 0, false},
      // The backing: round ends, clear corners, solid middle.
      {L"rounded", 0, 0, false},
      {L"rounded", 32, 32, true},
      {L"rounded", 32, 1, true},
      // The arrow points down.
      {L"pinArrow", 32, 2, true},
      {L"pinArrow", 2, 62, false},
      {L"pinArrow", 32, 60, true},
  };
  for (const auto &c : cases) {
    const PixelBuffer image = made(c.kind, 64, 2);
    const uint8_t a = alphaAt(image, c.x, c.y);
    if (c.opaque)
      EXPECT_GT(a, 150) << c.kind << " " << c.x << "," << c.y;
    else
      EXPECT_LT(a, 40) << c.kind << " " << c.x << "," << c.y;
  }
}
