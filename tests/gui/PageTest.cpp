/*
 * Exercises GUI::Page through its public calls, with Probe widgets and script notes writing into
 * g_log so each test can check what ran and in which order. Each test builds its page with
 * makePage, which names it, gives it a hit box and registers it with the PageFactory instance; the
 * tests never delete a page themselves. The fixture routes page sounds to its NotingSounds member
 * for its own lifetime, so a transition's sound shows in the log beside its code. State checks
 * compare against Page's state constants widened to uint32_t.
 */
#include "support/GuiTestSupport.h"

#include "gui/PageSound.h"

using namespace guitest;
using framework::InputEvent;
using GUI::Page;

namespace {

class PageTest : public GuiTest {
protected:
  // The player is set globally, so the destructor clears it again before the sounds member it
  // points to is destroyed.
  PageTest() { GUI::setPageSoundPlayer(&sounds); }
  ~PageTest() override { GUI::setPageSoundPlayer(nullptr); }

  Page *makePage(const char *name, math::Rectangle box = rect(0, 0, 100, 100)) {
    auto *page = new Page;
    // Widens the name one char at a time, which carries ASCII names over as they are.
    page->setName(Symbol::intern(String(std::wstring(name, name + strlen(name)).c_str())));
    page->setHitArea(new math::Rectangle(box));
    GUI::PageFactory::instance()->addPage(page);
    return page;
  }

