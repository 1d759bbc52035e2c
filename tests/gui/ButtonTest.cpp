/*
 * Tests GUI::Button as driven through a page: pointer presses and drags, keyboard presses,
 * accelerators, repeats while held, dimming and loading from a dictionary. The fixture installs a
 * NotingSounds page sound player for its lifetime. shownButton adds a 100 x 50 button with the
 * noting listener to a shown page. send updates the framework's pointer position before
 * dispatching, and hold steps the page while telling the listener the time. Results are read from
 * g_log, where listener callbacks, sounds and script handlers append words in call order.
 */
#include "support/GuiTestSupport.h"

#include "gui/Button.h"
#include "gui/ButtonListener.h"
#include "input/Key.h"
#include "input/Pointer.h"

#include <vector>

using namespace guitest;
using framework::InputEvent;
using GUI::Button;

namespace {

// Notes each callback in the shared log; "down" also records the current time so repeat timing can
// be checked.
class NotingListener : public GUI::ButtonListener {
public:
  void mouseOver(Button *) override { note("over"); }
  void mouseOut(Button *) override { note("out"); }
  void clicked(Button *) override { note("click"); }
  void down(Button *) override {
    note("down");
    downTimes.push_back(now);
  }
  float now = 0;
  std::vector<float> downTimes;
};

class ButtonTest : public GuiTest {
protected:
  ButtonTest() { GUI::setPageSoundPlayer(&sounds); }
  ~ButtonTest() override { GUI::setPageSoundPlayer(nullptr); }

  // A 100 x 50 button at the origin of a shown page.
  Button *shownButton() {
    page = shownPage();
    auto *button = new Button;
    button->setHitArea(new math::Rectangle(rect(0, 0, 100, 50)));
    button->addListener(&listener);
    page->addChild(button);
    g_log.clear();
    return button;
  }

  // The input state records the pointer before the event goes out.
  bool send(uint32_t kind, int x, int y) {
    framework::setPointerPosition(math::Vector2i(x, y));
    return page->handleEvent(pointer(kind, x, y));
  }

  void hold(float seconds, float dt) {
    // The half-step slack absorbs float drift in t. With seconds 0.4 and dt 0.1 the loop runs at
    // 0.1, 0.2, 0.3 and 0.4; without the slack, four additions of 0.1 could pass 0.4 and drop the
    // last step.
    for (float t = dt; t <= seconds + dt / 2; t += dt) {
      listener.now = t;
      page->update(dt);
    }
  }

