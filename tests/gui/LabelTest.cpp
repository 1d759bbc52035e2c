/*
 * Checks that a GUI::Label and a GUI::RichTextWidget take their text, format, alignment and
 * animations from dictionaries passed to load(), and that actions nested under an "action" key
 * drive a label's layout animation. Hidden widgets are checked to leave their animation and reveal
 * clocks unchanged on update. Each widget's record is written with serialize(), read back from the
 * start of the same buffer with deserialize(), and must be consumed exactly, so writer and reader
 * have to agree byte for byte.
 */
#include "support/GuiTestSupport.h"
#include "support/TestFonts.h"

#include "file/BufferBinary.h"
#include "gui/Label.h"
#include "gui/RichTextWidget.h"
#include "text/TextAnimation.h"

using namespace guitest;
using GUI::Label;
using GUI::RichTextWidget;

namespace {

// TestFonts is built over the base fixture's database, so the font it returns for "fontSystem" is
// the one a loaded label resolves, and the two pointers can be compared directly.
class LabelTest : public GuiTest {
protected:
  TestFonts fonts{database};
};

TEST_F(LabelTest, KeysSetTheTextAndItsFormat) {
  Label label;
  // A single load sets every format key at once; words ending in a colon, such as fontSystem: and
  // true:, are symbol values rather than strings.
  label.load(dictionaryOf(L"( font: fontSystem: text: \"Hi!\" scale: [ 2 1 ] color: [ 1 0 0 1 ] "
                          L"alignment: [ 0 0 ] underline: 1.5 blend: additive: "
                          L"dropShadow: true: dropShadowPosition: [ 1 -1 ] renderText: false: )"));
  const text::TextFormat &format = label.text().format();
  EXPECT_EQ(format.font(), fonts.font(L"fontSystem"));
  EXPECT_EQ(format.scale.x, 2.0f);
  EXPECT_TRUE(format.color == math::Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(format.underline, 1.5f);
  EXPECT_EQ(format.blend, 3);
  EXPECT_TRUE(format.dropShadow);
  EXPECT_EQ(format.dropShadowPosition.y, -1.0f);
  EXPECT_FALSE(format.renderText);
  // Three glyphs of 8, scaled by 2 across, from the origin.
  EXPECT_EQ(label.localRectangle(), rect(0, 0, 48, 10));
  // write() puts the label's current text back under the "text" key, which makes a load/write
  // round trip possible.
  quip::Dictionary written;
  label.write(written);
  EXPECT_EQ(narrow(written.lookup(Symbol::intern(L"text"))->string()), "Hi!");

  // Only the text key is given here, and an empty string leaves a rectangle of zero width.
  label.load(dictionaryOf(L"( text: \"\" )"));
  EXPECT_EQ(label.localRectangle().width, 0.0f);
}

// Each action on a layout animation that has run 0.5 s: whether it then
// animates, and its time. Stopping stops it.
TEST_F(LabelTest, ActionsSteerTheLayoutAnimation) {
  // One action, whether the animation runs afterwards, and its time just after the action.
  struct Case {
    const wchar_t *action;
    bool animate;
    float time;
  };
  const Case cases[] = {
      {L"( method: startLayoutAnimation: )", true, 0.5f},
      {L"( method: restartLayoutAnimation: )", true, 0.0f},
      {L"( method: stopLayoutAnimation: )", false, 0.5f},
      {L"( method: setLayoutAnimationTime: animationTime: 2 )", true, 2.0f},
      {L"( method: spin: )", true, 0.5f},
  };
  // Each case starts from a new label, so one action's effect cannot carry into the next case.
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.action)));
    Label label;
    // Turning on the layout's animate key is what gives the format a TextAnimation; without it
    // animation() is null, as the next test relies on.
    label.load(dictionaryOf(L"( text: \"abc\" layout: ( animate: true: ) )"));
    label.update(0.5f);
    // The pointer is taken before the action and read again after it, so the checks also require
    // that the action changes this same animation object rather than replacing it.
    TextAnimation *animation = label.text().format().animation();
    ASSERT_NE(animation, nullptr);
    EXPECT_FLOAT_EQ(animation->animationTime, 0.5f);
    quip::Dictionary d;
    // The action dictionary is wrapped under an "action" key, the same shape a script's load would
    // use.
    d.set(Symbol::intern(L"action"), quip::Token(dictionaryOf(c.action)));
    label.load(d);
    EXPECT_EQ(animation->animate, c.animate);
    EXPECT_FLOAT_EQ(animation->animationTime, c.time);
    // A stopped animation stays where it stopped.
    label.update(0.25f);
    // The next 0.25 s is added only when the animation runs: a restart goes from 0 to 0.25, and a
    // stop stays at 0.5.
    EXPECT_FLOAT_EQ(animation->animationTime, c.time + (c.animate ? 0.25f : 0.0f));
  }
}

