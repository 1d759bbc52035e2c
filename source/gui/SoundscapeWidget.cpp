#include "gui/SoundscapeWidget.h"

#include "gui/DictionaryRead.h"
#include "gui/PageSound.h"

namespace GUI {

void SoundscapeWidget::update(float dt) {
  Widget::update(dt);
  selectSoundscape(m_name);
}

void SoundscapeWidget::load(const quip::Dictionary &d) {
  Widget::load(d);
  // The same key as the widget's name, whose reader has said a value that
  // is no symbol.
  if (const quip::Token *name = d.lookup(SYM(L"name")); name && name->isSymbol())
    m_name = name->symbol();
}

} // namespace GUI
