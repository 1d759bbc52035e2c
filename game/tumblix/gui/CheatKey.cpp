/*
 * Follows one touch gesture as an index into GESTURE. A press starts tracking only in the centre
 * region. Each move either stays in the current region, advances on reaching the next region, or
 * ends tracking on any other region. A release at the last step opens the "optionsTester" page,
 * and every release resets the gesture. All handlers return false.
 */
#include "tumblix/gui/CheatKey.h"

#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "input/InputEvent.h"

namespace GUI {

namespace {

// Region codes in order, starting at the centre; LAST is 6. The two 1s in a row mean that, once in
// that quarter, a later move within it counts as a further step.
constexpr uint32_t GESTURE[] = {4, 2, 0, 3, 1, 1, 2};
constexpr uint32_t LAST = sizeof(GESTURE) / sizeof(GESTURE[0]) - 1;

} // namespace

uint32_t CheatKey::region(math::Vector2 p) {
  // 3600 is 60 squared.
  if (p.x * p.x + p.y * p.y < 3600.0f)
    return 4;
  if (p.x > 0)
    return p.y > 0 ? 1 : 2;
  return p.y > 0 ? 0 : 3;
}

uint32_t CheatKey::regionOf(const framework::InputEvent &event) const {
  math::Vector2 p = framework::pointerPosition(event);
  // Subtracts the position of this widget and of each ancestor to turn the pointer into local
  // coordinates.
  for (const Widget *w = this; w; w = w->parent())
    p = p - w->position();
  return region(p);
}

bool CheatKey::onPointerDown(const framework::InputEvent &event) {
  m_step = 0;
  m_tracking = regionOf(event) == GESTURE[0];
  return false;
}

bool CheatKey::onPointerMove(const framework::InputEvent &event) {
  if (!m_tracking)
    return false;
  const uint32_t r = regionOf(event);
  // At step 2, in region 0, a move into 3 advances, a move within 0 keeps tracking, and a move
  // into 1 ends the gesture.
  if (m_step < LAST && r == GESTURE[m_step + 1])
    ++m_step;
  else if (r != GESTURE[m_step])
    m_tracking = false;
  return false;
}

bool CheatKey::onPointerUp(const framework::InputEvent &) {
  if (m_tracking && m_step == LAST) {
    static const Symbol optionsTester = Symbol::intern(L"optionsTester");
    if (Page *tester = PageFactory::page(optionsTester))
      tester->enter();
  }
  m_step = 0;
  m_tracking = false;
  return false;
}

} // namespace GUI
