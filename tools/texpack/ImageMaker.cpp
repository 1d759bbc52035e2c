#include "ImageMaker.h"

#include "Coverage.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace texpack {

namespace {

uint8_t mix(uint8_t a, uint8_t b, float t) { return uint8_t(float(a) + (float(b) - float(a)) * t); }

void gradient(const ImageRecipe &r, PixelBuffer &out) {
  const uint32_t n = r.size;
  for (uint32_t y = 0; y < n; ++y)
    for (uint32_t x = 0; x < n; ++x) {
      const float t = n > 1 ? float(x) / float(n - 1) : 0.0f;
      out.setPixel(x, y, mix(r.color.r, r.color2.r, t), mix(r.color.g, r.color2.g, t),
                   mix(r.color.b, r.color2.b, t), mix(r.color.a, r.color2.a, t));
    }
}

void checker(const ImageRecipe &r, PixelBuffer &out) {
  const uint32_t cell = std::max(r.cell, 1u);
  for (uint32_t y = 0; y < r.size; ++y)
    for (uint32_t x = 0; x < r.size; ++x) {
      const math::PackedColor &c = ((x / cell + y / cell) % 2) ? r.color2 : r.color;
      out.setPixel(x, y, c.r, c.g, c.b, c.a);
    }
}

// White, opaque along the middle row and fading to nothing at the edges:
// the canvas draws lines with it across their width.
void line(const ImageRecipe &r, PixelBuffer &out) {
  const float middle = (float(r.size) - 1.0f) / 2.0f;
  for (uint32_t y = 0; y < r.size; ++y) {
    const float d = middle > 0 ? std::fabs(float(y) - middle) / (middle + 0.5f) : 0.0f;
    const uint8_t alpha = uint8_t(255.0f * std::clamp(1.0f - d * d, 0.0f, 1.0f));
    for (uint32_t x = 0; x < r.size; ++x)
      out.setPixel(x, y, 255, 255, 255, alpha);
  }
}

// An arrow with its tip at the top left: white inside a dark rim, clear
// around it.
void pointer(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size);
  const Point corners[3] = {{0.0f, 0.0f}, {0.0f, 0.9f * n}, {0.6f * n, 0.6f * n}};
  const math::PackedColor white(255, 255, 255, 255), rim(20, 20, 20, 255);
  drawSampled(out, [&](float x, float y) {
    const Point p{x, y};
    if (!insidePolygon(corners, 3, p))
      return shadeOf(rim, 0.0f);
    return shadeOf(edgeDistance(corners, 3, p) < 1.5f ? rim : white);
  });
}

// A warm blob whose core grows and shrinks from frame to frame.
void flame(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size), c = (n - 1.0f) / 2.0f;
  const float reach = n * (0.35f + 0.05f * float(r.frame % 4));
  for (uint32_t y = 0; y < r.size; ++y)
    for (uint32_t x = 0; x < r.size; ++x) {
      const float dx = float(x) - c, dy = (float(y) - c) * 0.8f;
      const float t = std::clamp(std::sqrt(dx * dx + dy * dy) / reach, 0.0f, 1.0f);
      out.setPixel(x, y, 255, uint8_t(220.0f * (1.0f - t)),
                   uint8_t(60.0f * (1.0f - t) * (1.0f - t)), uint8_t(255.0f * (1.0f - t)));
    }
}

// The colour inside an edge of the second colour, cell pixels wide, within
// the body; clear outside it.
void square(const ImageRecipe &r, PixelBuffer &out) {
  const float side = bodyOf(r), low = (float(r.size) - side) / 2.0f, high = low + side;
  const float edge = float(std::min(r.cell, uint32_t(side) / 2));
  drawSampled(out, [&](float x, float y) {
    if (x < low || y < low || x > high || y > high)
      return shadeOf(r.color2, 0.0f);
    const bool rim = x < low + edge || y < low + edge || x > high - edge || y > high - edge;
    return shadeOf(rim ? r.color2 : r.color);
  });
}

// Distance of a pixel's centre from the image's centre, as a share of the
// half side of the body.
float radial(const ImageRecipe &r, uint32_t x, uint32_t y) {
  const float half = float(r.size) / 2.0f;
  const float dx = float(x) + 0.5f - half, dy = float(y) + 0.5f - half;
  return std::sqrt(dx * dx + dy * dy) / (bodyOf(r) / 2.0f);
}

