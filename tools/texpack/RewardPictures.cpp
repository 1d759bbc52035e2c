// The closing page's pictures: the trophy for a finished campaign and the
// rays that turn behind it.

#include "ImageMaker.h"

#include "Coverage.h"

#include <algorithm>
#include <cmath>

namespace texpack {

namespace {

// How far inside a shape a point lies (in picture shares, negative
// outside), for the trophy's parts, each upright and centred on u = 0.5.
float insideBand(float u, float v, float top, float bottom, float halfWidth) {
  return std::min({halfWidth - std::fabs(u - 0.5f), v - top, bottom - v});
}

// The cup: a bowl rounding down from its rim, two handles, a stem and a
// stepped base.
float trophyDepth(float u, float v) {
  float depth = -1.0f;
  // The bowl, widest at the rim.
  constexpr float rim = 0.1f, foot = 0.58f;
  if (v >= rim && v <= foot) {
    const float t = (v - rim) / (foot - rim);
    const float half = 0.3f * std::sqrt(std::max(1.0f - t * t * t, 0.0f));
    depth = std::max(depth, std::min(half - std::fabs(u - 0.5f), v - rim + 0.02f));
  }
  // The rim's lip.
  depth = std::max(depth, insideBand(u, v, rim - 0.03f, rim + 0.02f, 0.32f));
  // The handles: rings beside the bowl, their outer halves.
  for (float side : {-1.0f, 1.0f}) {
    const float cx = 0.5f + side * 0.29f, cy = 0.27f;
    const float d = std::hypot(u - cx, (v - cy) * 0.9f);
    if ((u - cx) * side > -0.02f)
      depth = std::max(depth, std::min(0.12f - d, d - 0.07f));
  }
  // The stem, flaring at its foot, and the base in two steps.
  const float flare = v > 0.68f ? (v - 0.68f) * 0.6f : 0.0f;
  depth = std::max(depth, insideBand(u, v, foot - 0.03f, 0.78f, 0.05f + flare));
  depth = std::max(depth, insideBand(u, v, 0.77f, 0.84f, 0.19f));
  depth = std::max(depth, insideBand(u, v, 0.83f, 0.96f, 0.26f));
  return depth;
}

// Gold, lit from the upper left: a bright band left of the middle, darker
// towards the sides; the edge and an engraved line across the bowl in the
// dark colour; the rim's opening shadowed.
void trophy(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size), edge = float(std::max(r.cell, 1u)) / n;
  drawSampled(out, [&](float x, float y) {
    const float u = x / n, v = y / n;
    const float depth = trophyDepth(u, v);
    if (depth <= 0.0f)
      return shadeOf(r.color, 0.0f);
    if (depth < edge)
      return shadeOf(r.color2);
    const float light = std::clamp(1.2f - 1.6f * std::fabs(u - 0.42f), 0.55f, 1.2f);
    Shade s = shadeOf(r.color);
    s.r = std::min(s.r * light, 255.0f);
    s.g = std::min(s.g * light, 255.0f);
    s.b = std::min(s.b * light, 255.0f);
    // A shine down the bright side.
    if (std::fabs(u - 0.38f) < 0.025f && v > 0.14f && v < 0.5f)
      s = mixShades(s, shadeOf(math::PackedColor(255, 250, 225, 255)), 0.7f);
    const bool opening = std::hypot((u - 0.5f) / 0.29f, (v - 0.1f) / 0.028f) < 1.0f;
    const bool engraved = std::fabs(v - 0.36f) < 0.012f || std::fabs(v - 0.805f) < 0.01f;
    if (opening || engraved)
      s = mixShades(s, shadeOf(r.color2), opening ? 0.55f : 0.6f);
    return s;
  });
}

// Rays from the middle, cell of them, soft-edged, fading out towards the
// picture's edge; clear between them and beyond the circle.
void rays(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size), half = n / 2.0f;
  const float count = float(std::max(r.cell, 3u));
  drawSampled(out, [&](float x, float y) {
    const float dx = x - half, dy = y - half;
    const float d = std::hypot(dx, dy) / half;
    if (d >= 1.0f)
      return shadeOf(r.color, 0.0f);
    const float wave = 0.5f + 0.5f * std::cos(count * std::atan2(dy, dx));
    const float ray = std::clamp((wave - 0.45f) / 0.2f, 0.0f, 1.0f);
    const float fade = std::pow(1.0f - d, 1.3f) * std::clamp(d / 0.15f, 0.0f, 1.0f);
    return shadeOf(r.color, ray * fade);
  });
}

} // namespace

bool makeRewardImage(const ImageRecipe &recipe, PixelBuffer &out) {
  static const Symbol trophyKind = Symbol::intern(L"trophy"), raysKind = Symbol::intern(L"rays");
  if (recipe.kind == trophyKind)
    trophy(recipe, out);
  else if (recipe.kind == raysKind)
    rays(recipe, out);
  else
    return false;
  return true;
}

} // namespace texpack
