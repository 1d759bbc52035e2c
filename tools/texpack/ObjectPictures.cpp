// The game's objects: the ball and its ice frames, the bolts round a charged
// ball, the fire's spiked spoke, the two layers of lava, the phone of the
// shake prompt and the extra ball's speech balloon. Drawn by coverage
// sampling.

#include "ImageMaker.h"

#include "Coverage.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace texpack {

namespace {

constexpr float pi = 3.14159265358979f;
const math::PackedColor white(255, 255, 255, 255), ink(20, 8, 24, 255);

// The ball: a lit sphere of the colour inside an outline of the second
// colour, cell pixels wide, itself inside a thin light rim, so that its edge
// shows on dark floors and light ones alike. All of it lies within the
// body: the ball looks as large as it is.
void ball(const ImageRecipe &r, PixelBuffer &out) {
  const float c = float(r.size) / 2.0f, half = bodyOf(r) / 2.0f;
  const float outline = float(std::max(r.cell, 1u)), rim = std::max(1.0f, 0.8f * outline);
  const Shade lit = shadeOf(r.color);
  const Shade shade{lit.r * 0.72f, lit.g * 0.72f, lit.b * 0.76f, lit.a};
  drawSampled(out, [&](float x, float y) {
    const float dx = (x - c) / half, dy = (y - c) / half;
    const float d = std::hypot(dx, dy) * half;
    if (d > half)
      return shadeOf(white, 0.0f);
    if (d > half - rim)
      return shadeOf(white);
    if (d > half - rim - outline)
      return shadeOf(r.color2);
    // Light from the upper left: a shine there, a cooler shade below right.
    const float light = std::clamp(0.5f - 0.45f * (dx + dy), 0.0f, 1.0f);
    Shade s = mixShades(shade, shadeOf(r.color), 0.35f + 0.65f * light);
    const float shine = std::hypot(dx + 0.38f, dy + 0.38f);
    if (shine < 0.28f)
      s = mixShades(s, shadeOf(white), 1.0f - shine / 0.28f);
    return s;
  });
}

// A creature's head: a disc of the colour inside an edge of the second
// colour, cell pixels wide, two eyes looking up and a dark mouth.
void face(const ImageRecipe &r, PixelBuffer &out) {
  const float c = float(r.size) / 2.0f, half = bodyOf(r) / 2.0f;
  const float edge = float(std::max(r.cell, 1u)) / half;
  const Point eyes[2] = {{-0.34f, -0.22f}, {0.34f, -0.22f}};
  drawSampled(out, [&](float x, float y) {
    const Point p{(x - c) / half, (y - c) / half};
    const float d = std::hypot(p.x, p.y);
    if (d > 1.0f)
      return shadeOf(r.color, 0.0f);
    if (d > 1.0f - edge)
      return shadeOf(r.color2);
    for (const Point &eye : eyes) {
      const float e = std::hypot(p.x - eye.x, p.y - eye.y);
      if (e < 0.12f)
        return shadeOf(ink);
      if (e < 0.25f)
        return shadeOf(e < 0.21f ? white : ink);
    }
    // A grin: a band of a circle below the eyes.
    const float grin = std::hypot(p.x, p.y + 0.25f);
    if (p.y > 0.2f && grin > 0.5f && grin < 0.62f && std::fabs(p.x) < 0.45f)
      return shadeOf(ink);
    return shadeOf(r.color);
  });
}

// A bubble of the colour: clear in its middle, so that what it holds shows
// through, thickening to its edge.
void bubble(const ImageRecipe &r, PixelBuffer &out) {
  const float c = float(r.size) / 2.0f, half = bodyOf(r) / 2.0f;
  drawSampled(out, [&](float x, float y) {
    const float d = std::hypot(x - c, y - c) / half;
    if (d > 1.0f)
      return shadeOf(r.color, 0.0f);
    const float t = std::clamp((d - 0.45f) / 0.5f, 0.0f, 1.0f);
    const float edge = std::clamp((1.0f - d) / 0.05f, 0.0f, 1.0f);
    return shadeOf(r.color, t * t * edge);
  });
}

// One frame of the ice ball: a disc of the colour with an edge of the
// second colour, crossed by white crystal facets that move across it as the
// frame number (cell, 0 to 9) grows, so the frames roll.
void iceBall(const ImageRecipe &r, PixelBuffer &out) {
  const float c = float(r.size) / 2.0f, half = bodyOf(r) / 2.0f;
  const float edge = std::max(3.0f, half * 0.16f);
  const float shift = float(r.cell % 10) / 9.0f;
  drawSampled(out, [&](float x, float y) {
    const float dx = (x - c) / half, dy = (y - c) / half;
    const float d = std::hypot(dx, dy);
    if (d > 1.0f)
      return shadeOf(r.color, 0.0f);
    if (d * half > half - edge)
      return shadeOf(r.color2);
    // Facets: lines across the ball, spaced a third of it apart, slanted,
    // bent by the sphere so they crowd towards its sides.
    const float across = std::asin(std::clamp(dx, -1.0f, 1.0f)) / (pi / 2.0f);
    const float line = std::fmod(across * 1.5f + 0.4f * dy + shift * 0.5f + 4.0f, 0.5f);
    const bool facet = std::fabs(line - 0.25f) < 0.025f;
    return facet ? mixShades(shadeOf(r.color), shadeOf(white), 0.8f) : shadeOf(r.color);
  });
}

// A jagged bolt of the colour from the top to the bottom, its core solid and
// its glow fading to nothing; cell picks one of several shapes.
void boltLine(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size);
  const float bends[3][4] = {
      {0.35f, 0.7f, 0.3f, 0.62f}, {0.62f, 0.28f, 0.66f, 0.4f}, {0.45f, 0.7f, 0.25f, 0.55f}};
  const float *b = bends[r.cell % 3];
  const Point path[] = {{0.5f * n, 0.0f},      {b[0] * n, 0.25f * n}, {b[1] * n, 0.45f * n},
                        {b[2] * n, 0.68f * n}, {b[3] * n, 0.85f * n}, {0.5f * n, n}};
  const float core = std::max(0.8f, 0.035f * n), glow = 0.2f * n;
  drawSampled(out, [&](float x, float y) {
    const float d = pathDistance(path, 6, Point{x, y});
    if (d < core)
      return shadeOf(white);
    const float t = std::clamp(1.0f - (d - core) / glow, 0.0f, 1.0f);
    return shadeOf(r.color, t * t);
  });
}

