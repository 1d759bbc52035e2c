// The font maker: DejaVu Sans rasterised into an atlas, packed with a
// texture list and described by its scripts, then loaded as the engine
// loads its data.

#include "FontRaster.h"
#include "FontScripts.h"
#include "TexturePacker.h"

#include "billboard/Billboard2D.h"
#include "framework/CorvaneDatabase.h"
#include "support/FrameworkTestSupport.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "texture/TextureManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;

namespace {

const String dejaVu = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool isPowerOfTwo(uint32_t n) { return n && !(n & (n - 1)); }

} // namespace

TEST(FontMaker, RasterisesEveryPrintableCharacterIntoItsCell) {
  fontmake::FontAtlas atlas;
  String reason;
  ASSERT_TRUE(fontmake::rasterizeFont(dejaVu, 18.0f, atlas, reason))
      << "fonts-dejavu-core is installed by tools/setup/deps.sh";
  const PixelBuffer &pixels = atlas.pixels;
  EXPECT_EQ(pixels.width(), pixels.height());
  EXPECT_TRUE(isPowerOfTwo(pixels.width()));
  EXPECT_EQ(pixels.format(), PixelBuffer::RGBA8888);
  ASSERT_EQ(atlas.cells.size(), 94u);
  EXPECT_GT(atlas.ascent, atlas.descent);
  for (size_t i = 0; i < atlas.cells.size(); ++i) {
    const fontmake::GlyphCell &cell = atlas.cells[i];
    EXPECT_EQ(cell.character, 33u + i);
    EXPECT_EQ(cell.height, atlas.ascent + atlas.descent);
    EXPECT_LE(uint32_t(cell.x + cell.width), pixels.width());
    EXPECT_LE(uint32_t(cell.y + cell.height), pixels.height());
    // No two cells share a pixel.
    for (size_t j = 0; j < i; ++j) {
      const fontmake::GlyphCell &o = atlas.cells[j];
      bool apart = cell.x >= o.x + o.width || o.x >= cell.x + cell.width ||
                   cell.y >= o.y + o.height || o.y >= cell.y + cell.height;
      EXPECT_TRUE(apart) << char(cell.character) << " and " << char(o.character);
    }
    // Every glyph leaves some coverage in its cell.
    int covered = 0;
    for (int y = 0; y < cell.height; ++y)
      for (int x = 0; x < cell.width; ++x) {
        uint8_t r, g, b, a;
        pixels.getPixel(uint32_t(cell.x + x), uint32_t(cell.y + y), r, g, b, a);
        covered += a > 0;
      }
    EXPECT_GT(covered, 0) << char(cell.character);
  }
  // "_" lies below the baseline, "'" well above it.
  auto inkRows = [&](unsigned c, int &top, int &bottom) {
    const fontmake::GlyphCell &cell = atlas.cells[c - 33];
    top = cell.height;
    bottom = -1;
    for (int y = 0; y < cell.height; ++y)
      for (int x = 0; x < cell.width; ++x) {
        uint8_t r, g, b, a;
        pixels.getPixel(uint32_t(cell.x + x), uint32_t(cell.y + y), r, g, b, a);
        if (a > 0) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
  };
  int top, bottom;
  inkRows('_', top, bottom);
  EXPECT_GE(top, atlas.ascent);
  inkRows('\'', top, bottom);
  EXPECT_LT(bottom, atlas.ascent - 4);

  fontmake::FontAtlas none;
  EXPECT_FALSE(fontmake::rasterizeFont(L"/nonexistent.ttf", 18.0f, none, reason));
  EXPECT_NE(reason.find(L"cannot read the font"), -1);
}

// What the maker writes is what the engine loads: the atlas in the texture
// file, the font "font" with a glyph per character.
TEST_F(FrameworkTest, TheFontMakersFilesLoadAsTheFontFont) {
  fontmake::FontAtlas atlas;
  String reason;
  ASSERT_TRUE(fontmake::rasterizeFont(dejaVu, 18.0f, atlas, reason));
  texpack::MadeTexture made;
  made.name = L"fontAtlas";
  made.pixels.copy(atlas.pixels);
  folder.write("textures.!", "[]");
  container::Vector<const texpack::MadeTexture *> list;
  list.push(&made);
  ASSERT_TRUE(texpack::packTextures(folder.wide("textures.!"),
                                    texpack::textureFileUnder(folder.wide()), list));
  ASSERT_TRUE(fontmake::writeFontScripts(atlas, Symbol::intern(L"font"),
                                         Symbol::intern(L"fontAtlas"), folder.wide()));

  CorvaneDatabase *database = corvaneDatabase();
  testing::internal::CaptureStderr();
  database->loadAll(CorvaneDatabase::LOAD_TEXTURES | CorvaneDatabase::LOAD_FONTS);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
  EXPECT_EQ(log.find("not found"), std::string::npos) << log;
  Font *font = database->fontFactory().defaultFont();
  ASSERT_NE(font, nullptr) << log;
  EXPECT_EQ(font->glyphCount(), 94u);
  EXPECT_FLOAT_EQ(font->height(), float(atlas.ascent + atlas.descent));
  EXPECT_FLOAT_EQ(font->baseline(), float(atlas.descent));
  EXPECT_FLOAT_EQ(font->ascent(), float(atlas.ascent));
  // Advances are the cells' widths; "W" is wider than "i".
  const fontmake::GlyphCell &w = atlas.cells['W' - 33];
  EXPECT_FLOAT_EQ(font->glyphAdvance(L'W'), float(w.width));
  EXPECT_GT(font->glyphAdvance(L'W'), 2.0f * font->glyphAdvance(L'i'));
  // The glyph shows exactly its cell of the atlas.
  const Billboard2D &glyph = *font->glyph(L'W');
  float side = float(atlas.pixels.width());
  EXPECT_FLOAT_EQ(glyph.texCoords[0].x * side, float(w.x));
  EXPECT_FLOAT_EQ(glyph.texCoords[2].y * side, float(w.y + w.height));
  EXPECT_EQ(glyph.texture(), database->textureManager().find(Symbol::intern(L"fontAtlas")));
}

// Bolder strokes cover more of the same cells; a rim darkens round the
// glyph and leaves its inside white.
TEST(FontMaker, BolderStrokesAndRimsKeepTheCells) {
  fontmake::FontAtlas plain, bolder, rimmed;
  String reason;
  ASSERT_TRUE(fontmake::rasterizeFont(dejaVu, 18.0f, 0, plain, reason));
  ASSERT_TRUE(fontmake::rasterizeFont(dejaVu, 18.0f, 0, 0.5f, bolder, reason));
  ASSERT_TRUE(fontmake::rasterizeFont(dejaVu, 18.0f, 1, 0.0f, rimmed, reason));
  ASSERT_EQ(bolder.cells.size(), plain.cells.size());
  EXPECT_EQ(bolder.ascent, plain.ascent);
  EXPECT_EQ(bolder.descent, plain.descent);
  auto coverage = [](const fontmake::FontAtlas &atlas, const fontmake::GlyphCell &cell) {
    long sum = 0;
    for (int y = 0; y < cell.height; ++y)
      for (int x = 0; x < cell.width; ++x) {
        uint8_t r, g, b, a;
        atlas.pixels.getPixel(uint32_t(cell.x + x), uint32_t(cell.y + y), r, g, b, a);
        sum += a;
      }
    return sum;
  };
  for (size_t i = 0; i < plain.cells.size(); ++i) {
    const char c = char(plain.cells[i].character);
    EXPECT_EQ(bolder.cells[i].width, plain.cells[i].width) << c;
    EXPECT_GT(double(coverage(bolder, bolder.cells[i])),
              1.1 * double(coverage(plain, plain.cells[i])))
        << c;
    // The rimmed glyph: white inside, dark round it (both nearly opaque).
    int white = 0, dark = 0;
    const fontmake::GlyphCell &cell = rimmed.cells[i];
    for (int y = 0; y < cell.height; ++y)
      for (int x = 0; x < cell.width; ++x) {
        uint8_t r, g, b, a;
        rimmed.pixels.getPixel(uint32_t(cell.x + x), uint32_t(cell.y + y), r, g, b, a);
        white += a >= 200 && r >= 200;
        dark += a >= 200 && r < 64;
      }
    EXPECT_GT(dark, 0) << c;
    // The thinnest marks are all edge.
    if (std::string(".,'`\"_").find(c) == std::string::npos) {
      EXPECT_GT(white, 0) << c;
    }
  }
}

// Leading makes the lines taller, not the letters wider: each cell gains
// that many clear rows above and below, its glyph the same pixels that
// much lower; none and a negative one change nothing.
TEST(FontMaker, LeadingAddsClearRowsAboveAndBelowEachGlyph) {
  fontmake::FontAtlas plain, led, negative;
  String reason;
  ASSERT_TRUE(fontmake::rasterizeFont(dejaVu, 15.0f, 0, 0.25f, plain, reason));
  ASSERT_TRUE(fontmake::rasterizeFont(dejaVu, 15.0f, 0, 0.25f, led, reason, 2));
  ASSERT_TRUE(fontmake::rasterizeFont(dejaVu, 15.0f, 0, 0.25f, negative, reason, -3));
  EXPECT_EQ(led.ascent, plain.ascent + 2);
  EXPECT_EQ(led.descent, plain.descent + 2);
  EXPECT_EQ(negative.ascent, plain.ascent);
  EXPECT_EQ(negative.descent, plain.descent);
  ASSERT_EQ(led.cells.size(), plain.cells.size());
  for (size_t i = 0; i < plain.cells.size(); ++i) {
    const fontmake::GlyphCell &p = plain.cells[i], &l = led.cells[i];
    const char c = char(p.character);
    EXPECT_EQ(l.width, p.width) << c;
    ASSERT_EQ(l.height, p.height + 4) << c;
    for (int y = 0; y < l.height; ++y)
      for (int x = 0; x < l.width; ++x) {
        uint8_t r, g, b, a, pr = 255, pg = 255, pb = 255, pa = 0;
        led.pixels.getPixel(uint32_t(l.x + x), uint32_t(l.y + y), r, g, b, a);
        if (y >= 2 && y < p.height + 2)
          plain.pixels.getPixel(uint32_t(p.x + x), uint32_t(p.y + y - 2), pr, pg, pb, pa);
        ASSERT_EQ(a, pa) << c << " at (" << x << ", " << y << ")";
      }
  }
}

// A stroked font's rims overlap their neighbours: its letters stand as far
// apart as the plain font's, plus one rim, not two.
TEST_F(FrameworkTest, AStrokedFontsLettersStandOneRimWiderApartThanThePlainFonts) {
  const int rim = 2;
  fontmake::FontAtlas plain, stroked;
  String reason;
  ASSERT_TRUE(fontmake::rasterizeFont(dejaVu, 18.0f, 0, plain, reason));
  ASSERT_TRUE(fontmake::rasterizeFont(dejaVu, 18.0f, rim, stroked, reason));
  texpack::MadeTexture made[2];
  made[0].name = L"plainAtlas";
  made[0].pixels.copy(plain.pixels);
  made[1].name = L"strokedAtlas";
  made[1].pixels.copy(stroked.pixels);
  folder.write("textures.!", "[]");
  container::Vector<const texpack::MadeTexture *> list;
  list.push(&made[0]);
  list.push(&made[1]);
  ASSERT_TRUE(texpack::packTextures(folder.wide("textures.!"),
                                    texpack::textureFileUnder(folder.wide()), list));
  container::Vector<fontmake::MadeFont> fonts;
  fonts.push({Symbol::intern(L"font"), Symbol::intern(L"plainAtlas"), &plain});
  fonts.push({Symbol::intern(L"fontStroke"), Symbol::intern(L"strokedAtlas"), &stroked});
  ASSERT_TRUE(fontmake::writeFontScripts(fonts, folder.wide()));

  CorvaneDatabase *database = corvaneDatabase();
  testing::internal::CaptureStderr();
  database->loadAll(CorvaneDatabase::LOAD_TEXTURES | CorvaneDatabase::LOAD_FONTS);
  testing::internal::GetCapturedStderr();
  Font *a = database->fontFactory().font(Symbol::intern(L"font"));
  Font *b = database->fontFactory().font(Symbol::intern(L"fontStroke"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(a->spacing(), 0.0f);
  EXPECT_FLOAT_EQ(b->spacing(), -float(rim));
  // Each glyph is two rims wider; the seven letters overlap by one rim each.
  const String word = L"Tumblix";
  EXPECT_FLOAT_EQ(b->stringWidth(word, false, 0.0f) - a->stringWidth(word, false, 0.0f),
                  float(rim * (word.length() + 1)));
}

// A word on a card: the ground fills exactly the card, centred in the
// smallest square that holds it, the word lies on the card's middle, and
// the square is clear round the card. A word too wide for its card, or a
// card larger than any picture, is refused.
TEST(FontMaker, AWordOnACardFillsTheCardWithItsGroundAndLeavesTheRestClear) {
  const math::PackedColor lilac{190, 180, 200, 255}, night{48, 30, 56, 255};
  fontmake::TextPicture picture;
  picture.text = L"LOCKED";
  picture.pixelHeight = 20.0f;
  picture.fill = lilac;
  picture.cardWidth = 86;
  picture.cardHeight = 128;
  picture.ground = night;
  PixelBuffer out;
  String reason;
  ASSERT_TRUE(fontmake::rasterizeText(dejaVu, picture, out, reason));
  ASSERT_EQ(out.width(), 128u);
  ASSERT_EQ(out.height(), 128u);
  auto at = [&](uint32_t x, uint32_t y) {
    uint8_t r, g, b, a;
    out.getPixel(x, y, r, g, b, a);
    return math::PackedColor{r, g, b, a};
  };
  auto same = [](math::PackedColor p, math::PackedColor q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
  };
  // Clear left and right of the card (columns 21 to 106), ground on it
  // above and below the word.
  for (uint32_t y : {0u, 20u, 107u, 127u}) {
    EXPECT_EQ(at(20, y).a, 0) << y;
    EXPECT_EQ(at(107, y).a, 0) << y;
    EXPECT_TRUE(same(at(21, y), night)) << y;
    EXPECT_TRUE(same(at(106, y), night)) << y;
    EXPECT_TRUE(same(at(64, y), night)) << y;
  }
  // The word: opaque everywhere on the card, lilac in the strokes of the
  // middle row.
  uint32_t lit = 0;
  for (uint32_t x = 21; x < 107; ++x) {
    const math::PackedColor p = at(x, 64);
    EXPECT_EQ(p.a, 255) << x;
    lit += same(p, lilac);
  }
  EXPECT_GE(lit, 6u);

  picture.text = L"LOCKED LOCKED";
  EXPECT_FALSE(fontmake::rasterizeText(dejaVu, picture, out, reason));
  EXPECT_NE(reason.find(L"card"), -1);
  picture.text = L"LOCKED";
  picture.cardWidth = 2000;
  EXPECT_FALSE(fontmake::rasterizeText(dejaVu, picture, out, reason));
}
