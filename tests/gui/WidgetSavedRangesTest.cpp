// The floats of the widgets' saved state, as a saved page holds them: each
// within the range a page leaves it in is taken, plays (the widget updates
// for seconds, every value a number) and is written back; one beyond it, or
// not a number, is refused with its field named; an angle is taken modulo a
// turn.

#include "support/GuiTestSupport.h"
#include "support/SavedFieldPlaces.h"
#include "support/SavedWidgetFields.h"
#include "support/TestFonts.h"
#include "support/TestSkeletons.h"

#include "billboard/Billboard2D.h"
#include "billboard/Billboard2DManager.h"
#include "file/BufferBinary.h"
#include "file/Database.h"
#include "framework/BillboardAssets.h"
#include "gui/AnimatedContainer.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/RadioButton.h"
#include "gui/RichTextWidget.h"
#include "gui/SkeletonWidget.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "video/RenderKeywords.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace guitest;

namespace {

using Make = std::function<GUI::Widget *()>;
using Read = std::function<double(GUI::Widget &)>;

// Fixture for the saved-state tests: it registers a skeleton "fade" in the test database beside
// the test fonts, so the widget makers below can name it and the fonts they use.
class WidgetSavedRangesTest : public GuiTest {
protected:
  WidgetSavedRangesTest() {
    // A single channel taking the alpha from 1 at time 0 to 0 at time 4, so the times the makers
    // set (0.5 and 1.5) fall inside the animation.
    skeletons.add(L"fade", dictionaryOf(L"( root: ( name: n: animation: ( channels: ( colorA: "
                                        L"( frames: [ ( time: 0 value: 1 ) ( time: 4 value: 0 ) "
                                        L"] ) ) ) ) )"));
  }

  TestFonts fonts{database};
  TestSkeletons skeletons{database};
};

// Every float each kind writes, set away from its default.
GUI::Widget *animatedContainer() {
  auto *c = new GUI::AnimatedContainer;
  // Playing "fade" and advancing 0.5 s leaves the container with a running clock, so its time,
  // speed and shown-time floats are written for the cases to overwrite.
  c->playAndHide(SYM(L"fade"), 2.0f);
  c->update(0.5f);
  return c;
}

GUI::Widget *skeletonWidget() {
  auto *w = new GUI::SkeletonWidget;
  // The time, offset, scale, rotation and colour set here are the floats the cases locate by name
  // and overwrite; "fade" comes from the fixture.
  w->setSkeleton(SYM(L"fade"));
  w->setAnimate(true);
  w->setAnimationTime(1.5f);
  w->setAnimationOffset(-0.5f);
  w->setScale(math::Vector2(2, 3));
  w->setRotation(45);
  w->setColor(math::Color(1.0f, 0.5f, 0.25f, 1.0f));
  return w;
}

GUI::Widget *image() {
  auto *i = new GUI::Image;
  // Each billboard float the cases name is given a value: size, colour, scale, rotation, a texture
  // corner, origin and position, with centered false.
  auto *billboard = new Billboard2D;
  billboard->size = math::Vector2(8, 6);
  billboard->initialColor = math::Color(1.0f, 0.5f, 0.5f, 1.0f);
  billboard->initialScale = math::Vector2(2, 2);
  billboard->initialRotation = 30;
  billboard->texCoords[2] = math::Vector2(2, 2);
  billboard->centered = false;
  billboard->storedOrigin = math::Vector2(3, 4);
  billboard->position = math::Vector2(5, 6);
  i->setBillboard(billboard);
  i->setColor(math::Color(0.5f, 0.5f, 0.5f, 1.0f));
  return i;
}

GUI::Widget *label() {
  // The format sets each float field the cases name (scale, colour, alignment, background and
  // shadow offsets and colours, underline, strikeout, fixed advance), with the font "fontSystem".
  auto *l = new GUI::Label;
  l->setPosition(math::Vector2(3, 4));
  l->setText(String(L"Hi"));
  text::TextFormat &f = l->text().format();
  f.setFont(SYM(L"fontSystem"));
  f.scale = math::Vector2(2, 1);
  f.color = math::Color(1.0f, 0.0f, 0.0f, 1.0f);
  f.alignment = math::Vector2(0, 1);
  f.backgroundPosition = math::Vector2(1, 1);
  f.backgroundColor = math::Color(0.0f, 1.0f, 0.0f, 1.0f);
  f.dropShadowPosition = math::Vector2(1, -1);
  f.dropShadowColor = math::Color(0.0f, 0.0f, 0.0f, 0.5f);
  f.underline = 1.5f;
  f.underlineColor = math::Color(1.0f, 1.0f, 0.0f, 1.0f);
  f.strikeout = 1.0f;
  f.fixedWidth = true;
  f.fixedAdvance = 9.0f;
  return l;
}

GUI::Widget *richText() {
  // The rich text carries its own wrap width and line spacing beside its format's scale.
  auto *w = new GUI::RichTextWidget;
  w->richText().setText(String(L"a b c"));
  w->richText().setWidth(50);
  w->richText().setLineSpacing(2);
  w->richText().format().scale = math::Vector2(2, 2);
  return w;
}

GUI::Widget *namedImage() {
  GUI::Widget *w = image();
  // A name changes how refusals name the widget: "the image "logo"'s" in place of "an image's".
  w->setName(SYM(L"logo"));
  return w;
}

GUI::Widget *namedLabel() {
  GUI::Widget *w = label();
  w->setName(SYM(L"score"));
  return w;
}

// A bare widget carries only the base widget fields, its position and visible flag among them.
GUI::Widget *plain() { return new GUI::Widget; }

GUI::Widget *namedPlain() {
  auto *w = new GUI::Widget;
  w->setName(SYM(L"ok"));
  return w;
}

// One float to overwrite: field is the name the noting buffer gives it and the start of its
// refusal text, nth picks which float of that field (0 for x, 1 for y, 3 for a colour's fourth),
// and value is written in its place.
struct Case {
  const char *what;
  Make make;
  const wchar_t *field;
  uint32_t nth;
  float value;
  // Null: refused.
  Read read;
  // Compared with read's result only when not 0, so a case with the taken reader checks only that
  // the value is accepted and plays.
  double expected;
};

// The readers cast without checking, so each is paired only with cases whose maker builds that
// kind.
double containerTime(GUI::Widget &w) { return static_cast<GUI::AnimatedContainer &>(w).time(); }
double skeletonTime(GUI::Widget &w) {
  return static_cast<GUI::SkeletonWidget &>(w).animationTime();
}
double skeletonRotation(GUI::Widget &w) { return static_cast<GUI::SkeletonWidget &>(w).rotation(); }
double billboardRotation(GUI::Widget &w) {
  return static_cast<GUI::Image &>(w).billboard()->initialRotation;
}

} // namespace

