/*
 * Reads a text entry's dictionary keys in an order that matters. boxSize centres the box by
 * setting its position to minus half the size, and an explicit boxPosition read next replaces
 * that. The scripts are read before "changed" and "entered" fire, so the loaded code is what runs.
 * selectAll comes last, after the text is set.
 */
#include "gui/DictionaryRead.h"
#include "gui/TextEntry.h"
#include "gui/TextFormatRead.h"

#include <cstdint>

namespace GUI {

namespace {

bool isTrue(const quip::Dictionary &d, Symbol key) {
  bool flag = false;
  // True only when the key is present and reads as true.
  return readTruth(d, key, flag) && flag;
}

} // namespace

void TextEntry::load(const quip::Dictionary &d) {
  Widget::load(d);
  text::TextFormat &format = m_text.format();
  readFontScaleColor(d, format);
  if (readSize(d, SYM(L"boxSize"), m_boxSize))
    m_boxPosition = m_boxSize * -0.5f;
  readShape(d, SYM(L"boxPosition"), m_boxPosition);
  String text;
  if (readString(d, SYM(L"text"), text))
    setText(text);
  readShape(d, SYM(L"alignment"), format.alignment);
  // Negative: no limit.
  readTruncated(d, SYM(L"maxChars"), m_maxChars, INT32_MIN, INT32_MAX);
  readTruncated(d, SYM(L"maxWidth"), m_maxWidth, INT32_MIN, INT32_MAX);
  String filter;
  if (readString(d, SYM(L"filter"), filter))
    setFilter(new String(filter));
  readCode(d, SYM(L"onChange"), m_onChange);
  readCode(d, SYM(L"onEnter"), m_onEnter);
  if (isTrue(d, SYM(L"changed")))
    changed();
  if (isTrue(d, SYM(L"entered")))
    entered();
  int style = readWord(d, SYM(L"style"), {SYM(L"box"), SYM(L"underline"), SYM(L"none")});
  // The word index matches BOX, UNDERLINE and NO_DECORATION.
  if (style >= 0)
    m_style = style;
  readTruth(d, SYM(L"editable"), m_editable);
  readString(d, SYM(L"tooltip"), m_tooltip);
  if (isTrue(d, SYM(L"selectAll")))
    selectAll();
}

void TextEntry::write(quip::Dictionary &d) const {
  Widget::write(d);
  d.set(SYM(L"text"), quip::Token(text()));
  // editable is written only when false.
  if (!m_editable)
    d.set(SYM(L"editable"), quip::Token(quip::falseSymbol(), false));
}

} // namespace GUI
