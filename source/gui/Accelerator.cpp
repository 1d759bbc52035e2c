/*
 * Holds a key code and modifier bits, reads them from a dictionary, rebuilds the display text
 * after each change, and tests key-down events against them. The left and right variants of Ctrl,
 * Alt and Shift are grouped. Either side satisfies a group in matches, and the text names each
 * group once, in the order Ctrl, Alt, Shift.
 */
#include "gui/Accelerator.h"

#include "gui/DictionaryRead.h"
#include "input/InputEvent.h"
#include "input/Key.h"
#include "quip/Dictionary.h"
#include "quip/Token.h"

namespace GUI {

namespace {

constexpr uint32_t GROUPS[] = {framework::MOD_LEFT_CTRL | framework::MOD_RIGHT_CTRL,
                               framework::MOD_LEFT_ALT | framework::MOD_RIGHT_ALT,
                               framework::MOD_LEFT_SHIFT | framework::MOD_RIGHT_SHIFT};
constexpr const wchar_t *GROUP_TEXT[] = {L"Ctrl+", L"Alt+", L"Shift+"};

} // namespace

Accelerator::Accelerator(uint32_t key, uint32_t modifiers) : m_key(key), m_modifiers(modifiers) {
  buildText();
}

void Accelerator::load(const quip::Dictionary &d) {
  static const Symbol KEY = Symbol::intern(L"key");
  static const Symbol MODIFIERS = Symbol::intern(L"modifiers");
  static const Symbol NONE = Symbol::intern(L"NONE");
  // A key name the table does not hold gives the code 0, as the table does,
  // and is said.
  if (const quip::Token *value = typedValue(d, KEY, quip::TYPE_SYMBOL)) {
    m_key = uint32_t(framework::keyFromName(value->symbol()));
    // Round-trip check: an unknown name gives code 0, whose name differs from it, so it is warned
    // about.
    if (framework::keyName(int32_t(m_key)) != value->symbol())
      warnValue(KEY, L"names no key: " + value->toReportString(), L"no key is taken");
  }
  if (const quip::Token *value = typedValue(d, MODIFIERS, quip::TYPE_ARRAY)) {
    // A present "modifiers" list replaces the old bits entirely; [LEFT_CTRL, NONE] gives Ctrl
    // alone.
    m_modifiers = 0;
    const quip::Array &names = value->array();
    for (uint32_t i = 0; i < names.count(); ++i) {
      const quip::Token &name = names[i];
      uint32_t bits = name.isSymbol() ? uint32_t(framework::modifierFromName(name.symbol())) : 0u;
      // NONE adds no bits but passes without a warning; any other name that gives 0, or any
      // non-symbol, is warned about.
      if (bits || (name.isSymbol() && name.symbol() == NONE))
        m_modifiers |= bits;
      else
        warnValue(MODIFIERS,
                  String::format(L"element %u is no modifier name: ", i) + name.toReportString(),
                  L"it adds nothing");
    }
  }
  buildText();
}

void Accelerator::buildText() {
  m_text = String();
  for (uint32_t g = 0; g < 3; ++g)
    if (m_modifiers & GROUPS[g])
      m_text += GROUP_TEXT[g];
  m_text += framework::keyName(int32_t(m_key)).text();
}

bool Accelerator::matches(const framework::InputEvent &event) const {
  if (event.kind != framework::InputEvent::KEY_DOWN || uint32_t(event.key) != m_key)
    return false;
  for (uint32_t group : GROUPS)
    if (((event.modifiers & group) != 0) != ((m_modifiers & group) != 0))
      return false;
  return true;
}

} // namespace GUI
