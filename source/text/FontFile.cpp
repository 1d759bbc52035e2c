// A font's dictionary form (its glyphs in a glyph file of their own) and its
// binary record.

#include "text/Font.h"

#include "billboard/Billboard2D.h"
#include "error/AssertHandler.h"
#include "error/Report.h"
#include "file/BinaryPrimitives.h"
#include "file/ByteProducer.h"
#include "file/ByteReceiver.h"
#include "file/DataFaults.h"
#include "file/Database.h"
#include "file/TextBinary.h"
#include "math/KeyRead.h"
#include "quip/FrameworkManager.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"

#include <vector>

namespace {

// Interned once, on the first call of keys().
struct Keys {
  Symbol name = Symbol::intern(L"name");
  Symbol spacing = Symbol::intern(L"spacing");
  Symbol baseline = Symbol::intern(L"baseline");
  Symbol scale = Symbol::intern(L"scale");
  Symbol file = Symbol::intern(L"file");
  Symbol ascent = Symbol::intern(L"ascent");
  Symbol strikeoutHeight = Symbol::intern(L"strikeoutHeight");
  Symbol character = Symbol::intern(L"character");
  Symbol billboard = Symbol::intern(L"billboard");
};

const Keys &keys() {
  static const Keys k;
  return k;
}

// Under the scopes of the file and the font when a loader opened them, else
// under the font's name.
void warn(const Font &font, const String &text) {
  // FontFactory::loadSource opens such a scope for each entry, so fonts read there warn through
  // warnRead; a font read elsewhere names itself.
  if (!quip::ReadContext::owner().isEmpty())
    math::warnRead(text);
  else
    framework::reportWarning(error::sourcePath(__FILE__).c_str(), __LINE__, L"read",
                             String(L"Font ") + quip::shownName(font.name().text()) + L": " + text);
}

// Skipped glyph entries are each reported once, up to this many per glyph
// file; the rest are counted in one last line.
const uint32_t MaxSkipReports = 10;

} // namespace

