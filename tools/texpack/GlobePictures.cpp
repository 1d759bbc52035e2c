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

// Ice round each pole, as far from it as this (radians), its edge ragged:
// bays and tongues along the longitudes, and floes breaking off past it.
float iceReach(float longitude) {
  return 0.16f + 0.04f * std::sin(3.0f * longitude + 0.7f) +
         0.025f * std::sin(7.0f * longitude + 2.1f) + 0.015f * std::sin(13.0f * longitude);
}

// Packed snow, white near the pole and blue-grey towards the edge, with
// faint pressure ridges, so that the cap reads as a frozen surface rather
// than a flat white disc.
// The globe's light brightens what faces it by up to a fifth: the ice is
// kept below white so that its shading survives.
Shade iceShade(float longitude, float fromPole, float reach) {
  const float t = std::clamp(fromPole / reach, 0.0f, 1.0f);
  const float ridge = 0.5f + 0.5f * std::sin(55.0f * fromPole + 3.0f * std::sin(5.0f * longitude));
  const float shade = 1.0f - 0.25f * t * t - 0.1f * ridge;
  return Shade{std::clamp(178.0f * shade, 0.0f, 255.0f), std::clamp(196.0f * shade, 0.0f, 255.0f),
               std::clamp(214.0f * (shade + 0.04f), 0.0f, 255.0f), 255.0f};
}

Shade earthShade(float longitude, float polar, const ImageRecipe &r) {
  const Shade ground = shadeOf(isLand(longitude, polar) ? r.color2 : r.color);
  const float fromPole = std::min(polar, pi - polar);
  const float reach = iceReach(longitude + (polar > pi / 2.0f ? 1.3f : 0.0f));
  if (fromPole < reach)
    return iceShade(longitude, fromPole, reach);
  // Floes: patches of ice over the sea just past the edge.
  const float past = (fromPole - reach) / 0.05f;
  if (past < 1.0f && std::sin(23.0f * longitude + 60.0f * fromPole) *
                             std::sin(31.0f * longitude - 45.0f * fromPole) >
                         0.25f + 0.75f * past)
    return iceShade(longitude, fromPole, reach);
  return ground;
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

// The glow round the globe, clear inside. The globe's edge lies at 0.71 of
// the half side (0.709 to 0.712 for the cameras that show it) and its
// mesh's many-sided outline up to 3% inside that: there the picture is an
// opaque line of the colour, smooth at both edges, from inside the mesh's
// outline to just outside the true circle, so that the globe shows a round
// outline; past it a faint glow fades to the picture's edge.
void halo(const ImageRecipe &r, PixelBuffer &out) {
  const float half = float(r.size) / 2.0f;
  constexpr float lineIn = 0.684f, lineOut = 0.715f, glow = 0.3f;
  drawSampled(out, [&](float x, float y) {
    const float d = std::hypot(x - half, y - half) / half;
    float a = 0.0f;
    if (d >= lineIn && d < lineOut)
      a = 1.0f;
    else if (d >= lineOut && d < 1.0f) {
      const float t = 1.0f - (d - lineOut) / (1.0f - lineOut);
      a = glow * t * t;
    }
    return shadeOf(r.color, a);
  });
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
