/*
 * Wraps a text box member as a focusable widget: the box draws itself and gets keys and characters
 * only while the page's keyboard focus is this widget. A click inside places the cursor and takes
 * focus, and a click outside gives focus up. The widget listens to its own box, and load can fire
 * the change and enter notices at once. write exports the whole text and each line.
 */
#include "gui/TextBoxWidget.h"

#include "gui/DictionaryRead.h"
#include "gui/Page.h"
#include "input/InputEvent.h"
#include "quip/ReadContext.h"

namespace GUI {

TextBoxWidget::TextBoxWidget() : m_onChange(0), m_onEnter(0) {
  setKeyboardFocusable(true);
  // The widget listens to its own box's events.
  m_textBox.addListener(this);
}

bool TextBoxWidget::hasFocus() const { return hasPage() && page()->keyboardFocus() == this; }

void TextBoxWidget::update(float dt) {
  Widget::update(dt);
  m_textBox.update(dt);
}

void TextBoxWidget::draw(video::Canvas &canvas) {
  m_textBox.render(canvas);
  if (hasFocus())
    m_textBox.renderCursor(canvas);
}

bool TextBoxWidget::onPointerDown(const framework::InputEvent &event) {
  math::Vector2 point = framework::pointerPosition(event);
  // A click outside gives up focus but is not consumed.
  if (!containsPoint(point)) {
    if (hasPage())
      page()->releaseKeyboardFocus(this);
    return false;
  }
  // A click inside that places no cursor neither takes focus nor is consumed.
  if (!m_textBox.placeCursor(fromScreen(point)))
    return false;
  if (hasPage())
    page()->setKeyboardFocus(this);
  return true;
}

bool TextBoxWidget::onCharacter(const framework::InputEvent &event) {
  return hasFocus() && m_textBox.insertCharacter(event.key);
}

bool TextBoxWidget::onKeyPress(const framework::InputEvent &event) {
  return hasFocus() && m_textBox.keyPress(event.key, event.modifiers);
}

void TextBoxWidget::load(const quip::Dictionary &d) {
  Widget::load(d);
  if (const quip::Token *box = typedValue(d, SYM(L"textBox"), quip::TYPE_DICTIONARY)) {
    static const String scope(L"textBox");
    quip::ReadContext reading(scope);
    m_textBox.load(box->dictionary());
  }
  readCode(d, SYM(L"onChange"), m_onChange);
  readCode(d, SYM(L"onEnter"), m_onEnter);
  bool flag = false;
  // The notice fires only when the key is present and true.
  if (readTruth(d, SYM(L"changed"), flag) && flag)
    m_textBox.notifyChanged();
  flag = false;
  if (readTruth(d, SYM(L"entered"), flag) && flag)
    m_textBox.notifyEntered();
}

void TextBoxWidget::write(quip::Dictionary &d) const {
  Widget::write(d);
  d.set(SYM(L"text"), quip::Token(m_textBox.text()));
  quip::Array lines(0);
  for (uint32_t i = 0; i < m_textBox.lineCount(); ++i)
    lines.append(quip::Token(m_textBox.lineText(i)));
  // Each line's text is written, besides the whole text.
  d.set(SYM(L"lines"), quip::Token(lines, false));
}

} // namespace GUI
