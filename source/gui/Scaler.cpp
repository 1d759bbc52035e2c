/*
 * Turns vertical pointer motion during a press into changes to a number that another widget holds
 * as text, scaling each step by m_scale and clamping it to optional bounds. Each read or write
 * goes through the target's dictionary form: the target writes it out, "text" is read or replaced,
 * and the form is loaded back. A right click resets the number, and the onMove code runs after
 * every attempt.
 */
#include "gui/Scaler.h"

#include "gui/DictionaryRead.h"
#include "input/InputEvent.h"
#include "quip/Interpreter.h"
#include "quip/ScriptManager.h"

#include <algorithm>

namespace GUI {

bool Scaler::readTarget(float &number) const {
  if (!m_target)
    return false;
  quip::Dictionary form;
  m_target->write(form);
  // A form whose "editable" is the false symbol blocks both dragging and resetting. A missing
  // value, or one that is not a symbol, counts as editable.
  const quip::Token *editable = form.lookup(SYM(L"editable"));
  if (editable && editable->isSymbol() && editable->symbol() == quip::falseSymbol())
    return false;
  String text;
  readString(form, SYM(L"text"), text);
  number = String::toFloat(text.c_str());
  return true;
}

void Scaler::writeTarget(float number) {
  quip::Dictionary form;
  m_target->write(form);
  form.set(SYM(L"text"), quip::Token(quip::Token(number).toString()));
  form.set(SYM(L"entered"), quip::Token(quip::trueSymbol(), false));
  m_target->load(form);
}

void Scaler::runOnMove() {
  if (m_onMove.count() == 0)
    return;
  if (quip::Interpreter *script = spawnScript(m_onMove))
    script->scriptManager()->finish(script);
}

bool Scaler::onPointerMove(const framework::InputEvent &event) {
  if (pressMode() != PRESSED)
    return PushButton::onPointerMove(event);
  float number = 0;
  if (!readTarget(number))
    return false;
  float dy = float(event.motion.y);
  if (dy != 0) {
    // With number 10, scale 0.5 and motion 4, the result is 12. With a max of 11 it becomes 11.
    float changed = number + dy * m_scale;
    if (m_hasMin)
      changed = std::max(changed, m_min);
    if (m_hasMax)
      changed = std::min(changed, m_max);
    // A value pinned at a bound is not rewritten, but onMove still runs for any nonzero motion.
    if (changed != number)
      writeTarget(changed);
    runOnMove();
  }
  return true;
}

bool Scaler::onPointerDown(const framework::InputEvent &event) {
  if (event.button != framework::InputEvent::BUTTON_RIGHT)
    return PushButton::onPointerDown(event);
  if (dimmed() || !layoutContains(framework::pointerPosition(event)))
    return false;
  float number = 0;
  if (!readTarget(number))
    return false;
  // The reset goes to the minimum if there is one, and otherwise to 0. onMove runs even when
  // nothing changed.
  float reset = m_hasMin ? m_min : 0.0f;
  if (number != reset) {
    down(true);
    writeTarget(reset);
  }
  runOnMove();
  return true;
}

void Scaler::load(const quip::Dictionary &d) {
  PushButton::load(d);
  readNumber(d, SYM(L"scale"), m_scale);
  float bound = 0;
  if (readNumber(d, SYM(L"min"), bound))
    setMin(bound);
  if (readNumber(d, SYM(L"max"), bound))
    setMax(bound);
  readCode(d, SYM(L"onMove"), m_onMove);
}

void Scaler::write(quip::Dictionary &d) const {
  // Only the scale is written back; the bounds and onMove are not.
  PushButton::write(d);
  d.set(SYM(L"scale"), quip::Token(m_scale));
}

} // namespace GUI
