// fontmake: rasterises a TrueType font for the engine.
//   fontmake FONT.ttf TEXTURESCRIPT DATAROOT
// makes the game's seven fonts and its text pictures from it, packs their
// atlases and the pictures beside the textures TEXTURESCRIPT lists into the
// running target's texture file, and writes DATAROOT/config/fonts.! (the
// seven, "fontSystemWhite" and the halos) and each font's glyph file.

#include "FontRaster.h"
#include "FontScripts.h"
#include "TexturePacker.h"

#include "error/Log.h"
#include "quipbuiltins/BuiltinTable.h"
#include "xstring/Print.h"

#include <memory>

namespace {

// Sized for a 320 x 480 screen: "fontMedium" so that a pin's label, 50
// pixels right of the pin in the globe's middle, keeps inside the screen;
// "fontMediumStroke", the scores panel's type, so that its longest message
// takes two lines between its place and the page's buttons. "fontStroke"
// has a dark rim; "fontSmall", whose grey and coloured lines lie on light
// pages and dark ones alike, and "fontMediumStroke", whose white words lie
// on the cream score pages, have dark halos of their own to draw under the
// lines that need them (see the halos below): a rim in the glyphs' own cells
// filled the small letters' counters and pushed the words apart. "font" and
// "fontMediumStroke" are a little bolder, so that their letters keep their
// colour drawn small; the latter's lines stand 2 pixels further apart, so
// that one line's halo stays off the next line's letters.
struct FontSpec {
  const wchar_t *name;
  const wchar_t *texture;
  float pixelHeight;
  int rim;
  bool tight = false;
  // Pixels the strokes grow by on each side.
  float bolder = 0.0f;
  // Clear pixels above and below each line.
  int leading = 0;
};
const FontSpec fonts[] = {
    {L"font", L"fontDejaVuSans", 18.0f, 0, false, 0.25f},
    {L"fontSmall", L"fontDejaVuSansSmall", 13.0f, 0},
    {L"fontSystem", L"fontDejaVuSansSystem", 12.0f, 0},
    {L"fontMedium", L"fontDejaVuSansMedium", 17.0f, 0},
    {L"fontBig", L"fontDejaVuSansBig", 32.0f, 0},
    {L"fontStroke", L"fontDejaVuSansStroke", 18.0f, 2},
    {L"fontMediumStroke", L"fontDejaVuSansMediumStroke", 15.0f, 0, false, 0.25f, 2},
};

// Words drawn once as pictures in the same font, sized for a 320 x 480
// screen: the buttons' labels, the logos and the pages' titles. Each is also
// a billboard of its name, as large as its picture, unless the billboard
// list gives it one.
struct TextPictureSpec {
  const wchar_t *name;
  const wchar_t *text;
  float pixelHeight;
  int rim;
  math::PackedColor fill;
  math::PackedColor rimColor;
  bool mipmap;
  // A card behind the words, and its colour; none when 0.
  int cardWidth = 0, cardHeight = 0;
  math::PackedColor ground{0, 0, 0, 0};
};
const math::PackedColor White{255, 255, 255, 255}, SkyBlue{50, 180, 250, 255},
    DeepPlum{40, 10, 40, 255}, Ink{18, 4, 20, 255}, Plum{74, 28, 71, 255}, Gold{255, 225, 80, 255},
    Lilac{190, 180, 200, 255}, Night{48, 30, 56, 255};
const TextPictureSpec textPictures[] = {
    // The home menu's buttons: white on the sky-blue splats, each inside its
    // splat and clear of its neighbours'.
    {L"textPlay", L"Play", 34.0f, 3, White, Plum, false},
    {L"textLevels", L"Levels", 26.0f, 3, White, Plum, false},
    {L"textOptions", L"Options", 22.0f, 3, White, Plum, false},
    // The game's name: drawn small in the pages' corner, white in a rim
    // thick and dark enough to edge it there on the sky, the pages' washes
    // and the globe's glow, where its thin fill blurs into the rim; sky
    // blue on the home menu's title.
    {L"textLogoSmall", L"Tumblix", 64.0f, 12, White, Ink, true},
    {L"textLogoTitle", L"Tumblix", 72.0f, 5, SkyBlue, DeepPlum, true},
    // The score pages' titles, low enough to stand clear below the small
    // logo, white in a rim dark enough for the pale washes and the globe's
    // glow over them.
    {L"textLogoSaves", L"Saved Scores", 18.0f, 3, White, Ink, false},
    {L"textLogoWelcome", L"Welcome!", 18.0f, 3, White, Ink, false},
    {L"textLogoComplete", L"Complete!", 28.0f, 3, White, Plum, false},
    {L"textLogoLevels", L"LEVELS", 16.0f, 3, White, Ink, false},
    // The options, help and calibration titles, plum on the sky gradient,
    // right of the small logo and below it.
    {L"textLogoOptions", L"OPTIONS", 32.0f, 1, Plum, DeepPlum, false},
    {L"textLogoHelp", L"HELP", 32.0f, 1, Plum, DeepPlum, false},
    {L"textLogoCalibration", L"CALIBRATION", 28.0f, 1, Plum, DeepPlum, false},
    // A level not yet unlocked: a card shaped as the previews (two thirds
    // as wide as high) with the word across it.
    {L"levelLocked", L"LOCKED", 20.0f, 0, Lilac, Lilac, false, 86, 128, Night},
    // The maker's logo in the intro.
    {L"ulvLogo", L"ULV", 80.0f, 4, White, SkyBlue, false},
    // The word over the bonus counter, in a rim dark enough for its glow
    // of any bonus colour, and the time-bonus gauge's word, white for the
    // score bar to draw it in black.
    {L"textBonus", L"Bonus!", 30.0f, 3, White, DeepPlum, false},
    {L"textTimeBonus", L"Time Bonus", 12.0f, 0, White, White, false},
    // The points that rise where they were earned, drawn small as sprites:
    // every number fills a square of the same side.
    {L"score25", L"25", 26.0f, 3, Gold, DeepPlum, true},
    {L"score50", L"50", 26.0f, 3, Gold, DeepPlum, true},
    {L"score75", L"75", 26.0f, 3, Gold, DeepPlum, true},
    {L"score100", L"100", 26.0f, 3, Gold, DeepPlum, true},
    {L"score125", L"125", 26.0f, 3, Gold, DeepPlum, true},
    {L"score150", L"150", 26.0f, 3, Gold, DeepPlum, true},
    {L"score175", L"175", 26.0f, 3, Gold, DeepPlum, true},
    {L"score200", L"200", 26.0f, 3, Gold, DeepPlum, true},
    {L"score225", L"225", 26.0f, 3, Gold, DeepPlum, true},
    {L"score250", L"250", 26.0f, 3, Gold, DeepPlum, true},
    // The help page's lines, two to each thing a new player needs.
    {L"textHelpTilt1", L"Tilt the phone", 16.0f, 0, Plum, Plum, false},
    {L"textHelpTilt2", L"to roll the ball.", 16.0f, 0, Plum, Plum, false},
    {L"textHelpBreak1", L"Break all the", 16.0f, 0, Plum, Plum, false},
    {L"textHelpBreak2", L"colored blocks!", 16.0f, 0, Plum, Plum, false},
    {L"textHelpHurt1", L"Lava, spikes and", 16.0f, 0, Plum, Plum, false},
    {L"textHelpHurt2", L"monsters hurt it.", 16.0f, 0, Plum, Plum, false},
    {L"textHelpPause1", L"Tap the screen", 16.0f, 0, Plum, Plum, false},
    {L"textHelpPause2", L"to pause.", 16.0f, 0, Plum, Plum, false},
};

// The system font's glyphs are dark: the engine's panels, tabs and tool
// tips draw it on light boxes, in its own colour or tinted black. Its
// multi-line list draws with "fontSystemWhite", the same glyphs white on a
// texture of their own, which take the colours the list gives its lines.
bool splitSystemFont(container::Vector<fontmake::MadeFont> &madeFonts,
                     texpack::MadeTexture *textures, texpack::MadeTexture &white) {
  const Symbol system = Symbol::intern(L"fontSystem");
  for (uint32_t i = 0; i < madeFonts.size(); ++i) {
    if (madeFonts[i].name != system)
      continue;
    PixelBuffer &dark = textures[i].pixels;
    white.name = textures[i].name + L"White";
    white.pixels.copy(dark);
    for (uint32_t y = 0; y < dark.height(); ++y)
      for (uint32_t x = 0; x < dark.width(); ++x) {
        uint8_t r, g, b, a;
        dark.getPixel(x, y, r, g, b, a);
        dark.setPixel(x, y, 0, 0, 0, a);
      }
    fontmake::MadeFont font = madeFonts[i];
    font.name = Symbol::intern(L"fontSystemWhite");
    font.texture = Symbol::intern(white.name);
    madeFonts.push(font);
    return true;
  }
  return false;
}

// A font's atlas packed as a texture of its own, and the font filed under
// its name with it.
void fileFont(const wchar_t *name, const String &texture, fontmake::FontAtlas &atlas,
              texpack::MadeTexture &packed, container::Vector<const texpack::MadeTexture *> &made,
              container::Vector<fontmake::MadeFont> &madeFonts) {
  packed.name = texture;
  packed.pixels.copy(atlas.pixels);
  made.push(&packed);
  fontmake::MadeFont font;
  font.name = Symbol::intern(name);
  font.texture = Symbol::intern(texture);
  font.atlas = &atlas;
  madeFonts.push(font);
}

// Halos drawn under a font's texts as their background font: "fontMediumGlow",
// a soft white light round each letter of "fontMedium", under the options
// page's switches, whose blue lies too near the sky's to stand out by
// itself; "fontSmallRim" and "fontMediumStrokeRim", a dark ground round
// each letter of "fontSmall" and of "fontMediumStroke", for their grey and
// white lines on the pale score pages: wide and soft enough that its
// outline does not draw the letters' shapes again, the counters of the
// letters dark inside their light strokes. Dark words in "fontSmall" go
// without it, crisp: a rim as dark as their strokes would only blur them.
struct HaloSpec {
  const wchar_t *font;
  const wchar_t *name;
  const wchar_t *suffix;
  int full, fade;
  math::PackedColor colour;
};
const HaloSpec halos[] = {
    {L"fontMedium", L"fontMediumGlow", L"Glow", 4, 2, White},
    {L"fontSmall", L"fontSmallRim", L"Rim", 3, 3, math::PackedColor{0, 0, 0, 255}},
    {L"fontMediumStroke", L"fontMediumStrokeRim", L"Rim", 2, 3, math::PackedColor{0, 0, 0, 255}},
};
constexpr uint32_t haloCount = sizeof(halos) / sizeof(halos[0]);

// The halos of the fonts made, each a font of its own on an atlas of its own.
void addHalos(container::Vector<fontmake::MadeFont> &madeFonts, fontmake::FontAtlas *atlases,
              texpack::MadeTexture *textures,
              container::Vector<const texpack::MadeTexture *> &made) {
  const uint32_t plainCount = madeFonts.size();
  for (uint32_t h = 0; h < haloCount; ++h)
    for (uint32_t i = 0; i < plainCount; ++i) {
      if (madeFonts[i].name != Symbol::intern(halos[h].font))
        continue;
      fontmake::haloFont(*madeFonts[i].atlas, halos[h].full, halos[h].fade, halos[h].colour,
                         atlases[h]);
      fileFont(halos[h].name, String(madeFonts[i].texture.text()) + halos[h].suffix, atlases[h],
               textures[h], made, madeFonts);
    }
}

} // namespace

