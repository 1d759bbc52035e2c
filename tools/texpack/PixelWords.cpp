/*
 * Draws text in a fixed 5 x 7 block font into a pixel buffer. glyphOf finds each sign's rows in
 * the table. drawGlyphs walks the text and, for each lit font pixel, paints a square through
 * fillBlock, which clips it to the buffer. drawOutlinedWord paints the same text twice, first
 * grown by a margin in the outline colour and then plain on top. wordWidth uses the same
 * six-font-pixel advance that drawGlyphs steps by.
 */
#include "PixelWords.h"

#include <algorithm>
#include <cctype>

namespace texpack {

namespace {

// Seven rows of five columns, the top row first; '#' lit.
struct Glyph {
  // Compared with the upper-cased input sign, so letters here must be capitals.
  char sign;
  // drawGlyphs reads columns 0 to 4 of every row, so each string needs at least five characters.
  const char *rows[7];
};

// Searched front to back, so if a sign appeared twice the first entry would win.
const Glyph glyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", "     ", "  #  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
};

const Glyph *glyphOf(char sign) {
  // The cast to unsigned char keeps std::toupper defined for negative char values. Signs missing
  // from the table, space among them, give nullptr.
  const char upper = char(std::toupper(static_cast<unsigned char>(sign)));
  for (const Glyph &g : glyphs)
    if (g.sign == upper)
      return &g;
  return nullptr;
}

// Coordinates may be negative or past the buffer, because an outline margin grows blocks outward,
// and each pixel is clipped on its own. A side of zero or less paints nothing.
void fillBlock(PixelBuffer &out, int32_t x, int32_t y, int32_t side, math::PackedColor c) {
  for (int32_t j = y; j < y + side; ++j)
    for (int32_t i = x; i < x + side; ++i)
      if (i >= 0 && j >= 0 && uint32_t(i) < out.width() && uint32_t(j) < out.height())
        out.setPixel(uint32_t(i), uint32_t(j), c.r, c.g, c.b, c.a);
}

// Each lit font pixel as a block, grown by the margin on every side.
void drawGlyphs(PixelBuffer &out, const std::string &text, int32_t x, int32_t y, uint32_t scale,
                int32_t margin, math::PackedColor color) {
  const int32_t s = int32_t(scale);
  // y is the row just below the text. For example, with scale 2 and y = 20, top is 6 and the seven
  // rows cover rows 6 to 19.
  const int32_t top = y - 7 * s;
  int32_t left = x;
  for (char sign : text) {
    if (const Glyph *g = glyphOf(sign))
      for (int32_t row = 0; row < 7; ++row)
        for (int32_t column = 0; column < 5; ++column)
          if (g->rows[row][column] == '#')
            fillBlock(out, left + column * s - margin, top + row * s - margin, s + 2 * margin,
                      color);
    // Five columns plus a one-font-pixel gap. The advance applies to unknown signs too, so they
    // leave a blank cell.
    left += 6 * s;
  }
}

} // namespace

uint32_t wordWidth(const std::string &text, uint32_t scale) {
  // This is six font pixels per sign, less the trailing gap. For example, "12" at scale 3 gives
  // (12 - 1) * 3 = 33: two 15-pixel glyphs and a 3-pixel gap. Any outline margin is not counted.
  return text.empty() ? 0 : uint32_t(6 * text.size() - 1) * scale;
}

void drawWord(PixelBuffer &out, const std::string &text, int32_t x, int32_t y, uint32_t scale,
              math::PackedColor color) {
  drawGlyphs(out, text, x, y, scale, 0, color);
}

void drawOutlinedWord(PixelBuffer &out, const std::string &text, int32_t x, int32_t y,
                      uint32_t scale, math::PackedColor color, math::PackedColor outline) {
  // A rim of a picture pixel, wider for large type.
  drawGlyphs(out, text, x, y, scale, std::max(1, int32_t(scale) / 4), outline);
  // Drawn after the outline so the letters cover it; in the other order the outline would hide
  // them. Scale 8 gives a margin of 2, and scale 3 gives 1.
  drawGlyphs(out, text, x, y, scale, 0, color);
}

} // namespace texpack
