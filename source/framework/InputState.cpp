/*
 * Input from the platform is gathered into heap-allocated InputEvent records, queued until the
 * frame's update hands them to the layers and calls clearQueue. The event translator calls the
 * key, pointer and button entry points. Each of these first updates the held keys, the button mask
 * or the modifier mask, then queues a record that takes a copy of that state. SDL key codes go
 * through a table built in the constructor, and codes not in it become KEY_UNKNOWN. Presses and
 * releases are counted for double clicks each against its own previous click.
 */
#include "framework/InputState.h"

#include "framework/Shell.h"

#include <SDL.h>

namespace framework {

namespace {
// Created by the first instance() call and deleted by destroyInstance; a later instance() builds a
// new one.
InputState *theInputState = nullptr;

// Presses closer together than this on the left button make a double click.
const float doubleClickSeconds = 0.3f;
} // namespace

InputState &InputState::instance() {
  if (!theInputState)
    theInputState = new InputState;
  return *theInputState;
}

void InputState::destroyInstance() {
  delete theInputState;
  theInputState = nullptr;
}

// Every code starts out unknown, and only the listed ranges map to themselves.
InputState::InputState() {
  for (int code = 0; code < KEY_COUNT; ++code)
    m_keyMap[code] = KEY_UNKNOWN;
  // The SDL codes the engine takes as they are.
  static const struct {
    int from, to;
  } kept[] = {{8, 9},     {13, 13},   {19, 19},   {27, 27},   {32, 32},   {39, 39},
              {44, 44},   {46, 59},   {61, 61},   {64, 64},   {91, 93},   {96, 122},
              {127, 127}, {256, 268}, {270, 296}, {300, 308}, {317, 317}, {320, 320}};
  // Both bounds are inclusive, so {46, 59} maps 14 codes.
  for (const auto &range : kept)
    for (int code = range.from; code <= range.to; ++code)
      m_keyMap[code] = code;
  // The main keyboard's minus reads as the key pad's; the key pad's own is dropped.
  m_keyMap[KEY_MINUS] = KEY_KP_MINUS;
}

// Records still queued at destruction are deleted with it.
InputState::~InputState() { clearQueue(); }

void InputState::clearQueue() {
  for (uint32_t i = 0; i < m_queue.size(); ++i)
    delete m_queue[i];
  m_queue.clear();
}

void InputState::enableKeyboard() {
  SDL_EnableUNICODE(1);
  SDL_EnableKeyRepeat(100, 100);
  m_enabled = 1;
}

// A key outside 0..KEY_COUNT-1 reads as not down, so m_keys is never indexed out of range.
bool InputState::isKeyDown(int32_t key) const {
  return key >= 0 && key < KEY_COUNT && m_keys[key] != 0;
}

void InputState::setInputGrabbed(int mode) {
  // The mode is compared after cutting it to 8 bits, and an unchanged mode makes no SDL call.
  if (uint8_t(mode) == m_grabMode)
    return;
  m_grabMode = uint8_t(mode);
  SDL_WM_GrabInput(SDL_GrabMode(mode));
}

// SDL takes device coordinates, while the stored pointer position stays in screen coordinates;
// without a shell the two are taken as the same.
void InputState::warpPointer(const math::Vector2i &screenPosition) {
  math::Vector2i device = screenPosition;
  if (Shell *shell = Shell::instance())
    device = shell->screenToDevice(screenPosition);
  SDL_WarpMouse(Uint16(device.x), Uint16(device.y));
  setPointerPosition(screenPosition);
}

// Codes out of range, and codes in range that the constructor left unmapped, both give
// KEY_UNKNOWN.
Key InputState::mapKey(int sdlKey) const {
  if (sdlKey < 0 || sdlKey >= KEY_COUNT)
    return KEY_UNKNOWN;
  return Key(m_keyMap[sdlKey]);
}

uint32_t InputState::buttonBit(int sdlButton) {
  switch (sdlButton) {
  case 1:
    return InputEvent::BUTTON_LEFT;
  case 2:
    return InputEvent::BUTTON_MIDDLE;
  case 3:
    return InputEvent::BUTTON_RIGHT;
  case 4:
    return InputEvent::BUTTON_WHEEL_UP;
  case 5:
    return InputEvent::BUTTON_WHEEL_DOWN;
  default:
    return 0;
  }
}

// The key's modifier bits are added to the mask before the record is built, so the KEY_DOWN record
// already carries them.
void InputState::keyDown(int sdlKey, uint32_t unicode) {
  Key key = mapKey(sdlKey);
  m_modifiers |= modifierOfKey(key);
  if (key != KEY_UNKNOWN) {
    m_keys[key] = 1;
    InputEvent *event = new InputEvent;
    event->kind = InputEvent::KEY_DOWN;
    event->key = key;
    event->modifiers = m_modifiers;
    enqueue(event);
  }
  // The character record carries the pointer position and the held buttons, but no modifiers.
  if (unicode <= 322) {
    InputEvent *event = new InputEvent;
    event->kind = InputEvent::CHARACTER;
    event->position = pointerPosition();
    event->buttons = m_buttons;
    event->key = int32_t(unicode);
    enqueue(event);
  }
}

// The modifier bits are cleared before the record is built, so a modifier's own KEY_UP record no
// longer carries its bit.
void InputState::keyUp(int sdlKey) {
  Key key = mapKey(sdlKey);
  m_modifiers &= ~modifierOfKey(key);
  if (key == KEY_UNKNOWN)
    return;
  m_keys[key] = 0;
  InputEvent *event = new InputEvent;
  event->kind = InputEvent::KEY_UP;
  event->key = key;
  event->modifiers = m_modifiers;
  enqueue(event);
}

void InputState::pointerMoved(const math::Vector2i &position, const math::Vector2i &motion,
                              uint32_t device) {
  InputEvent *event = new InputEvent;
  event->kind = InputEvent::POINTER_MOTION;
  event->position = position;
  event->motion = motion;
  event->modifiers = m_modifiers;
  event->buttons = m_buttons;
  // Motion always counts as one click.
  event->clicks = 1;
  event->device = device;
  enqueue(event);
  setPointerPosition(position);
}

// A left press at 1.00 s and another at 1.25 s on the same device give 2, because 0.25 < 0.3. A
// third press at 1.45 s also gives 2, since the previous time became 1.25. Other buttons always
// give 1. Every call overwrites the previous click.
uint32_t InputState::countClicks(Click &previous, uint32_t button, uint32_t device, double time) {
  bool twice = device == previous.device && button == InputEvent::BUTTON_LEFT &&
               button == previous.button && time - previous.time < doubleClickSeconds;
  previous.time = time;
  previous.device = device;
  previous.button = button;
  return twice ? 2 : 1;
}

// The record copies m_buttons as it stands now. A press adds its bit first, so the BUTTON_DOWN
// record includes that button; a release removes its bit first, so the BUTTON_UP record does not.
InputEvent *InputState::buttonRecord(uint32_t kind, const math::Vector2i &position, uint32_t button,
                                     uint32_t clicks, uint32_t device) {
  InputEvent *event = new InputEvent;
  event->kind = kind;
  event->position = position;
  event->button = button;
  event->buttons = m_buttons;
  event->modifiers = m_modifiers;
  event->clicks = clicks;
  event->device = device;
  return event;
}

void InputState::buttonPressed(const math::Vector2i &position, int sdlButton, uint32_t device,
                               double time) {
  uint32_t button = buttonBit(sdlButton);
  uint32_t clicks = countClicks(m_lastPress, button, device, time);
  // Only left, middle and right are held in the mask; the wheel bits appear only in the record's
  // button field.
  m_buttons |=
      button & (InputEvent::BUTTON_LEFT | InputEvent::BUTTON_MIDDLE | InputEvent::BUTTON_RIGHT);
  enqueue(buttonRecord(InputEvent::BUTTON_DOWN, position, button, clicks, device));
}

void InputState::buttonReleased(const math::Vector2i &position, int sdlButton, uint32_t device,
                                double time) {
  uint32_t button = buttonBit(sdlButton);
  uint32_t clicks = countClicks(m_lastRelease, button, device, time);
  m_buttons &= ~button;
  enqueue(buttonRecord(InputEvent::BUTTON_UP, position, button, clicks, device));
}

} // namespace framework
