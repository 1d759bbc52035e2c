/*
 * Checks how pumped SDL events become InputEvent records in the scene's queue and how InputState
 * follows them. Each test pushes raw SDL events, calls pump once, and then compares the queued
 * records field by field. The tests cover key records with their modifiers and characters, keys
 * the key map renames or drops, double-click timing, held-button masks and the wheel, positions
 * rotated by screen orientation, and which events count before loading. A fresh Scene per case
 * keeps queue and click history from leaking between cases.
 */
#include "input/Key.h"
#include "support/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace framework;
using namespace shelltest;

namespace {

// One expected record: its kind, its key and its modifier mask, each compared exactly.
struct Expected {
  uint32_t kind;
  int32_t key;
  uint32_t modifiers;
};

// The size is asserted first, so a short queue stops the test before any out-of-range indexing;
// each mismatch reports its index.
void expectRecords(Scene &scene, const std::vector<Expected> &expected) {
  container::Vector<InputEvent *> &queue = scene.queue();
  ASSERT_EQ(queue.size(), expected.size());
  for (uint32_t i = 0; i < queue.size(); ++i) {
    EXPECT_EQ(queue[i]->kind, expected[i].kind) << i;
    EXPECT_EQ(queue[i]->key, expected[i].key) << i;
    EXPECT_EQ(queue[i]->modifiers, expected[i].modifiers) << i;
  }
}

} // namespace

TEST(InputDispatch, KeysBecomeRecordsWithTheirModifiers) {
  Scene scene;
  push(keyEvent(true, SDLK_LSHIFT));
  push(keyEvent(true, SDLK_PAGEUP));
  push(keyEvent(true, SDLK_a, 'A'));
  push(keyEvent(false, SDLK_LSHIFT));
  push(keyEvent(false, SDLK_a));
  pump();
  const uint32_t D = InputEvent::KEY_DOWN, U = InputEvent::KEY_UP, C = InputEvent::CHARACTER;
  // Each key press gives a KEY_DOWN record followed by a CHARACTER record, with character 0 for
  // keys that carry no text. While left shift is held, each key-down, including shift's own,
  // carries modifier 1. Character records and key-ups after shift's release carry 0.
  expectRecords(scene, {{D, KEY_LEFT_SHIFT, 1},
                        {C, 0, 0},
                        {D, KEY_PAGE_UP, 1},
                        {C, 0, 0},
                        {D, 'a', 1},
                        {C, 'A', 0},
                        {U, KEY_LEFT_SHIFT, 0},
                        {U, 'a', 0}});
  // Index 2 is the Page Up key-down record.
  EXPECT_EQ(narrow(keyName(scene.queue()[2]->key).toString()), "Page Up");
  InputState &input = InputState::instance();
  // Page Up was never released, so it still reads as down; 'a' was released, and with shift up no
  // modifier remains.
  EXPECT_TRUE(input.isKeyDown(KEY_PAGE_UP));
  EXPECT_FALSE(input.isKeyDown('a'));
  EXPECT_EQ(input.modifiers(), 0u);
}

TEST(InputDispatch, KeysTheMapChangesOrDrops) {
  Scene scene;
  const uint32_t D = InputEvent::KEY_DOWN, C = InputEvent::CHARACTER;
  // The main minus reads as the key pad's; the key pad's own, the meta keys
  // and "Mode" give no key record and set no modifier.
  push(keyEvent(true, SDLK_MINUS, '-'));
  push(keyEvent(true, SDLK_KP_MINUS, '-'));
  push(keyEvent(true, SDLK_RMETA));
  push(keyEvent(true, SDLK_MODE));
  // Characters above 322 are not passed on.
  push(keyEvent(true, SDLK_e, 0x20ac));
  pump();
  // Trace: main minus gives a key-pad-minus down and '-'; key-pad minus gives only '-'; right meta
  // and Mode give only empty characters; 'e' gives its down record but its character is dropped,
  // six records in all.
  expectRecords(
      scene, {{D, KEY_KP_MINUS, 0}, {C, '-', 0}, {C, '-', 0}, {C, 0, 0}, {C, 0, 0}, {D, 'e', 0}});
  EXPECT_TRUE(InputState::instance().isKeyDown(KEY_KP_MINUS));
  // Because the main minus is mapped, KEY_MINUS itself is never marked down.
  EXPECT_FALSE(InputState::instance().isKeyDown(KEY_MINUS));
}

