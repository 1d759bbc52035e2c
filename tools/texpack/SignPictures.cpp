// The game's signs: stars, the power icons on charged blocks (bomb, bolt,
// star, flame, trefoil), the glint of a sparkle, the rainbow glow and the
// fire's twirl. Each is drawn by coverage sampling in the body's square
// (the whole picture without a body), clear around it.

#include "ImageMaker.h"

#include "Coverage.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace texpack {

namespace {

constexpr float pi = 3.14159265358979f;
const math::PackedColor ink(20, 8, 24, 255);

// The picture's point in units of the half side, centred, y down.
struct Frame {
  float centre, half;
  Point unit(float x, float y) const { return Point{(x - centre) / half, (y - centre) / half}; }
};

Frame frameOf(const ImageRecipe &r) { return Frame{float(r.size) / 2.0f, bodyOf(r) / 2.0f}; }

// A five-pointed star, one point up, in units of the half side.
void starPoints(Point (&points)[10], float inner) {
  for (int i = 0; i < 10; ++i) {
    const float a = -pi / 2.0f + float(i) * pi / 5.0f;
    const float radius = i % 2 ? inner : 0.97f;
    points[i] = Point{radius * std::cos(a), radius * std::sin(a)};
  }
}

// A filled outline of the colour, inside an edge of the second colour cell
// pixels wide; clear outside.
template <uint32_t N>
Shade outlined(const Point (&points)[N], Point p, float edge, const ImageRecipe &r) {
  if (!insidePolygon(points, N, p))
    return shadeOf(r.color, 0.0f);
  return shadeOf(edgeDistance(points, N, p) < edge ? r.color2 : r.color);
}

// A star of the colour with an edge of the second colour.
void star(const ImageRecipe &r, PixelBuffer &out) {
  const Frame f = frameOf(r);
  Point points[10];
  starPoints(points, 0.45f);
  const float edge = float(r.cell) / f.half;
  drawSampled(out, [&](float x, float y) { return outlined(points, f.unit(x, y), edge, r); });
}

// A lightning bolt, top right to bottom left.
void bolt(const ImageRecipe &r, PixelBuffer &out) {
  const Frame f = frameOf(r);
  const Point points[] = {{0.3f, -0.95f}, {-0.5f, 0.12f}, {-0.04f, 0.12f},
                          {-0.3f, 0.95f}, {0.5f, -0.18f}, {0.04f, -0.18f}};
  const float edge = float(r.cell) / f.half;
  drawSampled(out, [&](float x, float y) { return outlined(points, f.unit(x, y), edge, r); });
}

// A round bomb of the colour with an edge of the second colour and a shine,
// its fuse rising to the top right to a spark. All of it lies within the
// circle the picture's sides touch: the ball carries the bomb drawn as wide
// as itself, and turns it, so nothing may reach past the ball's edge.
void bomb(const ImageRecipe &r, PixelBuffer &out) {
  const Frame f = frameOf(r);
  const Point body{-0.08f, 0.1f};
  const float radius = 0.74f, edge = float(r.cell) / f.half;
  const Point fuse[] = {{0.32f, -0.4f}, {0.44f, -0.56f}, {0.58f, -0.6f}};
  const Point spark{0.62f, -0.62f};
  const math::PackedColor rope(230, 200, 150, 255), flash(255, 220, 60, 255);
  drawSampled(out, [&](float x, float y) {
    const Point p = f.unit(x, y);
    Shade s = shadeOf(r.color, 0.0f);
    const float d = std::hypot(p.x - body.x, p.y - body.y);
    if (pathDistance(fuse, 3, p) < 0.07f)
      s = shadeOf(rope);
    // The collar the fuse leaves from.
    if (segmentDistance(p, Point{0.2f, -0.26f}, Point{0.32f, -0.4f}) < 0.13f)
      s = shadeOf(r.color2);
    if (d < radius) {
      s = shadeOf(d > radius - edge ? r.color2 : r.color);
      // A shine at the upper left.
      const float shine = std::hypot(p.x - body.x + 0.3f, p.y - body.y + 0.3f);
      if (shine < 0.16f)
        s = mixShades(s, shadeOf(math::PackedColor(255, 255, 255, 255)), 0.8f);
    }
    const float glow = std::hypot(p.x - spark.x, p.y - spark.y);
    if (glow < 0.12f)
      s = over(s, shadeOf(flash, 1.0f - glow / 0.12f));
    return s;
  });
}

// A flame of the colour round a core of the second colour, pointed at the
// top, with a dark edge.
float flameReach(Point p, float scale, float drop) {
  // Round below, narrowing to a tip that leans as it rises.
  const float y = (p.y - drop) / scale, base = 0.42f;
  if (y > base)
    return 0.58f - std::hypot(p.x / scale, y - base);
  const float t = std::clamp((base - y) / (base + 0.95f), 0.0f, 1.0f);
  const float width = 0.58f * std::sqrt(1.0f - t) * (1.0f - 0.25f * t);
  const float lean = 0.18f * std::sin(t * 2.6f) * t;
  return width - std::fabs(p.x / scale - lean);
}

void flameSign(const ImageRecipe &r, PixelBuffer &out) {
  const Frame f = frameOf(r);
  const float edge = float(r.cell) / f.half;
  drawSampled(out, [&](float x, float y) {
    const Point p = f.unit(x, y);
    const float outer = flameReach(p, 1.0f, 0.0f);
    if (outer <= 0.0f)
      return shadeOf(r.color, 0.0f);
    if (outer < edge)
      return shadeOf(ink);
    return shadeOf(flameReach(p, 0.55f, 0.4f) > 0.0f ? r.color2 : r.color);
  });
}

// The radiation sign: three blades and a hub of the second colour on a disc
// of the colour, edged in the second colour.
void trefoil(const ImageRecipe &r, PixelBuffer &out) {
  const Frame f = frameOf(r);
  const float edge = float(r.cell) / f.half;
  drawSampled(out, [&](float x, float y) {
    const Point p = f.unit(x, y);
    const float d = std::hypot(p.x, p.y);
    if (d > 0.97f)
      return shadeOf(r.color, 0.0f);
    if (d > 0.97f - edge || d < 0.16f)
      return shadeOf(r.color2);
    // Blades 60 degrees wide, one pointing down, between the hub and the rim.
    float a = std::atan2(p.x, p.y) * 180.0f / pi;
    a = std::fmod(a + 360.0f + 30.0f, 120.0f);
    const bool blade = d > 0.27f && d < 0.8f && a < 60.0f;
    return shadeOf(blade ? r.color2 : r.color);
  });
}

// A glint: four thin rays of the colour about a soft core, the up-down pair
// longer.
void glint(const ImageRecipe &r, PixelBuffer &out) {
  const Frame f = frameOf(r);
  drawSampled(out, [&](float x, float y) {
    const Point p = f.unit(x, y);
    const float ax = std::fabs(p.x), ay = std::fabs(p.y);
    const float rayUp = std::max(0.0f, 1.0f - ay) * std::max(0.0f, 1.0f - ax / 0.08f);
    const float raySide = std::max(0.0f, 1.0f - ax / 0.75f) * std::max(0.0f, 1.0f - ay / 0.08f);
    const float core = std::max(0.0f, 1.0f - std::hypot(p.x, p.y) / 0.35f);
    return shadeOf(r.color, std::min(1.0f, std::max({rayUp, raySide, core * core})));
  });
}

// A soft glow whose colour runs through the rainbow from the middle out.
void rainbow(const ImageRecipe &r, PixelBuffer &out) {
  const Frame f = frameOf(r);
  drawSampled(out, [&](float x, float y) {
    const Point p = f.unit(x, y);
    const float d = std::hypot(p.x, p.y);
    const float hue = std::clamp(d, 0.0f, 1.0f) * 5.0f;
    auto channel = [hue](float offset) {
      const float k = std::fmod(offset + hue, 6.0f);
      return 255.0f * std::clamp(std::min(k, 4.0f - k), 0.0f, 1.0f);
    };
    const float fade = std::clamp(1.0f - d, 0.0f, 1.0f);
    return Shade{channel(5.0f), channel(3.0f), channel(1.0f), float(r.color.a) * fade * fade};
  });
}

// A twirl: cell soft arms of the colour curling out from the middle.
void twirl(const ImageRecipe &r, PixelBuffer &out) {
  const Frame f = frameOf(r);
  const float arms = float(std::max(r.cell, 1u));
  drawSampled(out, [&](float x, float y) {
    const Point p = f.unit(x, y);
    const float d = std::hypot(p.x, p.y);
    const float phase = std::atan2(p.y, p.x) * arms - d * 7.0f;
    const float arm = 0.5f + 0.5f * std::cos(phase);
    const float fade = std::clamp(1.0f - d, 0.0f, 1.0f);
    return shadeOf(r.color, arm * arm * arm * fade * std::min(1.0f, d * 4.0f));
  });
}

// A flower: cell petals of the colour round a heart of the second colour.
void flower(const ImageRecipe &r, PixelBuffer &out) {
  const Frame f = frameOf(r);
  const float petals = float(std::max(r.cell, 3u));
  drawSampled(out, [&](float x, float y) {
    const Point p = f.unit(x, y);
    const float d = std::hypot(p.x, p.y);
    if (d < 0.3f)
      return shadeOf(r.color2);
    const float reach = 0.55f + 0.42f * std::fabs(std::cos(std::atan2(p.y, p.x) * petals / 2.0f));
    return shadeOf(r.color, d < reach ? 1.0f : 0.0f);
  });
}

} // namespace

