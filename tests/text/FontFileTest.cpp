// Fonts read from a database's "fonts" script and its glyph files, and the
// binary record; the faults of a glyph table entry or a font without glyphs.

#include "support/TextTestSupport.h"

#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/TextBinary.h"
#include "framework/CorvaneDatabase.h"
#include "support/FrameworkTestSupport.h"
#include "text/FontFactory.h"
#include "texture/TextureManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testing_support;

namespace {

Symbol sym(const wchar_t *text) { return Symbol::intern(text); }

// A 64-pixel texture "glyphs" and a glyph file of three entries; the fonts
// script is given by each test.
struct FontFiles : FrameworkTest {
  // Each test starts from a fresh database whose glyph texture and glyph file exist before any
  // fonts script is loaded.
  void SetUp() override {
    FrameworkTest::SetUp();
    database = corvaneDatabase();
    // release hands the texture to the manager, which keeps it for the database's lifetime.
    database->textureManager().addTexture(whiteTexture(sym(L"glyphs")).release());
    // Entry "Bx" yields only the glyph B, and the blank and tab entries are refused, so any font
    // using this file has exactly 2 glyphs.
    folder.write("config/glyphs.!", R"([
  (character: "A" billboard: (texture: glyphs: subRect: [0 12 0 16] size: [12 16]
                              centered: false: center: [0 0]))
  % Only its first letter counts.
  (character: "Bx" billboard: (texture: glyphs: subRect: [12 22 0 20] size: [10 20]
                               centered: false: center: [1 2]))
  % A blank and a tab have no place in the table.
  (character: " " billboard: (texture: glyphs:))
  (character: "\t" billboard: (texture: glyphs:))
])");
  }
  FontFactory &fonts() { return database->fontFactory(); }
  // Loads the fonts script; what standard error received.
  std::string load(const std::string &script) {
    folder.write("config/fonts.!", script);
    // Warnings go to standard error, so capturing it around the load lets tests match their text.
    testing::internal::CaptureStderr();
    fonts().loadSource(folder.wide("config/fonts.!"));
    return testing::internal::GetCapturedStderr();
  }

  CorvaneDatabase *database = nullptr;
};

} // namespace

TEST_F(FontFiles, AFontReadsItsGlyphFile) {
  std::string log = load(R"([(name: font: file: "config/glyphs.!" spacing: 2 baseline: 3
                              scale: [2 1])])");
  Font *font = fonts().font(sym(L"font"));
  ASSERT_NE(font, nullptr);
  // A font named "font" becomes the default; the next test, which has no such name, gets a null
  // default.
  EXPECT_EQ(fonts().defaultFont(), font);
  EXPECT_EQ(font->glyphCount(), 2u);
  ASSERT_NE(font->glyph(L'A'), nullptr);
  ASSERT_NE(font->glyph(L'B'), nullptr);
  EXPECT_EQ(font->glyph(L'x'), nullptr);
  // The glyph's origin takes the baseline; the font's scale is every glyph's.
  EXPECT_FLOAT_EQ(font->glyph(L'B')->storedOrigin.y, 2.0f + 3.0f);
  EXPECT_FLOAT_EQ(font->glyph(L'B')->initialScale.x, 2.0f);
  // B and A advance by their width times the x scale: 12 * 2 = 24, with the spacing of 2 not
  // added.
  EXPECT_FLOAT_EQ(font->glyphAdvance(L'A'), 24.0f);
  EXPECT_FALSE(font->glyph(L'A')->centered);
  // The tallest glyph by its texture rows, times the y scale.
  EXPECT_FLOAT_EQ(font->height(), 20.0f);
  // With no ascent given it is the height minus the baseline, 20 - 3 = 17, and the strikeout
  // height below is half of that, 8.5.
  EXPECT_FLOAT_EQ(font->ascent(), 17.0f);
  EXPECT_FLOAT_EQ(font->strikeoutHeight(), 8.5f);
  EXPECT_FLOAT_EQ(font->spacing(), 2.0f);
  // The two refused entries, each with a warning.
  EXPECT_NE(log.find("glyph of character 32 ignored"), std::string::npos) << log;
  EXPECT_NE(log.find("glyph of character 9 ignored"), std::string::npos) << log;
}

