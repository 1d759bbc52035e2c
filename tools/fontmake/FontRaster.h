#pragma once
// A TrueType font rasterised at one pixel height into a square atlas: one
// cell per character 33 to 126, as wide as the character's advance and as
// high as the line, its baseline `descent` pixels above the cell's bottom.
// The atlas is white with the glyphs' coverage as alpha. A stroked font has a
// dark rim of some pixels round each glyph: the cells grow by it on every
// side, and a colour given to the text tints the white fill only.

#include "math/Color.h"
#include "surface/PixelBuffer.h"
#include "xstring/String.h"

#include <vector>

namespace fontmake {

struct GlyphCell {
  unsigned character = 0;
  // The cell's top-left pixel in the atlas and its size.
  int x = 0, y = 0, width = 0, height = 0;
};

struct FontAtlas {
  PixelBuffer pixels;
  std::vector<GlyphCell> cells;
  // Pixels above and below the baseline; their sum is the line height.
  int ascent = 0;
  int descent = 0;
  // The dark rim's width; the cells are this much wider on each side.
  int rim = 0;
  // Whether neighbours' rims overlap wholly, so that the letters stand as
  // far apart as the plain font's; else they stand one rim further.
  bool tight = false;
  // How far the cells reach left of the pen and below the line: a glow's
  // cells hold the plain glyph's with that many pixels round them.
  int reach = 0;
};

// False, with the reason, when the font file cannot be read or used, or the
// glyphs do not fit an atlas of 1024 pixels.
bool rasterizeFont(const String &fontPath, float pixelHeight, FontAtlas &out, String &reason);
bool rasterizeFont(const String &fontPath, float pixelHeight, int rim, FontAtlas &out,
                   String &reason);
// The strokes made bolder by that many pixels on each side (to a quarter
// pixel), within the glyph's cell; the cells `leading` clear pixels higher
// above the glyphs and below them, so that lines stand that much further
// apart, their letters no further.
bool rasterizeFont(const String &fontPath, float pixelHeight, int rim, float bolder, FontAtlas &out,
                   String &reason, int leading = 0);

// A halo round each glyph of a plain font, drawn under a text as the
// text's background: of the colour, as opaque as the glyph's strokes
// within `full` pixels of them (and under them), fading out over the next
// `fade` pixels. A light one lifts words off a ground too near their own
// colour, a dark one is a rim to read light words on. Its cells are the
// plain ones grown by full + fade on every side, so that drawn with the
// plain font's advances it lies round its letters.
void haloFont(const FontAtlas &plain, int full, int fade, math::PackedColor colour, FontAtlas &out);

// A word or line drawn once as a picture: the text in the font at the pixel
// height, the fill colour inside the glyphs and a rim of the rim colour,
// rim pixels wide, round them; centred in the smallest square of a power of
// two side that holds it, clear around it. With a card size the text lies
// in the middle of a card of that size filled with the ground colour, the
// picture's square holding the card. False, with the reason, when the font
// cannot be read, the text is wider than 1024 pixels or than its card.
struct TextPicture {
  String text;
  float pixelHeight = 32.0f;
  int rim = 0;
  math::PackedColor fill{255, 255, 255, 255};
  math::PackedColor rimColor{0, 0, 0, 255};
  int cardWidth = 0, cardHeight = 0;
  math::PackedColor ground{0, 0, 0, 0};
};
bool rasterizeText(const String &fontPath, const TextPicture &picture, PixelBuffer &out,
                   String &reason);

} // namespace fontmake