// A disc of the colour with a rim of the second colour, clear around it.
void disc(const ImageRecipe &r, PixelBuffer &out) {
  const float c = float(r.size) / 2.0f, half = bodyOf(r) / 2.0f;
  const float inner = half - std::min(float(r.cell), half);
  drawSampled(out, [&](float x, float y) {
    const float d = std::hypot(x - c, y - c);
    return shadeOf(d < inner ? r.color : r.color2, d <= half ? 1.0f : 0.0f);
  });
}

// The colour, opaque in the middle and fading softly to nothing at the edge.
void dot(const ImageRecipe &r, PixelBuffer &out) {
  for (uint32_t y = 0; y < r.size; ++y)
    for (uint32_t x = 0; x < r.size; ++x) {
      const float t = std::clamp(1.0f - radial(r, x, y), 0.0f, 1.0f);
      out.setPixel(x, y, r.color.r, r.color.g, r.color.b, uint8_t(float(r.color.a) * t * t));
    }
}

// ---- The game's menu pictures.

// A paint splat: a blob of the colour whose edge bulges in cell lumps, with
// a few drops round it. The lumps' phases follow from their count, so each
// count gives its own shape.
void splat(const ImageRecipe &r, PixelBuffer &out) {
  const float half = float(r.size) / 2.0f;
  const float lumps = float(std::max(r.cell, 3u));
  const float phase = 0.7f * lumps;
  // Drops between the lumps, just outside the edge.
  Point drops[16];
  uint32_t dropCount = 0;
  for (uint32_t i = 0; i < uint32_t(lumps) && dropCount < 16; i += 2) {
    const float t = (float(i) + 0.5f) * 6.2831853f / lumps - phase / lumps;
    drops[dropCount++] = Point{std::cos(t) * half * 0.86f, std::sin(t) * half * 0.86f};
  }
  drawSampled(out, [&](float x, float y) {
    const float dx = x - half, dy = y - half;
    const float a = std::atan2(dy, dx);
    const float edge = half * (0.72f + 0.09f * std::sin(lumps * a + phase) +
                               0.05f * std::sin((lumps + 2.0f) * a - phase));
    bool inside = std::hypot(dx, dy) < edge;
    for (uint32_t i = 0; i < dropCount && !inside; ++i)
      inside = std::hypot(dx - drops[i].x, dy - drops[i].y) < half * 0.07f;
    return shadeOf(r.color, inside ? 1.0f : 0.0f);
  });
}

// An arrow along +x across the middle: a shaft and a head of the colour with
// an edge of the second colour, clear around it.
void meterArrow(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size), c = n / 2.0f;
  const float headStart = n * 0.6f, shaft = n * 0.1f, head = n * 0.3f;
  drawSampled(out, [&](float x, float y) {
    const float py = std::fabs(y - c);
    // Distance inside the shape (positive inside).
    float inside = -1.0f;
    if (x < headStart)
      inside = std::min({shaft - py, x, headStart - x + shaft});
    const float headHalf = head * (n - x) / (n - headStart);
    if (x >= headStart && x < n)
      inside = std::max(inside, std::min(headHalf - py, x - headStart + 1.0f));
    if (inside <= 0.0f)
      return shadeOf(r.color, 0.0f);
    return shadeOf(inside < float(r.cell) ? r.color2 : r.color);
  });
}

// A glow round a square: the colour, opaque over the body's square and
// fading softly to nothing at the picture's edge.
void glowSquare(const ImageRecipe &r, PixelBuffer &out) {
  const float half = float(r.size) / 2.0f;
  const float inner = std::min(bodyOf(r), float(r.size)) / 2.0f;
  const float reach = std::max(half - inner, 1.0f);
  for (uint32_t y = 0; y < r.size; ++y)
    for (uint32_t x = 0; x < r.size; ++x) {
      const float dx = std::fabs(float(x) + 0.5f - half), dy = std::fabs(float(y) + 0.5f - half);
      const float outside = std::max(std::max(dx, dy) - inner, 0.0f);
      const float t = std::clamp(1.0f - outside / reach, 0.0f, 1.0f);
      out.setPixel(x, y, r.color.r, r.color.g, r.color.b, uint8_t(float(r.color.a) * t * t));
    }
}

