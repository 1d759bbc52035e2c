/*
 * Drives GUI::TextEntry widgets placed on a shown page through key, character and pointer events,
 * then checks the text, cursor, anchor, g_log and what a RecordingCanvas records. Each fixture
 * installs a clipboard service backed by g_clipboard and puts back a default service when it ends,
 * so copy, cut and paste can be observed. addEntry loads a common dictionary whose onChange and
 * onEnter scripts note into g_log, then the test's own settings on top. The helpers turn Press
 * lists and strings into events: keys sends key records, and type sends each character as a key
 * press followed by its character record, the order typing gives.
 */
#include "support/GuiTestSupport.h"
#include "support/TestFonts.h"

#include "gui/TextEntry.h"
#include "gui/TextEntryListener.h"
#include "input/Key.h"
#include "support/RecordingCanvas.h"
#include "xstring/Clipboard.h"

#include <vector>

using namespace guitest;
using framework::InputEvent;

namespace {

// Left-hand modifier masks, used as the modifiers of Press values.
constexpr uint32_t SHIFT = framework::MOD_LEFT_SHIFT, CTRL = framework::MOD_LEFT_CTRL;

struct Press {
  int32_t key;
  uint32_t modifiers;
};

// Named presses shared by the tests; the editing shortcuts are a letter with ctrl.
const Press HOME{framework::KEY_HOME, 0}, END{framework::KEY_END, 0}, LEFT{framework::KEY_LEFT, 0},
    RIGHT{framework::KEY_RIGHT, 0}, SHIFT_RIGHT{framework::KEY_RIGHT, SHIFT},
    SHIFT_END{framework::KEY_END, SHIFT}, BACKSPACE{framework::KEY_BACKSPACE, 0},
    DELETE_KEY{framework::KEY_DELETE, 0}, RETURN{framework::KEY_RETURN, 0}, UNDO{'z', CTRL},
    CUT{'x', CTRL}, COPY{'c', CTRL}, PASTE{'v', CTRL};

// A clipboard that keeps one text; reading fails while it is empty.
std::wstring g_clipboard;

// Notes with a "listener." prefix so g_log shows the order of listener calls against the entry's
// own scripts.
class NotingEntryListener : public GUI::TextEntryListener {
public:
  void entered(GUI::TextEntry *) override { note("listener.entered"); }
  void changed(GUI::TextEntry *) override { note("listener.changed"); }
};

class TextEntryTest : public GuiTest {
protected:
  TextEntryTest() {
    // Cleared for each test so a text left by an earlier test cannot be pasted.
    g_clipboard.clear();
    xstring::ClipboardService service;
    service.read = [](String &text) {
      // An empty g_clipboard makes the read fail, which is how the tests give an empty clipboard.
      if (g_clipboard.empty())
        return false;
      text = String(g_clipboard.c_str());
      return true;
    };
    service.write = [](const String &text) { g_clipboard = text.c_str(); };
    xstring::installClipboard(service);
  }
  // A default-constructed service replaces the lambdas, so later tests do not reach this fixture's
  // g_clipboard.
  ~TextEntryTest() override { xstring::installClipboard(xstring::ClipboardService()); }