TEST_F(FontFiles, GivenMetricsWinAndUnlistedNamesGiveNoFont) {
  load(R"([(name: small: file: "config/glyphs.!" ascent: 9 strikeoutHeight: 1)
           (name: big: file: "config/glyphs.!")])");
  // Metrics written in the script override the ones computed from the glyphs.
  EXPECT_FLOAT_EQ(fonts().font(sym(L"small"))->ascent(), 9.0f);
  EXPECT_FLOAT_EQ(fonts().font(sym(L"small"))->strikeoutHeight(), 1.0f);
  EXPECT_EQ(fonts().count(), 2u);
  EXPECT_EQ(fonts().defaultFont(), nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(fonts().font(sym(L"missing")), nullptr);
  // Looking up an unknown name is silent: null and no warning.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // An empty prefix matches every name; "big" comes first in the result.
  container::Vector<Symbol> names = fonts().findNames(String());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], sym(L"big"));
  names = fonts().findNames(String(L"sm"));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], sym(L"small"));
  EXPECT_TRUE(fonts().remove(sym(L"big")));
  EXPECT_FALSE(fonts().contains(sym(L"big")));
}

TEST_F(FontFiles, AFontWithoutGlyphsIsReported) {
  struct Case {
    const char *script, *message;
  };
  const Case cases[] = {
      {R"([(name: font: spacing: 1)])", "no glyph \"file\""},
      {R"([(name: font: file: "config/none.!")])", "gives no list"},
      {R"([(name: font: file: 5)])", "no glyph \"file\""},
  };
  for (const Case &c : cases) {
    std::string log = load(c.script);
    // Each broken glyph source still leaves a font of that name, just with no glyphs.
    EXPECT_NE(log.find("WARNING"), std::string::npos) << log;
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
    Font *font = fonts().font(sym(L"font"));
    ASSERT_NE(font, nullptr) << c.script;
    EXPECT_EQ(font->glyphCount(), 0u);
  }
  // A script that is not a list is refused, and the fonts from the earlier loads are gone too,
  // leaving a count of 0.
  std::string log = load("5");
  EXPECT_NE(log.find("Fonts: no list in"), std::string::npos) << log;
  EXPECT_EQ(fonts().count(), 0u);
}

TEST_F(FontFiles, AGlyphListWithoutAUsableEntryIsReportedPerFontAndPerEntry) {
  // Malformed glyph files: a 5000-digit number, lists nested 200 deep, dictionaries missing a key,
  // an empty list and 25 bare numbers.
  std::string manyDigits(5000, '7');
  std::string deep = std::string(200, '[') + std::string(200, ']');
  std::string many = "[";
  for (int i = 1; i <= 25; ++i)
    many += std::to_string(i) + " ";
  many += "]";
  struct Case {
    std::string glyphs;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"[1 2 3]", {"entry 0 of the glyph file", "entry 2 of the glyph file", "not a dictionary"}},
      {"[" + manyDigits + "]", {"entry 0 of the glyph file"}},
      {"[" + deep + "]", {"entry 0 of the glyph file"}},
      {"[(character: \"A\") (billboard: ())]",
       {"entry 1 of the glyph file", "needs a \"character\" string and a \"billboard\""}},
      {"[]", {}},
      // Ten entries one by one, the rest counted.
      {many, {"entry 9 of the glyph file", "15 more entries of the glyph file"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.glyphs.substr(0, 40));
    folder.write("config/bad.!", c.glyphs);
    std::string log =
        load(R"([(name: font: file: "config/bad.!") (name: good: file: "config/glyphs.!")])");
    EXPECT_NE(log.find("Font font: the glyph file"), std::string::npos) << log;
    EXPECT_NE(log.find("gives no usable glyph"), std::string::npos) << log;
    for (const std::string &m : c.messages)
      EXPECT_NE(log.find(m), std::string::npos) << m << log;
    // No case may name an eleventh entry, which holds the cap of ten named entries.
    EXPECT_EQ(log.find("entry 10 of the glyph file"), std::string::npos) << log;
    ASSERT_NE(fonts().font(sym(L"font")), nullptr);
    EXPECT_EQ(fonts().font(sym(L"font"))->glyphCount(), 0u);
    // The other font keeps its glyphs.
    EXPECT_EQ(fonts().font(sym(L"good"))->glyphCount(), 2u);
  }
  // A font list entry that is no font is named too.
  std::string log = load(R"([5 (name: good: file: "config/glyphs.!")])");
  // The non-dictionary entry 0 is skipped with a warning, so only "good" is loaded.
  EXPECT_NE(log.find("Fonts: entry 0 of"), std::string::npos) << log;
  EXPECT_EQ(fonts().count(), 1u);
}

