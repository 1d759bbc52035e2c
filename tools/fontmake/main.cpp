// fontmake: rasterises a TrueType font for the engine.
//   fontmake FONT.ttf TEXTURESCRIPT DATAROOT
// makes the game's seven fonts from it, packs their atlases beside the
// textures TEXTURESCRIPT lists into the running target's texture file, and
// writes DATAROOT/config/fonts.! (all seven) and each font's glyph file.

#include "FontRaster.h"
#include "FontScripts.h"
#include "TexturePacker.h"

#include "quip/builtins/BuiltinTable.h"
#include "xstring/Print.h"

#include <memory>

namespace {

// Sized for a 320 x 480 screen. The stroked fonts are "font" and
// "fontMedium" with a dark rim.
struct FontSpec {
  const wchar_t *name;
  const wchar_t *texture;
  float pixelHeight;
  int rim;
};
const FontSpec fonts[] = {
    {L"font", L"fontDejaVuSans", 18.0f, 0},
    {L"fontSmall", L"fontDejaVuSansSmall", 13.0f, 0},
    {L"fontSystem", L"fontDejaVuSansSystem", 12.0f, 0},
    {L"fontMedium", L"fontDejaVuSansMedium", 24.0f, 0},
    {L"fontBig", L"fontDejaVuSansBig", 32.0f, 0},
    {L"fontStroke", L"fontDejaVuSansStroke", 18.0f, 2},
    {L"fontMediumStroke", L"fontDejaVuSansMediumStroke", 24.0f, 2},
};

} // namespace

int main(int argc, char **argv) {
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
    if (!fontmake::rasterizeFont(fontPath, fonts[i].pixelHeight, fonts[i].rim, atlases[i],
                                 reason)) {
      xstring::write(stderr, String(L"fontmake: ") + reason + L"\n");
      return 1;
    }
    textures[i].name = fonts[i].texture;
    textures[i].pixels.copy(atlases[i].pixels);
    made.push(&textures[i]);
    fontmake::MadeFont font;
    font.name = Symbol::intern(fonts[i].name);
    font.texture = Symbol::intern(fonts[i].texture);
    font.atlas = &atlases[i];
    madeFonts.push(font);
  }
  const String output = texpack::textureFileUnder(root);
  if (!texpack::packTextures(String::fromUtf8(argv[2]), output, made) ||
      !fontmake::writeFontScripts(madeFonts, root))
    return 1;
  xstring::write(stdout,
                 String(L"fontmake: wrote ") + output + L" and " + root + L"/config/fonts.!\n");
  return 0;
}
