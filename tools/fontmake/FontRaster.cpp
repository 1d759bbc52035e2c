/*
 * Turns a TrueType font, read with stb_truetype, into pictures: an atlas of the printable ASCII
 * glyphs packed on shelves into a power-of-two square, with an optional rim or bolder strokes
 * drawn on a four-times-finer grid; a halo atlas grown from a plain one; and one line of kerned
 * text centred in a square, optionally on a card. openFont reads the file whole and is the first
 * step of both rasterizers. place is shared by the atlas and halo paths and sets each cell's x and
 * y, so the cells need their sizes before it runs. Every picture is RGBA8888, rows top to bottom.
 */
#include "FontRaster.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace fontmake {

namespace {

// One cell per code from 33 to 126, in this order.
const unsigned First = 33, Last = 126;
// Gap in pixels between cells and along the atlas's edges.
const int Padding = 1;

// Shelves left to right, top to bottom; false when a cell runs past the side.
bool place(std::vector<GlyphCell> &cells, int side) {
  // Trace with side 64 and cells 10 wide: x runs 1, 12, 23, 34, 45; the next would end at 56 + 10
  // + 1 = 67 > 64, so it starts a new shelf at y = 1 + the tallest cell so far + 1.
  int x = Padding, y = Padding, shelf = 0;
  for (GlyphCell &cell : cells) {
    if (x + cell.width + Padding > side) {
      x = Padding;
      y += shelf + Padding;
      shelf = 0;
    }
    // Checked again after wrapping, so a cell wider than the side even on a fresh shelf, or one
    // past the bottom, fails.
    if (x + cell.width + Padding > side || y + cell.height + Padding > side)
      return false;
    cell.x = x;
    cell.y = y;
    x += cell.width + Padding;
    shelf = std::max(shelf, cell.height);
  }
  return true;
}

// Rimmed and bolder glyphs are drawn this many times finer and then
// shrunk, so that the rim's and the strokes' grown edges are as smooth as
// the glyph's.
const int Fine = 4;

// The fine grid's shape grown by reach fine pixels: every sample within
// reach of one at least half covered is covered, the rest keep their own.
std::vector<unsigned char> grown(const std::vector<unsigned char> &fine, int w, int h, int reach) {
  // Growth reads only the untouched input, so within one call covered samples do not spread
  // further.
  std::vector<unsigned char> out = fine;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (fine[size_t(y) * size_t(w) + size_t(x)] < 128)
        continue;
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
          const int sx = x + dx, sy = y + dy;
          // The disc test keeps the growth round: reach 2 covers 13 offsets.
          if (dx * dx + dy * dy > reach * reach || sx < 0 || sy < 0 || sx >= w || sy >= h)
            continue;
          out[size_t(sy) * size_t(w) + size_t(sx)] = 255;
        }
    }
  return out;
}

