/*
 * Reads a list's keys and writes back its scroll and selection. Contents are read before the
 * selection keys, so a selection can name one of the new lines. The slider is refreshed last,
 * after contents, percent and window size may all have changed.
 */
#include "gui/DictionaryRead.h"
#include "gui/MultiLine.h"

#include <cstdint>

namespace GUI {

void MultiLine::load(const quip::Dictionary &d) {
  Widget::load(d);
  readNumber(d, SYM(L"itemOffset"), m_itemOffset);
  readCode(d, SYM(L"onSelect"), m_onSelect);
  readCode(d, SYM(L"onDeselect"), m_onDeselect);
  readCode(d, SYM(L"onDoubleClick"), m_onDoubleClick);
  // Any element is a line: a value that is no text shows its printed form.
  if (const quip::Token *contents = typedValue(d, SYM(L"contents"), quip::TYPE_ARRAY))
    setContents(contents->array());
  float percent = 0.0f;
  if (readClamped(d, SYM(L"percent"), percent, 0.0f, 1.0f))
    setPercent(percent);
  math::Vector2 size = m_windowSize;
  if (readSize(d, SYM(L"windowSize"), size))
    setWindowSize(size);
  String text;
  if (readString(d, SYM(L"selection"), text))
    selectByPrefix(text);
  // -1, as written back, selects nothing.
  int index = -1;
  // This key is read after "selection", so when both are given, the index decides.
  if (readInteger(d, SYM(L"selectionIndex"), index, -1, INT32_MAX)) {
    select(index);
    scrollToSelection();
  }
  readTruth(d, SYM(L"selectable"), m_selectable);
  switch (readWord(d, SYM(L"align"), {SYM(L"left"), SYM(L"right"), SYM(L"center")})) {
  case 0:
    m_align = LEFT;
    break;
  case 1:
    m_align = RIGHT;
    break;
  case 2:
    m_align = CENTER;
    break;
  default:
    break;
  }
  refreshSlider();
}

void MultiLine::write(quip::Dictionary &d) const {
  Widget::write(d);
  d.set(SYM(L"percent"), quip::Token(m_percent));
  // The index is written as a number; with none selected it is -1, and no "selection" text is
  // written.
  d.set(SYM(L"selectionIndex"), quip::Token(float(m_selection)));
  if (m_selection >= 0)
    d.set(SYM(L"selection"), quip::Token(m_contents[uint32_t(m_selection)]));
}

} // namespace GUI
