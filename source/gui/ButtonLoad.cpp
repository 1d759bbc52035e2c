/*
 * Reads a button's definition keys: the widget base keys first, then the four handlers, the repeat
 * delays, the dim and idle flags, the sounds, the tooltip and an accelerator. Each key goes
 * through the dictionary readers, so an absent or ill-typed key leaves its field as it was.
 */
#include "gui/Button.h"
#include "gui/DictionaryRead.h"
#include "quip/ReadContext.h"

namespace GUI {

void Button::load(const quip::Dictionary &d) {
  Widget::load(d);
  loadButtonKeys(d);
}

void Button::loadButtonKeys(const quip::Dictionary &d) {
  readCode(d, SYM(L"onMouseOver"), m_onMouseOver);
  readCode(d, SYM(L"onMouseOut"), m_onMouseOut);
  readCode(d, SYM(L"onClick"), m_onClick);
  readCode(d, SYM(L"onDown"), m_onDown);
  // A negative first delay turns repetition off.
  readNumber(d, SYM(L"onDownFirstDelay"), m_onDownFirstDelay);
  readNumberFrom(d, SYM(L"onDownRepeatDelay"), m_onDownRepeatDelay, 0.0f);
  bool flag = false;
  if (readTruth(d, SYM(L"dim"), flag))
    setDimmed(flag);
  flag = false;
  // Only a true "idle" resets the press mode and state; false or an absent key leaves both alone.
  if (readTruth(d, SYM(L"idle"), flag) && flag) {
    m_pressMode = RELEASED;
    setState(IDLE);
  }
  readSymbol(d, SYM(L"soundMouseOver"), m_soundMouseOver);
  readSymbol(d, SYM(L"soundMouseOut"), m_soundMouseOut);
  readSymbol(d, SYM(L"soundClick"), m_soundClick);
  readSymbol(d, SYM(L"soundDown"), m_soundDown);
  readString(d, SYM(L"tooltip"), m_tooltip);
  if (const quip::Token *value = typedValue(d, SYM(L"accelerator"), quip::TYPE_DICTIONARY)) {
    static const String scope(L"accelerator");
    // Warnings raised while the accelerator's keys are read name the "accelerator" scope until
    // this block ends.
    quip::ReadContext reading(scope);
    auto *accelerator = new Accelerator;
    accelerator->load(value->dictionary());
    setAccelerator(accelerator);
  }
}

} // namespace GUI
