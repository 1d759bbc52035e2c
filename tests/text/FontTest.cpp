// Fonts measured and drawn with hand-made box glyphs: advances, spacing and
// the default advance, fixed widths, reveal, scale, snapping, background
// glyphs and per-character animation.

#include "support/TextTestSupport.h"

#include "animation/AnimationDefinition.h"
#include "math/Channel.h"
#include "math/FixedFrame.h"
#include "quip/Token.h"
#include "text/TextAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_support;

namespace {

// Each test gets a fresh texture and font. The font is built on the texture's pointer, so the
// texture is declared first: members are destroyed in reverse order, which means the texture
// outlives the font.
struct FontTest : testing::Test {
  std::unique_ptr<TextureSimple> texture = whiteTexture(Symbol::intern(L"boxes"));
  // a, b and o 10 wide, i 4, W 16; spacing 1.
  std::unique_ptr<Font> font =
      boxFont(texture.get(), {{L'a', 10}, {L'b', 10}, {L'o', 10}, {L'i', 4}, {L'W', 16}}, 1.0f);
  QuadRecordingCanvas canvas;

  // Clears the recorded quads first, so the result holds only the glyphs of this one string.
  std::vector<RecordedQuad> draw(const String &text, const math::Vector2 &at,
                                 const Font::DrawSettings &settings = Font::DrawSettings()) {
    canvas.quads.clear();
    font->drawString(canvas, text, at, settings);
    return canvas.drawn();
  }
};

} // namespace

// Spacing falls between characters, not after the last one, so "a" is 10 and not 11. For "a b": a
// 10, spacing 1, the blank's default 6, spacing 1, b 10, which gives 28.
TEST_F(FontTest, WidthsAreAdvancesAndSpacing) {
  struct Case {
    const wchar_t *text;
    float width;
  };
  const Case cases[] = {
      {L"", 0.0f},
      {L"a", 10.0f},
      // The blank has no glyph: 0.6 of the advance of "o".
      {L"a b", 10.0f + 1.0f + 6.0f + 1.0f + 10.0f},
      {L"iW", 4.0f + 1.0f + 16.0f},
      // Below 33 and past 288 there are no glyphs either.
      {L"\x10\x400", 6.0f + 1.0f + 6.0f},
  };
  // The texts are wide strings, so the case's length is streamed to tell a failing case apart.
  for (const Case &c : cases)
    EXPECT_FLOAT_EQ(font->stringWidth(c.text), c.width) << String(c.text).length();
  // glyphAdvance reports -1 for a character with no glyph, while stringWidth puts the default
  // advance in its place.
  EXPECT_EQ(font->glyphAdvance(L' '), -1.0f);
  EXPECT_EQ(font->glyphAdvance(289), -1.0f);
  // 0.6 × the 10 of "o".
  EXPECT_FLOAT_EQ(font->defaultAdvance(), 6.0f);
}

// Without an "o" the default comes out at -0.6 and is summed as it is. For "a x" with no spacing:
// 10 + (-0.6) + (-0.6) = 8.8.
TEST_F(FontTest, WithoutAnOItsMissingGlyphsMeasureNegative) {
  auto plain = boxFont(texture.get(), {{L'a', 10}}, 0.0f);
  EXPECT_FLOAT_EQ(plain->defaultAdvance(), -0.6f);
  EXPECT_FLOAT_EQ(plain->stringWidth(L"x"), -0.6f);
  EXPECT_FLOAT_EQ(plain->stringWidth(L"a x"), 10.0f - 1.2f);
}

// With a fixed advance of 8, the glyph widths and missing glyphs no longer matter. Three
// characters give 3 × 8 = 24, plus two spacings of 1, which is 26.
TEST_F(FontTest, FixedWidthGivesEveryCharacterTheSameAdvance) {
  for (const wchar_t *text : {L"iii", L"WWW", L"a b", L"   "})
    EXPECT_FLOAT_EQ(font->stringWidth(text, true, 8.0f), 24.0f + 2.0f * 1.0f) << text;
  EXPECT_FLOAT_EQ(font->glyphAdvance(L'W', true, 8.0f), 8.0f);
}

