/*
 * Draws pictures and plain colours into an rgba8888 output, all in premultiplied floats so that
 * clear pixels lend no colour to their neighbours. drawPicture and fillRectangle hand drawSampled
 * a shading function. drawSampled averages a 3 by 3 grid of shade samples per pixel inside the
 * clipped bounds and lays the mean over the pixel with blend. drawTiled does the same with its own
 * 2 by 2 grid and a centre test, drawCentred lays texels one to one, and halve averages 2 by 2
 * blocks into a new picture.
 */
#include "PreviewPainter.h"

#include <algorithm>
#include <cmath>

namespace levelwriter {

namespace {

constexpr int samples = 3;

// A colour with its alpha multiplied in, 0 to 1 per channel.
struct Premultiplied {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

  void add(const Premultiplied &o, float weight) {
    r += o.r * weight;
    g += o.g * weight;
    b += o.b * weight;
    a += o.a * weight;
  }
};

// The pictures are rgba8888, read and written in place.
Premultiplied texel(const PixelBuffer &picture, int32_t x, int32_t y) {
  const uint8_t *p = picture.pixelAddress(uint32_t(x), uint32_t(y));
  // k folds alpha into the 0 to 1 scale: a texel (255, 0, 0, 128) gives r = a ≈ 0.502.
  const float alpha = float(p[3]) / 255.0f, k = alpha / 255.0f;
  return {float(p[0]) * k, float(p[1]) * k, float(p[2]) * k, alpha};
}

bool drawable(const PixelBuffer &out, const PixelBuffer &picture) {
  return out.isValid() && out.format() == PixelBuffer::RGBA8888 && picture.isValid() &&
         picture.format() == PixelBuffer::RGBA8888;
}

// The clip held to the picture.
Clip within(const Clip &clip, const PixelBuffer &out) {
  return Clip{std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, int32_t(out.width())),
              std::min(clip.y1, int32_t(out.height()))};
}

// C++ % keeps the sign of i, so n is added before the second %: wrapped(-1, 4) = 3 where -1 % 4 is
// -1. n must be nonzero.
int32_t wrapped(int32_t i, int32_t n) { return ((i % n) + n) % n; }

// The picture at (u, v) across it, filtered between its four nearest
// pixels; u is held to the picture, v repeats.
Premultiplied sampleAt(const PixelBuffer &picture, float u, float v) {
  const int32_t w = int32_t(picture.width()), h = int32_t(picture.height());
  // The half-pixel shift puts texel centres at whole numbers, so u = 0.5 / w lands exactly on
  // pixel 0 with no blending.
  const float x = u * float(w) - 0.5f, y = v * float(h) - 0.5f;
  const float fx = std::floor(x), fy = std::floor(y);
  const float tx = x - fx, ty = y - fy;
  // Columns past either edge repeat the edge pixel, while rows wrap, so a v beyond 1 (from
  // Placement::repeat) tiles the picture.
  const int32_t x0 = std::clamp(int32_t(fx), 0, w - 1), x1 = std::clamp(int32_t(fx) + 1, 0, w - 1);
  const int32_t y0 = wrapped(int32_t(fy), h), y1 = wrapped(int32_t(fy) + 1, h);
  Premultiplied c;
  c.add(texel(picture, x0, y0), (1.0f - tx) * (1.0f - ty));
  c.add(texel(picture, x1, y0), tx * (1.0f - ty));
  c.add(texel(picture, x0, y1), (1.0f - tx) * ty);
  c.add(texel(picture, x1, y1), tx * ty);
  return c;
}

// The mean colour laid over the picture's pixel.
void blend(PixelBuffer &out, int32_t x, int32_t y, const Premultiplied &c) {
  if (c.a <= 0.0f)
    return;
  uint8_t *p = out.pixelAddress(uint32_t(x), uint32_t(y));
  // Premultiplied "over": under times (1 - a) plus the colour. a is capped at 1 so keep cannot go
  // negative. The result is always set opaque.
  const float keep = 1.0f - std::min(c.a, 1.0f);
  auto channel = [keep](uint8_t under, float over) {
    return uint8_t(std::clamp(float(under) * keep + over * 255.0f, 0.0f, 255.0f) + 0.5f);
  };
  p[0] = channel(p[0], c.r);
  p[1] = channel(p[1], c.g);
  p[2] = channel(p[2], c.b);
  p[3] = 255;
}

// The pixels of the clip within the bounds, each given the mean of
// shade(x, y) over a grid of samples within it.
template <typename Shade>
void drawSampled(PixelBuffer &out, const Clip &clip, float bx0, float by0, float bx1, float by1,
                 Shade shade) {
  const Clip c = within(clip, out);
  // Bounds are floored and ceiled outward so partly covered pixels are visited; shade answers
  // clear outside the shape, giving those pixels a partial mean.
  const int32_t x0 = std::max(c.x0, int32_t(std::floor(bx0)));
  const int32_t y0 = std::max(c.y0, int32_t(std::floor(by0)));
  const int32_t x1 = std::min(c.x1, int32_t(std::ceil(bx1)));
  const int32_t y1 = std::min(c.y1, int32_t(std::ceil(by1)));
  constexpr float weight = 1.0f / float(samples * samples);
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      Premultiplied sum;
      // Sample offsets (i + 0.5) / 3 fall at 1/6, 1/2 and 5/6 of the pixel.
      for (int j = 0; j < samples; ++j)
        for (int i = 0; i < samples; ++i)
          sum.add(
              shade(float(x) + (float(i) + 0.5f) / samples, float(y) + (float(j) + 0.5f) / samples),
              weight);
      blend(out, x, y, sum);
    }
}

} // namespace

