/*
 * Tests Image serialisation and bounds, and Box layout, border reading, gradients, event
 * consumption and drawing. Image records are checked by length: a base record, a billboard flag,
 * the billboard's own record when there is one, a flags byte, and a colour only when the colour is
 * not white. Each record is read back into an image that starts with another billboard and colour,
 * and must be consumed to the end. Box tests load settings dictionaries and check the local
 * rectangle, any warnings on standard error and the primitives drawn on a RecordingCanvas.
 */
#include "support/GuiTestSupport.h"

#include "billboard/Billboard2D.h"
#include "file/BufferBinary.h"
#include "gui/Box.h"
#include "gui/Image.h"
#include "support/NullCanvas.h"
#include "support/RecordingCanvas.h"

using namespace guitest;
using framework::InputEvent;
using GUI::Box;
using GUI::Image;

namespace {

using ImageTest = GuiTest;

TEST_F(ImageTest, RecordWritesTheColourOnlyWhenTinted) {
  struct Case {
    const char *name;
    bool billboard;
    math::Color color;
  };
  const Case cases[] = {{"white", false, math::Color(1.0f, 1.0f, 1.0f, 1.0f)},
                        {"tinted", false, math::Color(1.0f, 0.5f, 1.0f, 1.0f)},
                        {"white with billboard", true, math::Color(1.0f, 1.0f, 1.0f, 1.0f)},
                        {"tinted with billboard", true, math::Color(0.0f, 0.0f, 0.0f, 0.5f)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    image.setColor(c.color);
    image.setSnapTranslation(true);
    file::BufferBinary billboardRecord;
    if (c.billboard) {
      auto *billboard = new Billboard2D;
      billboard->size = math::Vector2(8, 6);
      // The billboard is written on its own only to learn its record length for the expected
      // total.
      billboard->writeBinary(database, billboardRecord);
      image.setBillboard(billboard);
      // An 8 by 6 billboard gives bounds centred on the origin.
      EXPECT_EQ(image.localRectangle(), rect(-4, -3, 8, 6));
    }
    file::BufferBinary out;
    image.serialize(out);
    bool tinted = !(c.color == math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    // Base record, hasBillboard, the billboard's record, flags, colour.
    EXPECT_EQ(out.tell(), 9u + 1u + billboardRecord.tell() + 1u + (tinted ? 16u : 0u));

    Image copy;
    // The copy starts with a billboard and green, so deserialising must remove the billboard when
    // none was written. It must also restore white when no colour bytes follow.
    copy.setBillboard(new Billboard2D);
    copy.setColor(math::Color(0.0f, 1.0f, 0.0f, 1.0f));
    out.seek(0);
    copy.deserialize(out);
    EXPECT_EQ(out.tell(), out.size());
    EXPECT_EQ(copy.billboard() != nullptr, c.billboard);
    EXPECT_TRUE(copy.color() == c.color);
    EXPECT_TRUE(copy.snapTranslation());
  }
}

TEST_F(ImageTest, WithoutABillboardItHasEmptyBoundsAndDrawsNothing) {
  Image image;
  EXPECT_EQ(image.localRectangle(), math::Rectangle());
  testing_support::NullCanvas canvas;
  image.draw(canvas);
  // Touching an empty image is allowed, and drawing it pushes no colour.
  image.touch();
  EXPECT_EQ(canvas.colorStackSize(), 0u);
}

using BoxTest = GuiTest;

TEST_F(BoxTest, LocalRectangleIsTheSizeGrownByTheBorder) {
  struct Case {
    const wchar_t *settings;
    math::Rectangle expected;
  };
  // Worked example: a border adds its default width 2 on each side, so 100 by 40 becomes (-52,
  // -22, 104, 44). Uncentred with width 5, it runs from -5 to 105 and -5 to 45.
  const Case cases[] = {
      {L"( size: [ 100 40 ] )", rect(-50, -20, 100, 40)},
      {L"( size: [ 100 40 ] border: true: )", rect(-52, -22, 104, 44)},
      {L"( size: [ 100 40 ] border: true: borderWidth: 5 centered: false: )",
       rect(-5, -5, 110, 50)},
      {L"( size: [ 100 40 ] centered: false: )", rect(0, 0, 100, 40)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.settings)));
    Box box;
    box.load(dictionaryOf(c.settings));
    EXPECT_EQ(box.localRectangle(), c.expected);
  }
}

// "border" is a truth value: any value but the symbol false draws the frame,
// a number too, without a word; a symbol of neither word is said.
TEST_F(BoxTest, BorderIsAnyValueButFalse) {
  quip::Dictionary inner;
  inner.set(Symbol::intern(L"k"), quip::Token(1.0f));
  struct Case {
    const char *label;
    quip::Token value;
    bool border;
  };
  const Case cases[] = {
      {"number 1", quip::Token(1.0f), true},
      {"number 0", quip::Token(0.0f), true},
      {"string", quip::Token(L"false"), true},
      {"array", quip::Token(quip::Array(0), false), true},
      {"dictionary", quip::Token(inner), true},
      {"error", quip::Token(), true},
      {"true", quip::Token(quip::trueSymbol(), false), true},
      {"false", quip::Token(quip::falseSymbol(), false), false},
      {"another symbol", quip::Token(Symbol::intern(L"maybe"), false), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    quip::Dictionary d = dictionaryOf(L"( size: [ 100 40 ] centered: false: )");
    d.set(Symbol::intern(L"border"), c.value);
    Box box;
    // The box starts with the opposite setting, so load has to set the border either way.
    box.setBorder(!c.border);
    testing::internal::CaptureStderr();
    box.load(d);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(box.border(), c.border);
    EXPECT_EQ(box.localRectangle(), c.border ? rect(-2, -2, 104, 44) : rect(0, 0, 100, 40));
    // The box draws within its layout rectangle, so that rectangle is set before drawing.
    box.setLayoutRect(box.localRectangle());
    testing_support::RecordingCanvas canvas;
    box.draw(canvas);
    // The fill, then the frame.
    EXPECT_EQ(canvas.drawn.size(), c.border ? 2u : 1u);
    // Only a symbol that is neither true nor false produces a warning. Every other kind of value
    // is read silently.
    if (c.value.isSymbol() && c.value.symbol() == Symbol::intern(L"maybe")) {
      EXPECT_NE(said.find("border: 'maybe' is neither true nor false; read as true."),
                std::string::npos)
          << said;
    } else {
      EXPECT_EQ(said, "");
    }
  }
}

TEST_F(BoxTest, GradientFollowsColourAndNeedsFourColours) {
  Box box;
  box.load(dictionaryOf(L"( color: [ 1 0 0 1 ] gradient: [ [ 1 0 0 1 ] [ 0 1 0 1 ] [ 0 0 1 1 ] "
                        L"[ 0 0 0 1 ] ] blend: additive: )"));
  EXPECT_TRUE(box.useGradient());
  EXPECT_TRUE(box.gradient(2) == math::Color(0.0f, 0.0f, 1.0f, 1.0f));
  // The additive blend reads back as 3 here.
  EXPECT_EQ(box.blend(), 3);
  box.load(dictionaryOf(L"( color: [ 0 1 0 1 ] )"));
  EXPECT_FALSE(box.useGradient());
  // Fewer than four colours, or a corner that is no colour: ignored.
  box.load(dictionaryOf(L"( gradient: [ [ 1 1 1 1 ] [ 0 0 0 1 ] [ 0 0 0 1 ] ] blend: glow: )"));
  box.load(dictionaryOf(L"( gradient: [ [ 1 1 1 1 ] [ 0 0 0 1 ] [ 0 0 0 1 ] 7 ] )"));
  EXPECT_FALSE(box.useGradient());
  // The earlier gradient's colours remain, even though useGradient is off.
  EXPECT_TRUE(box.gradient(2) == math::Color(0.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_EQ(box.blend(), 6);
}

TEST_F(BoxTest, ConsumesAPressItsReleaseAndTheMovesBetween) {
  GUI::Page *page = shownPage();
  auto *box = new Box;
  box->load(dictionaryOf(L"( size: [ 100 40 ] centered: false: consumeEvents: true: )"));
  page->addChild(box);
  box->callNativeMethod(Symbol::intern(L"applyLayout"));
  EXPECT_FALSE(page->handleEvent(pointer(InputEvent::POINTER_MOTION, 10, 10)));
  // The press on the box is consumed, and so are the moves and the release that follow, even away
  // from the box.
  EXPECT_TRUE(page->handleEvent(pointer(InputEvent::BUTTON_DOWN, 10, 10)));
  EXPECT_TRUE(page->handleEvent(pointer(InputEvent::POINTER_MOTION, 200, 200)));
  EXPECT_TRUE(page->handleEvent(pointer(InputEvent::BUTTON_UP, 200, 200)));
  EXPECT_FALSE(box->pressed());
  // With no press held, a move over the box and a press off it are not consumed.
  EXPECT_FALSE(page->handleEvent(pointer(InputEvent::POINTER_MOTION, 10, 10)));
  EXPECT_FALSE(page->handleEvent(pointer(InputEvent::BUTTON_DOWN, 200, 200)));
  // A release on it without a press is still the box's.
  EXPECT_TRUE(page->handleEvent(pointer(InputEvent::BUTTON_UP, 10, 10)));

  // Once consumeEvents is off, neither a press nor a release on the box is consumed.
  box->setConsumeEvents(false);
  EXPECT_FALSE(page->handleEvent(pointer(InputEvent::BUTTON_DOWN, 10, 10)));
  EXPECT_FALSE(page->handleEvent(pointer(InputEvent::BUTTON_UP, 10, 10)));
}

// Shadow, fill, then the frame as one strip inside the layout rectangle:
// light at the top and left rims when the border is up, dark when it is down.
TEST_F(BoxTest, DrawsShadowFillThenFrame) {
  for (bool up : {true, false}) {
    SCOPED_TRACE(up ? "up" : "down");
    Box box;
    box.load(dictionaryOf(L"( size: [ 100 40 ] centered: false: border: true: "
                          L"dropShadow: ( enabled: true: ) gradient: [ [ 1 0 0 1 ] [ 0 1 0 1 ] "
                          L"[ 0 0 1 1 ] [ 0 0 0 1 ] ] borderColorLight: [ 1 1 1 1 ] )"));
    box.setBorderUp(up);
    // 104 by 44 is the 100 by 40 size plus the 2-pixel border on each side.
    box.setLayoutRect(rect(0, 0, 104, 44));
    testing_support::RecordingCanvas canvas;
    box.draw(canvas);
    ASSERT_EQ(canvas.drawn.size(), 3u);
    const testing_support::DrawnPrimitive &shadow = canvas.drawn[0];
    // The shadow is offset by (4, -4) from the fill.
    EXPECT_EQ(shadow.placed(1).x, 4.0f);
    EXPECT_EQ(shadow.placed(1).y, -4.0f);
    EXPECT_EQ(shadow.color(0), math::PackedColor(0, 0, 0, 76));
    const testing_support::DrawnPrimitive &fill = canvas.drawn[1];
    EXPECT_EQ(fill.placed(1).x, 0.0f);
    EXPECT_EQ(fill.color(0), math::PackedColor(255, 0, 0, 255));
    EXPECT_EQ(fill.color(3), math::PackedColor(0, 0, 0, 255));
    const testing_support::DrawnPrimitive &frame = canvas.drawn[2];
    ASSERT_EQ(frame.vertexCount(), 16);
    // The top edge's outer and inner left corners.
    EXPECT_EQ(frame.placed(0).y, 44.0f);
    EXPECT_EQ(frame.placed(1).y, 42.0f);
    math::PackedColor light(255, 255, 255, 255), medium(191, 191, 191, 255), dark(51, 51, 51, 255);
    EXPECT_EQ(frame.color(0), up ? light : dark);
    EXPECT_EQ(frame.color(1), medium);
    // The outer bottom-right corner.
    EXPECT_EQ(frame.color(6), up ? dark : light);
  }
}

} // namespace