// A pool of light: the colour, opaque over the body's disc and fading
// smoothly to nothing at the picture's edge, so that words anywhere on the
// disc lie on the same light.
void lightDisc(const ImageRecipe &r, PixelBuffer &out) {
  const float half = float(r.size) / 2.0f;
  const float inner = std::min(bodyOf(r), float(r.size)) / 2.0f;
  const float reach = std::max(half - inner, 1.0f);
  for (uint32_t y = 0; y < r.size; ++y)
    for (uint32_t x = 0; x < r.size; ++x) {
      const float d = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half);
      const float t = std::clamp(1.0f - (d - inner) / reach, 0.0f, 1.0f);
      const float soft = t * t * (3.0f - 2.0f * t);
      out.setPixel(x, y, r.color.r, r.color.g, r.color.b, uint8_t(float(r.color.a) * soft));
    }
}

// A tick of the colour: a short stroke down to the right, then a long one up
// to the right, cell pixels from its middle line to its edge, clear around
// it. Rows run down the picture.
void checkMark(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size);
  const Point points[3] = {{0.16f * n, 0.5f * n}, {0.4f * n, 0.76f * n}, {0.86f * n, 0.2f * n}};
  const float half = float(std::max(r.cell, 1u));
  drawSampled(out, [&](float x, float y) {
    return shadeOf(r.color, pathDistance(points, 3, Point{x, y}) < half ? 1.0f : 0.0f);
  });
}

} // namespace

float bodyOf(const ImageRecipe &r) {
  return r.body > 0.0f && r.body < float(r.size) ? r.body : float(r.size);
}

bool makeImage(const ImageRecipe &recipe, PixelBuffer &out) {
  static const Symbol solidKind = Symbol::intern(L"solid"),
                      gradientKind = Symbol::intern(L"gradient"),
                      checkerKind = Symbol::intern(L"checker"), lineKind = Symbol::intern(L"line"),
                      pointerKind = Symbol::intern(L"pointer"),
                      flameKind = Symbol::intern(L"flame"), squareKind = Symbol::intern(L"square"),
                      discKind = Symbol::intern(L"disc"), dotKind = Symbol::intern(L"dot");
  static const Symbol splatKind = Symbol::intern(L"splat"),
                      meterArrowKind = Symbol::intern(L"meterArrow"),
                      glowSquareKind = Symbol::intern(L"glowSquare"),
                      checkMarkKind = Symbol::intern(L"checkMark"),
                      lightDiscKind = Symbol::intern(L"lightDisc");
  out.clear();
  if (!recipe.size)
    return false;
  out.create(recipe.size, recipe.size, PixelBuffer::RGBA8888);
  if (recipe.kind == solidKind)
    out.fill(recipe.color.r, recipe.color.g, recipe.color.b, recipe.color.a);
  else if (recipe.kind == gradientKind)
    gradient(recipe, out);
  else if (recipe.kind == checkerKind)
    checker(recipe, out);
  else if (recipe.kind == lineKind)
    line(recipe, out);
  else if (recipe.kind == pointerKind)
    pointer(recipe, out);
  else if (recipe.kind == flameKind)
    flame(recipe, out);
  else if (recipe.kind == squareKind)
    square(recipe, out);
  else if (recipe.kind == discKind)
    disc(recipe, out);
  else if (recipe.kind == dotKind)
    dot(recipe, out);
  else if (recipe.kind == splatKind)
    splat(recipe, out);
  else if (recipe.kind == meterArrowKind)
    meterArrow(recipe, out);
  else if (recipe.kind == glowSquareKind)
    glowSquare(recipe, out);
  else if (recipe.kind == checkMarkKind)
    checkMark(recipe, out);
  else if (recipe.kind == lightDiscKind)
    lightDisc(recipe, out);
  else if (!makeGlobeImage(recipe, out) && !makeSignImage(recipe, out) &&
           !makeObjectImage(recipe, out) && !makeCreatureImage(recipe, out) &&
           !makeRewardImage(recipe, out)) {
    out.clear();
    return false;
  }
  return true;
}

} // namespace texpack