// Drawn at (5, 20), "a" spans 5 to 15 across. Its bottom is 18, 2 below the origin, and its top is
// 28. The "i" starts at 5 + 10 + 1 + 6 + 1 = 23.
TEST_F(FontTest, GlyphsStandOnTheBaselineAtTheirAdvances) {
  std::vector<RecordedQuad> quads = draw(L"a i", math::Vector2(5.0f, 20.0f));
  ASSERT_EQ(quads.size(), 2u); // the blank draws nothing
  EXPECT_FLOAT_EQ(quads[0].left, 5.0f);
  EXPECT_FLOAT_EQ(quads[0].right, 15.0f);
  EXPECT_FLOAT_EQ(quads[0].bottom, 18.0f); // the origin 2 above the glyph's bottom
  EXPECT_FLOAT_EQ(quads[0].top, 28.0f);
  EXPECT_FLOAT_EQ(quads[1].left, 5.0f + 10.0f + 1.0f + 6.0f + 1.0f);
  EXPECT_FLOAT_EQ(quads[1].right, quads[1].left + 4.0f);
  // drawString leaves the model matrix as it found it.
  EXPECT_EQ(canvas.matrix(video::Canvas::MODEL).m[3], 0.0f); // the canvas is back
}

// The scale multiplies the advances and the spacing as well as the glyphs. The "a" ends at 2 × 10
// and stands 3 × 10 high.
TEST_F(FontTest, ScaleAndSnappingMoveTheGlyphs) {
  Font::DrawSettings settings;
  settings.scale = math::Vector2(2.0f, 3.0f);
  std::vector<RecordedQuad> quads = draw(L"ab", math::Vector2(0.0f, 0.0f), settings);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].right, 20.0f);
  EXPECT_FLOAT_EQ(quads[0].top - quads[0].bottom, 30.0f);
  EXPECT_FLOAT_EQ(quads[1].left, 22.0f); // 2 x (10 + 1)
  // The glyph keeps its own scale afterwards.
  EXPECT_EQ(font->glyph(L'a')->initialScale.x, 1.0f);

  // Resets the settings so the scale above does not carry into the snapping check.
  settings = Font::DrawSettings();
  settings.snapToPixel = true;
  // The canvas is offset by 0.4. Unsnapped, the bottom would be 7.4 − 2 = 5.4; the test expects
  // the whole numbers 6 and 5.
  canvas.translate(0.4f, 0.0f);
  quads = draw(L"a", math::Vector2(5.6f, 7.4f), settings);
  // Clears the translation after the quad is recorded, so it cannot affect later draws on this
  // canvas.
  canvas.loadIdentity();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].left, 6.0f);
  EXPECT_FLOAT_EQ(quads[0].bottom, 5.0f);
}

// The characters start at 0, 10, 20 and 30 of 40. A reveal of 0.5 (20) admits the two that start
// before 20, and 0.51 (20.4) admits three. At scale 2 the starts double along with the width, so
// 0.5 still shows two.
TEST_F(FontTest, RevealDrawsTheCharactersThatStartBeforeItsShare) {
  // Four characters 10 wide without spacing: 40 in all.
  auto tight = boxFont(texture.get(), {{L'a', 10}, {L'o', 10}}, 0.0f);
  struct Case {
    float reveal, scale;
    size_t drawn;
  };
  for (const Case &c : {Case{1.0f, 1.0f, 4}, Case{0.5f, 1.0f, 2}, Case{0.51f, 1.0f, 3},
                        Case{0.5f, 2.0f, 2}, Case{0.0f, 1.0f, 0}}) {
    Font::DrawSettings settings;
    settings.reveal = c.reveal;
    settings.scale = math::Vector2(c.scale, c.scale);
    canvas.quads.clear();
    tight->drawString(canvas, L"aaaa", math::Vector2(), settings);
    EXPECT_EQ(canvas.drawn().size(), c.drawn) << c.reveal << " x" << c.scale;
  }
}

// The glyphs come from the narrow font, 3 wide, so the first ends at 3. They are placed by this
// font's advance of 10 and spacing of 1, not by the narrow font's spacing of 5.
TEST_F(FontTest, ABackgroundFontDrawsItsGlyphsAtThisFontsAdvances) {
  auto narrow = boxFont(texture.get(), {{L'a', 3}, {L'b', 3}}, 5.0f);
  Font::DrawSettings settings;
  settings.glyphFont = narrow.get();
  std::vector<RecordedQuad> quads = draw(L"ab", math::Vector2(), settings);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].right, 3.0f);
  EXPECT_FLOAT_EQ(quads[1].left, 11.0f); // 10 + this font's spacing 1
}