  NotingSounds sounds;
};

TEST_F(PageTest, EnterWithDefaultRecordsIsActiveWithinTheCall) {
  Page *page = makePage("p");
  page->addChild(new Probe("w"));
  page->stateTransition(Page::ENTER).code = code(L"\"enterCode\" note");
  page->stateTransition(Page::ENTER).sound = Symbol::intern(L"whoosh");
  page->stateTransition(Page::ACTIVE).code = code(L"\"activeCode\" note");
  EXPECT_EQ(page->state(), uint32_t(Page::INACTIVE));
  // With no duration set, one enter() runs the whole ENTER transition and then the ACTIVE one:
  // sound, enter code, the children's onEnter, active code, the children's onActive.
  page->enter();
  EXPECT_EQ(page->state(), uint32_t(Page::ACTIVE));
  EXPECT_EQ(g_log, "sound:whoosh enterCode w.onEnter activeCode w.onActive ");
  // Entering again does nothing.
  g_log.clear();
  // A page that is already active ignores a second enter, so nothing is logged.
  page->enter();
  EXPECT_EQ(g_log, "");
}

TEST_F(PageTest, TimedEnterSwitchesOnTheFirstUpdatePastIt) {
  Page *page = makePage("p");
  page->stateTransition(Page::ENTER).duration = 0.5f;
  page->enter();
  EXPECT_EQ(page->state(), uint32_t(Page::ENTER));
  // 0.25 + 0.25 reaches the 0.5 duration but does not pass it, so the page stays in ENTER.
  page->update(0.25f);
  page->update(0.25f);
  EXPECT_EQ(page->state(), uint32_t(Page::ENTER));
  // At 0.51 the duration is passed: the page switches to ACTIVE and its state time starts again at
  // 0.
  page->update(0.01f);
  EXPECT_EQ(page->state(), uint32_t(Page::ACTIVE));
  EXPECT_EQ(page->stateTime(), 0.0f);
}

TEST_F(PageTest, ExitOnAnInactivePageDoesNothing) {
  Page *page = makePage("p");
  page->stateTransition(Page::EXIT).code = code(L"\"exitCode\" note");
  // On an INACTIVE page exit runs no transition code.
  page->exit();
  EXPECT_EQ(page->state(), uint32_t(Page::INACTIVE));
  EXPECT_EQ(g_log, "");
  page->enter();
  // With no exit duration, exit on the active page runs the exit code once and lands straight back
  // in INACTIVE.
  page->exit();
  EXPECT_EQ(page->state(), uint32_t(Page::INACTIVE));
  EXPECT_EQ(g_log, "exitCode ");
}

TEST_F(PageTest, ModalPageSwallowsEveryEvent) {
  Page *page = makePage("p");
  page->setModal(true);
  page->enter();
  // (500, 500) lies outside the 100 x 100 hit box, yet the active modal page still consumes it, as
  // it does keys and motion.
  EXPECT_TRUE(page->handleEvent(pointer(InputEvent::BUTTON_DOWN, 500, 500)));
  EXPECT_TRUE(page->handleEvent(key('a')));
  EXPECT_TRUE(page->handleEvent(pointer(InputEvent::POINTER_MOTION, 1, 1)));
  page->exit();
  // Once the page has exited, the modal flag no longer swallows events.
  EXPECT_FALSE(page->handleEvent(key('a')));
}

TEST_F(PageTest, TabCyclesFocusShiftWrapsCtrlPassesOn) {
  Page *page = makePage("p");
  auto *a = new Probe("a");
  auto *b = new Probe("b");
  auto *c = new Probe("c");
  for (Probe *w : {a, b, c}) {
    w->setKeyboardFocusable(true);
    page->addChild(w);
  }
  // The focus list is built from the focusable children in the order they were added, and Tab
  // moves along it.
  page->collectFocusable();
  page->enter();
  page->setKeyboardFocus(a);
  // With modifier value 1, Tab steps backward: from a, the first, it wraps to c; plain Tab from c
  // then wraps forward to a.
  EXPECT_TRUE(page->handleEvent(key(9, 1)));
  EXPECT_EQ(page->keyboardFocus(), c);
  EXPECT_TRUE(page->handleEvent(key(9)));
  EXPECT_EQ(page->keyboardFocus(), a);
  // With Ctrl held the Tab goes to the focus widget like any key.
  g_log.clear();
  page->handleEvent(key(9, 4));
  EXPECT_EQ(page->keyboardFocus(), a);
  // rfind from position 0 checks that the log starts with a's key note.
  EXPECT_EQ(g_log.rfind("a.key", 0), 0u);
}

TEST_F(PageTest, ReturnReachesTheDefaultWidgetOverTheFocus) {
  Page *page = makePage("p");
  auto *focus = new Probe("focus", math::Rectangle(), true);
  auto *fallback = new Probe("default", math::Rectangle(), true);
  page->addChild(focus);
  page->addChild(fallback);
  page->enter();
  page->setKeyboardFocus(focus);
  page->setDefaultWidget(fallback);
  g_log.clear();
  // Keys 13 and 271 both go to the default widget although another widget holds the focus; other
  // keys, such as 'q', go to the focus.
  EXPECT_TRUE(page->handleEvent(key(13)));
  EXPECT_EQ(g_log, "default.key ");
  g_log.clear();
  EXPECT_TRUE(page->handleEvent(key(271)));
  EXPECT_EQ(g_log, "default.key ");
  g_log.clear();
  EXPECT_TRUE(page->handleEvent(key('q')));
  EXPECT_EQ(g_log, "focus.key ");
}

TEST_F(PageTest, AWidgetLeavingThePageTakesItsFocusCaptureAndDefaultWith) {
  // Removed directly, or inside a removed group: nothing of the page may
  // reach it afterwards.
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested);
    Page *page = makePage(nested ? "nested" : "direct");
    auto *kept = new Probe("kept", math::Rectangle(), true);
    auto *gone = new Probe("gone", math::Rectangle(), true);
    // In the nested case the removed child is a group holding gone, so the page has to find gone
    // among the removed widget's descendants.
    GUI::Widget *group = gone;
    if (nested) {
      group = new Probe("group");
      group->addChild(gone);
    }
    for (Probe *w : {kept, gone})
      w->setKeyboardFocusable(true);
    page->addChild(kept);
    page->addChild(group);
    page->collectFocusable();
    page->enter();
    page->setKeyboardFocus(gone);
    page->setDefaultWidget(gone);
    page->capturePointer(gone);
    // Removing the group clears every reference the page held to gone and drops gone from the
    // focus list.
    page->removeChild(group);
    EXPECT_EQ(page->keyboardFocus(), nullptr);
    EXPECT_EQ(page->defaultWidget(), nullptr);
    EXPECT_EQ(page->pointerCapture(), nullptr);
    ASSERT_EQ(page->focusList().size(), 1u);
    EXPECT_EQ(page->focusList()[0], kept);
    // Tab, Return, typing and the pointer reach only what is left.
    g_log.clear();
    page->handleEvent(key(9));
    EXPECT_EQ(page->keyboardFocus(), kept);
    page->handleEvent(key(13));
    page->handleEvent(pointer(InputEvent::BUTTON_DOWN, 5, 5));
    // No note from gone may appear once it has been removed.
    EXPECT_EQ(g_log.find("gone"), std::string::npos);
  }
}