  // At (100, 200) of a shown page; the text starts at the origin, each
  // character 8 wide, and the box spans x 98 to 198 and y 190 to 210.
  GUI::TextEntry *addEntry(const wchar_t *settings = L"( )") {
    // Each call stores the new page in page, which press, focus and keys then use.
    page = shownPage();
    auto *entry = new GUI::TextEntry;
    entry->load(dictionaryOf(
        L"( font: font: alignment: [ 0 0.5 ] boxSize: [ 100 20 ] boxPosition: [ -2 -10 ] "
        L"onChange: { \"changed\" note } onEnter: { \"entered\" note } )"));
    // Loaded second, so the test's settings override or add to the common ones.
    entry->load(dictionaryOf(settings));
    entry->setPosition(math::Vector2(100, 200));
    page->addChild(entry);
    return entry;
  }
  // A press of the left button alone.
  bool press(int x, int y, uint32_t clicks = 1) {
    InputEvent e = pointer(InputEvent::BUTTON_DOWN, x, y);
    // Button and click count are set by hand; clicks of 2 is read as a double-click.
    e.buttons = InputEvent::BUTTON_LEFT;
    e.clicks = clicks;
    return page->handleEvent(e);
  }
  void focus(GUI::TextEntry *entry) {
    page->setKeyboardFocus(entry);
    // Cleared after focusing so a test's log starts at its first key.
    g_log.clear();
  }
  bool keys(std::initializer_list<Press> presses) {
    bool consumed = true;
    // handleEvent sits before the && so every press is sent even after one is refused; the result
    // is true only if all were consumed.
    for (const Press &p : presses)
      consumed = page->handleEvent(key(p.key, p.modifiers)) && consumed;
    return consumed;
  }
  // A key press and its character record each, as typing gives them.
  void type(const wchar_t *text) {
    for (const wchar_t *c = text; *c; ++c) {
      page->handleEvent(key(*c));
      page->handleEvent(key(*c, 0, InputEvent::CHARACTER));
    }
  }

  TestFonts fonts{database};
  GUI::Page *page = nullptr;
};

TEST_F(TextEntryTest, ATypedCharacterIsRefusedAtALimitAfterReplacingTheSelection) {
  struct Case {
    const wchar_t *settings, *typed;
    const char *expected;
  };
  // With maxChars 3 the fourth character is refused; with maxWidth 25 three 8-wide characters (24)
  // fit and a fourth (32) does not; with no limit all four are taken.
  const Case cases[] = {
      {L"( maxChars: 3 )", L"xyzq", "xyz"},
      // 16 wide with two characters: a third would reach the most width.
      {L"( maxWidth: 24.9 )", L"abc", "ab"},
      {L"( maxWidth: 25 )", L"abcd", "abc"},
      {L"( )", L"abcd", "abcd"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.settings)));
    GUI::TextEntry *entry = addEntry(c.settings);
    focus(entry);
    type(c.typed);
    EXPECT_EQ(narrow(entry->text()), c.expected);
    page->removeChild(entry);
  }

  GUI::TextEntry *entry = addEntry(L"( maxChars: 3 text: \"xyz\" )");
  focus(entry);
  // Refused: consumed, unchanged, nothing told.
  EXPECT_TRUE(page->handleEvent(key('q', 0, InputEvent::CHARACTER)));
  EXPECT_EQ(g_log, "");
  entry->selectAll();
  // The selection is replaced before the limit is checked, so "w" fits though the text was at 3
  // characters; cursor and anchor both end after it.
  type(L"w");
  EXPECT_EQ(narrow(entry->text()), "w");
  EXPECT_EQ(entry->cursor(), 1u);
  EXPECT_EQ(entry->anchor(), 1u);
  EXPECT_EQ(g_log, "changed ");
}

TEST_F(TextEntryTest, OnlyAcceptableCharactersAreConsumedAndInserted) {
  struct Case {
    const wchar_t *settings;
    wchar_t c;
    bool keyConsumed, inserted;
  };
  // The key press is consumed exactly when its character would be inserted. With no filter these
  // cases take 'a' and 256 and refuse 257, 1000, 31 and 1; with a digit filter 'a' is refused and
  // '5' taken.
  const Case cases[] = {
      {L"( filter: \"0123456789\" )", L'a', false, false},
      {L"( filter: \"0123456789\" )", L'5', true, true},
      {L"( )", L'a', true, true},
      {L"( )", 256, true, true},
      {L"( )", 257, false, false},
      {L"( )", 1000, false, false},
      {L"( )", 31, false, false},
      {L"( )", 1, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.c));
    GUI::TextEntry *entry = addEntry(c.settings);
    focus(entry);
    EXPECT_EQ(page->handleEvent(key(c.c)), c.keyConsumed);
    EXPECT_EQ(page->handleEvent(key(c.c, 0, InputEvent::CHARACTER)), c.inserted);
    EXPECT_EQ(entry->text().length(), c.inserted ? 1u : 0u);
    EXPECT_EQ(g_log, c.inserted ? "changed " : "");
    page->removeChild(entry);
  }
}