// One length of the fire's spoke, tiling along the picture's height: a bar
// of the second colour down the middle with a spike of the colour to each
// side, all edged in a dark line.
void spikes(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size);
  const float bar = 0.16f * n, line = std::max(1.0f, float(r.cell));
  const Point left[] = {{0.5f * n, 0.05f * n}, {0.04f * n, 0.25f * n}, {0.5f * n, 0.45f * n}};
  const Point right[] = {{0.5f * n, 0.55f * n}, {0.96f * n, 0.75f * n}, {0.5f * n, 0.95f * n}};
  drawSampled(out, [&](float x, float y) {
    const Point p{x, y};
    const float fromBar = std::fabs(x - 0.5f * n) - bar;
    if (fromBar < 0.0f)
      return shadeOf(fromBar > -line ? ink : r.color2);
    for (const Point *spike : {left, right})
      if (insidePolygon(spike, 3, p))
        return shadeOf(edgeDistance(spike, 3, p) < line ? ink : r.color);
    return shadeOf(r.color, 0.0f);
  });
}

// A hash of a grid cell, 0 to 1.
float hashOf(int32_t i, int32_t j, uint32_t salt) {
  uint32_t h = uint32_t(i) * 374761393u + uint32_t(j) * 668265263u + salt * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// How far (u, v) lies from the nearest border of a tiling of k x k jittered
// cells, in cells: 0 on a border. The tiling repeats across the picture's
// edges.
float crackDistance(float u, float v, int32_t k) {
  const int32_t gx = int32_t(std::floor(u * float(k))), gy = int32_t(std::floor(v * float(k)));
  float first = 1e9f, second = 1e9f;
  for (int32_t dj = -2; dj <= 2; ++dj)
    for (int32_t di = -2; di <= 2; ++di) {
      const int32_t i = gx + di, j = gy + dj;
      const int32_t wi = ((i % k) + k) % k, wj = ((j % k) + k) % k;
      const float fx = (float(i) + 0.15f + 0.7f * hashOf(wi, wj, 1)) / float(k);
      const float fy = (float(j) + 0.15f + 0.7f * hashOf(wi, wj, 2)) / float(k);
      const float d = std::hypot(u - fx, v - fy) * float(k);
      if (d < first) {
        second = first;
        first = d;
      } else if (d < second) {
        second = d;
      }
    }
  return 0.5f * (second - first);
}

// Slow swells across the picture that repeat at its edges, -1 to 1.
float swell(float u, float v) {
  const float tau = 2.0f * pi;
  return 0.5f * std::sin(tau * (u + 2.0f * v)) + 0.3f * std::sin(tau * (3.0f * u - v) + 1.3f) +
         0.2f * std::sin(tau * (2.0f * u + 3.0f * v) + 2.1f);
}

// Molten lava, tiling: plates of the colour, swelling brighter and darker,
// split by glowing seams of the second colour (cell plates across).
void magma(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size);
  const int32_t k = int32_t(std::max(r.cell, 1u));
  const Shade plate = shadeOf(r.color), seam = shadeOf(r.color2);
  const Shade dark = Shade{plate.r * 0.6f, plate.g * 0.5f, plate.b * 0.5f, plate.a};
  drawSampled(out, [&](float x, float y) {
    const float u = x / n, v = y / n;
    const Shade base = mixShades(dark, plate, 0.5f + 0.5f * swell(u, v));
    const float crack = crackDistance(u, v, k);
    return mixShades(base, seam, std::clamp(1.0f - crack / 0.12f, 0.0f, 1.0f));
  });
}

