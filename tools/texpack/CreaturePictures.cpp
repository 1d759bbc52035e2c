// The level's creatures: the chomp's jaws, eye and mouth, and the money
// bug's shell and legs. Each reads as a living thing, not a block: rounded,
// edged in a dark line, with teeth, eyes or legs. Drawn by coverage
// sampling; rows run down, so a picture's top is the creature's front.

#include "ImageMaker.h"

#include "Coverage.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace texpack {

namespace {

const math::PackedColor white(255, 255, 255, 255), teeth(248, 246, 236, 255);

// The colour lit from the upper left: darker to the lower right, a shine
// at (sx, sy) of radius s, p in units of the half side.
Shade lit(const ImageRecipe &r, Point p, Point shine, float s) {
  const Shade full = shadeOf(r.color);
  // Shaded only a little, so that even the dark side stands out on dark
  // floors.
  const Shade dark{full.r * 0.8f, full.g * 0.8f, full.b * 0.85f, full.a};
  const float light = std::clamp(0.75f - 0.35f * (p.x + p.y), 0.0f, 1.0f);
  Shade out = mixShades(dark, full, light);
  const float d = std::hypot(p.x - shine.x, p.y - shine.y);
  if (d < s)
    out = mixShades(out, shadeOf(white), 0.75f * (1.0f - d / s));
  return out;
}

// The light rim outside a creature's dark edge, as round the ball: the edge
// shows on light floors, the rim on dark ones; a share of the colour keeps
// it the creature's own.
Shade rimOf(const ImageRecipe &r, float colour) {
  return mixShades(shadeOf(white), shadeOf(r.color), colour);
}

// A chomp's jaw: a disc of the colour cut off below the picture's middle
// line, edged in the second colour cell pixels wide inside a light rim;
// between its cheeks, below the line, a row of teeth. Turned over, the same
// picture is the other jaw: the cheeks meet and the teeth close on each
// other.
void jaw(const ImageRecipe &r, PixelBuffer &out) {
  const float c = float(r.size) / 2.0f, half = bodyOf(r) / 2.0f;
  const float edge = float(std::max(r.cell, 1u)) / half, rim = 0.9f * edge;
  constexpr int count = 4;
  constexpr float side = 0.65f, width = 2.0f * side / float(count), length = 0.34f;
  drawSampled(out, [&](float x, float y) {
    const Point p{(x - c) / half, (y - c) / half};
    const float d = std::hypot(p.x, p.y);
    if (d > 1.0f || p.y > length)
      return shadeOf(r.color, 0.0f);
    const bool cheek = std::fabs(p.x) > side;
    if (p.y <= 0.0f || cheek) {
      if (d > 1.0f - rim)
        return rimOf(r, 0.05f);
      const bool line = d > 1.0f - rim - edge || (!cheek && p.y > -0.5f * edge) ||
                        (cheek && (p.y > length - 0.5f * edge ||
                                   (p.y > 0.0f && std::fabs(p.x) - side < 0.5f * edge)));
      if (line)
        return shadeOf(r.color2);
      // Rounded: darker towards the edge, so that the edge reads as a
      // dark band on middling floors too.
      const float inner = 1.0f - rim - edge;
      const float toEdge = std::clamp((d - 0.6f * inner) / (0.4f * inner), 0.0f, 1.0f);
      return mixShades(lit(r, p, Point{-0.38f, -0.55f}, 0.26f), shadeOf(r.color2),
                       0.35f * toEdge * toEdge);
    }
    // A tooth: a triangle from its base on the line to its point below,
    // shaded at its sides.
    const int k = std::clamp(int(std::floor((p.x + side) / width)), 0, count - 1);
    const float middle = -side + (float(k) + 0.5f) * width;
    const float reach = 0.5f * width * (1.0f - p.y / length) - std::fabs(p.x - middle);
    if (reach < 0.0f)
      return shadeOf(teeth, 0.0f);
    return reach < 0.3f * edge ? mixShades(shadeOf(teeth), shadeOf(r.color2), 0.35f)
                               : shadeOf(teeth);
  });
}

// An eye: a white ball of the colour edged in the second colour cell pixels
// wide; with a pupil of the second colour looking down and a glint when the
// kind is eye, without (for a pupil drawn over it) when it is eyeWhite.
void eye(const ImageRecipe &r, PixelBuffer &out, bool pupil) {
  const float c = float(r.size) / 2.0f, half = bodyOf(r) / 2.0f;
  const float edge = float(std::max(r.cell, 1u)) / half;
  drawSampled(out, [&](float x, float y) {
    const Point p{(x - c) / half, (y - c) / half};
    const float d = std::hypot(p.x, p.y);
    if (d > 1.0f)
      return shadeOf(r.color, 0.0f);
    if (d > 1.0f - edge)
      return shadeOf(r.color2);
    if (pupil) {
      if (std::hypot(p.x + 0.12f, p.y + 0.02f) < 0.13f)
        return shadeOf(white);
      if (std::hypot(p.x, p.y - 0.1f) < 0.42f)
        return shadeOf(r.color2);
    }
    // Shaded towards the lower right, so the white reads as a ball.
    const float shade = std::clamp(0.15f * (p.x + p.y + 0.6f), 0.0f, 0.3f);
    return mixShades(shadeOf(r.color), shadeOf(r.color2), shade);
  });
}

// A beetle seen from above, its head at the top: two long wing cases of the
// colour split by a seam, a shield behind the head, the head and two
// feelers, all edged in the second colour cell pixels wide; the wings and
// shield inside a pale rim of the colour.
void beetle(const ImageRecipe &r, PixelBuffer &out) {
  const float c = float(r.size) / 2.0f, half = bodyOf(r) / 2.0f;
  const float edge = float(std::max(r.cell, 1u)) / half, rim = 0.6f * edge;
  const Point feelers[2][3] = {{{-0.08f, -0.86f}, {-0.2f, -0.97f}, {-0.42f, -0.98f}},
                               {{0.08f, -0.86f}, {0.2f, -0.97f}, {0.42f, -0.98f}}};
  constexpr float wide = 0.6f, length = 0.8f, back = 0.14f;
  drawSampled(out, [&](float x, float y) {
    const Point p{(x - c) / half, (y - c) / half};
    // Wing cases: an oval from behind the shield to the tail.
    const float wings = std::hypot(p.x / wide, (p.y - back) / length);
    if (wings < 1.0f) {
      if ((1.0f - wings) * wide < rim)
        return rimOf(r, 0.2f);
      if ((1.0f - wings) * wide < rim + edge || std::fabs(p.x) < 0.5f * edge)
        return shadeOf(r.color2);
      // Each case lit on its own, a shine near its front.
      const Point local{std::fabs(p.x) / (0.5f * wide) - 1.0f, (p.y - back) / length};
      const float side = p.x < 0.0f ? -1.0f : 1.0f;
      return lit(r, Point{local.x * side, local.y}, Point{-0.35f * side, -0.45f}, 0.35f);
    }
    // The shield behind the head, a darker share of the colour.
    const float shield = std::hypot(p.x / 0.38f, (p.y + 0.6f) / 0.2f);
    if (shield < 1.0f) {
      if ((1.0f - shield) * 0.2f < rim)
        return rimOf(r, 0.2f);
      if ((1.0f - shield) * 0.2f < rim + edge)
        return shadeOf(r.color2);
      const Shade s = lit(r, Point{p.x / 0.38f, (p.y + 0.6f) / 0.2f}, Point{-0.3f, -0.4f}, 0.3f);
      return mixShades(s, shadeOf(r.color2), 0.3f);
    }
    // The head, in the edge's colour with two light eyes.
    const float head = std::hypot(p.x, p.y + 0.8f);
    if (head < 0.16f) {
      if (std::hypot(std::fabs(p.x) - 0.08f, p.y + 0.85f) < 0.04f)
        return shadeOf(white);
      return shadeOf(r.color2);
    }
    for (const auto &feeler : feelers)
      if (pathDistance(feeler, 3, p) < 0.6f * edge)
        return shadeOf(r.color2);
    return shadeOf(r.color, 0.0f);
  });
}

// A leg of the colour reaching left from the middle of the picture's right
// side: up to a knee, then out and down to a clawed foot.
void leg(const ImageRecipe &r, PixelBuffer &out) {
  const float c = float(r.size) / 2.0f, half = bodyOf(r) / 2.0f;
  const Point path[] = {{1.0f, 0.0f}, {0.2f, -0.5f}, {-0.75f, 0.25f}, {-0.95f, 0.5f}};
  const float thick = std::max(float(std::max(r.cell, 1u)) / half, 0.1f);
  drawSampled(out, [&](float x, float y) {
    const Point p{(x - c) / half, (y - c) / half};
    // Thicker at the body, thinner at the foot.
    const float d = pathDistance(path, 4, p);
    const float width = thick * (0.75f + 0.25f * std::clamp(p.x, -1.0f, 1.0f));
    return shadeOf(r.color, d < width ? 1.0f : 0.0f);
  });
}

// A money bug's blade, drawn cell times as tall as it is wide (the
// picture is square, so its shapes are squeezed across by as much): a dark
// spine from the hub at the bottom to a point at the top, with three saw
// teeth of the colour on each side, raked back, edged in the second colour.
void blade(const ImageRecipe &r, PixelBuffer &out) {
  const float n = float(r.size), tall = float(std::max(r.cell, 1u));
  constexpr float spine = 0.1f, line = 0.05f;
  const float first = 0.35f, step = (tall - 0.9f - first) / 3.0f;
  const Point tip[] = {{-spine, tall - 0.85f}, {0.0f, tall - 0.05f}, {spine, tall - 0.85f}};
  drawSampled(out, [&](float x, float y) {
    // Across in blade widths from the middle, along from the hub.
    const Point p{x / n - 0.5f, tall * (1.0f - y / n)};
    if (std::fabs(p.x) < spine && p.y > 0.05f && p.y < tall - 0.8f)
      return shadeOf(r.color2);
    if (insidePolygon(tip, 3, p))
      return shadeOf(edgeDistance(tip, 3, p) < line ? r.color2 : r.color);
    for (int k = 0; k < 3; ++k) {
      const float base = first + float(k) * step;
      for (const float side : {-1.0f, 1.0f}) {
        const Point tooth[] = {
            {side * spine, base}, {side * 0.48f, base + 0.35f * step}, {side * spine, base + step}};
        if (insidePolygon(tooth, 3, p))
          return shadeOf(edgeDistance(tooth, 3, p) < line ? r.color2 : r.color);
      }
    }
    return shadeOf(r.color, 0.0f);
  });
}

// A tar ball's head: a glossy blob of the colour, its outline lumpy as a
// drop of pitch, a pale sheen at the upper left and a faint light rim; in its
// middle a round eye white of the second colour, edged dark, for the pupil
// drawn over it.
void tarFace(const ImageRecipe &r, PixelBuffer &out) {
  const float c = float(r.size) / 2.0f, half = bodyOf(r) / 2.0f;
  const float edge = float(std::max(r.cell, 1u)) / half;
  constexpr float eyeRadius = 0.56f, rim = 0.07f;
  const Shade sheen = shadeOf(math::PackedColor(150, 140, 130, 255));
  drawSampled(out, [&](float x, float y) {
    const Point p{(x - c) / half, (y - c) / half};
    const float d = std::hypot(p.x, p.y);
    // Five lumps round the outline.
    const float reach = 0.93f + 0.06f * std::cos(5.0f * std::atan2(p.y, p.x) + 0.6f);
    if (d > reach)
      return shadeOf(r.color, 0.0f);
    if (d < eyeRadius) {
      if (d > eyeRadius - 0.6f * edge)
        return shadeOf(r.color);
      // Shaded towards the lower right, so the white reads as a ball.
      const float shade = std::clamp(0.2f * (p.x + p.y) / eyeRadius + 0.1f, 0.0f, 0.25f);
      return mixShades(shadeOf(r.color2), shadeOf(r.color), shade);
    }
    if (d > reach - rim)
      return mixShades(shadeOf(r.color), sheen, 0.45f);
    // Glossy: a soft sheen on the upper left of the ring round the eye.
    const float gloss = std::hypot(p.x + 0.45f, p.y + 0.5f);
    return mixShades(shadeOf(r.color), sheen, 0.6f * std::clamp(1.0f - gloss / 0.35f, 0.0f, 1.0f));
  });
}

} // namespace

bool makeCreatureImage(const ImageRecipe &recipe, PixelBuffer &out) {
  static const Symbol jawKind = Symbol::intern(L"jaw"), eyeKind = Symbol::intern(L"eye"),
                      eyeWhiteKind = Symbol::intern(L"eyeWhite"),
                      beetleKind = Symbol::intern(L"beetle"), legKind = Symbol::intern(L"leg"),
                      bladeKind = Symbol::intern(L"blade"),
                      tarFaceKind = Symbol::intern(L"tarFace");
  if (recipe.kind == jawKind)
    jaw(recipe, out);
  else if (recipe.kind == eyeKind)
    eye(recipe, out, true);
  else if (recipe.kind == eyeWhiteKind)
    eye(recipe, out, false);
  else if (recipe.kind == beetleKind)
    beetle(recipe, out);
  else if (recipe.kind == legKind)
    leg(recipe, out);
  else if (recipe.kind == bladeKind)
    blade(recipe, out);
  else if (recipe.kind == tarFaceKind)
    tarFace(recipe, out);
  else
    return false;
  return true;
}

} // namespace texpack
