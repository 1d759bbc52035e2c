// The score globe's pictures: the earth's map halves and polar cap, its
// glow, rings, the rounded backing of its labels, pins and arrows.

#include "ImageMaker.h"

#include "Coverage.h"

#include <algorithm>
#include <cmath>

namespace texpack {

namespace {

constexpr float pi = 3.14159265358979f;

// Land where a few waves over the sphere rise above the sea: the same
// function for every picture, so the halves and the cap meet.
bool isLand(float longitude, float polar) {
  const float lat = pi / 2.0f - polar;
  const float h = std::sin(2.0f * longitude + 0.5f) * std::cos(2.0f * lat) +
                  0.6f * std::sin(3.0f * longitude - 1.0f) * std::sin(3.0f * lat + 0.3f) +
                  0.4f * std::cos(5.0f * longitude + 2.0f * lat);
  return h > 0.35f;
}

Shade earthShade(float longitude, float polar, const ImageRecipe &r) {
  // Ice near the poles.
  if (polar < 0.2f || polar > pi - 0.2f)
    return shadeOf(math::PackedColor(235, 240, 250, 255));
  return shadeOf(isLand(longitude, polar) ? r.color2 : r.color);
}

// A map of half the globe's longitudes (cell 0 the first half, 1 the
// second), the north pole along the top; cell 2 the north polar cap seen
// from above, as far as 18 degrees from the pole at the disc's rim. The
// coasts are sampled within each pixel, so they stay smooth when the globe
// draws the map larger.
void earthMap(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size);
  drawSampled(out, [&](float x, float y) {
    const float u = x / n, v = y / n;
    if (r.cell >= 2) {
      const float dx = u - 0.5f, dy = v - 0.5f;
      const float polar = std::min(std::sqrt(dx * dx + dy * dy) / 0.5f, 1.0f) * (pi / 10.0f);
      return earthShade(std::atan2(dx, -dy), polar, r);
    }
    return earthShade((u + float(r.cell)) * pi, v * pi, r);
  });
}

float radius(const ImageRecipe &r, uint32_t x, uint32_t y) {
  const float half = float(r.size) / 2.0f;
  const float dx = float(x) + 0.5f - half, dy = float(y) + 0.5f - half;
  return std::sqrt(dx * dx + dy * dy) / half;
}

// A soft ring of the colour, clear inside: the glow round the globe, whose
// edge lies at 0.7 of the half side.
void halo(const ImageRecipe &r, PixelBuffer &out) {
  for (uint32_t y = 0; y < r.size; ++y)
    for (uint32_t x = 0; x < r.size; ++x) {
      const float d = radius(r, x, y);
      float t = d < 0.68f ? 0.0f : d < 0.72f ? (d - 0.68f) / 0.04f : (1.0f - d) / 0.28f;
      t = std::clamp(t, 0.0f, 1.0f);
      out.setPixel(x, y, r.color.r, r.color.g, r.color.b, uint8_t(float(r.color.a) * t * t));
    }
}

// A band across the picture: the colour strongest in the middle row, clear
// at the top and bottom (the rings' v runs from inside to outside).
void band(const ImageRecipe &r, PixelBuffer &out) {
  for (uint32_t y = 0; y < r.size; ++y) {
    const float v = (float(y) + 0.5f) / float(r.size);
    const float t = std::clamp(1.0f - std::fabs(v - 0.5f) * 2.0f, 0.0f, 1.0f);
    for (uint32_t x = 0; x < r.size; ++x)
      out.setPixel(x, y, r.color.r, r.color.g, r.color.b, uint8_t(float(r.color.a) * std::sqrt(t)));
  }
}

// A rectangle with half-round ends, each end a quarter of the width.
void rounded(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size), radiusPx = n / 4.0f;
  for (uint32_t y = 0; y < r.size; ++y)
    for (uint32_t x = 0; x < r.size; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      const float cx = std::clamp(px, radiusPx, n - radiusPx);
      const float cy = std::clamp(py, radiusPx, n - radiusPx);
      const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
      const float cover = std::clamp(radiusPx - d + 0.5f, 0.0f, 1.0f);
      out.setPixel(x, y, r.color.r, r.color.g, r.color.b, uint8_t(float(r.color.a) * cover));
    }
}

// A triangle pointing down (to the bottom row), with an edge of color2.
void pinArrow(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size);
  drawSampled(out, [&](float x, float y) {
    const float px = x / n - 0.5f, py = y / n;
    // The half width narrows from 0.5 at the top row to 0 at the bottom.
    const float inside = 0.5f * (1.0f - py) - std::fabs(px);
    const math::PackedColor &c = inside > float(r.cell) / n ? r.color : r.color2;
    return shadeOf(c, inside > 0.0f ? 1.0f : 0.0f);
  });
}

} // namespace

bool makeGlobeImage(const ImageRecipe &recipe, PixelBuffer &out) {
  static const Symbol earthMapKind = Symbol::intern(L"earthMap"),
                      haloKind = Symbol::intern(L"halo"), bandKind = Symbol::intern(L"band"),
                      roundedKind = Symbol::intern(L"rounded"),
                      pinArrowKind = Symbol::intern(L"pinArrow");
  if (recipe.kind == earthMapKind)
    earthMap(recipe, out);
  else if (recipe.kind == haloKind)
    halo(recipe, out);
  else if (recipe.kind == bandKind)
    band(recipe, out);
  else if (recipe.kind == roundedKind)
    rounded(recipe, out);
  else if (recipe.kind == pinArrowKind)
    pinArrow(recipe, out);
  else
    return false;
  return true;
}

} // namespace texpack
