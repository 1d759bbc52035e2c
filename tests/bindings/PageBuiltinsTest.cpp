// Page and layer builtins, with the faults of unknown names, unchecked
// points, missing layers, self-restarting transitions and widgets whose own
// code replaces them.

#include "BindingTestSupport.h"

#include "gui/Button.h"
#include "input/InputEvent.h"

using namespace bindingtest;
using quiptest::BuiltinCase;

namespace {

// p1's active state runs count when it is entered; its enter state lasts 1 second. pageEnter moves
// an inactive page to enter. Setting active runs the code once, so g_counted is 1 after the cases.
TEST_F(BindingTest, PageStatesByName) {
  GUI::Page *page =
      addPage(L"(name: p1: states: (active: (code: { count } duration: -1) enter: (duration: 1)))");
  ASSERT_NE(page, nullptr);
  const BuiltinCase cases[] = {
      {L"p1: pageExists p2: pageExists", "'true' 'false'", ""},
      {L"p1: pageState", "inactive", ""},
      {L"p1: pageEnter p1: pageState", "enter", ""},
      {L"p1: active: setPageState p1: pageState", "active", ""},
  };
  CHECK_CASES(cases);
  EXPECT_EQ(g_counted, 1);
  // Entering an active page restarts nothing; setting "active" again does.
  run(L"p1: pageEnter");
  EXPECT_EQ(g_counted, 1);
  // After half a second in active, setting active again reruns the state's code (count reaches 2)
  // and resets the state's time to 0.
  page->update(0.5f);
  run(L"p1: active: setPageState");
  EXPECT_EQ(g_counted, 2);
  EXPECT_EQ(page->stateTime(), 0.0f);
  run(L"p1: pageExit");
  EXPECT_EQ(page->state(), uint32_t(GUI::Page::INACTIVE));
}

// Each case fails under its builtin's name. Afterwards p1 is still inactive and still at x 5.
TEST_F(BindingTest, UnknownNamesFailAndChangeNothing) {
  GUI::Page *page = addPage(L"(name: p1: position: [5 6] children: [(name: inner:) widget])");
  ASSERT_NE(page, nullptr);
  // Path elements are counted from 0: in [p1: 3] the number 3 is element 1.
  std::string notSymbol = "builtin_writeDictPathed: widgetPathed: path element 1 is not a symbol";
  std::string position = typeCheck("builtin_pageSetPosition", "position", "[1]", "array", "array");
  std::string point = typeCheck("builtin_screenPositionToPan", "point", "7", "number", "array");
  // The second field is the stack left behind. For "p1: [1] pageSetPosition", only the rejected
  // position is popped, so 'p1' stays.
  const BuiltinCase cases[] = {
      {L"nope: pageExit", "", "builtin_pageExit: no page named nope"},
      {L"nope: pageState", "", "builtin_pageState: no page named nope"},
      {L"nope: active: setPageState", "", "builtin_setPageState: no page named nope"},
      {L"p1: sideways: setPageState", "", "builtin_setPageState: no page state named sideways"},
      {L"nope: [1 2] pageSetPosition", "", "builtin_pageSetPosition: no page named nope"},
      {L"p1: [1] pageSetPosition", "'p1'", position.c_str()},
      {L"p1: ghost: applyLayout: () callNativeMethod", "",
       "builtin_callNativeMethod: no widget named ghost in page p1"},
      {L"[] writeDictPathed", "", "builtin_writeDictPathed: widgetPathed: empty path"},
      {L"[p1: 3] writeDictPathed", "", notSymbol.c_str()},
      {L"[nope:] writeDictPathed", "",
       "builtin_writeDictPathed: widgetPathed found no page named nope"},
      {L"[p1: ghost:] () readDictPathed", "",
       "builtin_readDictPathed: widgetPathed failed to find ghost under p1"},
      {L"7 screenPositionToPan", "", point.c_str()},
      // A position that is not finite would place the page nowhere.
      {L"p1: [0 0 / 1] pageSetPosition", "'p1'",
       "builtin_pageSetPosition: Argument 'position' (-nan) is not a finite number."},
      {L"p1: [1 -1 0 /] pageSetPosition", "'p1'",
       "builtin_pageSetPosition: Argument 'position' (-inf) is not a finite number."},
      {L"[1 0 / 0] screenPositionToPan", "",
       "builtin_screenPositionToPan: Argument 'point' (inf) is not a finite number."},
  };
  CHECK_CASES(cases);
  EXPECT_EQ(page->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(page->position().x, 5.0f);
}

TEST_F(BindingTest, PathsPositionsAndNativeMethods) {
  GUI::Page *page = addPage(L"(name: p1: children: [(name: inner: position: [1 2]) widget])");
  ASSERT_NE(page, nullptr);
  // writeDictPathed leaves the dictionary of the widget its path names. readDictPathed takes a
  // path and a dictionary and puts the dictionary's keys on that widget: here inner moves to [8
  // 9]. pageSetPosition uses only the first two numbers of [30 40 50]. callNativeMethod leaves an
  // empty string.
  const BuiltinCase cases[] = {
      {L"[p1:] writeDictPathed dup name: lookup swap visible: lookup", "'p1' 'true'", ""},
      {L"[p1: inner:] dup (position: [8 9]) readDictPathed writeDictPathed position: lookup",
       "[8 9]", ""},
      {L"p1: [30 40 50] pageSetPosition [p1:] writeDictPathed position: lookup", "[30 40]", ""},
      {L"p1: inner: applyLayout: () callNativeMethod", "''", ""},
  };
  CHECK_CASES(cases);
  EXPECT_EQ(page->position().y, 40.0f);
}

TEST_F(BindingTest, LayersByNameAndThePan) {
  // "top" is layer 1, and any unknown name stands for layer 0, so both layers end up hidden.
  const BuiltinCase cases[] = {
      {L"\"top\" layerHide", "", ""},
      // A name no layer has is the first layer.
      {L"\"nowhere\" layerHide", "", ""},
      {L"[0 0] screenPositionToPan [240 5] screenPositionToPan [480 0] screenPositionToPan "
       L"[-50 0] screenPositionToPan [600 0] screenPositionToPan",
       "-1 0 1 -1 1", ""},
  };
  CHECK_CASES(cases);
  EXPECT_FALSE(layerAt(0).enabled());
  EXPECT_FALSE(layerAt(1).enabled());
  run(L"\"top\" layerShow");
  EXPECT_TRUE(layerAt(1).enabled());

  // With the layer manager destroyed, a name no longer falls back to a layer; the call fails.
  video::LayerManager::destroyInstance();
  const BuiltinCase none[] = {
      {L"\"top\" layerShow", "", "builtin_layerShow: no layers yet for top"},
  };
  CHECK_CASES(none);
}

TEST_F(BindingTest, TransitionsThatRestartThemselvesStopNestedTooDeeply) {
  ASSERT_NE(addPage(L"(name: loop: states: (enter: (duration: 1 code: { count loop: enter: "
                    L"setPageState })))"),
            nullptr);
  // start runs the script inside captureOutput with diagnostics on, so the nesting message can be
  // searched for.
  std::string output = quiptest::captureOutput([&] {
    quiptest::Diagnostics on;
    start(L"loop: pageEnter 1");
  });
  EXPECT_NE(output.find("nested too deeply"), std::string::npos) << output.substr(0, 400);
  // Each re-entry counts once before the interpreter stops the nesting, which bounds g_counted
  // between 100 and 300.
  EXPECT_GT(g_counted, 100);
  EXPECT_LE(g_counted, 300);
}

TEST_F(BindingTest, AWidgetWhoseClickReplacesItsOwnParentsChildrenSurvivesTheClick) {
  GUI::Page *page = addPage(
      L"(name: p1: children: [(name: row: children: [(name: go: up: (size: [40 40] centered: "
      L"false:) box onClick: { [p1: row:] (children: [(name: fresh:) widget]) readDictPathed "
      L"count }) pushButton]) widget])");
  ASSERT_NE(page, nullptr);
  // The hit area covers the screen. The button's 40 by 40 box is not centred, so it spans 0..40
  // and the press at (10, 10) lands on it.
  page->setHitArea(new math::Rectangle(480, 320, false));
  page->enter();
  ASSERT_NE(dynamic_cast<GUI::Button *>(page->findWidget(Symbol::intern(L"go"))), nullptr);
  // Pressed and released through the page, which captures the pointer on the press.
  framework::InputEvent press;
  press.kind = framework::InputEvent::BUTTON_DOWN;
  press.button = framework::InputEvent::BUTTON_LEFT;
  press.position = math::Vector2i(10, 10);
  EXPECT_TRUE(page->handleEvent(press));
  EXPECT_NE(page->pointerCapture(), nullptr);
  framework::InputEvent release = press;
  release.kind = framework::InputEvent::BUTTON_UP;
  // The release runs onClick. Its readDictPathed replaces row's children, which retires the very
  // button whose click is running.
  page->handleEvent(release);
  EXPECT_EQ(g_counted, 1);
  EXPECT_NE(page->findWidget(Symbol::intern(L"fresh")), nullptr);
  EXPECT_EQ(GUI::WidgetRegistry::instance()->retiredCount(), 1u);
  // The page holds nothing of the retired button, which goes at the next update.
  EXPECT_EQ(page->pointerCapture(), nullptr);
  // Retired widgets are freed at the factory's update.
  GUI::PageFactory::instance()->update(0.01f);
  EXPECT_EQ(GUI::WidgetRegistry::instance()->retiredCount(), 0u);
  // The same click now hits no button, so g_counted stays 1.
  page->handleEvent(press);
  page->handleEvent(release);
  EXPECT_EQ(g_counted, 1);
}

// A click's code that hands a widget a key of the wrong type: said under the
// builtin's name when the click runs, as the same call is at load. The
// example page's button does this; no run without a click reaches it.
TEST_F(BindingTest, AClickThatGivesAWidgetAWrongKeySaysIt) {
  // Each value is of the wrong kind for a label's text: a short array, a dictionary, a number, a
  // NaN or an unknown symbol.
  const struct {
    const char *label;
    const wchar_t *value;
  } wrong[] = {{"short array", L"[1]"},
               {"dictionary", L"(hostile: 1)"},
               {"number", L"5"},
               {"not a number", L"0 0 /"},
               {"symbol", L"hostileUnknown:"}};
  // A fresh page for each value, clicked at (10, 10) on its 40 by 40 button. The click's error
  // must name readDictPathed and the key path "title: text: ".
  for (const auto &value : wrong) {
    std::wstring attributes =
        L"(name: p1: children: [(name: title:) label (name: go: up: (size: [40 40] centered: "
        L"false:) box onClick: { [p1: title:] (text: " +
        std::wstring(value.value) + L") readDictPathed }) pushButton])";
    GUI::Page *page = addPage(attributes.c_str());
    ASSERT_NE(page, nullptr) << value.label;
    page->setHitArea(new math::Rectangle(480, 320, false));
    page->enter();
    framework::InputEvent press;
    press.kind = framework::InputEvent::BUTTON_DOWN;
    press.button = framework::InputEvent::BUTTON_LEFT;
    press.position = math::Vector2i(10, 10);
    framework::InputEvent release = press;
    release.kind = framework::InputEvent::BUTTON_UP;
    const std::string said = quiptest::captureErrors([&] {
      page->handleEvent(press);
      page->handleEvent(release);
    });
    EXPECT_NE(said.find("readDictPathed"), std::string::npos) << value.label << "\n" << said;
    EXPECT_NE(said.find("title: text: "), std::string::npos) << value.label << "\n" << said;
  }
}

} // namespace
