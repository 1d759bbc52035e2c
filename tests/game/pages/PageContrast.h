#pragma once
// Whether a page's words stand out from what lies around them, from a read
// back of the drawn window: each text's colour (its fill, or its rim where
// it has one, the fill is light and the rim thick enough to carry the
// letters, whichever reads better on each pixel) against every pixel round
// its letters, by the contrast ratio of relative luminances, (lighter +
// 0.05) / (darker + 0.05). The letters' pixels are found from the measured
// quads (see PageLayout.h).

#include "PageLayout.h"

#include "support/GLFixture.h"
#include "video/LayerManager.h"
#include "video/OpenGLCanvas.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace pagecontrast {

using pagelayout::Item;
using pagelayout::Quad;

// The least ratio for words to read.
constexpr double LEAST_RATIO = 4.5;
// The share of pixels round the letters that may fall short: a splat's lump
// or a light's fringe touching a letter is not unreadable words.
constexpr double SHORT_SHARE = 0.1;
// How far round the letters their surroundings are taken, and how near them
// a pixel is still their edge.
constexpr int AROUND = 3, EDGE = 1;
// A fill that stands out from its rim by this ratio is light: the rim then
// draws the letters' shapes where the ground is as light as the fill.
constexpr double LIGHT_FILL = 3.0;
// But only a rim this many pixels deep round the fill, on which the
// letters read as light strokes on a dark ground of their own, or one round
// a fill that stands apart from the ground by the second ratio, so that the
// letters show whole. A thin rim round a fill as light as the ground draws
// hollow outlines, which do not read.
constexpr int RIM_DEPTH = 2;
constexpr double FILL_APART = 3.0;
// The share of the fill's whole pixels that must lie that deep inside the
// letters' painted pixels: a thick rim's outer pixels are partly covered
// round curves and corners, and a 1-pixel rim leaves a quarter of them at
// most that deep.
constexpr double DEEP_SHARE = 0.6;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The layers drawn at the window's size over black, read back; y up.
class Frame {
public:
  Frame() {
    const math::Vector2 size = video::Window::screenSize();
    m_width = int(size.x), m_height = int(size.y);
    video::OpenGLCanvas &canvas = gltest::clearedScreen();
    canvas.setScreenProjection(size.x, size.y);
    video::LayerManager::instance().render(canvas);
    canvas.flush();
    m_pixels.resize(size_t(m_width) * size_t(m_height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
  }
  int width() const { return m_width; }
  int height() const { return m_height; }
  bool holds(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  Rgb at(int x, int y) const {
    const uint8_t *p = &m_pixels[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }

private:
  int m_width = 0, m_height = 0;
  std::vector<uint8_t> m_pixels;
};

inline double channel(int c) {
  const double v = c / 255.0;
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
inline double luminance(const Rgb &c) {
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
inline double ratio(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A window pixel of a letter: whether its texel is whole (nine tenths
// covered or more: inside the letter or its rim, not their soft edges),
// and its shade: the light fill (a plain font's every texel), the dark rim
// of a rimmed one (or a dark font's every texel), or what lies between.
enum Shade { FILL, RIM, BLEND };
struct LetterPixel {
  int x, y;
  bool whole;
  Shade shade;
};

// The pixels the text's quads paint in the frame, each once. A small font
// may have no texel wholly inside its thin strokes: then its most covered
// ones are whole.
inline std::vector<LetterPixel> letterPixels(const Item &text, const Frame &frame) {
  struct Found {
    int x, y;
    uint8_t alpha;
    Shade shade;
  };
  std::vector<Found> found;
  uint8_t most = 0;
  for (const Quad &q : text.quads) {
    const PixelBuffer *pixels = pagelayout::pixelsOf(q.texture);
    if (!q.upright || !pixels || !PixelBuffer::hasAlpha(pixels->format()))
      continue;
    const uint32_t w = pixels->width(), h = pixels->height();
    for (int y = int(std::floor(q.box.y0)); y < int(std::ceil(q.box.y1)); ++y)
      for (int x = int(std::floor(q.box.x0)); x < int(std::ceil(q.box.x1)); ++x) {
        const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
        if (!frame.holds(x, y) || cx < q.box.x0 || cx > q.box.x1 || cy < q.box.y0 || cy > q.box.y1)
          continue;
        const float u = q.ux * cx + q.u0, v = q.vy * cy + q.v0;
        const uint32_t px = std::min(uint32_t(std::max(u * float(w), 0.0f)), w - 1);
        const uint32_t py = std::min(uint32_t(std::max(v * float(h), 0.0f)), h - 1);
        uint8_t r, g, b, a;
        pixels->getPixel(px, py, r, g, b, a);
        if (a < pagelayout::PAINTED)
          continue;
        const int grey = (r + g + b) / 3;
        found.push_back({x, y, a, grey >= 200 ? FILL : grey <= 60 ? RIM : BLEND});
        most = std::max(most, a);
      }
  }
  const uint8_t whole = std::min<uint8_t>(230, most);
  // A halo's dark texels under the letters' own fill show the fill, not
  // the rim: they are left out.
  std::vector<std::pair<int, int>> filled;
  for (const Found &f : found)
    if (f.shade == FILL)
      filled.emplace_back(f.x, f.y);
  std::sort(filled.begin(), filled.end());
  std::vector<LetterPixel> letters;
  for (const Found &f : found)
    if (f.shade != RIM ||
        !std::binary_search(filled.begin(), filled.end(), std::make_pair(f.x, f.y)))
      letters.push_back({f.x, f.y, f.alpha >= whole, f.shade});
  return letters;
}

// The share of the letters' whole fill pixels that lie at least the rim's
// depth inside their painted pixels, every pixel that near them (within a
// disc of that radius) painted.
inline double deepFillShare(const Frame &frame, const std::vector<LetterPixel> &letters) {
  std::vector<uint8_t> painted(size_t(frame.width()) * size_t(frame.height()), 0);
  for (const LetterPixel &p : letters)
    painted[size_t(p.y) * size_t(frame.width()) + size_t(p.x)] = 1;
  int fill = 0, deep = 0;
  for (const LetterPixel &p : letters) {
    if (!p.whole || p.shade != FILL)
      continue;
    ++fill;
    bool inside = true;
    for (int dy = -RIM_DEPTH; dy <= RIM_DEPTH && inside; ++dy)
      for (int dx = -RIM_DEPTH; dx <= RIM_DEPTH && inside; ++dx)
        inside = dx * dx + dy * dy > RIM_DEPTH * RIM_DEPTH + 1 ||
                 (frame.holds(p.x + dx, p.y + dy) &&
                  painted[size_t(p.y + dy) * size_t(frame.width()) + size_t(p.x + dx)]);
    deep += inside ? 1 : 0;
  }
  return fill == 0 ? 1.0 : double(deep) / double(fill);
}

// A mask of the frame's pixels.
class Mask {
public:
  explicit Mask(const Frame &frame)
      : m_width(frame.width()), m_bits(size_t(frame.width()) * size_t(frame.height()), 0) {}
  void set(int x, int y) { m_bits[size_t(y) * size_t(m_width) + size_t(x)] = 1; }
  bool operator()(int x, int y) const { return m_bits[size_t(y) * size_t(m_width) + size_t(x)]; }

private:
  int m_width;
  std::vector<uint8_t> m_bits;
};

// Every pixel within the reach of a letter pixel.
inline void markAround(Mask &mask, const Frame &frame, const std::vector<LetterPixel> &letters,
                       int reach) {
  for (const LetterPixel &p : letters)
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (frame.holds(p.x + dx, p.y + dy))
          mask.set(p.x + dx, p.y + dy);
}

// The colour the letters' whole pixels show: that of their strokes' cores,
// the quarter of them least like what is round the letters (the rest are
// blurred into it where the text is drawn smaller than its font).
inline bool strokeColour(const Frame &frame, const std::vector<LetterPixel> &letters, Shade shade,
                         double ground, Rgb &colour) {
  std::vector<Rgb> shown;
  for (const LetterPixel &p : letters)
    if (p.whole && p.shade == shade)
      shown.push_back(frame.at(p.x, p.y));
  if (shown.empty())
    return false;
  std::sort(shown.begin(), shown.end(), [ground](const Rgb &a, const Rgb &b) {
    return std::fabs(luminance(a) - ground) < std::fabs(luminance(b) - ground);
  });
  colour = shown[(shown.size() * 3) / 4];
  return true;
}

inline std::string describe(const Rgb &c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The texts that do not stand out from what is round them.
inline std::vector<std::string> contrastFaults(const std::vector<Item> &items, const Frame &frame) {
  std::vector<std::string> faults;
  // No text's surroundings are another text's letters.
  Mask words(frame);
  std::vector<std::vector<LetterPixel>> letters;
  for (const Item &item : items) {
    letters.push_back(item.kind == Item::TEXT ? letterPixels(item, frame)
                                              : std::vector<LetterPixel>());
    markAround(words, frame, letters.back(), EDGE);
  }
  for (size_t i = 0; i < items.size(); ++i) {
    const std::vector<LetterPixel> &own = letters[i];
    if (own.empty())
      continue;
    const std::string name = "words of " + items[i].what + " " + items[i].box.describe();
    Mask near(frame), around(frame);
    markAround(near, frame, own, EDGE);
    markAround(around, frame, own, AROUND);
    std::vector<double> ground;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x)
        if (around(x, y) && !near(x, y) && !words(x, y))
          ground.push_back(luminance(frame.at(x, y)));
    if (ground.empty())
      continue;
    std::vector<double> sorted = ground;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const double middle = sorted[sorted.size() / 2];
    // The fill; a rim where the fill is light enough to stand out from it.
    Rgb fill, rim;
    const bool hasRim = strokeColour(frame, own, RIM, middle, rim);
    // A picture's words may be of one mid colour throughout.
    const bool hasFill = strokeColour(frame, own, FILL, middle, fill) ||
                         (!hasRim && strokeColour(frame, own, BLEND, middle, fill));
    struct Way {
      const char *what;
      Rgb colour;
    };
    std::vector<Way> ways;
    if (hasFill)
      ways.push_back({"fill", fill});
    const double deepShare = hasRim ? deepFillShare(frame, own) : 0.0;
    const bool rimCarries =
        !hasFill || deepShare >= DEEP_SHARE || ratio(luminance(fill), middle) >= FILL_APART;
    if (hasRim && (!hasFill || ratio(luminance(fill), luminance(rim)) >= LIGHT_FILL) && rimCarries)
      ways.push_back({"rim", rim});
    if (ways.empty()) {
      faults.push_back(name + " have no whole letter pixel");
      continue;
    }
    // Each pixel round the letters stands apart from their fill or, on a
    // ground as light as the fill, from their rim.
    int shortOf = 0;
    for (double l : ground) {
      bool apart = false;
      for (const Way &way : ways)
        apart = apart || ratio(luminance(way.colour), l) >= LEAST_RATIO;
      shortOf += apart ? 0 : 1;
    }
    const bool reads = double(shortOf) <= SHORT_SHARE * double(ground.size());
    if (reads)
      continue;
    char figures[120];
    std::snprintf(figures, sizeof figures, ": %d of %zu pixels round them under %.1f:1;", shortOf,
                  ground.size(), LEAST_RATIO);
    std::string text = name + figures;
    for (const Way &way : ways) {
      std::snprintf(figures, sizeof figures, " %s %s, %.2f:1 against the middle one;", way.what,
                    describe(way.colour).c_str(), ratio(luminance(way.colour), middle));
      text += figures;
    }
    if (hasRim && !rimCarries) {
      std::snprintf(figures, sizeof figures,
                    " a rim too thin to carry them (%.0f%% of the fill %d pixels deep) round a "
                    "fill as light as the ground;",
                    100.0 * deepShare, RIM_DEPTH);
      text += figures;
    }
    faults.push_back(text);
  }
  return faults;
}

} // namespace pagecontrast