TEST_F(TextEntryTest, EditingKeysChangeTheTextAndRunOnChangeOnlyWhenItChanged) {
  struct Case {
    const char *name;
    std::vector<Press> presses;
    const char *text;
    uint32_t cursor, anchor;
    const char *log;
  };
  // Each case starts on "abc" with cursor and anchor at 3, the end. A second undo undoes the
  // first, so BACKSPACE, UNDO, UNDO ends on "ab" with three changes. RETURN runs onEnter and then
  // onChange though the text is unchanged. LEFT with a selection moves from the cursor, to 2, and
  // brings the anchor with it.
  const Case cases[] = {
      {"backspace at the end", {BACKSPACE}, "ab", 2, 2, "changed "},
      {"backspace at the start", {HOME, BACKSPACE}, "abc", 0, 0, ""},
      {"delete at the start", {HOME, DELETE_KEY}, "bc", 0, 0, "changed "},
      {"delete at the end", {DELETE_KEY}, "abc", 3, 3, ""},
      {"delete a selection", {HOME, SHIFT_RIGHT, SHIFT_RIGHT, DELETE_KEY}, "c", 0, 0, "changed "},
      {"backspace a selection",
       {LEFT, {framework::KEY_HOME, SHIFT}, BACKSPACE},
       "c",
       0,
       0,
       "changed "},
      {"return", {RETURN}, "abc", 3, 3, "entered changed "},
      {"undo", {BACKSPACE, UNDO}, "abc", 3, 3, "changed changed "},
      {"undo twice", {BACKSPACE, UNDO, UNDO}, "ab", 2, 2, "changed changed changed "},
      {"undo without a change", {UNDO}, "abc", 3, 3, ""},
      {"ctrl moves to the ends", {{framework::KEY_LEFT, CTRL}}, "abc", 0, 0, ""},
      {"shift extends", {HOME, SHIFT_END}, "abc", 3, 0, ""},
      {"a move drops the selection", {HOME, SHIFT_END, LEFT}, "abc", 2, 2, ""},
      {"moves stop at the ends", {RIGHT, HOME, LEFT}, "abc", 0, 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    GUI::TextEntry *entry = addEntry(L"( text: \"abc\" )");
    focus(entry);
    // Every press must be consumed, even one that changes nothing.
    for (const Press &p : c.presses)
      EXPECT_TRUE(page->handleEvent(key(p.key, p.modifiers)));
    EXPECT_EQ(narrow(entry->text()), c.text);
    EXPECT_EQ(entry->cursor(), c.cursor);
    EXPECT_EQ(entry->anchor(), c.anchor);
    EXPECT_EQ(g_log, c.log);
    page->removeChild(entry);
  }
}

TEST_F(TextEntryTest, ListenersHearChangesAndEntries) {
  GUI::TextEntry *entry = addEntry(L"( text: \"a\" )");
  NotingEntryListener listener;
  entry->addListener(&listener);
  focus(entry);
  keys({RETURN});
  // The entry's script runs before the listener for both calls, and the entry comes before the
  // change.
  EXPECT_EQ(g_log, "entered listener.entered changed listener.changed ");
}

TEST_F(TextEntryTest, TheClipboardCopiesCutsAndPastes) {
  GUI::TextEntry *entry = addEntry(L"( text: \"abcd\" maxChars: 5 )");
  focus(entry);
  // Copy puts the selection "ab" on the clipboard and changes neither the text nor the log.
  EXPECT_TRUE(keys({HOME, SHIFT_RIGHT, SHIFT_RIGHT, COPY}));
  EXPECT_EQ(g_clipboard, L"ab");
  EXPECT_EQ(narrow(entry->text()), "abcd");
  EXPECT_TRUE(keys({CUT}));
  EXPECT_EQ(narrow(entry->text()), "cd");
  EXPECT_EQ(g_log, "changed ");

  // Pasted at the end: one change, and what passes the limit is refused.
  g_log.clear();
  // Pasted after "cd" with a limit of 5: the tab (code 9) is not acceptable and is dropped, "x",
  // "y" and the space bring the text to 5, and "z" is refused; one onChange covers the whole
  // paste.
  g_clipboard = L"x\ty z";
  EXPECT_TRUE(keys({END, PASTE}));
  EXPECT_EQ(narrow(entry->text()), "cdxy ");
  EXPECT_EQ(entry->cursor(), 5u);
  EXPECT_EQ(entry->anchor(), 5u);
  EXPECT_EQ(g_log, "changed ");

  // An empty clipboard pastes nothing, and the key is still consumed.
  g_log.clear();
  g_clipboard.clear();
  // BACKSPACE removes the space and logs the only change; the paste reads nothing from the empty
  // clipboard.
  EXPECT_TRUE(keys({BACKSPACE, PASTE}));
  EXPECT_EQ(narrow(entry->text()), "cdxy");
  EXPECT_EQ(g_log, "changed ");

  // Without a selection copying leaves the clipboard as it was.
  g_clipboard = L"kept";
  EXPECT_TRUE(keys({COPY}));
  EXPECT_EQ(g_clipboard, L"kept");
}

TEST_F(TextEntryTest, ANonEditableEntryMovesItsCursorButChangesNothing) {
  GUI::TextEntry *entry = addEntry(L"( text: \"abc\" editable: false: )");
  focus(entry);
  // Moving still works: the cursor goes from 3 to 2.
  EXPECT_TRUE(keys({LEFT}));
  EXPECT_EQ(entry->cursor(), 2u);
  // Editing keys are not consumed when the entry is not editable.
  EXPECT_FALSE(page->handleEvent(key(framework::KEY_BACKSPACE)));
  EXPECT_FALSE(page->handleEvent(key(framework::KEY_RETURN)));
  // Delete's code (127) counts as an acceptable character.
  EXPECT_TRUE(page->handleEvent(key(framework::KEY_DELETE)));
  // Ctrl+z falls through to the character rule: "z" is acceptable.
  EXPECT_TRUE(page->handleEvent(key('z', CTRL)));
  // A character record is not consumed, even an acceptable one.
  EXPECT_FALSE(page->handleEvent(key('q', 0, InputEvent::CHARACTER)));
  EXPECT_EQ(narrow(entry->text()), "abc");
  EXPECT_EQ(g_log, "");
  quip::Dictionary written;
  entry->write(written);
  EXPECT_EQ(narrow(written.lookup(SYM(L"text"))->string()), "abc");
  // A non-editable entry writes editable as false; an editable one, as the next test shows, writes
  // no such key.
  EXPECT_FALSE(written.lookup(SYM(L"editable"))->toBool());
}

TEST_F(TextEntryTest, WithoutTheFocusKeysAndCharactersTravelOn) {
  GUI::TextEntry *entry = addEntry(L"( text: \"abc\" )");
  EXPECT_FALSE(page->handleEvent(key(framework::KEY_BACKSPACE)));
  EXPECT_FALSE(page->handleEvent(key('q')));
  EXPECT_FALSE(page->handleEvent(key('q', 0, InputEvent::CHARACTER)));
  EXPECT_EQ(narrow(entry->text()), "abc");
  quip::Dictionary written;
  entry->write(written);
  // No editable key was written, so lookup returns null.
  EXPECT_EQ(written.lookup(SYM(L"editable")), nullptr);
}

TEST_F(TextEntryTest, AClickPutsTheCursorAtTheNearerBoundaryTheLaterOnATie) {
  struct Case {
    int x;
    uint32_t cursor;
  };
  // Boundaries of "ab" at x 100, 108 and 116.
  const Case cases[] = {{90, 0}, {103, 0}, {104, 1}, {105, 1}, {112, 2}, {111, 1}, {150, 2}};
  GUI::TextEntry *entry = addEntry(L"( text: \"ab\" )");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x);
    // Points outside the box (x 98 to 198) would not reach the entry by a press and would take its
    // focus away, so they go straight to indexAt.
    if (c.x < 98 || c.x > 198) {
      EXPECT_EQ(entry->indexAt(math::Vector2(float(c.x), 200)), c.cursor);
      continue;
    }
    EXPECT_TRUE(press(c.x, 200));
    EXPECT_EQ(entry->cursor(), c.cursor);
    EXPECT_EQ(entry->anchor(), c.cursor);
  }
  // The presses leave the entry holding both the keyboard focus and the pointer capture.
  EXPECT_EQ(page->keyboardFocus(), entry);
  EXPECT_EQ(page->pointerCapture(), entry);
}