void drawPicture(PixelBuffer &out, const Clip &clip, const PixelBuffer &picture,
                 const Placement &at) {
  // The negated tests also reject NaN sizes.
  if (!drawable(out, picture) || !(at.width > 0.0f) || !(at.height > 0.0f))
    return;
  const float c = std::cos(at.angle), s = std::sin(at.angle);
  // Half the turned rectangle's bounding box: width 10, height 4 at 90 degrees gives reachX 2 and
  // reachY 5.
  const float reachX = 0.5f * (std::fabs(at.width * c) + std::fabs(at.height * s));
  const float reachY = 0.5f * (std::fabs(at.width * s) + std::fabs(at.height * c));
  drawSampled(out, clip, at.x - reachX, at.y - reachY, at.x + reachX, at.y + reachY,
              [&](float x, float y) {
                // Back into the picture's own frame: across, then along.
                const float dx = x - at.x, dy = y - at.y;
                // Turns the offset back by the angle into the picture's unturned axes.
                const float across = dx * c + dy * s, along = -dx * s + dy * c;
                const float u = across / at.width + 0.5f, v = along / at.height + 0.5f;
                // Samples outside the picture add nothing, which smooths its edges.
                if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)
                  return Premultiplied{};
                Premultiplied p = sampleAt(picture, u, v * at.repeat);
                // Every channel is scaled, so the colour stays premultiplied.
                p.r *= at.alpha;
                p.g *= at.alpha;
                p.b *= at.alpha;
                p.a *= at.alpha;
                return p;
              });
}