bool Font::read(Database *database, const quip::Dictionary &d) {
  const Keys &k = keys();
  // Each read starts with no glyphs and a zero height, since the height only ever grows through
  // addGlyphHeight.
  clearGlyphs();
  m_height = 0.0f;
  math::readKey(d, k.name, m_name);
  math::readKey(d, k.spacing, m_spacing);
  math::readKey(d, k.baseline, m_baseline);
  // The scale starts at 1 and applies to every glyph after the list is read.
  math::Vector2 scale(1.0f, 1.0f);
  math::readKey(d, k.scale, scale);

  bool ok = true;
  String file;
  if (!math::readKey(d, k.file, file) || file.isEmpty()) {
    warn(*this, L"no glyph \"file\"; the font has no glyphs");
    ok = false;
  } else {
    // Without a database the file is taken from the working folder.
    String path = (database ? database->path() : String(L".")) + L"/" + file;
    const String shown = quip::shownName(path);
    const String without =
        String(L"the font ") + quip::shownName(m_name.text()) + L" shows no text";
    // A glyph list of no entries is damaged, as one of no usable glyph is
    // (below): the font names the file for its glyphs.
    quip::Token glyphs = quip::evaluateDataFile(database, path, without);
    if (!glyphs.isArray()) {
      // Dropped for a file noted already (missing, or not a script).
      file::noteDamagedDataFile(path, L"it gives no list of glyphs", without);
      warn(*this, String(L"the glyph file ") + shown + L" gives no list; the font has no glyphs");
      ok = false;
    } else {
      const quip::Array &list = glyphs.array();
      uint32_t skipped = 0, made = 0;
      auto skip = [&](uint32_t i, const String &why) {
        // Every skip is counted but only the first ten are said; fourteen skips give ten lines and
        // then "4 more entries".
        if (++skipped <= MaxSkipReports)
          warn(*this,
               String::format(L"entry %u of the glyph file %S skipped: ", i, shown.c_str()) + why);
      };
      for (uint32_t i = 0; i < list.count(); ++i) {
        if (!list[i].isDictionary()) {
          skip(i, L"not a dictionary");
          continue;
        }
        const quip::Dictionary &entry = list[i].dictionary();
        // A glyph's warnings name the glyph file and the glyph.
        const String label = String::format(L"glyph %u", i);
        // The scopes open only after the dictionary check, so a non-dictionary entry warns without
        // the glyph label.
        quip::ReadContext glyphFile(path);
        quip::ReadContext glyphScope(label);
        String character;
        const quip::Dictionary *b = math::dictionaryKey(entry, k.billboard);
        if (!math::readKey(entry, k.character, character) || character.isEmpty() || !b) {
          skip(i, L"it needs a \"character\" string and a \"billboard\" dictionary");
          continue;
        }
        // Only the first character of the string is used: "AB" gives 65. The wrapping check
        // rejects codes below 33 and above 288 alike.
        unsigned code = unsigned(character[0]);
        if (code - FirstCharacter >= GlyphCount) {
          skip(i,
               String::format(L"glyph of character %u ignored: only 33 to 288 have glyphs", code));
          continue;
        }
        // A later entry for the same character replaces and deletes the earlier glyph, yet both
        // count as made and both feed the height.
        ++made;
        auto *glyph = new Billboard2D;
        glyph->read(database, *b);
        // The baseline, read above, lifts every origin; write subtracts it again and readBinary
        // adds it back.
        glyph->storedOrigin.y += m_baseline;
        // Measured before the font's scale, which is applied once to the total below.
        addGlyphHeight(*glyph);
        setGlyph(code, glyph);
      }
      if (skipped > MaxSkipReports)
        warn(*this, String::format(L"%u more entries of the glyph file %S skipped",
                                   skipped - MaxSkipReports, shown.c_str()));
      if (made == 0) {
        warn(*this, String(L"the glyph file ") + shown +
                        L" gives no usable glyph; the font has no glyphs");
        file::noteDamagedDataFile(path, L"it gives no usable glyph", without);
        ok = false;
      }
    }
  }

  for (Billboard2D *glyph : m_glyphs)
    if (glyph)
      glyph->initialScale = scale;
  m_height *= scale.y;
  // The default ascent is the scaled height less the baseline: a 32-texel glyph at scale.y 0.5
  // with baseline 4 gives 12, and the strikeout height then defaults to 6. Each default comes
  // before its key, so the key wins; the strikeout default uses the final ascent.
  m_ascent = m_height - m_baseline;
  math::readKey(d, k.ascent, m_ascent);
  m_strikeoutHeight = m_ascent * 0.5f;
  math::readKey(d, k.strikeoutHeight, m_strikeoutHeight);
  // Metrics are set even when false is returned.
  return ok;
}

void Font::write(file::ByteReceiver &out) const {
  // The fields go in the order readBinary reads them; the height is not stored, since readBinary
  // measures it again from the glyphs.
  file::write(m_name, out);
  file::write(m_spacing, out);
  file::write(m_baseline, out);
  file::write(m_ascent, out);
  file::write(m_strikeoutHeight, out);

  // The textures in the order their first glyph comes; a record holds at
  // most 255 of them.
  std::vector<Texture *> textures;
  // The textures are listed once each, in the order of their first glyph. After 255 distinct
  // textures no more are listed, so glyphs on further textures are left out of the record.
  for (const Billboard2D *glyph : m_glyphs) {
    if (!glyph)
      continue;
    bool known = false;
    for (Texture *t : textures)
      known = known || t == glyph->texture();
    if (!known && textures.size() < 255)
      textures.push_back(glyph->texture());
  }
  file::write(uint8_t(textures.size()), out);
  for (Texture *texture : textures) {
    // A glyph without a texture goes under the empty name, which readBinary reads back as no
    // texture.
    file::write(texture ? texture->name() : Symbol::emptySymbol(), out);
    // At most 256 glyphs exist, so the count fits 16 bits.
    uint16_t count = 0;
    for (const Billboard2D *glyph : m_glyphs)
      count += glyph && glyph->texture() == texture ? 1 : 0;
    file::write(count, out);
    for (unsigned i = 0; i < GlyphCount; ++i) {
      const Billboard2D *glyph = m_glyphs[i];
      if (!glyph || glyph->texture() != texture)
        continue;
      // The character code, not the array index, is stored.
      file::write(uint16_t(i + FirstCharacter), out);
      // Corner 0 gives left u and top v, corner 3 right u and corner 1 bottom v, matching the
      // corners readBinary rebuilds.
      file::write(glyph->texCoords[0].x, out);
      file::write(glyph->texCoords[3].x, out);
      file::write(glyph->texCoords[0].y, out);
      file::write(glyph->texCoords[1].y, out);
      file::write(glyph->size.x, out);
      file::write(glyph->size.y, out);
      file::write(glyph->initialScale.x, out);
      file::write(glyph->initialScale.y, out);
      file::write(glyph->storedOrigin.x, out);
      file::write(glyph->storedOrigin.y - m_baseline, out);
    }
  }
}

