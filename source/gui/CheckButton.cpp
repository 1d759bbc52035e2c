/*
 * Keeps a check button's value in the visibility of its on icon, with an off icon showing the
 * opposite and an optional label. The three parts are ordinary children tracked by pointer:
 * replacePart swaps them, onChildRemoved clears a pointer when its child goes, and render draws
 * the other children before them. Clicking flips the value and runs the matching handler before
 * the push button's own click.
 */
#include "gui/CheckButton.h"

#include "gui/DictionaryRead.h"
#include "gui/Label.h"
#include "gui/WidgetRegistry.h"

namespace GUI {

CheckButton::CheckButton() : m_onClickOn(0), m_onClickOff(0) {}

// With no on icon the button always reads as off.
bool CheckButton::isChecked() const { return m_icon && m_icon->visible(); }

void CheckButton::setChecked(bool on) {
  if (m_icon)
    m_icon->setVisible(on);
  if (m_iconOff)
    m_iconOff->setVisible(!on);
}

void CheckButton::replacePart(Widget *&part, Widget *widget) {
  if (part == widget)
    return;
  if (Widget *old = part) {
    // Cleared first, so the slot no longer points at the old widget while it is being removed.
    part = nullptr;
    removeChild(old);
  }
  part = widget;
  if (widget)
    addChild(widget);
}

bool CheckButton::isPart(const Widget *child) const {
  return child && (child == m_icon || child == m_iconOff || child == m_label);
}

void CheckButton::onChildRemoved(Widget *child) {
  if (child == m_icon)
    m_icon = nullptr;
  if (child == m_iconOff)
    m_iconOff = nullptr;
  if (child == m_label)
    m_label = nullptr;
  PushButton::onChildRemoved(child);
}

void CheckButton::setIcon(Widget *icon) {
  // A first on icon starts shown, so giving a button its first icon makes it on; otherwise the new
  // icon takes the old one's visibility.
  bool on = !m_icon || m_icon->visible();
  replacePart(m_icon, icon);
  if (icon) {
    // The button's value.
    icon->setShownByPlay(true);
    icon->setVisible(on);
  }
}

void CheckButton::setIconOff(Widget *icon) {
  bool off = !isChecked();
  replacePart(m_iconOff, icon);
  if (icon) {
    icon->setShownByPlay(true);
    icon->setVisible(off);
  }
}

void CheckButton::setLabel(Label *label) {
  // replacePart takes a Widget slot, so the label goes through a local copy and m_label is set
  // afterwards.
  Widget *part = m_label;
  replacePart(part, label);
  m_label = label;
}

void CheckButton::click() {
  if (dimmed())
    return;
  // The value is read again after flipping, so a button with no on icon stays off and runs
  // onClickOff on every click.
  setChecked(!isChecked());
  if (isChecked())
    runHandler(SYM(L"onClickOn"), m_onClickOn);
  else
    runHandler(SYM(L"onClickOff"), m_onClickOff);
  PushButton::click();
}

// The faces and any other children first, then the off icon, the on icon
// and the label over them, in the button's own coordinates.
void CheckButton::render(video::Canvas &canvas) {
  if (!shouldRender())
    return;
  bool animated = false;
  beginRender(canvas, animated);
  draw(canvas);
  for (Widget *child : children())
    if (!isPart(child))
      child->render(canvas);
  // The parts draw last and in this order, so the label lies over the on icon, which lies over the
  // off icon.
  for (Widget *part : {m_iconOff, m_icon, static_cast<Widget *>(m_label)})
    if (part)
      part->render(canvas);
  drawAfterChildren(canvas);
  endRender(canvas, animated);
}

void CheckButton::load(const quip::Dictionary &d) {
  PushButton::load(d);
  if (Widget *icon = takeNamedWidget(d, SYM(L"icon")))
    setIcon(icon);
  if (Widget *icon = takeNamedWidget(d, SYM(L"iconOff")))
    setIconOff(icon);
  if (Widget *named = takeNamedWidget(d, SYM(L"label"))) {
    // A widget of another kind gives no label.
    auto *label = dynamic_cast<Label *>(named);
    if (!label) {
      warnValue(SYM(L"label"), L"names a widget that is not a label", L"the button has none");
      delete named;
    }
    setLabel(label);
  }
  readCode(d, SYM(L"onClickOn"), m_onClickOn);
  readCode(d, SYM(L"onClickOff"), m_onClickOff);
  bool on = false;
  if (readTruth(d, SYM(L"on"), on))
    setChecked(on);
}

void CheckButton::deserialize(file::ByteProducer &in) {
  PushButton::deserialize(in);
  // Brings the off icon into line with the on icon's restored visibility.
  setChecked(isChecked());
}

void CheckButton::write(quip::Dictionary &d) const {
  PushButton::write(d);
  d.set(SYM(L"on"), quip::Token(isChecked() ? quip::trueSymbol() : quip::falseSymbol(), false));
}

} // namespace GUI