  GUI::Page *page = nullptr;
  NotingListener listener;
  NotingSounds sounds;
};

// Dragging off leaves the button idle, and releasing off it gives no click but still ends the
// pointer capture.
TEST_F(ButtonTest, PressDragOffReleaseOffGivesOneDownAndNoClick) {
  Button *b = shownButton();
  EXPECT_TRUE(send(InputEvent::BUTTON_DOWN, 10, 10));
  EXPECT_EQ(page->pointerCapture(), b);
  EXPECT_EQ(b->state(), Button::DOWN);
  EXPECT_TRUE(send(InputEvent::POINTER_MOTION, 200, 200));
  EXPECT_EQ(b->state(), Button::IDLE);
  EXPECT_TRUE(send(InputEvent::BUTTON_UP, 200, 200));
  EXPECT_EQ(g_log, "over down out ");
  EXPECT_EQ(b->state(), Button::IDLE);
  EXPECT_EQ(b->pressMode(), Button::RELEASED);
  EXPECT_EQ(page->pointerCapture(), nullptr);
}

// Returning to the button makes it DOWN again with no second "down"; the release on it runs the
// script handler, then the click sound, then the listener. The button ends OVER because the
// pointer is still on it.
TEST_F(ButtonTest, DragBackIsDownAgainWithoutANewDownAndReleaseOnItClicks) {
  Button *b = shownButton();
  b->setOnClick(code(L"\"handler\" note"));
  b->setSounds(Symbol(), Symbol(), Symbol(), Symbol::intern(L"tick"));
  send(InputEvent::BUTTON_DOWN, 10, 10);
  send(InputEvent::POINTER_MOTION, 200, 200);
  send(InputEvent::POINTER_MOTION, 20, 20);
  EXPECT_EQ(b->state(), Button::DOWN);
  g_log.clear();
  EXPECT_TRUE(send(InputEvent::BUTTON_UP, 20, 20));
  EXPECT_EQ(g_log, "handler sound:tick click ");
  EXPECT_EQ(b->state(), Button::OVER);
  // Another button than the left one neither presses nor releases.
  InputEvent right = pointer(InputEvent::BUTTON_DOWN, 10, 10);
  right.button = InputEvent::BUTTON_RIGHT;
  EXPECT_FALSE(page->handleEvent(right));
}

// Case one, delays 0.3 then 0.1, held 0.45 s: presses at 0, 0.3 and 0.4. A negative first delay
// gives the press alone. The tolerance allows about one 0.01 s frame of lateness.
TEST_F(ButtonTest, HeldDownRepeats) {
  struct Case {
    const char *name;
    bool handler;
    float firstDelay;
    std::vector<float> expected;
  };
  const Case cases[] = {
      // At press, 0.3 s later, then re-armed by adding 0.1 s.
      {"handler", true, 0.3f, {0.0f, 0.3f, 0.4f}},
      {"no repeat", true, -1.0f, {0.0f}},
      // Without a handler the countdown never rises: every frame.
      {"listeners only", false, 0.3f, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    listener.downTimes.clear();
    listener.now = 0;
    Button *b = shownButton();
    if (c.handler)
      b->setOnDown(code(L"\"d\" note"));
    b->setRepeatDelays(c.firstDelay, 0.1f);
    send(InputEvent::BUTTON_DOWN, 10, 10);
    // Handler cases step in 0.01 s frames to time the delays finely; the listener-only case fires
    // each frame, so 0.1 s frames over 0.4 s give five calls.
    hold(c.handler ? 0.45f : 0.4f, c.handler ? 0.01f : 0.1f);
    ASSERT_EQ(listener.downTimes.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(listener.downTimes[i], c.expected[i], 0.0101f) << i;
    send(InputEvent::BUTTON_UP, 10, 10);
    // Clears the page factory between cases, so each case builds its page anew.
    GUI::PageFactory::destroyInstance();
  }
}

// Mouse handlers run only when entering or leaving the hot states: IDLE to OVER runs the over code
// then the listener, and OVER to DOWN runs nothing. DOWN to IDLE runs the out handlers, and IDLE
// to IDLE runs nothing.
TEST_F(ButtonTest, SetStateCallsMouseHandlersOnlyAcrossTheHotStates) {
  Button *b = shownButton();
  b->setOnMouseOver(code(L"\"overCode\" note"));
  b->setOnMouseOut(code(L"\"outCode\" note"));
  b->setState(Button::OVER);
  EXPECT_EQ(g_log, "overCode over ");
  g_log.clear();
  b->setState(Button::DOWN);
  EXPECT_EQ(g_log, "");
  b->setState(Button::IDLE);
  EXPECT_EQ(g_log, "outCode out ");
  g_log.clear();
  b->setState(Button::IDLE);
  EXPECT_EQ(g_log, "");
}

// Dimming a hovered button logs "out". After that, pointer events, keys, the accelerator and
// direct click() and down() calls are neither consumed nor logged. Undimming returns the button to
// IDLE.
TEST_F(ButtonTest, DimmedButtonConsumesNothingAndStillEndsItsHover) {
  Button *b = shownButton();
  b->setKeyboardFocusable(true);
  b->setAccelerator(new GUI::Accelerator(framework::KEY_ESCAPE, 0));
  b->setState(Button::OVER);
  g_log.clear();
  b->setDimmed(true);
  EXPECT_EQ(g_log, "out ");
  EXPECT_EQ(b->state(), Button::DIMMED);
  EXPECT_FALSE(b->isHighlighted());
  g_log.clear();
  EXPECT_FALSE(send(InputEvent::BUTTON_DOWN, 10, 10));
  EXPECT_FALSE(send(InputEvent::POINTER_MOTION, 11, 11));
  EXPECT_FALSE(send(InputEvent::BUTTON_UP, 10, 10));
  EXPECT_FALSE(b->handleEvent(key(framework::KEY_ESCAPE)));
  EXPECT_FALSE(b->handleEvent(key(framework::KEY_RETURN)));
  b->click();
  b->down(true);
  EXPECT_EQ(g_log, "");
  EXPECT_EQ(b->state(), Button::DIMMED);

  b->setDimmed(false);
  EXPECT_EQ(b->state(), Button::IDLE);
  // Undimming a button that is not dimmed changes nothing.
  b->setState(Button::OVER);
  b->setDimmed(false);
  EXPECT_EQ(b->state(), Button::OVER);
}

// Keypad Enter presses a focused, focusable button, and a Return key-up releases it. The log shows
// "click" then "out", and the button ends IDLE.
TEST_F(ButtonTest, ReturnPressesAFocusableButtonAndItsReleaseClicks) {
  Button *b = shownButton();
  b->setKeyboardFocusable(true);
  page->setKeyboardFocus(b);
  EXPECT_TRUE(page->handleEvent(key(framework::KEY_KP_ENTER)));
  EXPECT_EQ(b->state(), Button::DOWN);
  EXPECT_EQ(b->pressMode(), Button::PRESSED);
  g_log.clear();
  EXPECT_TRUE(page->handleEvent(key(framework::KEY_RETURN, 0, InputEvent::KEY_UP)));
  EXPECT_EQ(g_log, "click out ");
  EXPECT_EQ(b->state(), Button::IDLE);
  EXPECT_EQ(b->pressMode(), Button::RELEASED);

  // Not focusable: Return is the accelerator's, or nobody's.
  b->setKeyboardFocusable(false);
  g_log.clear();
  EXPECT_FALSE(b->handleEvent(key(framework::KEY_RETURN)));
  // The accelerator wants Ctrl+Return; a plain Return fails, while Right Ctrl matches Left Ctrl
  // because either side counts.
  b->setAccelerator(new GUI::Accelerator(framework::KEY_RETURN, framework::MOD_LEFT_CTRL));
  EXPECT_FALSE(b->handleEvent(key(framework::KEY_RETURN)));
  EXPECT_TRUE(b->handleEvent(key(framework::KEY_RETURN, framework::MOD_RIGHT_CTRL)));
  EXPECT_EQ(g_log, "click ");
}

// A first delay of -1 means no repeat. The number 5 as tooltip is skipped, so only the
// accelerator's "(Escape)" shows. The second load keeps the accelerator and adds "Close"; "dim"
// dims, and "idle" undims to IDLE.
TEST_F(ButtonTest, LoadsHandlersSoundsTooltipAndAccelerator) {
  Button *b = shownButton();
  b->load(dictionaryOf(L"( onClick: { \"clicked\" note } soundClick: tick: onDownFirstDelay: -1 "
                       L"accelerator: ( key: Escape: ) tooltip: 5 )"));
  b->click();
  EXPECT_EQ(g_log, "clicked sound:tick click ");
  // A tooltip that is not a string is skipped; the accelerator alone shows.
  EXPECT_EQ(narrow(b->tooltipText()), "(Escape)");
  b->load(dictionaryOf(L"( tooltip: \"Close\" dim: true: )"));
  EXPECT_EQ(narrow(b->tooltipText()), "Close (Escape)");
  EXPECT_TRUE(b->dimmed());
  b->load(dictionaryOf(L"( idle: true: )"));
  EXPECT_FALSE(b->dimmed());
  EXPECT_EQ(b->state(), Button::IDLE);
}

// Releasing the capture retests the pointer at (10, 10), which is inside, so the button goes OVER.
// Hiding it, or resetting the page's pointer state, forces IDLE.
TEST_F(ButtonTest, PointerStateIsRetestedWhenTheCaptureGoesAndHiddenButtonsGoIdle) {
  Button *b = shownButton();
  framework::setPointerPosition(math::Vector2i(10, 10));
  page->capturePointer(b);
  page->releasePointer(b);
  EXPECT_EQ(b->state(), Button::OVER);
  EXPECT_TRUE(b->isHighlighted());
  b->setVisible(false);
  EXPECT_EQ(b->state(), Button::IDLE);
  b->setVisible(true);
  b->setState(Button::OVER);
  page->resetPointerState();
  EXPECT_EQ(b->state(), Button::IDLE);
}

} // namespace