// With no layout animation, the stop action loads without effect; callNativeMethod still reports
// restartLayoutAnimation as handled, but not spin.
TEST_F(LabelTest, NoLayoutAnimationIgnoresActionsAndHiddenLabelsDoNotAdvance) {
  Label plain;
  plain.load(dictionaryOf(L"( action: ( method: stopLayoutAnimation: ) )"));
  EXPECT_TRUE(plain.callNativeMethod(Symbol::intern(L"restartLayoutAnimation")));
  EXPECT_FALSE(plain.callNativeMethod(Symbol::intern(L"spin")));

  Label label;
  // The animation exists even though the label is hidden, yet a full second of update leaves its
  // time at 0.
  label.load(dictionaryOf(L"( layout: ( animate: true: ) visible: false: )"));
  label.update(1.0f);
  EXPECT_EQ(label.text().format().animation()->animationTime, 0.0f);
}

TEST_F(LabelTest, RecordKeepsTheText) {
  Label label;
  label.load(dictionaryOf(L"( font: fontSystem: text: \"Score\" position: [ 3 4 ] )"));
  file::BufferBinary out;
  label.serialize(out);
  Label copy;
  // The buffer is rewound after writing; deserialize reads from the current position, and tell
  // equal to size then shows that every written byte was read.
  out.seek(0);
  copy.deserialize(out);
  EXPECT_EQ(out.tell(), out.size());
  EXPECT_EQ(narrow(copy.text().text()), "Score");
  EXPECT_EQ(copy.text().format().font(), fonts.font(L"fontSystem"));
  EXPECT_EQ(copy.position().y, 4.0f);
}

using RichTextWidgetTest = LabelTest;

TEST_F(RichTextWidgetTest, AlignmentPlacesTheBoundsAndJustifyFallsBackToLeft) {
  RichTextWidget w;
  // With right and bottom alignment the box's right edge ends at or before x 0, and the box lies
  // at or after y 0.
  w.load(dictionaryOf(L"( text: \"abc\" width: 100 align: right: valign: bottom: )"));
  math::Rectangle r = w.localRectangle();
  EXPECT_GT(r.width, 0.0f);
  EXPECT_GT(r.height, 0.0f);
  EXPECT_LE(r.x + r.width, 0.0f);
  EXPECT_GE(r.y, 0.0f);
  // Centering puts the box half its size back from the origin; a width of 30 gives x = -15.
  w.load(dictionaryOf(L"( align: center: valign: center: justify: right: )"));
  EXPECT_FLOAT_EQ(w.localRectangle().x, -r.width / 2);
  EXPECT_FLOAT_EQ(w.localRectangle().y, -r.height / 2);
  EXPECT_EQ(w.richText().justification(), 2);
  // An unknown word: align keeps its value, justify falls back to left.
  w.load(dictionaryOf(L"( align: middle: valign: middle: justify: middle: )"));
  // The unknown align word leaves CENTER from the previous load in place.
  EXPECT_EQ(w.align(), RichTextWidget::CENTER);
  EXPECT_EQ(w.valign(), RichTextWidget::MIDDLE);
  EXPECT_EQ(w.richText().justification(), 0);
}

TEST_F(RichTextWidgetTest, HiddenWidgetDoesNotAdvanceItsReveal) {
  RichTextWidget w;
  w.load(dictionaryOf(L"( text: \"abc\" reveal: ( speed: 10 ) visible: false: )"));
  // The reveal object exists as soon as the reveal key is loaded, even while the widget is hidden.
  ASSERT_NE(w.richText().reveal(), nullptr);
  w.update(1.0f);
  EXPECT_EQ(w.richText().reveal()->time, 0.0f);
  // Once the widget is visible, the same one-second update moves the reveal on.
  w.setVisible(true);
  w.update(1.0f);
  EXPECT_GT(w.richText().reveal()->time, 0.0f);
}

TEST_F(RichTextWidgetTest, RecordKeepsAlignmentAndText) {
  RichTextWidget w;
  w.load(dictionaryOf(L"( text: \"a b c\" width: 50 align: right: valign: center: )"));
  file::BufferBinary out;
  w.serialize(out);
  // The flags byte follows the base record.
  EXPECT_EQ(out.data()[9], 2 | 32);
  RichTextWidget copy;
  out.seek(0);
  copy.deserialize(out);
  EXPECT_EQ(out.tell(), out.size());
  EXPECT_EQ(copy.align(), RichTextWidget::RIGHT);
  EXPECT_EQ(copy.valign(), RichTextWidget::MIDDLE);
  EXPECT_EQ(narrow(copy.richText().text()), "a b c");
  // The text survives the binary round trip and comes back out through write() as well.
  quip::Dictionary written;
  copy.write(written);
  EXPECT_EQ(narrow(written.lookup(Symbol::intern(L"text"))->string()), "a b c");
}

} // namespace
