/*
 * Runs a page's four-state life cycle and tracks which widget holds pointer capture, keyboard
 * focus and the default role. setState plays the state's sound, runs its code to completion and
 * calls its hook. EXIT and INACTIVE release the pointer; ENTER and ACTIVE bring the page to its
 * layer's front, lay it out and align it to the screen. update advances the state clock and moves
 * ENTER to ACTIVE to EXIT to INACTIVE as each duration passes.
 */
#include "gui/Page.h"

#include "error/Log.h"
#include "gui/Layout.h"
#include "gui/PageSound.h"
#include "quip/Interpreter.h"
#include "quip/ReadContext.h"
#include "quip/ScriptManager.h"
#include "video/Layer.h"
#include "video/LayerManager.h"
#include "video/Window.h"

namespace GUI {

namespace {
Symbol stateScriptName(uint32_t state) {
  static const Symbol names[] = {SYM(L"enter"), SYM(L"active"), SYM(L"exit"), SYM(L"inactive")};
  // Indexed by State; setState keeps the state below 4.
  return names[state];
}
} // namespace

// ACTIVE lasts until exit() is called. The other states keep a duration of 0, so ENTER passes
// straight on to ACTIVE and EXIT to INACTIVE.
Page::Page() { m_transitions[ACTIVE].duration = -1; }

Page::~Page() {
  // The widgets go after this; nothing may reach them through the page.
  m_pointerCapture = nullptr;
  m_keyboardFocus = nullptr;
  m_defaultWidget = nullptr;
  m_focusList.clear();
}

void Page::runTransition(uint32_t state) {
  const PageTransition &t = m_transitions[state];
  playSound(t.sound);
  if (t.code.count() != 0)
    if (quip::Interpreter *script = spawnScript(stateScriptName(state), t.code))
      script->scriptManager()->finish(script);
  switch (state) {
  case ENTER:
    onEnter();
    break;
  case ACTIVE:
    onActive();
    break;
  case EXIT:
    onExit();
    break;
  default:
    onInactive();
    break;
  }
}

void Page::setState(int s) {
  if (s < 0 || s > 3)
    return;
  m_state = uint32_t(s);
  m_stateTime = 0;
  runTransition(m_state);
  if (m_state == EXIT || m_state == INACTIVE) {
    if (m_pointerCapture) {
      Widget *capture = m_pointerCapture;
      // The capture is cleared before the widget is told, so its refresh sees the page holding
      // none.
      m_pointerCapture = nullptr;
      capture->refreshPointerState();
    }
    resetPointerState();
  } else {
    attachToLayer();
    applyLayout(*this);
    placeOnScreen();
  }
  // A zero-length ENTER or EXIT runs both transitions in this one call, but lays out and places
  // the page only once.
  if ((m_state == ENTER || m_state == EXIT) && m_transitions[m_state].duration == 0) {
    m_state = m_state == ENTER ? ACTIVE : INACTIVE;
    runTransition(m_state);
  }
  refreshAnimations();
}

void Page::enter() {
  if (isFinished() || m_state == ENTER || m_state == ACTIVE)
    return;
  setState(ENTER);
}

void Page::exit() {
  if (isFinished() || m_state == EXIT || m_state == INACTIVE)
    return;
  setState(EXIT);
}

void Page::update(float dt) {
  // A hidden or inactive page does not update its children either.
  if (!visible() || isFinished() || m_state == INACTIVE)
    return;
  m_stateTime += dt;
  float duration = m_transitions[m_state].duration;
  // The clock must pass the duration strictly. Each update changes state at most once, apart from
  // zero-length chains inside setState.
  if (duration >= 0 && m_stateTime > duration) {
    if (m_state == ENTER)
      setState(ACTIVE);
    else if (m_state == ACTIVE)
      setState(EXIT);
    else if (m_state == EXIT)
      setState(INACTIVE);
  }
  Widget::update(dt);
}

void Page::render(video::Canvas &canvas) {
  Widget::render(canvas);
  renderOverlay(canvas);
}

void Page::onEnter() {
  Widget::onEnter();
  afterEnter();
}

Widget *Page::findWidget(Symbol name) {
  Widget *found = Widget::findWidget(name);
  if (!found)
    logLine(String(L"Page: ") + quip::shownName(this->name().text()) + L", Widget: " +
            quip::shownName(name.text()));
  return found;
}

void Page::capturePointer(Widget *widget) {
  if (m_pointerCapture && m_pointerCapture != widget)
    m_pointerCapture->refreshPointerState();
  m_pointerCapture = widget;
}

void Page::releasePointer(Widget *widget) {
  if (!widget || m_pointerCapture != widget)
    return;
  widget->refreshPointerState();
  m_pointerCapture = nullptr;
}

void Page::releaseKeyboardFocus(Widget *widget) {
  if (!widget || m_keyboardFocus != widget)
    return;
  widget->onFocusLost();
  m_keyboardFocus = nullptr;
}

void Page::setKeyboardFocus(Widget *widget) {
  // The new widget is told of the gain before the old one is told of the loss. Giving focus to its
  // holder again calls onFocusGained again, with no onFocusLost.
  if (widget)
    widget->onFocusGained();
  if (m_keyboardFocus && m_keyboardFocus != widget)
    m_keyboardFocus->onFocusLost();
  m_keyboardFocus = widget;
}

bool Page::cycleFocus(bool backwards) {
  if (m_focusList.isEmpty()) {
    setKeyboardFocus(nullptr);
    return false;
  }
  uint32_t count = m_focusList.size();
  uint32_t i = 0;
  for (uint32_t k = 0; k < count; ++k)
    if (m_focusList[k] == m_keyboardFocus)
      i = k;
  // A focus missing from the list counts as the first entry: forward picks the second, backward
  // the last.
  uint32_t next = backwards ? (i > 0 ? i - 1 : count - 1) : (i + 1) % count;
  setKeyboardFocus(m_focusList[next]);
  // False with a single entry, even when that call moved focus onto it.
  return next != i;
}

void Page::forgetWidget(const Widget *widget) {
  if (m_pointerCapture == widget)
    m_pointerCapture = nullptr;
  if (m_keyboardFocus == widget)
    m_keyboardFocus = nullptr;
  if (m_defaultWidget == widget)
    m_defaultWidget = nullptr;
  uint32_t kept = 0;
  // Every entry for the widget is removed, not only the first.
  for (uint32_t i = 0; i < m_focusList.size(); ++i)
    if (m_focusList[i] != widget)
      m_focusList[kept++] = m_focusList[i];
  while (m_focusList.size() > kept)
    m_focusList.pop();
}

bool Page::keepsSavedPlace(math::Vector2) const { return false; }

void Page::attachToLayer() {
  // With no layer manager or no layer, nothing moves.
  if (!video::LayerManager::exists() || video::LayerManager::instance().layerCount() == 0)
    return;
  video::Layer &layer = video::LayerManager::instance().getLayer(m_layerName);
  layer.moveRenderableToFront(this);
  layer.moveEventHandlerToFront(this);
}

void Page::attachToLayerNow() {
  attachToLayer();
  // Applies the queued front moves now rather than at the layer's next update.
  if (video::LayerManager::exists() && video::LayerManager::instance().layerCount() > 0)
    video::LayerManager::instance().getLayer(m_layerName).applyPendingMoves();
}

void Page::placeOnScreen() {
  math::Rectangle r = layoutRect();
  math::Vector2 p = position();
  r.translate(p);
  math::Vector2 screen = video::Window::screenSize();
  // Case 2 puts the box's left edge at 0, case 3 its right edge at the screen's, and case 4 its
  // centre at the screen's. For example, screen 800 with a box at 100 of width 200 adds 400-200 =
  // 200.
  switch (hAlign()) {
  case 2:
    p.x -= r.x;
    break;
  case 3:
    p.x += screen.x - (r.x + r.width);
    break;
  case 4:
    p.x += 0.5f * screen.x - (r.x + 0.5f * r.width);
    break;
  default:
    break;
  }
  // Case 2 puts the box's top at the screen height, case 3 its bottom at 0, and case 4 its centre
  // at the screen's.
  switch (vAlign()) {
  case 2:
    p.y += screen.y - (r.y + r.height);
    break;
  case 3:
    p.y -= r.y;
    break;
  case 4:
    p.y += 0.5f * screen.y - (r.y + 0.5f * r.height);
    break;
  default:
    break;
  }
  setPosition(p);
}

} // namespace GUI