// The crust over the lava, tiling: plates of the colour (its alpha) with
// seams between them that are clear but keep the second colour, so that
// drawn blended the lava below shows through them and drawn opaque they
// glow in that colour. Each pixel takes the share of it a plate covers.
void crust(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size);
  const int32_t k = int32_t(std::max(r.cell, 1u));
  constexpr uint32_t grid = samplesPerSide;
  for (uint32_t y = 0; y < r.size; ++y)
    for (uint32_t x = 0; x < r.size; ++x) {
      float plate = 0.0f;
      for (uint32_t j = 0; j < grid; ++j)
        for (uint32_t i = 0; i < grid; ++i) {
          const float u = (float(x) + (float(i) + 0.5f) / float(grid)) / n;
          const float v = (float(y) + (float(j) + 0.5f) / float(grid)) / n;
          // Thin plates: the swell opens some seams wider than others.
          const float open = 0.05f + 0.035f * swell(v, u);
          plate += std::clamp((crackDistance(u, v, k) - open) / 0.06f, 0.0f, 1.0f);
        }
      plate /= float(grid * grid);
      const Shade s = mixShades(shadeOf(r.color2), shadeOf(r.color), plate);
      auto byte = [](float value) { return uint8_t(std::clamp(value + 0.5f, 0.0f, 255.0f)); };
      out.setPixel(x, y, byte(s.r), byte(s.g), byte(s.b), byte(float(r.color.a) * plate));
    }
}

// A rounded slab filling the picture (the page stretches it to a phone's
// shape): a body of the colour, its screen of the second colour and a round
// button below the screen.
void phone(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size), corner = 0.2f * n;
  drawSampled(out, [&](float x, float y) {
    const float cx = std::clamp(x, corner, n - corner), cy = std::clamp(y, corner, n - corner);
    if (std::hypot(x - cx, y - cy) > corner)
      return shadeOf(r.color, 0.0f);
    const bool screen = x > 0.12f * n && x < 0.88f * n && y > 0.12f * n && y < 0.78f * n;
    const bool button = std::hypot(x - 0.5f * n, y - 0.88f * n) < 0.06f * n;
    return shadeOf(screen || button ? r.color2 : r.color);
  });
}

// A speech balloon filling the picture: an oval of the colour with an edge
// of the second colour, cell pixels wide, and its tail at the lower left.
void balloon(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size), edge = float(r.cell);
  const Point tail[] = {{0.24f * n, 0.66f * n}, {0.44f * n, 0.74f * n}, {0.12f * n, 0.98f * n}};
  const float rx = 0.47f * n, ry = 0.37f * n, cx = 0.5f * n, cy = 0.42f * n;
  drawSampled(out, [&](float x, float y) {
    const Point p{x, y};
    // Inside the oval where the scaled distance is below 1; its edge by
    // the distance in pixels along the smaller axis.
    const float oval = std::hypot((x - cx) / rx, (y - cy) / ry);
    const bool inOval = oval < 1.0f, inTail = insidePolygon(tail, 3, p);
    if (!inOval && !inTail)
      return shadeOf(r.color, 0.0f);
    const bool ovalEdge = inOval && (1.0f - oval) * ry < edge;
    const bool tailEdge = inTail && !inOval && edgeDistance(tail, 3, p) < edge;
    return shadeOf(ovalEdge || tailEdge ? r.color2 : r.color);
  });
}

} // namespace

bool makeObjectImage(const ImageRecipe &recipe, PixelBuffer &out) {
  static const Symbol ballKind = Symbol::intern(L"ball"), iceKind = Symbol::intern(L"iceBall"),
                      boltLineKind = Symbol::intern(L"boltLine"),
                      spikesKind = Symbol::intern(L"spikes"), magmaKind = Symbol::intern(L"magma"),
                      crustKind = Symbol::intern(L"crust"), phoneKind = Symbol::intern(L"phone"),
                      balloonKind = Symbol::intern(L"balloon"),
                      bubbleKind = Symbol::intern(L"bubble"), faceKind = Symbol::intern(L"face");
  if (recipe.kind == ballKind)
    ball(recipe, out);
  else if (recipe.kind == iceKind)
    iceBall(recipe, out);
  else if (recipe.kind == boltLineKind)
    boltLine(recipe, out);
  else if (recipe.kind == spikesKind)
    spikes(recipe, out);
  else if (recipe.kind == magmaKind)
    magma(recipe, out);
  else if (recipe.kind == crustKind)
    crust(recipe, out);
  else if (recipe.kind == phoneKind)
    phone(recipe, out);
  else if (recipe.kind == balloonKind)
    balloon(recipe, out);
  else if (recipe.kind == bubbleKind)
    bubble(recipe, out);
  else if (recipe.kind == faceKind)
    face(recipe, out);
  else
    return false;
  return true;
}

} // namespace texpack
