/*
 * Tests GUI::Scaler, which edits a number held by a target widget, and the bounds of GUI::Spacer.
 * NumberField serves as the target. Its write reports its text, and editable false when it may not
 * be edited. Each load that carries entered true adds one to entries, so a test can count the
 * entries the scaler made. addScaler puts the field and a 20-pixel scaler at (100, 100) on a shown
 * page, and drag and rightClick send the events the tests need at that spot.
 */
#include "support/GuiTestSupport.h"

#include "gui/ButtonListener.h"
#include "gui/DictionaryRead.h"
#include "gui/Scaler.h"
#include "gui/Spacer.h"

using namespace guitest;
using framework::InputEvent;

namespace {

// Shows a number as its "text"; loading "entered" true counts an entry.
class NumberField : public GUI::Widget {
public:
  void write(quip::Dictionary &d) const override {
    Widget::write(d);
    d.set(SYM(L"text"), quip::Token(text));
    // The editable key is written only when it is false.
    if (!editable)
      d.set(SYM(L"editable"), quip::Token(quip::falseSymbol(), false));
  }
  void load(const quip::Dictionary &d) override {
    Widget::load(d);
    GUI::readString(d, SYM(L"text"), text);
    bool entered = false;
    GUI::readTruth(d, SYM(L"entered"), entered);
    // Only loads with entered true are counted; a load without the key leaves entries as it was.
    entries += entered ? 1 : 0;
  }
  String text;
  bool editable = true;
  int entries = 0;
};

class NotesDown : public GUI::ButtonListener {
public:
  void down(GUI::Button *) override { note("down"); }
};

class ScalerTest : public GuiTest {
protected:
  // A scaler at (100, 100), 20 pixels square, editing a field.
  GUI::Scaler *addScaler(const wchar_t *settings, const wchar_t *number) {
    page = shownPage();
    field = new NumberField;
    field->text = String(number);
    page->addChild(field);
    auto *scaler = new GUI::Scaler;
    scaler->load(dictionaryOf(settings));
    scaler->setHitArea(new math::Rectangle(20, 20, true));
    scaler->setPosition(math::Vector2(100, 100));
    scaler->setAlign(0, 0);
    scaler->setTarget(field);
    scaler->addListener(&listener);
    page->addChild(scaler);
    page->callNativeMethod(Symbol::intern(L"applyLayout"));
    return scaler;
  }
  bool drag(int dy) {
    InputEvent move = pointer(InputEvent::POINTER_MOTION, 100, 100);
    // The motion vector carries the drag, not the position, and a positive dy raises the number.
    move.motion = math::Vector2i(0, dy);
    return page->handleEvent(move);
  }
  bool rightClick() {
    InputEvent press = pointer(InputEvent::BUTTON_DOWN, 100, 100);
    // The same press as a left click, but with the right button.
    press.button = InputEvent::BUTTON_RIGHT;
    return page->handleEvent(press);
  }

  GUI::Page *page = nullptr;
  NumberField *field = nullptr;
  NotesDown listener;
};

TEST_F(ScalerTest, DragsChangeTheNumberWithinItsBounds) {
  struct Case {
    const wchar_t *settings;
    const wchar_t *start;
    int dy;
    const wchar_t *expected;
    int entries;
  };
  // 8 + 5 clamps to the max of 10; 10 + 3 stays at 10, a change of nothing that makes no entry; 2
  // - 5 clamps to 0; 1 - 4 x 0.5 gives -1; text that is not a number counts as 0, so 0 + 2 x 2
  // gives 4.
  const Case cases[] = {
      {L"( min: 0 max: 10 )", L"8", 5, L"10", 1}, {L"( min: 0 max: 10 )", L"10", 3, L"10", 0},
      {L"( min: 0 max: 10 )", L"2", -5, L"0", 1}, {L"( scale: 0.5 )", L"1", -4, L"-1", 1},
      {L"( scale: 2 )", L"abc", 2, L"4", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.settings)) + " " + narrow(String(c.start)));
    GUI::Scaler *scaler = addScaler(c.settings, c.start);
    scaler->setOnMove(code(L"\"moved\" note"));
    // The drag starts from a press on the scaler that is consumed.
    ASSERT_TRUE(page->handleEvent(pointer(InputEvent::BUTTON_DOWN, 100, 100)));
    g_log.clear();
    EXPECT_TRUE(drag(c.dy));
    EXPECT_EQ(narrow(field->text), narrow(String(c.expected)));
    EXPECT_EQ(field->entries, c.entries);
    // onMove runs for each drag with vertical motion, even one that leaves the number at its max.
    EXPECT_EQ(g_log, "moved ");
    // No vertical motion: consumed, nothing runs.
    EXPECT_TRUE(drag(0));
    EXPECT_EQ(g_log, "moved ");
    // Destroying the factory instance lets the next case start on a new page.
    GUI::PageFactory::destroyInstance();
  }
}