TEST_F(WidgetSavedRangesTest, EachSavedFloatIsTakenWithinItsRangeAndRefusedByNameBeyond) {
  // largest and nan are refused wherever these cases write them.
  const float largest = std::numeric_limits<float>::max(), nan = std::nanf("");
  // clock is 2^32 s; pastClock is the next float above it, the smallest value past the limit.
  const float clock = 4294967296.0f, pastClock = std::nextafter(clock, INFINITY);
  // pixels (2^20) is used only through pastPixels, for the fixed advance.
  const float pixels = 1048576.0f, pastPixels = std::nextafter(pixels, INFINITY);
  // A few of the larger window's sides, and as many times the smaller
  // window a widget may be scaled to.
  const float place = 2560.0f, pastPlace = std::nextafter(place, INFINITY);
  // pastScale is the next float above the scale bound of 8.
  const float scale = 8.0f, pastScale = std::nextafter(scale, INFINITY);
  // For cases where the value need only be accepted: returning 0 with an expected of 0 skips the
  // value check.
  const Read taken = [](GUI::Widget &) { return 0.0; };
  // Each field is tried at its bound, just past it in both directions where it has two, far past
  // it and as not a number. Angles come back modulo 360: 450 reads as 90 and -90 as 270. A
  // container's speed takes -64 but not 65, and its shown time takes one frame (-1/30) below zero
  // but not a second; a skeleton widget's time refuses anything below zero.
  const Case cases[] = {
      {"a position at the edge", plain, L"a widget's position", 0, -place,
       [](GUI::Widget &w) { return double(w.position().x); }, -place},
      {"a position down at the edge", plain, L"a widget's position", 1, place,
       [](GUI::Widget &w) { return double(w.position().y); }, place},
      {"a position past it", plain, L"a widget's position", 1, pastPlace, nullptr, 0},
      {"a position past it the other way", plain, L"a widget's position", 0, -pastPlace, nullptr,
       0},
      {"a position a million pixels off", plain, L"a widget's position", 0, 1e6f, nullptr, 0},
      {"a named widget's position past it", namedPlain, L"the widget \"ok\"'s position", 0,
       pastPlace, nullptr, 0},
      {"a position not a number", plain, L"a widget's position", 0, nan, nullptr, 0},
      {"a container's time at the clock's limit", animatedContainer,
       L"an animated container's time", 0, clock, containerTime, clock},
      {"a container's time run back as long", animatedContainer, L"an animated container's time", 0,
       -clock, containerTime, -clock},
      {"a container's time at the largest float", animatedContainer,
       L"an animated container's time", 0, largest, nullptr, 0},
      {"a container's time past the clock", animatedContainer, L"an animated container's time", 0,
       pastClock, nullptr, 0},
      {"a container's fastest speed", animatedContainer, L"an animated container's speed", 0,
       -64.0f, taken, 0},
      {"a container's speed past it", animatedContainer, L"an animated container's speed", 0, 65.0f,
       nullptr, 0},
      {"a container shown a frame past its end", animatedContainer,
       L"an animated container's time shown", 0, -1.0f / 30, taken, 0},
      {"a container shown for the clock's limit", animatedContainer,
       L"an animated container's time shown", 0, clock, taken, 0},
      {"a container shown a second past its end", animatedContainer,
       L"an animated container's time shown", 0, -1.0f, nullptr, 0},
      {"a skeleton widget's time at the clock's limit", skeletonWidget, L"a skeleton widget's time",
       0, clock, skeletonTime, clock},
      {"a skeleton widget's time at the largest float", skeletonWidget, L"a skeleton widget's time",
       0, largest, nullptr, 0},
      {"a skeleton widget's time below zero", skeletonWidget, L"a skeleton widget's time", 0, -1.0f,
       nullptr, 0},
      {"a skeleton widget's offset past the clock", skeletonWidget,
       L"a skeleton widget's time offset", 0, -largest, nullptr, 0},
      {"a skeleton widget's largest scale", skeletonWidget, L"a skeleton widget's scale", 1, -scale,
       taken, 0},
      {"a skeleton widget's largest scale the other way", skeletonWidget,
       L"a skeleton widget's scale", 0, scale, taken, 0},
      {"a skeleton widget's scale past it", skeletonWidget, L"a skeleton widget's scale", 0,
       pastScale, nullptr, 0},
      {"a skeleton widget's scale past it the other way", skeletonWidget,
       L"a skeleton widget's scale", 1, -pastScale, nullptr, 0},
      {"a skeleton widget's scale of a million", skeletonWidget, L"a skeleton widget's scale", 0,
       1e6f, nullptr, 0},
      {"a skeleton widget turned past a turn", skeletonWidget, L"a skeleton widget's rotation", 0,
       450.0f, skeletonRotation, 90.0},
      {"a skeleton widget turned not a number", skeletonWidget, L"a skeleton widget's rotation", 0,
       nan, nullptr, 0},
      {"a skeleton widget's colour past 1", skeletonWidget, L"a skeleton widget's colour", 3, 1.5f,
       nullptr, 0},
      {"an image's colour at 0", image, L"an image's colour", 0, 0.0f, taken, 0},
      {"an image's colour below 0", image, L"an image's colour", 0, -0.5f, nullptr, 0},
      {"a billboard's size below 0", image, L"an image's billboard's size", 0, -1.0f, nullptr, 0},
      {"a billboard's largest size", image, L"an image's billboard's size", 1, place, taken, 0},
      {"a billboard's size past it", image, L"an image's billboard's size", 0, pastPlace, nullptr,
       0},
      {"a billboard's size of a million", image, L"an image's billboard's size", 1, 1e6f, nullptr,
       0},
      {"a named image's billboard's size past it", namedImage,
       L"the image \"logo\"'s billboard's size", 0, pastPlace, nullptr, 0},
      {"a billboard's colour past 1", image, L"an image's billboard's colour", 2, 2.0f, nullptr, 0},
      {"a billboard's largest scale", image, L"an image's billboard's scale", 0, -scale, taken, 0},
      {"a billboard's largest scale the other way", image, L"an image's billboard's scale", 1,
       scale, taken, 0},
      {"a billboard's scale past it", image, L"an image's billboard's scale", 1, pastScale, nullptr,
       0},
      {"a billboard's scale past it the other way", image, L"an image's billboard's scale", 0,
       -pastScale, nullptr, 0},
      {"a billboard's scale of a million", image, L"an image's billboard's scale", 0, 1e6f, nullptr,
       0},
      {"a billboard turned back", image, L"an image's billboard's rotation", 0, -90.0f,
       billboardRotation, 270.0},
      {"a billboard's texture corner far off", image, L"an image's billboard's texture corner", 5,
       1e5f, nullptr, 0},
      {"a billboard's origin at the edge", image, L"an image's billboard's origin", 0, -place,
       taken, 0},
      {"a billboard's origin past it", image, L"an image's billboard's origin", 0, pastPlace,
       nullptr, 0},
      {"a billboard's origin a million pixels off", image, L"an image's billboard's origin", 1,
       1e6f, nullptr, 0},
      {"a billboard's position at the edge", image, L"an image's billboard's position", 1, -place,
       taken, 0},
      {"a billboard's position past it", image, L"an image's billboard's position", 1, -pastPlace,
       nullptr, 0},
      {"a billboard's position past it the other way", image, L"an image's billboard's position", 0,
       pastPlace, nullptr, 0},
      {"a billboard's position a million pixels off", image, L"an image's billboard's position", 0,
       1e6f, nullptr, 0},
      {"a text's largest scale", label, L"a label's text's scale", 0, scale, taken, 0},
      {"a text's largest scale the other way", label, L"a label's text's scale", 1, -scale, taken,
       0},
      {"a text's scale past it", label, L"a label's text's scale", 0, pastScale, nullptr, 0},
      {"a text's scale past it the other way", label, L"a label's text's scale", 1, -pastScale,
       nullptr, 0},
      {"a text's scale of a million", label, L"a label's text's scale", 0, 1e6f, nullptr, 0},
      {"a text's scale at the largest float", label, L"a label's text's scale", 0, largest, nullptr,
       0},
      {"a named label's text scale past it", namedLabel, L"the label \"score\"'s text's scale", 1,
       pastScale, nullptr, 0},
      {"a text's colour not a number", label, L"a label's text's colour", 0, nan, nullptr, 0},
      {"a text's alignment far off", label, L"a label's text's alignment", 1, 17.0f, nullptr, 0},
      {"a text's background offset at the edge", label, L"a label's text's background offset", 0,
       place, taken, 0},
      {"a text's background offset past it", label, L"a label's text's background offset", 1,
       -pastPlace, nullptr, 0},
      {"a text's background offset a million pixels off", label,
       L"a label's text's background offset", 0, 1e6f, nullptr, 0},
      {"a text's background colour below 0", label, L"a label's text's background colour", 1, -1.0f,
       nullptr, 0},
      {"a text's shadow at the edge", label, L"a label's text's drop shadow offset", 1, -place,
       taken, 0},
      {"a text's shadow past it", label, L"a label's text's drop shadow offset", 0, pastPlace,
       nullptr, 0},
      {"a text's shadow a million pixels off", label, L"a label's text's drop shadow offset", 1,
       -1e6f, nullptr, 0},
      {"a text's shadow colour past 1", label, L"a label's text's drop shadow colour", 3, 1.25f,
       nullptr, 0},
      {"a text's underline past the extent", label, L"a label's text's underline", 0, largest,
       nullptr, 0},
      {"a text's underline colour past 1", label, L"a label's text's underline colour", 0, 3.0f,
       nullptr, 0},
      {"a text's strikeout past the extent", label, L"a label's text's strikeout", 0, -largest,
       nullptr, 0},
      {"a text's fixed advance past the extent", label, L"a label's text's fixed advance", 0,
       pastPixels, nullptr, 0},
      {"a rich text's wrap width below 0", richText, L"a rich text widget's text's wrap width", 0,
       -1.0f, nullptr, 0},
      {"a rich text's widest wrap", richText, L"a rich text widget's text's wrap width", 0, place,
       taken, 0},
      {"a rich text's wrap past it", richText, L"a rich text widget's text's wrap width", 0,
       pastPlace, nullptr, 0},
      {"a rich text's wrap a million pixels wide", richText,
       L"a rich text widget's text's wrap width", 0, 1e6f, nullptr, 0},
      {"a rich text's format scale past it", richText, L"a rich text widget's text's scale", 0,
       pastScale, nullptr, 0},
      {"a rich text's line spacing past the extent", richText,
       L"a rich text widget's text's line spacing", 0, largest, nullptr, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<GUI::Widget> made(c.make());
    file::BufferBinary out;
    // The bytes of a freshly made widget are the base every case edits.
    made->serialize(out);
    const std::string written = savedtest::bytesOf(out);

    savedtest::NotingBuffer places;
    // Reading a second widget from a NotingBuffer holding the same bytes notes where each named
    // field lies, so a float is found by name and index rather than by a fixed offset.
    savedtest::fill(places, written);
    std::unique_ptr<GUI::Widget> noted(c.make());
    noted->deserialize(places);
    // The unedited bytes must read to the end; otherwise the noted places would not match the
    // record.
    ASSERT_FALSE(places.overrun());
    uint32_t at = 0;
    // at receives the byte offset of the nth float of the field.
    ASSERT_TRUE(places.placeOf(c.field, c.nth, at));

    file::BufferBinary in;
    // withFloat returns the bytes with the float at offset at replaced by c.value.
    savedtest::fill(in, savedtest::withFloat(written, at, c.value));
    std::unique_ptr<GUI::Widget> read(c.make());
    // The refusal is global state, cleared so what is checked comes from this read alone.
    file::clearSavedRefusal();
    // The captured stderr is discarded, keeping the refusal messages out of the test output.
    testing::internal::CaptureStderr();
    read->deserialize(in);
    testing::internal::GetCapturedStderr();
    if (!c.read) {
      // A refusal shows as an overrun of the buffer, and its text begins with the field's name,
      // including the widget's name when it has one.
      EXPECT_TRUE(in.overrun());
      EXPECT_TRUE(file::savedRefusal().startsWith(c.field))
          << savedtest::utf8(file::savedRefusal());
      continue;
    }
    // A taken value must read without overrun; the refusal text, if any, is printed to explain a
    // failure.
    ASSERT_FALSE(in.overrun()) << savedtest::utf8(file::savedRefusal());
    if (c.expected != 0.0) {
      EXPECT_EQ(c.read(*read), c.expected);
    }
    // Seconds of frames, then written back and taken again.
    for (int i = 0; i < 90; ++i)
      read->update(1.0f / 30);
    // After 90 frames of 1/30 s, three seconds of play, what the widget holds must write and read
    // back whole.
    file::BufferBinary back;
    read->serialize(back);
    // Rewound so the next read starts at the first byte just written.
    back.seek(0);
    std::unique_ptr<GUI::Widget> again(c.make());
    again->deserialize(back);
    EXPECT_FALSE(back.overrun()) << savedtest::utf8(file::savedRefusal());
    // No bytes may be left: the reader takes exactly what the writer wrote.
    EXPECT_EQ(back.bytesRemaining(), 0u);
  }
}

// What a widget holds beyond the bounds a saved game takes is written at
// them, so that the game it saves is taken back: a place or a size a million
// pixels off, a scale of a hundred.
TEST_F(WidgetSavedRangesTest, WhatAWidgetHoldsBeyondItsBoundsIsWrittenAtThem) {
  // set puts a value beyond the bound on the widget; read and expected give what a widget read
  // back from its record holds.
  struct Case {
    const char *what;
    Make make;
    std::function<void(GUI::Widget &)> set;
    Read read;
    double expected;
  };
  using Image = GUI::Image;
  using Label = GUI::Label;
  using Rich = GUI::RichTextWidget;
  // The two accessors capture nothing; the case lambdas capture them by reference and are used
  // only within this test.
  auto billboard = [](GUI::Widget &w) { return static_cast<Image &>(w).billboard(); };
  auto format = [](GUI::Widget &w) -> text::TextFormat & {
    return static_cast<Label &>(w).text().format();
  };
  // Each value is held at its bound when written: 1e6 and -1e6 become 2560 and -2560, and a scale
  // of -100 or 100 becomes -8 or 8.
  const Case cases[] = {
      {"a widget's position", plain,
       [](GUI::Widget &w) {
         w.setPosition({1e6f, 0});
       },
       [](GUI::Widget &w) { return double(w.position().x); }, 2560},
      {"a billboard's size", image, [&](GUI::Widget &w) { billboard(w)->size.y = 1e6f; },
       [&](GUI::Widget &w) { return double(billboard(w)->size.y); }, 2560},
      {"a billboard's scale", image, [&](GUI::Widget &w) { billboard(w)->initialScale.x = -100; },
       [&](GUI::Widget &w) { return double(billboard(w)->initialScale.x); }, -8},
      {"a billboard's position", image, [&](GUI::Widget &w) { billboard(w)->position.x = -1e6f; },
       [&](GUI::Widget &w) { return double(billboard(w)->position.x); }, -2560},
      {"a billboard's origin", image, [&](GUI::Widget &w) { billboard(w)->storedOrigin.y = 1e6f; },
       [&](GUI::Widget &w) { return double(billboard(w)->storedOrigin.y); }, 2560},
      {"a text's scale", label, [&](GUI::Widget &w) { format(w).scale.y = 100; },
       [&](GUI::Widget &w) { return double(format(w).scale.y); }, 8},
      {"a text's background offset", label,
       [&](GUI::Widget &w) { format(w).backgroundPosition.x = -1e6f; },
       [&](GUI::Widget &w) { return double(format(w).backgroundPosition.x); }, -2560},
      {"a text's drop shadow offset", label,
       [&](GUI::Widget &w) { format(w).dropShadowPosition.y = 1e6f; },
       [&](GUI::Widget &w) { return double(format(w).dropShadowPosition.y); }, 2560},
      {"a rich text's wrap width", richText,
       [](GUI::Widget &w) { static_cast<Rich &>(w).richText().setWidth(1e6f); },
       [](GUI::Widget &w) { return double(static_cast<Rich &>(w).richText().width()); }, 2560},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<GUI::Widget> made(c.make());
    // Set before serialize, so the writer sees the out-of-range value.
    c.set(*made);
    file::BufferBinary out;
    made->serialize(out);
    // The same buffer is rewound and read, with no edit in between.
    out.seek(0);
    std::unique_ptr<GUI::Widget> read(c.make());
    file::clearSavedRefusal();
    read->deserialize(out);
    ASSERT_FALSE(out.overrun()) << savedtest::utf8(file::savedRefusal());
    EXPECT_EQ(out.bytesRemaining(), 0u);
    // The read widget holds the bound, not the value set.
    EXPECT_EQ(c.read(*read), c.expected);
  }
}

// A widget's clock far along: 2^32 s is taken and every frame still moves
// it by its step (the largest float is refused above).
TEST_F(WidgetSavedRangesTest, AClockTakenAtTheLimitStillMovesEveryFrame) {
  // 2^32 s, the clock's limit taken in the first test.
  const float clock = 4294967296.0f;
  struct Case {
    const char *what;
    Make make;
    const wchar_t *field;
    Read read;
  };
  const Case cases[] = {
      {"an animated container", animatedContainer, L"an animated container's time", containerTime},
      {"a skeleton widget", skeletonWidget, L"a skeleton widget's time", skeletonTime},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<GUI::Widget> made(c.make());
    file::BufferBinary out;
    made->serialize(out);
    savedtest::NotingBuffer places;
    savedtest::fill(places, savedtest::bytesOf(out));
    // The temporary widget is read only for the places it notes and is destroyed at the end of the
    // statement.
    std::unique_ptr<GUI::Widget>(c.make())->deserialize(places);
    uint32_t at = 0;
    ASSERT_TRUE(places.placeOf(c.field, 0, at));
    file::BufferBinary in;
    // The container's or skeleton widget's time is overwritten with 2^32.
    savedtest::fill(in, savedtest::withFloat(savedtest::bytesOf(out), at, clock));
    std::unique_ptr<GUI::Widget> read(c.make());
    read->deserialize(in);
    ASSERT_FALSE(in.overrun());
    const double before = c.read(*read);
    read->update(1.0f / 30);
    // At 2^32 adjacent floats are 512 apart, so a single-precision sum with 1/30 would round back
    // to the same value; the check requires one frame's step to show in the time read.
    EXPECT_NE(c.read(*read), before);
  }
}

namespace {

// A radio button as constructed, the base of the byte cases.
GUI::Widget *radioButton() { return new GUI::RadioButton; }

// An image whose billboard differs from the default in nothing: its record
// is the prototype flag, an empty texture name, then its field codes.
GUI::Widget *plainImage() {
  auto *i = new GUI::Image;
  i->setBillboard(new Billboard2D);
  return i;
}

GUI::Widget *namedRichText() {
  GUI::Widget *w = richText();
  w->setName(SYM(L"words"));
  // Underline, strikeout and fixed advance are given values so the spacing test has them to locate
  // and overwrite in the rich text's format.
  auto &format = static_cast<GUI::RichTextWidget *>(w)->richText().format();
  format.underline = 1.0f;
  format.strikeout = 2.0f;
  format.fixedWidth = true;
  format.fixedAdvance = 7.0f;
  return w;
}

// Unchecked casts, for widgets from label-based and rich-text makers only.
text::TextFormat &labelFormat(GUI::Widget &w) {
  return static_cast<GUI::Label &>(w).text().format();
}

text::RichText &richTextOf(GUI::Widget &w) {
  return static_cast<GUI::RichTextWidget &>(w).richText();
}

} // namespace

// A whole-number field of a widget's record holding what no writer gives
// (a flag that is neither 0 nor 1, a state past the last, a name of a width
// no name has, a billboard's field code that none has) is refused naming the
// field and the byte, so that the page it lies in is refused by name.
TEST_F(WidgetSavedRangesTest, AByteNoWriterGivesIsRefusedNamingItsField) {
  // said is the whole refusal text expected, compared exactly.
  struct Case {
    const char *what;
    Make make;
    // The field noted, and how far past its place the byte lies.
    const wchar_t *field;
    uint32_t past;
    uint8_t byte;
    std::string said;
  };
  // The billboard's field code is reached as 3 bytes past the noted billboard flag of an image
  // whose billboard is all default; every other case edits the noted byte itself.
  const Case cases[] = {
      {"a visible flag of 2", plain, L"a widget's visible flag", 0, 2,
       "a widget's visible flag is 2, neither 0 nor 1"},
      {"a named widget's visible flag of 255", namedPlain, L"the widget \"ok\"'s visible flag", 0,
       255, "the widget \"ok\"'s visible flag is 255, neither 0 nor 1"},
      {"an image's billboard flag of 2", image, L"an image's billboard flag", 0, 2,
       "an image's billboard flag is 2, neither 0 nor 1"},
      {"a billboard's field code none has", plainImage, L"an image's billboard flag", 3, 77,
       "an image's billboard's field code is 77, none a billboard has (unknown field code)"},
      {"a container's timed-show flag of 2", animatedContainer,
       L"an animated container's timed-show flag", 0, 2,
       "an animated container's timed-show flag is 2, neither 0 nor 1"},
      {"a skeleton's name of width 5", skeletonWidget, L"a skeleton widget's skeleton", 0, 5,
       "a skeleton widget's skeleton has the width byte 5, none a name has (0 to 2)"},
      {"a radio button's state past its last", radioButton, L"a radio button's state", 0, 3,
       "a radio button's state is 3, past its last, 2"},
      {"a radio button's activated flag of 2", radioButton, L"a radio button's activated flag", 0,
       2, "a radio button's activated flag is 2, neither 0 nor 1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<GUI::Widget> made(c.make());
    file::BufferBinary out;
    made->serialize(out);
    std::string written = savedtest::bytesOf(out);

    savedtest::NotingBuffer places;
    savedtest::fill(places, written);
    std::unique_ptr<GUI::Widget> noted(c.make());
    file::clearSavedRefusal();
    noted->deserialize(places);
    ASSERT_FALSE(places.overrun()) << savedtest::utf8(file::savedRefusal());
    uint32_t at = 0;
    // The byte to overwrite is the field's noted place plus past.
    ASSERT_TRUE(places.placeOf(c.field, 0, at));
    // The edited byte must lie within the written record.
    ASSERT_LT(at + c.past, written.size());
    written[at + c.past] = char(c.byte);

    file::BufferBinary in;
    savedtest::fill(in, written);
    std::unique_ptr<GUI::Widget> read(c.make());
    file::clearSavedRefusal();
    testing::internal::CaptureStderr();
    read->deserialize(in);
    testing::internal::GetCapturedStderr();
    // The edited record is refused as an overrun, and its refusal must match said word for word.
    EXPECT_TRUE(in.overrun());
    EXPECT_EQ(savedtest::utf8(file::savedRefusal()), c.said);
  }
}

// A text's spacings (the width of the line under it and of the one through
// it, its fixed advance from letter to letter, a rich text's gap between its
// lines) are taken within twice the game's tallest letters either way and
// refused by name beyond: a line a million pixels thick would black the card
// out, letters a million pixels apart leave it. What a text holds beyond
// them is written at them, and taken back.
TEST_F(WidgetSavedRangesTest, ATextsSpacingsAreTakenWithinTwiceTheTallestLettersAndRefusedBeyond) {
  // savedSpacingExtent is the spacing bound; it must be 64 for the range in outside to match.
  const float bound = float(GUI::Widget::savedSpacingExtent);
  ASSERT_EQ(bound, 64.0f);
  // The next float above 64, the smallest value the reader refuses.
  const float past = std::nextafter(bound, INFINITY);
  using Field = std::function<float &(GUI::Widget &)>;
  // value returns a reference, so the same accessor reads a widget's spacing and sets it before
  // writing.
  struct Spacing {
    const char *what;
    Make make;
    const wchar_t *field;
    Field value;
  };
  const Spacing spacings[] = {
      {"a label's underline", namedLabel, L"the label \"score\"'s text's underline",
       [](GUI::Widget &w) -> float & { return labelFormat(w).underline; }},
      {"a label's strikeout", namedLabel, L"the label \"score\"'s text's strikeout",
       [](GUI::Widget &w) -> float & { return labelFormat(w).strikeout; }},
      {"a label's fixed advance", namedLabel, L"the label \"score\"'s text's fixed advance",
       [](GUI::Widget &w) -> float & { return labelFormat(w).fixedAdvance; }},
      {"a rich text's underline", namedRichText,
       L"the rich text widget \"words\"'s text's underline",
       [](GUI::Widget &w) -> float & { return richTextOf(w).format().underline; }},
      {"a rich text's strikeout", namedRichText,
       L"the rich text widget \"words\"'s text's strikeout",
       [](GUI::Widget &w) -> float & { return richTextOf(w).format().strikeout; }},
      {"a rich text's fixed advance", namedRichText,
       L"the rich text widget \"words\"'s text's fixed advance",
       [](GUI::Widget &w) -> float & { return richTextOf(w).format().fixedAdvance; }},
  };
  struct Value {
    const char *what;
    float value;
    bool taken;
  };
  // ±64 are taken; just past them and about a million either way are refused.
  const Value values[] = {
      {"at the bound", bound, true},           {"at the bound the other way", -bound, true},
      {"just past it", past, false},           {"just past it the other way", -past, false},
      {"a million pixels", 1048576.0f, false}, {"a million pixels the other way", -1e6f, false},
  };
  const std::string outside = "outside the -64 to 64 that play leaves it in";
  // Builds a widget, applies set, and returns the bytes it writes.
  auto written = [](const Make &make, const std::function<void(GUI::Widget &)> &set) {
    std::unique_ptr<GUI::Widget> made(make());
    set(*made);
    file::BufferBinary out;
    made->serialize(out);
    return savedtest::bytesOf(out);
  };
  // The reader: each spacing at, just past and far past its bound.
  auto tryValue = [&](const char *what, const Make &make, const std::string &bytes,
                      const wchar_t *field, const Value &v,
                      const std::function<float(GUI::Widget &)> &read) {
    SCOPED_TRACE(std::string(what) + " " + v.what);
    // The field is located in bytes by noting, v.value written there and read into a fresh widget:
    // a taken value must come back exactly, a refused one must overrun with a refusal that begins
    // with the field's name and " is " and contains outside.
    savedtest::NotingBuffer places;
    savedtest::fill(places, bytes);
    std::unique_ptr<GUI::Widget>(make())->deserialize(places);
    uint32_t at = 0;
    ASSERT_TRUE(places.placeOf(field, 0, at));
    file::BufferBinary in;
    savedtest::fill(in, savedtest::withFloat(bytes, at, v.value));
    std::unique_ptr<GUI::Widget> got(make());
    file::clearSavedRefusal();
    testing::internal::CaptureStderr();
    got->deserialize(in);
    testing::internal::GetCapturedStderr();
    if (v.taken) {
      ASSERT_FALSE(in.overrun()) << savedtest::utf8(file::savedRefusal());
      EXPECT_EQ(read(*got), v.value);
      return;
    }
    EXPECT_TRUE(in.overrun());
    const std::string refusal = savedtest::utf8(file::savedRefusal());
    // find returning 0 means the refusal starts with the field's name.
    EXPECT_EQ(refusal.find(savedtest::utf8(String(field)) + " is "), 0u) << refusal;
    EXPECT_NE(refusal.find(outside), std::string::npos) << refusal;
  };
  for (const Spacing &s : spacings) {
    // The bytes of an unchanged widget, shared by all six values.
    const std::string bytes = written(s.make, [](GUI::Widget &) {});
    for (const Value &v : values)
      tryValue(s.what, s.make, bytes, s.field, v, [&](GUI::Widget &w) { return s.value(w); });
    // The writer holds a spacing beyond the bound at it.
    for (float beyond : {1e6f, -1e6f}) {
      SCOPED_TRACE(std::string(s.what) + " held at " + std::to_string(beyond));
      file::BufferBinary in;
      savedtest::fill(in, written(s.make, [&](GUI::Widget &w) { s.value(w) = beyond; }));
      std::unique_ptr<GUI::Widget> got(s.make());
      got->deserialize(in);
      ASSERT_FALSE(in.overrun()) << savedtest::utf8(file::savedRefusal());
      // The writer holds ±1e6 at ±64, and the reader takes that back.
      EXPECT_EQ(s.value(*got), beyond > 0 ? bound : -bound);
    }
  }
  // A rich text's gap between its lines, which its record holds apart from
  // its format's.
  const wchar_t *lineSpacing = L"the rich text widget \"words\"'s text's line spacing";
  // The line spacing is located and overwritten the same way as the format's spacings.
  const std::string bytes = written(namedRichText, [](GUI::Widget &) {});
  for (const Value &v : values)
    tryValue("a rich text's line spacing", namedRichText, bytes, lineSpacing, v,
             [](GUI::Widget &w) { return richTextOf(w).lineSpacing(); });
  for (float beyond : {1e6f, -1e6f}) {
    SCOPED_TRACE(std::string("a rich text's line spacing held at ") + std::to_string(beyond));
    file::BufferBinary in;
    savedtest::fill(
        in, written(namedRichText, [&](GUI::Widget &w) { richTextOf(w).setLineSpacing(beyond); }));
    std::unique_ptr<GUI::Widget> got(namedRichText());
    got->deserialize(in);
    ASSERT_FALSE(in.overrun()) << savedtest::utf8(file::savedRefusal());
    // Held at ±64 as the format's spacings are.
    EXPECT_EQ(richTextOf(*got).lineSpacing(), beyond > 0 ? bound : -bound);
  }
}

namespace {

using savedtest::EnumeratedField;
using savedtest::Holds;
using savedtest::WidgetKind;

// A label with only its words and the font "font", so the words field is written for an empty text
// and for one holding a character outside ASCII.
GUI::Widget *labelSaying(const String &words) {
  auto *l = new GUI::Label;
  l->setText(words);
  l->text().format().setFont(SYM(L"font"));
  return l;
}

// A format that differs from the default in every field its mask names.
void everyStyle(text::TextFormat &f) {
  f.setFont(SYM(L"fontSystem"));
  f.scale = math::Vector2(2, 1);
  f.color = math::Color(1.0f, 0.0f, 0.0f, 1.0f);
  f.alignment = math::Vector2(0, 1);
  // The background font is looked up by name in the current FontFactory.
  f.setBackground(FontFactory::current()->font(SYM(L"fontSystemWhite")));
  f.backgroundPosition = math::Vector2(1, 1);
  f.backgroundColor = math::Color(0.0f, 1.0f, 0.0f, 1.0f);
  f.dropShadow = true;
  f.dropShadowPosition = math::Vector2(1, -1);
  f.dropShadowColor = math::Color(0.0f, 0.0f, 0.0f, 0.5f);
  f.underline = 1.5f;
  f.underlineColor = math::Color(1.0f, 1.0f, 0.0f, 1.0f);
  f.strikeout = 1.0f;
  f.setBlend(video::BLEND_ADDITIVE);
  f.textureStyle = video::textureStyle::ADD_COLOR;
  f.fixedWidth = true;
  f.fixedAdvance = 9.0f;
}

GUI::Widget *labelOfEveryStyle() {
  GUI::Widget *w = label();
  everyStyle(labelFormat(*w));
  return w;
}

// A billboard prototype "dot" in the test's database, while it lives.
class TestPrototypes {
public:
  // Makes its own manager the one Billboard2DManager's finder returns, with a prototype "dot" in
  // it, so an image whose billboard is built from "dot" can be written and read. The finder lambda
  // captures nothing, so it reaches the manager through the static pointer.
  explicit TestPrototypes(Database *database) : m_manager(database) {
    s_manager = &m_manager;
    m_manager.insert(SYM(L"dot"), new Billboard2D);
    Billboard2DManager::setFinder([](const Database &) { return s_manager; });
  }
  ~TestPrototypes() {
    // The framework's own finder again.
    installBillboardAssets();
    // Cleared after the finder is restored, so the static does not keep pointing at the manager
    // this object destroys.
    s_manager = nullptr;
  }
  // Copying is deleted: the static names this object's own manager, and a copy's destructor would
  // restore the finder while this one lived.
  TestPrototypes(const TestPrototypes &) = delete;
  TestPrototypes &operator=(const TestPrototypes &) = delete;

private:
  Billboard2DManager m_manager;
  static inline Billboard2DManager *s_manager = nullptr;
};

} // namespace

// Every whole-number field of every widget kind's record that holds one of
// a few values (a flag, a state, a blend, a texture style), a set of flag
// bits or a name's width byte: each state a kind is written in is taken and
// written back the same, and each value of a field that no state gives (a
// skeleton widget's flag byte of 64, a blend past the last, a texture style
// none has, a flip bit no flip sets) is refused naming its field. What each
// writer gives is found by writing the kind in every state listed here.
TEST_F(WidgetSavedRangesTest, EveryEnumeratedFieldIsRefusedPastWhatItsWriterGives) {
  // Kept for the whole test so the image state built from "dot", and every read of it, find the
  // manager.
  const TestPrototypes prototypes(database);
  // Each WidgetKind names a kind, lists makers for the states it is written in, and lists its
  // enumerated fields with what each holds: one of a few values, bits, or a name's width byte.
  std::vector<WidgetKind> kinds;
  // A plain widget's only enumerated field is its visible flag, written both shown and hidden.
  kinds.push_back({"a plain widget",
                   {plain,
                    [] {
                      GUI::Widget *w = plain();
                      w->setVisible(false);
                      return w;
                    }},
                   {{L"a widget's visible flag", 1, Holds::VALUES}}});

  // Besides label and labelOfEveryStyle, the states add empty words, a non-ASCII character, three
  // format switches turned off, each blend and each texture style.
  WidgetKind labels{"a label", {label, labelOfEveryStyle}, {}};
  labels.states.push_back([] { return labelSaying(String()); });
  labels.states.push_back([] { return labelSaying(String(L"\u263a")); });
  labels.states.push_back([] {
    GUI::Widget *w = label();
    text::TextFormat &f = labelFormat(*w);
    f.renderText = false;
    f.visible = false;
    f.snapToPixel = false;
    return w;
  });
  // Every blend below BLEND_COUNT is written, so the first value past them is one no state gives.
  for (int blend = 0; blend < video::BLEND_COUNT; ++blend)
    labels.states.push_back([blend] {
      GUI::Widget *w = label();
      labelFormat(*w).setBlend(blend);
      return w;
    });
  // The five texture styles the writer is given here; any other value is one no state gives.
  for (uint32_t style : {video::textureStyle::NORMAL, video::textureStyle::CONSTANT_COLOR_OVERLAY,
                         video::textureStyle::PRIMARY_COLOR_OVERLAY, video::textureStyle::ADD_COLOR,
                         video::textureStyle::SUBTRACT_COLOR})
    labels.states.push_back([style] {
      GUI::Widget *w = label();
      labelFormat(*w).textureStyle = style;
      return w;
    });
  labels.fields = {
      {L"a label's text's words", 1, Holds::NAME_WIDTH},
      {L"a label's text's font", 1, Holds::NAME_WIDTH},
      {L"a label's text's format mask", 4, Holds::BITS},
      {L"a label's text's background font", 1, Holds::NAME_WIDTH},
      {L"a label's text's blend", 1, Holds::VALUES, video::BLEND_NORMAL},
      {L"a label's text's texture style", 4, Holds::VALUES, video::textureStyle::NORMAL},
  };
  kinds.push_back(labels);

  WidgetKind rich{"a rich text widget", {}, {}};
  // 3 × 3 × 3 × 4 = 108 states: every horizontal and vertical alignment and justification, with
  // parts bit 1 giving a non-ASCII text wrapped at 50 and bit 2 a line spacing of 2; one more
  // state follows with every format field set.
  for (int align = 0; align < 3; ++align)
    for (int valign = 0; valign < 3; ++valign)
      for (int justification = 0; justification < 3; ++justification)
        for (int parts = 0; parts < 4; ++parts)
          rich.states.push_back([=] {
            auto *w = new GUI::RichTextWidget;
            w->setAlign(align, valign);
            text::RichText &t = w->richText();
            t.setText(parts & 1 ? String(L"a \u263a") : String(L"a b"));
            if (parts & 1)
              t.setWidth(50);
            if (parts & 2)
              t.setLineSpacing(2);
            t.setJustification(justification);
            return w;
          });
  rich.states.push_back([] {
    auto *w = new GUI::RichTextWidget;
    w->richText().setText(String(L"a b"));
    everyStyle(w->richText().format());
    w->richText().relayout();
    return w;
  });
  rich.fields = {
      {L"a rich text widget's flag byte", 1, Holds::VALUES},
      {L"a rich text widget's text's flag byte", 1, Holds::VALUES},
      {L"a rich text widget's text's words", 1, Holds::NAME_WIDTH},
      {L"a rich text widget's text's format mask", 4, Holds::BITS},
  };
  kinds.push_back(rich);

  // The first three states are an image with no billboard, the image of every billboard float and
  // one with a default billboard.
  WidgetKind images{"an image", {[] { return new GUI::Image; }, image, plainImage}, {}};
  images.states.push_back([] {
    auto *i = new GUI::Image;
    // A billboard built from the prototype "dot" in the current database.
    i->setBillboard(new Billboard2D(Database::current(), SYM(L"dot")));
    return i;
  });
  // Adds a state that starts from plainImage and changes one billboard setting; it captures images
  // by reference, so it is used only while images lives.
  auto billboardState = [&images](std::function<void(Billboard2D &)> set) {
    images.states.push_back([set] {
      GUI::Widget *w = plainImage();
      set(*static_cast<GUI::Image &>(*w).billboard());
      return w;
    });
  };
  for (int blend = 0; blend < video::BLEND_COUNT; ++blend)
    billboardState([blend](Billboard2D &b) { b.setBlend(blend); });
  for (int behavior = 0; behavior < video::ENABLE_COUNT; ++behavior)
    billboardState([behavior](Billboard2D &b) { b.setBlendBehavior(behavior); });
  for (uint32_t style : {video::textureStyle::NORMAL, video::textureStyle::CONSTANT_COLOR_OVERLAY,
                         video::textureStyle::PRIMARY_COLOR_OVERLAY, video::textureStyle::ADD_COLOR,
                         video::textureStyle::SUBTRACT_COLOR})
    billboardState([style](Billboard2D &b) { b.setTextureStyle(style); });
  // Flip values 0 to 3 give each combination of two flip bits.
  for (unsigned flip = 0; flip < 4; ++flip)
    billboardState([flip](Billboard2D &b) { b.setFlipFlags(flip); });
  // The image's flag byte: bit 1 sets snap translation, bit 2 a colour.
  for (int flags = 0; flags < 4; ++flags)
    images.states.push_back([flags] {
      auto *i = new GUI::Image;
      i->setSnapTranslation(flags & 1);
      if (flags & 2)
        i->setColor(math::Color(0.5f, 0.5f, 0.5f, 1.0f));
      return i;
    });
  images.fields = {
      {L"an image's billboard flag", 1, Holds::VALUES},
      {L"an image's billboard's prototype flag", 1, Holds::VALUES},
      {L"an image's billboard's texture", 1, Holds::NAME_WIDTH},
      {L"an image's billboard's blend", 4, Holds::VALUES, video::BLEND_NORMAL},
      {L"an image's billboard's blend behaviour", 4, Holds::VALUES, video::ENABLE_DEFAULT},
      {L"an image's billboard's texture style", 4, Holds::VALUES, video::textureStyle::NORMAL},
      // Written only for a billboard not centred.
      {L"an image's billboard's centring flag", 1, Holds::VALUES, 1},
      {L"an image's billboard's flips", 1, Holds::BITS},
      {L"an image's flag byte", 1, Holds::VALUES},
  };
  kinds.push_back(images);

  WidgetKind skeletons{"a skeleton widget", {}, {}};
  // Each of six bits toggles one setting, giving all 64 combinations; bit 1 also chooses between
  // "fade" and the empty name, so the skeleton is written both set and empty.
  for (int flags = 0; flags < 64; ++flags)
    skeletons.states.push_back([flags] {
      auto *w = new GUI::SkeletonWidget;
      w->setSkeleton(flags & 1 ? SYM(L"fade") : Symbol::emptySymbol());
      w->setAnimate(flags & 1);
      if (flags & 2)
        w->setAnimationTime(1.5f);
      if (flags & 4)
        w->setAnimationOffset(-0.5f);
      if (flags & 8)
        w->setScale(math::Vector2(2, 3));
      if (flags & 16)
        w->setRotation(45);
      if (flags & 32)
        w->setColor(math::Color(1.0f, 0.5f, 0.25f, 1.0f));
      return w;
    });
  skeletons.fields = {{L"a skeleton widget's skeleton", 1, Holds::NAME_WIDTH},
                      {L"a skeleton widget's flag byte", 1, Holds::VALUES}};
  kinds.push_back(skeletons);

  kinds.push_back({"an animated container",
                   {[] { return new GUI::AnimatedContainer; }, animatedContainer},
                   {{L"an animated container's animation", 1, Holds::NAME_WIDTH},
                    {L"an animated container's timed-show flag", 1, Holds::VALUES}}});

  WidgetKind radios{"a radio button", {}, {}};
  // Three states, each with activation off and on: six records.
  for (int state = 0; state < 3; ++state)
    for (int activated = 0; activated < 2; ++activated)
      radios.states.push_back([state, activated] {
        auto *r = new GUI::RadioButton;
        if (activated)
          r->activate();
        r->setState(state);
        return r;
      });
  radios.fields = {{L"a radio button's state", 1, Holds::VALUES},
                   {L"a radio button's activated flag", 1, Holds::VALUES}};
  kinds.push_back(radios);

  WidgetKind pages{"a page", {}, {{L"a page's state", 1, Holds::VALUES}}};
  for (int state = 0; state < 4; ++state)
    pages.states.push_back([state] {
      auto *p = new GUI::Page;
      for (int s = 0; s < 4; ++s)
        p->stateTransition(s).duration = -1.0f;
      p->setState(state);
      return p;
    });
  kinds.push_back(pages);

  // Each kind is checked on its own, from the states and fields listed above.
  for (const WidgetKind &kind : kinds)
    savedtest::checkEnumeratedFields(kind);
}