TEST_F(TextEntryTest, ADoubleClickSelectsAllAndShiftMovesOnlyTheCursor) {
  GUI::TextEntry *entry = addEntry(L"( text: \"abc\" )");
  // The single click places the cursor; the double-click after it selects the whole text, cursor
  // at 0 and anchor at 3.
  EXPECT_TRUE(press(120, 200));
  EXPECT_TRUE(press(120, 200, 2));
  EXPECT_EQ(entry->cursor(), 0u);
  EXPECT_EQ(entry->anchor(), 3u);
  EXPECT_EQ(narrow(entry->selectedText()), "abc");
  // Shift+right moves only the cursor, from 0 to 1, so the selection shrinks to "bc".
  EXPECT_TRUE(keys({SHIFT_RIGHT}));
  EXPECT_EQ(entry->cursor(), 1u);
  EXPECT_EQ(entry->anchor(), 3u);
  EXPECT_EQ(narrow(entry->selectedText()), "bc");
}

TEST_F(TextEntryTest, DraggingSelectsAndAPressElsewhereLetsGo) {
  GUI::TextEntry *entry = addEntry(L"( text: \"abcd\" )");
  // x 108 is the boundary after "a", so cursor and anchor start at 1.
  EXPECT_TRUE(press(108, 200));
  // The motion is not consumed, yet while the button is held it moves the cursor to 3 at x 124
  // (100 + 3 × 8) and leaves the anchor at 1.
  EXPECT_FALSE(page->handleEvent(pointer(InputEvent::POINTER_MOTION, 124, 200)));
  EXPECT_EQ(entry->anchor(), 1u);
  EXPECT_EQ(entry->cursor(), 3u);
  // After the release a motion no longer selects.
  EXPECT_FALSE(page->handleEvent(pointer(InputEvent::BUTTON_UP, 124, 200)));
  EXPECT_FALSE(page->handleEvent(pointer(InputEvent::POINTER_MOTION, 132, 200)));
  EXPECT_EQ(entry->cursor(), 3u);
  // The capture outlives the release; only the press elsewhere ends it.
  EXPECT_EQ(page->pointerCapture(), entry);

  // The outside press is not consumed, clears focus and capture, and the anchor joins the cursor
  // at 3.
  EXPECT_FALSE(press(20, 20));
  EXPECT_EQ(page->keyboardFocus(), nullptr);
  EXPECT_EQ(page->pointerCapture(), nullptr);
  // Losing the focus drops the selection.
  EXPECT_EQ(entry->anchor(), 3u);
}