TEST(InputDispatch, DoubleClicks) {
  struct Step {
    bool down;
    Uint8 button;
    Uint8 device;
    float gapBefore;
    uint32_t clicks;
  };
  // Each step pushes one button event and expects that click count. A count of 2 needs the same
  // button and device within a gap that lies between 0.29 s and 0.31 s. Presses and releases keep
  // separate counts.
  const struct {
    const char *name;
    std::vector<Step> steps;
  } cases[] = {
      {"two left presses 0.29 s apart", {{true, 1, 0, 0.0f, 1}, {true, 1, 0, 0.29f, 2}}},
      {"0.31 s apart", {{true, 1, 0, 0.0f, 1}, {true, 1, 0, 0.31f, 1}}},
      {"right then left", {{true, 3, 0, 0.0f, 1}, {true, 1, 0, 0.1f, 1}}},
      {"two right presses", {{true, 3, 0, 0.0f, 1}, {true, 3, 0, 0.1f, 1}}},
      {"another device", {{true, 1, 0, 0.0f, 1}, {true, 1, 1, 0.1f, 1}}},
      {"releases counted apart from presses",
       {{true, 1, 0, 0.0f, 1},
        {false, 1, 0, 0.05f, 1},
        {true, 1, 0, 0.05f, 2},
        {false, 1, 0, 0.05f, 2}}},
  };
  // Far along too: a program that has run for 2^24 s (where a float clock
  // takes steps of 2 s) tells presses 0.31 s apart from a double click.
  for (float start : {0.0f, 16777216.0f})
    for (const auto &c : cases) {
      Scene scene;
      // Advancing the clock to 2^24 s first repeats every case where a float clock is coarse.
      if (start > 0.0f)
        scene.framework->update(start);
      for (const Step &step : c.steps) {
        if (step.gapBefore > 0.0f)
          scene.framework->update(step.gapBefore);
        push(buttonEvent(step.down, step.button, 5, 5, step.device));
        pump();
        // Each button event gives exactly one record.
        ASSERT_EQ(scene.queue().size(), 1u) << c.name << " at " << start;
        EXPECT_EQ(scene.queue()[0]->clicks, step.clicks) << c.name << " at " << start;
        EXPECT_EQ(scene.queue()[0]->device, step.device) << c.name << " at " << start;
      }
    }
}

TEST(InputDispatch, ButtonsHeldAndWheel) {
  Scene scene;
  push(buttonEvent(true, 4, 1, 1));
  push(buttonEvent(true, 1, 1, 1));
  push(buttonEvent(true, 5, 1, 1));
  push(buttonEvent(true, 3, 1, 1));
  push(buttonEvent(false, 1, 1, 1));
  pump();
  // Wheel buttons 4 and 5 become 16 and 8 and never enter the held mask. Left adds 1 and right
  // adds 4, so after the right press the mask is 5. The left release reports 1 with the mask
  // already 4.
  const struct {
    uint32_t kind, button, buttons;
  } expected[] = {{InputEvent::BUTTON_DOWN, 16, 0},
                  {InputEvent::BUTTON_DOWN, 1, 1},
                  {InputEvent::BUTTON_DOWN, 8, 1},
                  {InputEvent::BUTTON_DOWN, 4, 5},
                  {InputEvent::BUTTON_UP, 1, 4}};
  ASSERT_EQ(scene.queue().size(), 5u);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(scene.queue()[i]->kind, expected[i].kind) << i;
    EXPECT_EQ(scene.queue()[i]->button, expected[i].button) << i;
    EXPECT_EQ(scene.queue()[i]->buttons, expected[i].buttons) << i;
    EXPECT_EQ(scene.queue()[i]->hasButton(InputEvent::BUTTON_RIGHT), i >= 3) << i;
  }
}