int main(int argc, char **argv) {
  // A normal run prints its result alone; what goes wrong is still said.
  setProgressLogged(false);
  if (argc != 4) {
    xstring::write(stderr, L"usage: fontmake FONT.ttf TEXTURESCRIPT DATAROOT\n");
    return 2;
  }
  // The texture list is a script.
  quip::installBuiltins();
  const String root = String::fromUtf8(argv[3]);
  const String fontPath = String::fromUtf8(argv[1]);
  constexpr uint32_t count = sizeof(fonts) / sizeof(fonts[0]);
  std::unique_ptr<fontmake::FontAtlas[]> atlases(new fontmake::FontAtlas[count]);
  std::unique_ptr<texpack::MadeTexture[]> textures(new texpack::MadeTexture[count]);
  container::Vector<const texpack::MadeTexture *> made;
  container::Vector<fontmake::MadeFont> madeFonts;
  for (uint32_t i = 0; i < count; ++i) {
    String reason;
    if (!fontmake::rasterizeFont(fontPath, fonts[i].pixelHeight, fonts[i].rim, fonts[i].bolder,
                                 atlases[i], reason, fonts[i].leading)) {
      xstring::write(stderr, String(L"fontmake: ") + reason + L"\n");
      return 1;
    }
    atlases[i].tight = fonts[i].tight;
    fileFont(fonts[i].name, String(fonts[i].texture), atlases[i], textures[i], made, madeFonts);
  }
  texpack::MadeTexture systemWhite;
  if (splitSystemFont(madeFonts, textures.get(), systemWhite))
    made.push(&systemWhite);
  std::unique_ptr<fontmake::FontAtlas[]> haloAtlases(new fontmake::FontAtlas[haloCount]);
  std::unique_ptr<texpack::MadeTexture[]> haloTextures(new texpack::MadeTexture[haloCount]);
  addHalos(madeFonts, haloAtlases.get(), haloTextures.get(), made);
  constexpr uint32_t pictureCount = sizeof(textPictures) / sizeof(textPictures[0]);
  std::unique_ptr<texpack::MadeTexture[]> pictures(new texpack::MadeTexture[pictureCount]);
  for (uint32_t i = 0; i < pictureCount; ++i) {
    const TextPictureSpec &spec = textPictures[i];
    fontmake::TextPicture picture;
    picture.text = spec.text;
    picture.pixelHeight = spec.pixelHeight;
    picture.rim = spec.rim;
    picture.fill = spec.fill;
    picture.rimColor = spec.rimColor;
    picture.cardWidth = spec.cardWidth;
    picture.cardHeight = spec.cardHeight;
    picture.ground = spec.ground;
    String reason;
    if (!fontmake::rasterizeText(fontPath, picture, pictures[i].pixels, reason)) {
      xstring::write(stderr, String(L"fontmake: ") + reason + L"\n");
      return 1;
    }
    pictures[i].name = spec.name;
    pictures[i].mipmap = spec.mipmap;
    made.push(&pictures[i]);
  }
  const String output = texpack::textureFileUnder(root);
  if (!texpack::packTextures(String::fromUtf8(argv[2]), output, made) ||
      !fontmake::writeFontScripts(madeFonts, root))
    return 1;
  xstring::write(stdout,
                 String(L"fontmake: wrote ") + output + L" and " + root + L"/config/fonts.!\n");
  return 0;
}