TEST_F(TextEntryTest, TheCursorBlinksAndFollowsTheText) {
  GUI::TextEntry *entry = addEntry(L"( text: \"ab\" )");
  focus(entry);
  EXPECT_TRUE(entry->cursorVisible());
  // Visible on focus and still after 0.3 s; hidden once 0.6 s have passed.
  page->update(0.3f);
  EXPECT_TRUE(entry->cursorVisible());
  page->update(0.3f);
  EXPECT_FALSE(entry->cursorVisible());
  // The bar's middle at x 17 is one past the 16 of "ab"; the draw test shows it 2 wide, from 16 to
  // 18.
  EXPECT_EQ(entry->cursorPosition().x, 17);
  EXPECT_EQ(entry->cursorPosition().y, 0);
  // A key shows the cursor again.
  keys({LEFT});
  EXPECT_TRUE(entry->cursorVisible());
  page->update(0.0f);
  // Read after an update: one past the 8 of "a", where LEFT moved the cursor.
  EXPECT_EQ(entry->cursorPosition().x, 9);
}

TEST_F(TextEntryTest, KeysOfTheDictionary) {
  GUI::TextEntry *entry =
      addEntry(L"( text: \"abc\" selectAll: true: style: underline: tooltip: \"tip\" "
               L"changed: true: entered: true: )");
  // selectAll puts the cursor at the end and the anchor at the start.
  EXPECT_EQ(entry->cursor(), 3u);
  EXPECT_EQ(entry->anchor(), 0u);
  EXPECT_EQ(entry->style(), int(GUI::TextEntry::UNDERLINE));
  EXPECT_EQ(narrow(entry->tooltip()), "tip");
  // The scripts run in the order changed then entered.
  EXPECT_EQ(g_log, "changed entered ");
  // The box style grows the bounds by 1; an unknown style keeps the style.
  EXPECT_EQ(entry->localRectangle(), rect(-2, -10, 100, 20));
  entry->load(dictionaryOf(L"( style: box: )"));
  // The box style widens every side by 1: x -2 becomes -3 and width 100 becomes 102.
  EXPECT_EQ(entry->localRectangle(), rect(-3, -11, 102, 22));
  entry->load(dictionaryOf(L"( style: round: boxSize: [ 40 10 ] )"));
  // "round" is unknown, so the style stays BOX while boxSize still applies; with no boxPosition in
  // this load the box is centred, at minus half of 40 by 10.
  EXPECT_EQ(entry->style(), int(GUI::TextEntry::BOX));
  EXPECT_EQ(entry->boxPosition().x, -20);
  EXPECT_EQ(entry->boxPosition().y, -5);
}

