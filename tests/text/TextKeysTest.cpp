// Every key of a text format, a text box, a text animation and a font given
// every wrong value: each is said with its key and leaves what was read as
// it was. Before, a colour or a place of another shape, a number of another
// type and a truth value that is no truth value were read all the same or
// dropped without a word.

#include "support/TextTestSupport.h"

#include "file/BufferBinary.h"
#include "framework/CorvaneDatabase.h"
#include "support/FrameworkTestSupport.h"
#include "support/QuipTestSupport.h"
#include "support/WrongValues.h"
#include "text/FontFactory.h"
#include "text/FormattedText.h"
#include "text/TextAnimation.h"
#include "text/TextBox.h"
#include "texture/TextureManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;
using namespace wrongvalues;
using text::TextBox;
using text::TextFormat;

namespace {

Symbol sym(const wchar_t *text) { return Symbol::intern(text); }

// Turns a format into its binary record so that two reads can be compared as strings. Any field
// the record holds that a wrong value changed makes the strings differ.
std::string bytes(const TextFormat &format) {
  file::BufferBinary out;
  format.write(out);
  return std::string(reinterpret_cast<const char *>(out.data()), out.size());
}

// Only the font "font" with the single glyph a is set up, because the sweeps read keys and never
// draw.
struct TextKeys : FrameworkTest {
  CorvaneDatabase *database = nullptr;
  void SetUp() override {
    FrameworkTest::SetUp();
    database = corvaneDatabase();
    Texture *texture = whiteTexture(sym(L"boxes")).release();
    database->textureManager().addTexture(texture);
    database->fontFactory().insert(boxFont(texture, {{L'a', 10}}, 1.0f).release());
  }
};

} // namespace

// Each key is paired with the kind of value it takes. The lambda reads a dictionary into a fresh
// format and returns its record, so what a wrong value leaves behind can be compared.
TEST_F(TextKeys, EveryKeyOfATextFormatTakesOnlyItsType) {
  // The base sets font, colour, scale and blend away from their defaults, so a wrong value that
  // reset any of them would change the record.
  sweepKeys(dictionaryOf(L"(font: font: color: [1 0 0 1] scale: [2 2] blend: additive:)"),
            {{L"font", NAME},
             {L"background", NAME},
             {L"alignment", NUMBERS2},
             {L"scale", NUMBERS2},
             {L"color", NUMBERS4},
             {L"layout", DICTIONARY},
             {L"backgroundPosition", NUMBERS2},
             {L"backgroundColor", NUMBERS4},
             {L"dropShadow", TRUTH},
             {L"dropShadowPosition", NUMBERS2},
             {L"dropShadowColor", NUMBERS4},
             {L"renderText", TRUTH},
             {L"underline", NUMBER},
             {L"underlineColor", NUMBERS4},
             {L"strikeout", NUMBER},
             {L"snapToPixel", TRUTH},
             {L"blend", CHOICE},
             {L"textureStyle", CHOICE},
             {L"fixedWidth", NUMBER}},
            [&](const quip::Dictionary &d) {
              TextFormat format;
              format.read(database, d);
              return bytes(format);
            });
}

