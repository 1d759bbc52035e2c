#pragma once
// Coverage sampling: each pixel of a drawn picture is the mean of a grid of
// samples spread over it, so that an edge crossing a pixel shows as part
// cover instead of a step. Colours are averaged by their alpha, so that a
// clear sample adds no colour; a pixel clear throughout keeps the plain mean
// colour, which the filtering of its neighbours then blends towards.

#include "math/Color.h"
#include "surface/PixelBuffer.h"

#include <algorithm>
#include <cstdint>

namespace texpack {

// A colour of 0 to 255 per channel, alpha scaled by a cover of 0 to 1.
struct Shade {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

inline Shade shadeOf(const math::PackedColor &c, float cover = 1.0f) {
  return Shade{float(c.r), float(c.g), float(c.b), float(c.a) * std::clamp(cover, 0.0f, 1.0f)};
}

// t of the way from a to b, alpha too.
inline Shade mixShades(const Shade &a, const Shade &b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return Shade{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
               a.a + (b.a - a.a) * t};
}

// b laid over a by its alpha.
inline Shade over(const Shade &a, const Shade &b) {
  const float k = b.a / 255.0f;
  const float alpha = b.a + a.a * (1.0f - k);
  if (alpha <= 0.0f)
    return Shade{b.r, b.g, b.b, 0.0f};
  const float wa = a.a * (1.0f - k) / alpha, wb = b.a / alpha;
  return Shade{a.r * wa + b.r * wb, a.g * wa + b.g * wb, a.b * wa + b.b * wb, alpha};
}

constexpr uint32_t samplesPerSide = 4;

// Every pixel of the picture from shade(x, y), x and y in pixels from the
// picture's top left corner (rows run down).
template <typename ShadeAt> void drawSampled(PixelBuffer &out, ShadeAt shade) {
  constexpr float n = float(samplesPerSide), count = n * n;
  for (uint32_t y = 0; y < out.height(); ++y)
    for (uint32_t x = 0; x < out.width(); ++x) {
      float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f, pr = 0.0f, pg = 0.0f, pb = 0.0f;
      for (uint32_t j = 0; j < samplesPerSide; ++j)
        for (uint32_t i = 0; i < samplesPerSide; ++i) {
          const Shade s = shade(float(x) + (float(i) + 0.5f) / n, float(y) + (float(j) + 0.5f) / n);
          r += s.r * s.a;
          g += s.g * s.a;
          b += s.b * s.a;
          a += s.a;
          pr += s.r;
          pg += s.g;
          pb += s.b;
        }
      auto byte = [](float v) { return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
      if (a > 0.0f)
        out.setPixel(x, y, byte(r / a), byte(g / a), byte(b / a), byte(a / count));
      else
        out.setPixel(x, y, byte(pr / count), byte(pg / count), byte(pb / count), 0);
    }
}

} // namespace texpack