TEST_F(PageTest, DropDownClosesOnAnUnconsumedPressOutside) {
  Page *page = makePage("p", rect(0, 0, 50, 50));
  page->setDropDown(true);
  page->enter();
  // A press inside the 50 x 50 box keeps the drop-down open.
  page->handleEvent(pointer(InputEvent::BUTTON_DOWN, 10, 10));
  EXPECT_EQ(page->state(), uint32_t(Page::ACTIVE));
  // A press outside that nothing consumes closes the page, and with no exit duration it goes
  // straight to INACTIVE.
  page->handleEvent(pointer(InputEvent::BUTTON_DOWN, 200, 200));
  EXPECT_EQ(page->state(), uint32_t(Page::INACTIVE));
}

TEST_F(PageTest, CallMethodRunsTheValueCodeAndRefusesWhatIsMissing) {
  // A widget whose written "value" is code.
  class Coded : public GUI::Widget {
  public:
    void write(quip::Dictionary &d) const override {
      Widget::write(d);
      d.set(Symbol::intern(L"value"), quip::Token(code(L"note note this note"), true));
    }
  };
  Page *page = makePage("p");
  auto *coded = new Coded;
  coded->setName(Symbol::intern(L"coded"));
  page->addChild(coded);
  auto *plain = new Probe("plain");
  page->addChild(plain);
  quip::Array arguments(0);
  arguments.append(quip::Token(1.0f));
  arguments.append(quip::Token(2.0f));
  // The widget's written value is code, so callMethod runs it; the log shows both arguments
  // followed by the widget's name.
  EXPECT_TRUE(page->callMethod(Symbol::intern(L"coded"), arguments));
  EXPECT_EQ(g_log, "1 2 'coded' ");
  g_log.clear();
  // A widget whose value is not code, and a name that no widget has, both give false and run
  // nothing.
  EXPECT_FALSE(page->callMethod(Symbol::intern(L"plain"), arguments));
  EXPECT_FALSE(page->callMethod(Symbol::intern(L"nobody"), arguments));
  EXPECT_EQ(g_log, "");
}

TEST_F(PageTest, LoadReadsStatesAndTheStateName) {
  Page *page = makePage("p");
  auto *ok = new Probe("ok");
  page->addChild(ok);
  // Evaluates the literal with the test interpreter to get a settings dictionary; default names
  // the child ok by its name.
  quip::Interpreter *maker = scripts->spawn(code(
      L"( layer: gui: modal: true: default: ok: states: ( enter: ( duration: 2 sound: ding: ) ) "
      L"state: active: )"));
  quip::Token settings = scripts->finish(maker);
  ASSERT_TRUE(settings.isDictionary());
  page->load(settings.dictionary());
  EXPECT_TRUE(page->modal());
  EXPECT_EQ(page->defaultWidget(), ok);
  EXPECT_EQ(page->stateTransition(Page::ENTER).duration, 2.0f);
  EXPECT_STREQ(page->stateTransition(Page::ENTER).sound.text(), L"ding");
  // The state key sets the page's state to ACTIVE.
  EXPECT_EQ(page->state(), uint32_t(Page::ACTIVE));
}

} // namespace