TEST_F(TextKeys, EveryKeyOfATextBoxAndATextAnimationTakesOnlyItsType) {
  sweepKeys(dictionaryOf(L"(font: font: text: \"ab\" boxSize: [40 20] maxChars: 8 style: none:)"),
            {{L"font", NAME},
             {L"scale", NUMBERS2},
             {L"color", NUMBERS4},
             {L"showCursor", TRUTH},
             {L"boxSize", NUMBERS2},
             {L"boxPosition", NUMBERS2},
             {L"text", TEXT},
             {L"alignment", NUMBERS2},
             {L"maxChars", NUMBER},
             {L"maxWidth", NUMBER},
             {L"maxLines", NUMBER},
             {L"maxHeight", NUMBER},
             {L"filter", TEXT},
             {L"changed", TRUTH},
             {L"style", CHOICE},
             {L"editable", TRUTH}},
            [&](const quip::Dictionary &d) {
              TextBox box;
              box.load(d);
              // bytes(box) covers the box's format part, and the box's own fields are appended
              // after it so that a change to any of them shows.
              return bytes(box) + quiptest::utf8(box.text()) + std::to_string(box.showCursor) +
                     std::to_string(box.boxSize.x) + std::to_string(box.boxPosition.y) +
                     std::to_string(box.maxChars) + std::to_string(box.maxWidth) +
                     std::to_string(box.maxLines) + std::to_string(box.maxHeight) +
                     quiptest::utf8(box.filter) + std::to_string(box.style) +
                     std::to_string(box.editable);
            });
  // The animation keys are swept on their own TextAnimation. The last term records whether the
  // animation key gave it an animation.
  sweepKeys(dictionaryOf(L"(animate: false: animationTime: 2 frequency: 3 animateWave: true:)"),
            {{L"animate", TRUTH},
             {L"animation", DICTIONARY},
             {L"animationTime", NUMBER},
             {L"characterDelay", NUMBER},
             {L"frequency", NUMBER},
             {L"magnitude", NUMBER},
             {L"offset", NUMBER},
             {L"slope", NUMBER},
             {L"waveSpeed", NUMBER},
             {L"animateWave", TRUTH}},
            [](const quip::Dictionary &d) {
              TextAnimation a;
              a.read(d);
              return std::to_string(a.animate) + std::to_string(a.animationTime) +
                     std::to_string(a.characterDelay) + std::to_string(a.frequency) +
                     std::to_string(a.magnitude) + std::to_string(a.offset) +
                     std::to_string(a.slope) + std::to_string(a.waveSpeed) +
                     std::to_string(a.animateWave) + std::to_string(a.animation() != nullptr);
            });
  sweepKeys(dictionaryOf(L"(font: font: text: \"ab\" position: [3 4])"),
            {{L"text", TEXT}, {L"position", NUMBERS2}}, [&](const quip::Dictionary &d) {
              // A FormattedText made with the database and the font name reads only text and
              // position here, so those two make up the snapshot.
              text::FormattedText t(database, sym(L"font"));
              t.read(database, d);
              return quiptest::utf8(t.text()) + std::to_string(t.position.x);
            });
}

// The fonts file: each wrong value is said with the file and the font; a
// glyph's billboard of a wrong type ("texture: 5", "flip: 3") is said with
// the glyph file and the glyph too, and the other glyphs load.
TEST_F(TextKeys, TheFontsFileNamesTheFileTheFontAndTheGlyph) {
  // Glyph A has a number where flip takes a truth value, B has a number where texture takes a
  // name, and C is correct.
  folder.write("config/glyphs.!", "[(character: \"A\" billboard: (texture: boxes: flip: 3))\n"
                                  " (character: \"B\" billboard: (texture: 5))\n"
                                  " (character: \"C\" billboard: (texture: boxes:))]\n");
  // The first font gives spacing as text, scale with three values and an unknown baseline. The
  // second element's name is a number.
  folder.write("config/fonts.!", "[(name: font: file: \"config/glyphs.!\" spacing: \"wide\""
                                 "  scale: [1 2 3] baseline: hostile:)\n"
                                 " (name: 7 file: \"config/glyphs.!\")]\n");
  // Every message written while the fonts load is collected into one string.
  std::string said =
      quiptest::captureErrors([&] { database->loadAll(CorvaneDatabase::LOAD_FONTS); });
  // Messages carry the full path under the test folder, so the expected texts are built the same
  // way.
  const std::string fonts = quiptest::utf8(String(folder.wide()) + L"/config/fonts.!");
  const std::string glyphs = quiptest::utf8(String(folder.wide()) + L"/config/glyphs.!");
  // Glyphs are counted from 0, so A is glyph 0 and B is glyph 1. The element with the bad name is
  // identified by its place, element 1.
  for (const std::string &expected :
       {fonts + ": Font font: spacing: \"wide\".", fonts + ": Font font: \"scale\" holds 3 values",
        fonts + ": Font font: baseline: 'hostile'.",
        fonts + ": Font font: " + glyphs + ": glyph 0: flip: 3.",
        fonts + ": Font font: " + glyphs + ": glyph 1: texture: 5.",
        fonts + ": Font element 1: name: 7."})
    EXPECT_NE(said.find(expected), std::string::npos) << expected << "\n" << said;
  // The font still loads with all three glyphs, so the bad billboard values drop no glyph. Its
  // spacing is 0, not the fixture font's 1, because the text "wide" was not taken.
  Font *font = database->fontFactory().font(sym(L"font"));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->glyphCount(), 3u);
  EXPECT_EQ(font->spacing(), 0.0f);
}