TEST_F(TextEntryTest, TheCursorBarDrawsOnlyWithTheFocus) {
  GUI::TextEntry *entry = addEntry(L"( text: \"ab\" style: none: )");
  page->update(0.0f);
  testing_support::RecordingCanvas canvas;
  // Unfocused and with no style, nothing is drawn.
  page->render(canvas);
  // The text's glyphs have no texture: nothing at all is drawn.
  EXPECT_EQ(canvas.drawn.size(), 0u);
  focus(entry);
  page->update(0.0f);
  page->render(canvas);
  // Focused, only the cursor bar is drawn.
  ASSERT_EQ(canvas.drawn.size(), 1u);
  // 2 wide and one line high, round the cursor at x 17.
  EXPECT_EQ(canvas.drawn[0].placed(1), math::Vector3(116, 195, 0));
  EXPECT_EQ(canvas.drawn[0].placed(2), math::Vector3(118, 205, 0));
}

TEST_F(TextEntryTest, TheBoxAndTheSelectionAreFilled) {
  struct Case {
    const wchar_t *settings;
    size_t fills;
  };
  // Box: the black rim and the face; with a selection one more.
  const Case cases[] = {{L"( text: \"ab\" )", 2}, {L"( text: \"ab\" selectAll: true: )", 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.settings)));
    GUI::TextEntry *entry = addEntry(c.settings);
    testing_support::RecordingCanvas canvas;
    page->render(canvas);
    // The default box style gives the rim and the face; selectAll adds a third fill.
    ASSERT_EQ(canvas.drawn.size(), c.fills);
    // The rim starts 1 outside the box's corner (98, 190).
    EXPECT_EQ(canvas.drawn[0].placed(1), math::Vector3(97, 189, 0));
    if (c.fills == 3) {
      // Over the whole text, 0.8 of the box high round its middle.
      EXPECT_EQ(canvas.drawn[2].placed(1), math::Vector3(100, 192, 0));
      // The far corner is 16 past the near one both ways: "ab" is 16 wide and 0.8 of the 20-high
      // box is 16, centred on y 200.
      EXPECT_EQ(canvas.drawn[2].placed(2), math::Vector3(116, 208, 0));
    }
    page->removeChild(entry);
  }
}

} // namespace