TEST_F(ScalerTest, ARightClickResetsToTheMinimumOrZero) {
  struct Case {
    const wchar_t *settings;
    const wchar_t *start;
    const wchar_t *expected;
    const char *log;
  };
  // With no min the reset goes to 0 and the listener's down is noted before onMove; with min 2 it
  // goes to 2; when the number is already at the min, no down is noted.
  const Case cases[] = {
      {L"( )", L"7", L"0", "down moved "},
      {L"( min: 2 )", L"7", L"2", "down moved "},
      // Already there: no down, but onMove all the same.
      {L"( min: 0 )", L"0", L"0", "moved "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.settings)) + " " + narrow(String(c.start)));
    GUI::Scaler *scaler = addScaler(c.settings, c.start);
    scaler->setOnMove(code(L"\"moved\" note"));
    g_log.clear();
    EXPECT_TRUE(rightClick());
    EXPECT_EQ(narrow(field->text), narrow(String(c.expected)));
    EXPECT_EQ(g_log, c.log);
    GUI::PageFactory::destroyInstance();
  }
}

// Neither a target that may not be edited nor a missing one takes a drag
// or a right click.
TEST_F(ScalerTest, WithoutAnEditableTargetNothingIsConsumedOrChanged) {
  for (bool hasTarget : {true, false}) {
    SCOPED_TRACE(hasTarget ? "not editable" : "no target");
    GUI::Scaler *scaler = addScaler(L"( min: 0 max: 10 )", L"8");
    scaler->setOnMove(code(L"\"moved\" note"));
    field->editable = false;
    if (!hasTarget)
      scaler->setTarget(nullptr);
    g_log.clear();
    // In neither case is a right click consumed.
    EXPECT_FALSE(rightClick());
    ASSERT_TRUE(page->handleEvent(pointer(InputEvent::BUTTON_DOWN, 100, 100)));
    // The press is still taken as an ordinary button press.
    EXPECT_EQ(scaler->pressMode(), GUI::Button::PRESSED);
    g_log.clear();
    // The drag is not consumed, and the text, entries and log stay as they were.
    EXPECT_FALSE(drag(5));
    EXPECT_EQ(narrow(field->text), "8");
    EXPECT_EQ(field->entries, 0);
    EXPECT_EQ(g_log, "");
    GUI::PageFactory::destroyInstance();
  }
}

TEST_F(ScalerTest, KeysAfterThePushButtonsAndScaleWritten) {
  GUI::Scaler scaler;
  scaler.load(dictionaryOf(L"( scale: 3 max: 4 )"));
  quip::Dictionary written;
  // Only the scale key is checked here: a loaded scale of 3 is written back as 3.
  scaler.write(written);
  float scale = 0;
  GUI::readNumber(written, SYM(L"scale"), scale);
  EXPECT_EQ(scale, 3.0f);
}

using SpacerTest = GuiTest;

TEST_F(SpacerTest, ItsSizeIsCentredOrFromItsOrigin) {
  GUI::Spacer spacer;
  spacer.load(dictionaryOf(L"( size: [ 40 20 ] )"));
  // Centred by default, so a 40 x 20 size spans -20 to 20 on x and -10 to 10 on y.
  EXPECT_EQ(spacer.localRectangle(), rect(-20, -10, 40, 20));
  // A later load without a size keeps the 40 x 20 and only moves the rectangle to start at the
  // origin.
  spacer.load(dictionaryOf(L"( centered: false: )"));
  EXPECT_EQ(spacer.localRectangle(), rect(0, 0, 40, 20));
}

} // namespace