// A glyph into its cell from the fine grid: its strokes made bolder by
// `bold` fine pixels on each side, then a dark rim round it, radius pixels
// wide. The glyph's coverage and the coverage spread by the radius are both
// found on the fine grid and averaged down. The glyph stays white over the
// rim, dark in the share of the spread it does not cover.
void drawFineGlyph(const stbtt_fontinfo &font, float scale, const GlyphCell &cell, int ascent,
                   int radius, int bold, PixelBuffer &pixels) {
  // The fine grid is the cell scaled by Fine on both axes: a 10 by 20 cell has 40 by 80 samples.
  const int w = cell.width * Fine, h = cell.height * Fine;
  std::vector<unsigned char> fine(size_t(w) * size_t(h), 0);
  const float fineScale = scale * float(Fine);
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(&font, int(cell.character), fineScale, fineScale, &x0, &y0, &x1, &y1);
  const int gw = x1 - x0, gh = y1 - y0;
  // A glyph with an empty box leaves its cell as filled.
  if (gw <= 0 || gh <= 0)
    return;
  std::vector<unsigned char> glyph(size_t(gw) * size_t(gh));
  stbtt_MakeCodepointBitmap(&font, glyph.data(), gw, gh, gw, fineScale, fineScale,
                            int(cell.character));
  // As the plain glyphs: what reaches left of the pen starts at it.
  const int left = std::max(0, x0) + radius * Fine, top = ascent * Fine + y0;
  for (int j = 0; j < gh; ++j)
    for (int i = 0; i < gw; ++i) {
      const int x = left + i, y = top + j;
      if (x >= 0 && y >= 0 && x < w && y < h)
        fine[size_t(y) * size_t(w) + size_t(x)] = glyph[size_t(j) * size_t(gw) + size_t(i)];
    }
  // Bolding comes before the spread, so the rim surrounds the bolder strokes.
  if (bold > 0)
    fine = grown(fine, w, h, bold);
  // The spread: the glyph grown by the radius on the fine grid.
  const std::vector<unsigned char> spread =
      radius > 0 ? grown(fine, w, h, radius * Fine) : std::vector<unsigned char>(fine.size(), 0);
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x) {
      int cover = 0, outer = 0;
      for (int fy = 0; fy < Fine; ++fy)
        for (int fx = 0; fx < Fine; ++fx) {
          const size_t at = size_t(y * Fine + fy) * size_t(w) + size_t(x * Fine + fx);
          cover += fine[at];
          outer += std::max(fine[at], spread[at]);
        }
      if (outer == 0)
        continue;
      // Trace: 8 of the 16 samples glyph at 255 and the other 8 spread at 255 give cover 2040,
      // outer 4080, grey 127 and alpha 4080 / 16 = 255, an opaque mid-grey.
      const int grey = std::min(255, (255 * cover) / outer);
      pixels.setPixel(uint32_t(cell.x + x), uint32_t(cell.y + y), uint8_t(grey), uint8_t(grey),
                      uint8_t(grey), uint8_t(outer / (Fine * Fine)));
    }
}

} // namespace

// The font file's bytes and the font over them; false when it cannot be read.
bool openFont(const String &fontPath, std::vector<unsigned char> &bytes, stbtt_fontinfo &font,
              String &reason) {
  container::Vector<char> narrow;
  fontPath.toUtf8(narrow);
  // Read whole in one go, or not at all.
  std::ifstream file(narrow.data(), std::ios::binary | std::ios::ate);
  // A failed open, or tellg's -1, leaves the size at 0 and the bytes empty.
  const std::streamoff size = file ? std::streamoff(file.tellg()) : std::streamoff(0);
  bytes.assign(size > 0 ? size_t(size) : 0u, 0);
  // A failed seek or read clears the bytes, so a partial file never reaches stbtt_InitFont.
  if (!bytes.empty() && !(file.seekg(0) && file.read(reinterpret_cast<char *>(bytes.data()), size)))
    bytes.clear();
  if (bytes.empty() ||
      !stbtt_InitFont(&font, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
    reason = String(L"cannot read the font ") + fontPath;
    return false;
  }
  return true;
}

bool rasterizeFont(const String &fontPath, float pixelHeight, FontAtlas &out, String &reason) {
  // These overloads fill in a rim of 0, then a bolder of 0.
  return rasterizeFont(fontPath, pixelHeight, 0, out, reason);
}

bool rasterizeFont(const String &fontPath, float pixelHeight, int rim, FontAtlas &out,
                   String &reason) {
  return rasterizeFont(fontPath, pixelHeight, rim, 0.0f, out, reason);
}

bool rasterizeFont(const String &fontPath, float pixelHeight, int rim, float bolder, FontAtlas &out,
                   String &reason, int leading) {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo font;
  if (!openFont(fontPath, bytes, font, reason))
    return false;
  const float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
  // bolder is in output pixels and bold in fine ones: 0.5 gives 2; a negative bolder counts as 0.
  const int bold = int(std::lround(std::max(bolder, 0.0f) * float(Fine)));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  const int clear = std::max(leading, 0);
  // Ascent and descent are rounded up and each gains the rim and the leading, so every cell is
  // lineHeight tall.
  out.ascent = int(std::ceil(float(ascent) * scale)) + rim + clear;
  out.descent = int(std::ceil(float(-descent) * scale)) + rim + clear;
  out.rim = rim;
  const int lineHeight = out.ascent + out.descent;

  out.cells.clear();
  for (unsigned c = First; c <= Last; ++c) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, int(c), &advance, &bearing);
    GlyphCell cell;
    cell.character = c;
    // The advance rounded, at least 1, plus the rim on both sides.
    cell.width = std::max(1, int(std::lround(float(advance) * scale))) + 2 * rim;
    cell.height = lineHeight;
    out.cells.push_back(cell);
  }
  int side = 64;
  // Sides 64, 128, 256, 512 and 1024 are tried in turn; when all fail the loop leaves side at
  // 2048.
  while (side <= 1024 && !place(out.cells, side))
    side *= 2;
  if (side > 1024) {
    reason = L"the glyphs do not fit an atlas of 1024 pixels";
    return false;
  }

  out.pixels.create(uint32_t(side), uint32_t(side), PixelBuffer::RGBA8888);
  // White at zero alpha: the plain path sets only alpha where a glyph covers, and the rest stays
  // transparent.
  out.pixels.fill(255, 255, 255, 0);
  for (const GlyphCell &cell : out.cells) {
    // A rim or bolder strokes take the fine path; otherwise glyphs are drawn at the target scale.
    if (rim > 0 || bold > 0) {
      drawFineGlyph(font, scale, cell, out.ascent, rim, bold, out.pixels);
      continue;
    }
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&font, int(cell.character), scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0)
      continue;
    std::vector<unsigned char> coverage(size_t(w) * size_t(h));
    stbtt_MakeCodepointBitmap(&font, coverage.data(), w, h, w, scale, scale, int(cell.character));
    // The bitmap's top-left within the cell; what reaches past the cell is cut.
    const int left = std::max(0, x0) + rim, top = out.ascent + y0;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const int cx = left + i, cy = top + j;
        if (cx < 0 || cy < 0 || cx >= cell.width || cy >= cell.height)
          continue;
        const unsigned char a = coverage[size_t(j) * size_t(w) + size_t(i)];
        if (a)
          out.pixels.setPixel(uint32_t(cell.x + cx), uint32_t(cell.y + cy), 255, 255, 255, a);
      }
  }
  return true;
}