TEST_F(FontFiles, MetricsThatAreNotFiniteAreRefused) {
  // Every metric given here is not finite, so each is refused with a warning naming its key.
  std::string log = load(R"([(name: font: file: "config/glyphs.!" spacing: 0 0 / scale: [1 0 / 1]
                              ascent: 0 0 /)])");
  Font *font = fonts().font(sym(L"font"));
  ASSERT_NE(font, nullptr);
  for (const char *key : {"spacing", "scale", "ascent"})
    EXPECT_NE(log.find(std::string("Font font: \"") + key + "\""), std::string::npos) << log;
  // The refused metrics fall back to spacing 0, scale 1, and an ascent equal to the height of 20,
  // since no baseline is given.
  EXPECT_FLOAT_EQ(font->spacing(), 0.0f);
  EXPECT_FLOAT_EQ(font->glyph(L'A')->initialScale.x, 1.0f);
  EXPECT_FLOAT_EQ(font->ascent(), 20.0f);
}

TEST_F(FontFiles, TheBinaryRecordReadsBack) {
  load(R"([(name: font: file: "config/glyphs.!" spacing: 2 baseline: 3 scale: [2 1])
           (name: other: file: "config/glyphs.!" ascent: 4)])");
  file::BufferBinary bytes;
  fonts().writeBinary(bytes);
  // The copy shares the database, so glyph textures resolve to the same texture objects as the
  // original's.
  FontFactory copy(database);
  bytes.seek(0);
  ASSERT_TRUE(copy.loadBinary(bytes));
  ASSERT_EQ(copy.count(), 2u);
  for (const wchar_t *name : {L"font", L"other"}) {
    Font *a = fonts().font(sym(name)), *b = copy.font(sym(name));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->spacing(), a->spacing());
    EXPECT_EQ(b->baseline(), a->baseline());
    EXPECT_EQ(b->ascent(), a->ascent());
    EXPECT_EQ(b->strikeoutHeight(), a->strikeoutHeight());
    // The original's y scale is 1, so the 20 rows read back unchanged.
    EXPECT_EQ(b->height(), 20.0f); // from the texture rows; the scale is not stored
    for (wchar_t c : {L'A', L'B'}) {
      const Billboard2D &x = *a->glyph(c), &y = *b->glyph(c);
      EXPECT_EQ(y.texture(), x.texture());
      EXPECT_EQ(y.size.x, x.size.x);
      EXPECT_EQ(y.initialScale.x, x.initialScale.x);
      EXPECT_EQ(y.storedOrigin.y, x.storedOrigin.y);
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(y.texCoords[i].y, x.texCoords[i].y);
      EXPECT_FALSE(y.centered);
    }
  }

  // A glyph record of a character past 288 is refused with a warning.
  file::BufferBinary odd;
  // The record is written field by field, with two glyph entries: one whose code is out of range
  // and one for A.
  file::write(sym(L"odd"), odd);
  for (float metric : {0.0f, 0.0f, 5.0f, 2.0f})
    file::write(metric, odd);
  file::write(uint8_t(1), odd);
  file::write(sym(L"glyphs"), odd);
  file::write(uint16_t(2), odd);
  for (uint16_t code : {uint16_t(1024), uint16_t(L'A')}) {
    file::write(code, odd);
    for (float value : {0.0f, 0.5f, 0.0f, 0.25f, 8.0f, 16.0f, 1.0f, 1.0f, 0.0f, 0.0f})
      file::write(value, odd);
  }
  odd.seek(0);
  Font font;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(font.readBinary(database, odd));
  std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("glyph of character 1024 ignored"), std::string::npos) << warning;
  EXPECT_EQ(font.glyphCount(), 1u);
  // Only A's entry counts toward the height, so the refused glyph has no effect on it.
  EXPECT_FLOAT_EQ(font.height(), 16.0f);

  // A record cut short keeps the fonts before it and says so.
  file::BufferBinary cut;
  // Dropping the last 3 bytes cuts into the second font's record only, so the first font is still
  // kept.
  cut.receiveBytes(bytes.data(), bytes.size() - 3);
  cut.seek(0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(copy.loadBinary(cut));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("truncated"), std::string::npos) << log;
  EXPECT_EQ(copy.count(), 1u);
}