// The Y translation runs linearly from 0 at time 0 to 10 at time 1. With the clock at 1 and a
// delay of 0.5 per character, the characters sit at times 1, 0.5 and 0, which lift them 10, 5 and
// 0.
TEST_F(FontTest, AnAnimationMovesEachCharacterFromItsOwnTime) {
  auto *lift = new animation::AnimationDefinition;
  auto *channel = new math::Channel;
  channel->addFrame(new math::FixedFrame(0.0f, math::TWEEN_LINEAR, 0.0f));
  channel->addFrame(new math::FixedFrame(1.0f, math::TWEEN_LINEAR, 10.0f));
  lift->setChannel(animation::AnimationDefinition::TRANSLATION_Y, channel);
  TextAnimation animation;
  animation.setAnimation(lift);
  animation.characterDelay = 0.5f;
  // Keeps the wave from adding to the lift, so only the channel moves the glyphs.
  animation.magnitude = 0.0f; // no wave
  animation.update(1.0f);

  Font::DrawSettings settings;
  settings.animation = &animation;
  std::vector<RecordedQuad> quads = draw(L"aaa", math::Vector2(), settings);
  ASSERT_EQ(quads.size(), 3u);
  // Character i is at time 1 - 0.5 i: lifted 10, 5 and 0.
  EXPECT_FLOAT_EQ(quads[0].bottom, -2.0f + 10.0f);
  EXPECT_FLOAT_EQ(quads[1].bottom, -2.0f + 5.0f);
  EXPECT_FLOAT_EQ(quads[2].bottom, -2.0f);

  // With animate off, the update leaves the clock where the first update put it.
  animation.animate = false;
  animation.update(1.0f);
  EXPECT_FLOAT_EQ(animation.animationTime, 1.0f);
  // The copy holds an animation object of its own, not the same one.
  TextAnimation copy = animation;
  EXPECT_NE(copy.animation(), animation.animation());
}

// waveOffset(x) works out as sin(offset + frequency·x)·magnitude + slope·x. At x = 3 that is
// sin(0.25 + 1.5)·2 + 0.3. The clock and waveSpeed are ignored until animateWave is set; after
// that they add 2 × 3 = 6 to the phase.
TEST_F(FontTest, TheWaveFollowsTheLine) {
  TextAnimation wave;
  wave.frequency = 0.5f;
  wave.magnitude = 2.0f;
  wave.offset = 0.25f;
  wave.slope = 0.1f;
  EXPECT_FLOAT_EQ(wave.waveOffset(3.0f), std::sin(0.25f + 1.5f) * 2.0f + 0.3f);
  wave.animationTime = 2.0f;
  wave.waveSpeed = 3.0f;
  EXPECT_FLOAT_EQ(wave.waveOffset(3.0f), std::sin(0.25f + 1.5f) * 2.0f + 0.3f);
  wave.animateWave = true;
  EXPECT_FLOAT_EQ(wave.waveOffset(3.0f), std::sin(6.0f + 0.25f + 1.5f) * 2.0f + 0.3f);

  // The nested "animation" dictionary is read into an animation definition, which takes its
  // initial rotation of 5.
  quip::Dictionary d;
  d.set(Symbol::intern(L"animateWave"), quip::Token(quip::trueSymbol(), false));
  d.set(Symbol::intern(L"magnitude"), quip::Token(7.0f));
  quip::Dictionary lift;
  lift.set(Symbol::intern(L"initialRotation"), quip::Token(5.0f));
  d.set(Symbol::intern(L"animation"), quip::Token(lift));
  TextAnimation read;
  read.read(d);
  EXPECT_TRUE(read.animateWave);
  EXPECT_FLOAT_EQ(read.magnitude, 7.0f);
  ASSERT_NE(read.animation(), nullptr);
  EXPECT_FLOAT_EQ(read.animation()->initialRotation(), 5.0f);
}

// Far along, where a float clock stops at a 1/30 s step, the wave still
// moves by each step, as smoothly as at its start.
TEST_F(FontTest, FarAlongTheWaveStillMovesByEachStep) {
  // These times are 2^20, 2^31 and 2^32. At 2^32 a float's step is 512, far larger than 1/30. The
  // exact match with a double sum therefore needs the clock to hold more than float precision.
  for (float far : {1048576.0f, 2147483648.0f, 4294967296.0f}) {
    SCOPED_TRACE(far);
    TextAnimation wave;
    wave.animateWave = true;
    wave.animationTime = far;
    double expected = far;
    for (int i = 0; i < 3; ++i) {
      const float before = wave.waveOffset(0.0f);
      wave.update(1.0f / 30);
      expected += 1.0f / 30;
      EXPECT_EQ(wave.animationTime, expected);
      // The sine's step over 1/30 s: at most 1/30 of its magnitude.
      EXPECT_NE(wave.waveOffset(0.0f), before);
      // 0.034 is just above 1/30, which is about 0.0333.
      EXPECT_NEAR(wave.waveOffset(0.0f), before, 0.034f);
    }
  }
}