void haloFont(const FontAtlas &plain, int full, int fade, math::PackedColor colour,
              FontAtlas &out) {
  // Trace: full 2 and fade 3 give reach 5, so each cell grows 10 in each direction and ascent and
  // descent by 5.
  const int reach = full + fade;
  out.cells = plain.cells;
  for (GlyphCell &cell : out.cells) {
    cell.width += 2 * reach;
    cell.height += 2 * reach;
  }
  int side = int(plain.pixels.width());
  // Starts from the plain atlas's side and doubles until every grown cell fits.
  while (!place(out.cells, side))
    side *= 2;
  out.ascent = plain.ascent + reach;
  out.descent = plain.descent + reach;
  out.rim = 0;
  out.tight = plain.tight;
  out.reach = reach;
  out.pixels.create(uint32_t(side), uint32_t(side), PixelBuffer::RGBA8888);
  // The halo colour at zero alpha, so only alpha varies across the atlas.
  out.pixels.fill(colour.r, colour.g, colour.b, 0);
  // The plain glyph's alpha as a 0 to 1 coverage, zero outside its cell.
  auto coverage = [&plain](const GlyphCell &cell, int x, int y) -> float {
    if (x < 0 || y < 0 || x >= cell.width || y >= cell.height)
      return 0.0f;
    uint8_t r, g, b, a;
    plain.pixels.getPixel(uint32_t(cell.x + x), uint32_t(cell.y + y), r, g, b, a);
    return float(a) / 255.0f;
  };
  // Opaque near a stroke, as much as the stroke covers its pixel.
  auto strength = [full, fade](float distance) {
    if (distance <= float(full))
      return 1.0f;
    // Trace with full 2, fade 3: distance 2 gives 1, 3.5 gives (5 - 3.5) / 3 = 0.5, 5 gives 0;
    // max(fade, 1) keeps a fade of 0 from dividing by zero.
    return std::max(0.0f, float(full + fade) - distance) / float(std::max(fade, 1));
  };
  for (size_t i = 0; i < out.cells.size(); ++i) {
    // The cells were copied in order, so the same index pairs them; halo pixel (x, y) sits over
    // plain pixel (x - reach, y - reach).
    const GlyphCell &from = plain.cells[i], &to = out.cells[i];
    for (int y = 0; y < to.height; ++y)
      for (int x = 0; x < to.width; ++x) {
        float halo = 0.0f;
        // Each pixel takes the strongest product of a neighbour's coverage and its falloff over a
        // square of (2 * reach + 1) squared samples.
        for (int dy = -reach; dy <= reach; ++dy)
          for (int dx = -reach; dx <= reach; ++dx)
            halo = std::max(halo, coverage(from, x - reach + dx, y - reach + dy) *
                                      strength(std::sqrt(float(dx * dx + dy * dy))));
        if (halo > 0.0f)
          out.pixels.setPixel(uint32_t(to.x + x), uint32_t(to.y + y), colour.r, colour.g, colour.b,
                              uint8_t(std::lround(255.0f * std::min(halo, 1.0f))));
      }
  }
}