void drawTiled(PixelBuffer &out, const Clip &clip, const PixelBuffer &picture, float originX,
               float originY, float texelSize, const std::function<bool(float, float)> &inside) {
  if (!drawable(out, picture) || !(texelSize > 0.0f))
    return;
  const int32_t w = int32_t(picture.width()), h = int32_t(picture.height());
  // The tiles are plain patterns: fewer samples do.
  constexpr int grid = 2;
  constexpr float weight = 1.0f / float(grid * grid);
  const Clip c = within(clip, out);
  for (int32_t y = c.y0; y < c.y1; ++y)
    for (int32_t x = c.x0; x < c.x1; ++x) {
      // Only the pixel centre is tested, so the area's edges are not smoothed; the samples only
      // average the pattern.
      if (!inside(float(x) + 0.5f, float(y) + 0.5f))
        continue;
      Premultiplied sum;
      for (int j = 0; j < grid; ++j)
        for (int i = 0; i < grid; ++i) {
          // Position in picture texels from the origin: texelSize 2, originX 0, x 3, i 0 gives
          // 3.25 / 2 = 1.625, column 1.
          const float tx = (float(x) + (float(i) + 0.5f) / grid - originX) / texelSize;
          const float ty = (float(y) + (float(j) + 0.5f) / grid - originY) / texelSize;
          sum.add(texel(picture, wrapped(int32_t(std::floor(tx)), w),
                        wrapped(int32_t(std::floor(ty)), h)),
                  weight);
        }
      blend(out, x, y, sum);
    }
}

void halve(const PixelBuffer &in, PixelBuffer &out) {
  // Each side is at least 1. An odd width drops its last column, and for a 1-wide input the min
  // below reuses column 0.
  const uint32_t w = std::max(in.width() / 2, 1u), h = std::max(in.height() / 2, 1u);
  out.create(w, h, PixelBuffer::RGBA8888);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      Premultiplied sum;
      for (uint32_t j = 0; j < 2; ++j)
        for (uint32_t i = 0; i < 2; ++i)
          sum.add(texel(in, int32_t(std::min(2 * x + i, in.width() - 1)),
                        int32_t(std::min(2 * y + j, in.height() - 1))),
                  0.25f);
      // Back to a plain colour and its alpha.
      const float k = sum.a > 0.0f ? 255.0f / sum.a : 0.0f;
      uint8_t *p = out.pixelAddress(x, y);
      // k turns the premultiplied mean back into plain colour; a fully clear block comes out as
      // zero in every channel.
      p[0] = uint8_t(std::min(sum.r * k, 255.0f) + 0.5f);
      p[1] = uint8_t(std::min(sum.g * k, 255.0f) + 0.5f);
      p[2] = uint8_t(std::min(sum.b * k, 255.0f) + 0.5f);
      p[3] = uint8_t(std::min(sum.a * 255.0f, 255.0f) + 0.5f);
    }
}

void fillRectangle(PixelBuffer &out, const Clip &clip, float x0, float y0, float x1, float y1,
                   math::PackedColor colour) {
  if (!out.isValid() || out.format() != PixelBuffer::RGBA8888)
    return;
  const float alpha = float(colour.a) / 255.0f;
  const Premultiplied c{float(colour.r) / 255.0f * alpha, float(colour.g) / 255.0f * alpha,
                        float(colour.b) / 255.0f * alpha, alpha};
  drawSampled(out, clip, x0, y0, x1, y1, [&](float x, float y) {
    // A half-open test per sample: an edge at x0 = 1.5 leaves two of pixel 1's three sample
    // columns inside, so the pixel gets 6/9 coverage.
    return x >= x0 && x < x1 && y >= y0 && y < y1 ? c : Premultiplied{};
  });
}

void drawCentred(PixelBuffer &out, const Clip &clip, const PixelBuffer &picture, float x, float y) {
  if (!drawable(out, picture))
    return;
  const Clip c = within(clip, out);
  // The top-left corner is rounded so texels land on whole pixels without resampling.
  const int32_t left = int32_t(std::lround(x - 0.5f * float(picture.width())));
  const int32_t top = int32_t(std::lround(y - 0.5f * float(picture.height())));
  for (int32_t j = 0; j < int32_t(picture.height()); ++j)
    for (int32_t i = 0; i < int32_t(picture.width()); ++i) {
      const int32_t px = left + i, py = top + j;
      // Each pixel is tested against the clip on its own, so a picture may hang partly off the
      // cell.
      if (px >= c.x0 && px < c.x1 && py >= c.y0 && py < c.y1)
        blend(out, px, py, texel(picture, i, j));
    }
}

} // namespace levelwriter