bool makeSignImage(const ImageRecipe &recipe, PixelBuffer &out) {
  static const Symbol starKind = Symbol::intern(L"star"), boltKind = Symbol::intern(L"bolt"),
                      bombKind = Symbol::intern(L"bomb"), flameKind = Symbol::intern(L"flameSign"),
                      trefoilKind = Symbol::intern(L"trefoil"),
                      glintKind = Symbol::intern(L"glint"),
                      rainbowKind = Symbol::intern(L"rainbow"),
                      twirlKind = Symbol::intern(L"twirl"), flowerKind = Symbol::intern(L"flower");
  if (recipe.kind == starKind)
    star(recipe, out);
  else if (recipe.kind == boltKind)
    bolt(recipe, out);
  else if (recipe.kind == bombKind)
    bomb(recipe, out);
  else if (recipe.kind == flameKind)
    flameSign(recipe, out);
  else if (recipe.kind == trefoilKind)
    trefoil(recipe, out);
  else if (recipe.kind == glintKind)
    glint(recipe, out);
  else if (recipe.kind == rainbowKind)
    rainbow(recipe, out);
  else if (recipe.kind == twirlKind)
    twirl(recipe, out);
  else if (recipe.kind == flowerKind)
    flower(recipe, out);
  else
    return false;
  return true;
}

} // namespace texpack