bool rasterizeText(const String &fontPath, const TextPicture &picture, PixelBuffer &out,
                   String &reason) {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo font;
  if (!openFont(fontPath, bytes, font, reason))
    return false;
  const float scale = stbtt_ScaleForPixelHeight(&font, picture.pixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  const int rim = std::max(picture.rim, 0);
  const int top = int(std::ceil(float(ascent) * scale));
  // The line's height: ascent and descent rounded up, plus the rim above and below.
  const int height = top + int(std::ceil(float(-descent) * scale)) + 2 * rim;

  // The pen's places first, kerned, to know the width.
  const uint32_t count = picture.text.length();
  std::vector<float> pens(count);
  float pen = 0.0f;
  // pens keeps each glyph's start; the kerning with the next character is added after the advance,
  // so the last glyph gets none.
  for (uint32_t i = 0; i < count; ++i) {
    const int c = int(picture.text[i]);
    pens[i] = pen;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
    pen += float(advance) * scale;
    if (i + 1 < count)
      pen += float(stbtt_GetCodepointKernAdvance(&font, c, int(picture.text[i + 1]))) * scale;
  }
  // The rounded-up pen plus a rim on each side and two pixels more; x0 later adds one of those
  // before the rim.
  const int width = int(std::ceil(pen)) + 2 * rim + 2;
  if (width > 1024 || height > 1024) {
    reason = String(L"the text ") + picture.text + L" is larger than 1024 pixels";
    return false;
  }
  const int cardWidth = std::max(picture.cardWidth, 0),
            cardHeight = std::max(picture.cardHeight, 0);
  // A card counts only when both its sizes are positive, and the text must then fit inside it.
  const bool card = cardWidth > 0 && cardHeight > 0;
  if (card && (width > cardWidth || height > cardHeight || cardWidth > 1024 || cardHeight > 1024)) {
    reason = String(L"the text ") + picture.text + L" does not fit its card";
    return false;
  }
  uint32_t side = 1;
  // The smallest power of two not below any of width, height and the card's sizes: width 300 and
  // height 40 give 512.
  while (side < uint32_t(std::max(std::max(width, height), std::max(cardWidth, cardHeight))))
    side *= 2;
  // Centred: side 512, width 300 and rim 2 give x0 = 106 + 2 + 1 = 109.
  const int x0 = (int(side) - width) / 2 + rim + 1, y0 = (int(side) - height) / 2 + rim;

  // The glyphs' coverage, then the rim spread round it.
  std::vector<unsigned char> cover(size_t(side) * side);
  for (uint32_t i = 0; i < count; ++i) {
    const int c = int(picture.text[i]);
    // The pen's fraction goes to stb as a subpixel shift and its whole part into left, so glyphs
    // keep positions between pixels.
    const float shift = pens[i] - std::floor(pens[i]);
    int bx0, by0, bx1, by1;
    stbtt_GetCodepointBitmapBoxSubpixel(&font, c, scale, scale, shift, 0.0f, &bx0, &by0, &bx1,
                                        &by1);
    const int w = bx1 - bx0, h = by1 - by0;
    if (w <= 0 || h <= 0)
      continue;
    std::vector<unsigned char> glyph(size_t(w) * size_t(h));
    stbtt_MakeCodepointBitmapSubpixel(&font, glyph.data(), w, h, w, scale, scale, shift, 0.0f, c);
    const int left = x0 + int(std::floor(pens[i])) + bx0, up = y0 + top + by0;
    for (int j = 0; j < h; ++j)
      for (int k = 0; k < w; ++k) {
        const int x = left + k, y = up + j;
        if (x < 0 || y < 0 || x >= int(side) || y >= int(side))
          continue;
        unsigned char &cell = cover[size_t(y) * side + size_t(x)];
        // Overlapping glyphs keep the larger coverage, never the sum.
        cell = std::max(cell, glyph[size_t(j) * size_t(w) + size_t(k)]);
      }
  }
  out.create(side, side, PixelBuffer::RGBA8888);
  const math::PackedColor &f = picture.fill, &e = picture.rimColor, &g = picture.ground;
  out.fill(f.r, f.g, f.b, 0);
  const int cardX = (int(side) - cardWidth) / 2, cardY = (int(side) - cardHeight) / 2;
  auto onCard = [&](int x, int y) {
    return card && x >= cardX && x < cardX + cardWidth && y >= cardY && y < cardY + cardHeight;
  };
  // The card's ground is painted first; the text pass below overwrites the pixels it reaches.
  for (int y = 0; y < int(side); ++y)
    for (int x = 0; x < int(side); ++x)
      if (onCard(x, y))
        out.setPixel(uint32_t(x), uint32_t(y), g.r, g.g, g.b, g.a);
  for (int y = 0; y < int(side); ++y)
    for (int x = 0; x < int(side); ++x) {
      const int a = cover[size_t(y) * side + size_t(x)];
      int spread = a;
      // Stops once the spread reaches 255; the + rim in the disc test admits the diagonals for rim
      // 1, as 1 + 1 <= 2.
      for (int dy = -rim; dy <= rim && spread < 255; ++dy)
        for (int dx = -rim; dx <= rim; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (dx * dx + dy * dy > rim * rim + rim || sx < 0 || sy < 0 || sx >= int(side) ||
              sy >= int(side))
            continue;
          spread = std::max(spread, int(cover[size_t(sy) * side + size_t(sx)]));
        }
      if (spread == 0)
        continue;
      // The fill in the share the glyph covers, the rim in the rest.
      const float t = float(a) / float(spread);
      auto mix = [t](uint8_t rimPart, uint8_t fillPart) {
        return uint8_t(float(rimPart) + (float(fillPart) - float(rimPart)) * t + 0.5f);
      };
      const float alpha = (float(e.a) + (float(f.a) - float(e.a)) * t) * float(spread) / 255.0f;
      uint8_t r = mix(e.r, f.r), gr = mix(e.g, f.g), b = mix(e.b, f.b);
      uint8_t opacity = uint8_t(alpha + 0.5f);
      // The text composited over the ground: total alpha is over plus the ground's alpha times (1
      // - over), and the colours are weighted by each share.
      const float over = alpha / 255.0f, under = float(g.a) / 255.0f * (1.0f - over);
      const float total = over + under;
      if (onCard(x, y) && total > 0.0f) {
        // The text over the card's ground.
        auto blend = [&](uint8_t top, uint8_t bottom) {
          return uint8_t((float(top) * over + float(bottom) * under) / total + 0.5f);
        };
        r = blend(r, g.r), gr = blend(gr, g.g), b = blend(b, g.b);
        opacity = uint8_t(total * 255.0f + 0.5f);
      }
      // Rows run top to bottom, as the atlas's.
      out.setPixel(uint32_t(x), uint32_t(y), r, gr, b, opacity);
    }
  return true;
}

} // namespace fontmake