bool Font::readBinary(Database *database, file::ByteProducer &in) {
  clearGlyphs();
  // As in read, no glyphs and a zero height to start; the height is then measured from each glyph
  // without any font scale.
  m_height = 0.0f;
  file::read(m_name, in);
  file::read(m_spacing, in);
  file::read(m_baseline, in);
  file::read(m_ascent, in);
  file::read(m_strikeoutHeight, in);
  uint8_t textureCount = 0;
  file::read(textureCount, in);
  // Without a database every glyph has no texture.
  TextureManager *textures = database ? TextureManager::of(*database) : nullptr;
  // Both loops stop once the bytes have run out, so a cut record ends at once.
  for (unsigned t = 0; t < textureCount && !in.overrun(); ++t) {
    Symbol textureName;
    uint16_t count = 0;
    file::read(textureName, in);
    file::read(count, in);
    Texture *texture =
        textures && !textureName.isEmpty() ? textures->getTexture(textureName) : nullptr;
    for (unsigned g = 0; g < count && !in.overrun(); ++g) {
      uint16_t code = 0;
      float uLeft, uRight, vTop, vBottom;
      math::Vector2 size, scale, origin;
      file::read(code, in);
      file::read(uLeft, in);
      file::read(uRight, in);
      file::read(vTop, in);
      file::read(vBottom, in);
      file::read(size.x, in);
      file::read(size.y, in);
      file::read(scale.x, in);
      file::read(scale.y, in);
      file::read(origin.x, in);
      file::read(origin.y, in);
      // All fields of the glyph are checked for overrun before any is used.
      if (in.overrun())
        break;
      // The glyph's bytes are already read, so skipping a bad code keeps the record in step.
      if (unsigned(code) - FirstCharacter >= GlyphCount) {
        warn(*this, String::format(L"glyph of character %u ignored: only 33 to 288 have glyphs",
                                   unsigned(code)));
        continue;
      }
      // Not made from the texture: its size is the record's, never the texture's.
      auto *glyph = new Billboard2D;
      glyph->setTexture(texture);
      glyph->texCoords[0] = math::Vector2(uLeft, vTop);
      glyph->texCoords[1] = math::Vector2(uLeft, vBottom);
      glyph->texCoords[2] = math::Vector2(uRight, vBottom);
      glyph->texCoords[3] = math::Vector2(uRight, vTop);
      glyph->size = size;
      glyph->initialScale = scale;
      glyph->storedOrigin = math::Vector2(origin.x, origin.y + m_baseline);
      glyph->centered = false;
      addGlyphHeight(*glyph);
      setGlyph(code, glyph);
    }
  }
  // A cut record at any point gives false; the glyphs made before the cut are kept.
  if (in.overrun()) {
    framework::reportError(String(L"Font record ") + m_name.text() + L": truncated");
    return false;
  }
  return true;
}