TEST(InputDispatch, PositionsFollowTheOrientation) {
  // With a y of 20 on a 480-high screen, orientation 0 flips y to 460. Orientation 1 swaps the
  // axes and gives (20, 10). Orientation 2 gives (480 − 20, 320 − 10) = (460, 310). Orientation 3
  // gives (320 − 10, 20) = (310, 20). The relative motion turns the same way. The 320×480 resize
  // shows as 480×320 and counts once only in orientations 1 and 2.
  const struct {
    int orientation;
    math::Vector2i position, motion, size;
    int resizes;
  } cases[] = {
      {0, {10, 460}, {3, -4}, {320, 480}, 0},
      {1, {20, 10}, {4, 3}, {480, 320}, 1},
      {2, {460, 310}, {-4, -3}, {480, 320}, 1},
      {3, {310, 20}, {-3, 4}, {320, 480}, 0},
  };
  for (const auto &c : cases) {
    Scene scene(c.orientation);
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 20;
    motion.motion.xrel = 3;
    motion.motion.yrel = 4;
    push(motion);
    push(buttonEvent(true, 1, 10, 20));
    SDL_Event resize = {};
    resize.type = SDL_VIDEORESIZE;
    resize.resize.w = 320;
    resize.resize.h = 480;
    push(resize);
    pump();
    // Motion and press give one record each; the resize gives none.
    ASSERT_EQ(scene.queue().size(), 2u);
    const InputEvent &moved = *scene.queue()[0];
    EXPECT_EQ(moved.kind, InputEvent::POINTER_MOTION);
    EXPECT_EQ(moved.position.x, c.position.x) << c.orientation;
    EXPECT_EQ(moved.position.y, c.position.y) << c.orientation;
    EXPECT_EQ(moved.motion.x, c.motion.x) << c.orientation;
    EXPECT_EQ(moved.motion.y, c.motion.y) << c.orientation;
    EXPECT_EQ(moved.clicks, 1u);
    EXPECT_EQ(pointerPosition(*scene.queue()[1]).x, float(c.position.x)) << c.orientation;
    EXPECT_EQ(pointerPosition(*scene.queue()[1]).y, float(c.position.y)) << c.orientation;
    EXPECT_EQ(InputState::instance().pointerPosition().x, c.position.x);
    EXPECT_EQ(scene.window->size().x, c.size.x) << c.orientation;
    EXPECT_EQ(scene.window->size().y, c.size.y) << c.orientation;
    EXPECT_EQ(scene.window->resizes, c.resizes) << c.orientation;
    EXPECT_EQ(scene.framework->sizeChanges, c.resizes) << c.orientation;
  }
}

TEST(InputDispatch, BeforeLoadingOnlyWindowEventsCount) {
  Scene scene(0, false);
  push(keyEvent(true, SDLK_a, 'a'));
  push(buttonEvent(true, 1, 3, 3));
  SDL_Event focus = {};
  focus.type = SDL_ACTIVEEVENT;
  focus.active.gain = 0;
  // Losing both input focus and the active bit leaves the window inactive and iconified and input
  // disabled, and reports exactly one focus change, false, to the framework.
  focus.active.state = SDL_APPINPUTFOCUS | SDL_APPACTIVE;
  push(focus);
  pump();
  EXPECT_EQ(scene.queue().size(), 0u);
  EXPECT_FALSE(InputState::instance().isKeyDown('a'));
  EXPECT_FALSE(scene.window->active());
  EXPECT_TRUE(scene.window->iconified());
  EXPECT_FALSE(InputState::instance().enabled());
  // The key and button pushed before the focus event were dropped, not queued or tracked.
  EXPECT_EQ(scene.framework->focusChanges, std::vector<bool>{false});

  // The mouse-focus bit alone changes nothing.
  focus.active.gain = 1;
  focus.active.state = SDL_APPMOUSEFOCUS;
  push(focus);
  pump();
  EXPECT_FALSE(scene.window->active());

  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  // With allowQuit false the quit event is ignored; the same event is honoured once it is set.
  scene.framework->allowQuit = false;
  push(quit);
  pump();
  EXPECT_FALSE(scene.framework->quitRequested());
  scene.framework->allowQuit = true;
  push(quit);
  pump();
  EXPECT_TRUE(scene.framework->quitRequested());
}
