// The text box on a page: focus by a press, characters and keys only while
// focused, and the scripts its text box's reports run.

#include "support/GuiTestSupport.h"
#include "support/TestFonts.h"

#include "gui/TextBoxWidget.h"
#include "input/Key.h"
#include "support/RecordingCanvas.h"

using namespace guitest;
using framework::InputEvent;

namespace {

// Fixture for GUI::TextBoxWidget: addBox puts a new widget on the page from shownPage and stores
// that page, so press and the focus checks act on the page of the latest box.
class TextBoxWidgetTest : public GuiTest {
protected:
  // At (100, 200); the box spans x 100 to 200 and y 160 to 200, each
  // character 8 wide and the first line's middle at y 195.
  GUI::TextBoxWidget *addBox(const wchar_t *textBox = L"( )") {
    page = shownPage();
    auto *widget = new GUI::TextBoxWidget;
    // The widget's own dictionary gives the text box its font, geometry and text "ab", and scripts
    // that note "changed " or "entered " into g_log, which the tests compare.
    widget->load(
        dictionaryOf(L"( textBox: ( font: font: alignment: [ 0 0.5 ] boxPosition: [ 0 -40 ] "
                     L"boxSize: [ 100 40 ] text: \"ab\" ) "
                     L"onChange: { \"changed\" note } onEnter: { \"entered\" note } )"));
    // Loaded after the widget's dictionary, so keys given here, such as a text of "ab\ncd", take
    // the place of what it set.
    widget->textBox().load(dictionaryOf(textBox));
    widget->setPosition(math::Vector2(100, 200));
    page->addChild(widget);
    return widget;
  }
  bool press(int x, int y) { return page->handleEvent(pointer(InputEvent::BUTTON_DOWN, x, y)); }

  TestFonts fonts{database};
  GUI::Page *page = nullptr;
};

TEST_F(TextBoxWidgetTest, APressInsidePlacesTheCursorAndTakesTheFocus) {
  GUI::TextBoxWidget *widget = addBox();
  // x 109 lies between the boundaries at 108 and 116 and nearer 108, so the cursor lands in column
  // 1; y 195 is the first line's middle.
  EXPECT_TRUE(press(109, 195));
  EXPECT_EQ(page->keyboardFocus(), widget);
  EXPECT_EQ(widget->textBox().cursorColumn(), 1u);
  // A press outside the box is not consumed and clears the keyboard focus.
  EXPECT_FALSE(press(20, 20));
  EXPECT_EQ(page->keyboardFocus(), nullptr);
}

TEST_F(TextBoxWidgetTest, ABoxThatNeitherEditsNorShowsACursorLetsThePressGo) {
  addBox(L"( editable: false: showCursor: false: )");
  EXPECT_FALSE(press(109, 195));
  EXPECT_EQ(page->keyboardFocus(), nullptr);
}

TEST_F(TextBoxWidgetTest, WithoutTheFocusCharactersAndKeysTravelOn) {
  GUI::TextBoxWidget *widget = addBox();
  // With no focus neither record is consumed, the text stays "ab" and no script runs.
  EXPECT_FALSE(page->handleEvent(key('x', 0, InputEvent::CHARACTER)));
  EXPECT_FALSE(page->handleEvent(key(framework::KEY_LEFT)));
  EXPECT_EQ(narrow(widget->textBox().text()), "ab");
  EXPECT_EQ(g_log, "");
}

TEST_F(TextBoxWidgetTest, EachKeyRunsOnChangeAndReturnTypesANewline) {
  struct Case {
    const char *name;
    InputEvent event;
    bool consumed;
    const char *text, *log;
  };
  // Every consumed key runs onChange once, even one that leaves the text as it was; only the
  // character record of return inserts a newline, and code 7 is neither consumed nor noted.
  const Case cases[] = {
      {"an arrow key", key(framework::KEY_LEFT), true, "ab", "changed "},
      {"the return key", key(framework::KEY_RETURN), true, "ab", "changed "},
      {"return typed", key(framework::KEY_RETURN, 0, InputEvent::CHARACTER), true, "ab\n",
       "changed "},
      {"a letter typed", key('x', 0, InputEvent::CHARACTER), true, "abx", "changed "},
      {"a control character typed", key(7, 0, InputEvent::CHARACTER), false, "ab", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    GUI::TextBoxWidget *widget = addBox();
    // Column 2 is the end of "ab", so a typed letter or newline is appended.
    widget->textBox().setCursor(0, 2);
    page->setKeyboardFocus(widget);
    // Cleared after focusing so only the event's own scripts are compared.
    g_log.clear();
    EXPECT_EQ(page->handleEvent(c.event), c.consumed);
    EXPECT_EQ(narrow(widget->textBox().text()), c.text);
    EXPECT_EQ(g_log, c.log);
    page->removeChild(widget);
  }
}

TEST_F(TextBoxWidgetTest, TheDictionaryMayReportAnEntryAndTheWidgetWritesItsLines) {
  GUI::TextBoxWidget *widget = addBox(L"( text: \"ab\\ncd\" )");
  // A dictionary holding entered: true runs the onEnter script once.
  widget->load(dictionaryOf(L"( entered: true: )"));
  EXPECT_EQ(g_log, "entered ");
  quip::Dictionary written;
  widget->write(written);
  EXPECT_EQ(narrow(written.lookup(SYM(L"text"))->string()), "ab\ncd");
  const quip::Array &lines = written.lookup(SYM(L"lines"))->array();
  ASSERT_EQ(lines.count(), 2u);
  EXPECT_EQ(narrow(lines[1].string()), "cd");
  EXPECT_EQ(widget->localRectangle(), rect(0, -40, 100, 40));

  // An empty text still writes one line.
  widget->textBox().setText(String());
  widget->write(written);
  ASSERT_EQ(written.lookup(SYM(L"lines"))->array().count(), 1u);
}

TEST_F(TextBoxWidgetTest, TheCursorDrawsOnlyWithTheFocus) {
  // With no style the only possible fill is the cursor, so the count shows whether it was drawn.
  GUI::TextBoxWidget *widget = addBox(L"( style: none: )");
  widget->textBox().setCursor(0, 2);
  page->update(0.0f);
  testing_support::RecordingCanvas canvas;
  page->render(canvas);
  EXPECT_EQ(canvas.drawn.size(), 0u);
  page->setKeyboardFocus(widget);
  page->render(canvas);
  ASSERT_EQ(canvas.drawn.size(), 1u);
  // 2 wide, one line high, after "ab".
  EXPECT_EQ(canvas.drawn[0].placed(1), math::Vector3(116, 190, 0));
}

} // namespace
