#pragma once
// A push button with an on/off value, shown by an "on" icon, an optional
// "off" icon and an optional label drawn over its faces. The three are
// children like the faces (laid out, updated, touched and saved with them)
// but always drawn last. The value is the on icon's visibility.

#include "gui/PushButton.h"
#include "quip/Array.h"

namespace GUI {

class Label;

class CheckButton : public PushButton {
public:
  CheckButton();

  void render(video::Canvas &canvas) override;
  void onChildRemoved(Widget *child) override;
  void load(const quip::Dictionary &dictionary) override;
  void write(quip::Dictionary &dictionary) const override;
  // The value is the on icon's saved visibility; the off icon shows the
  // other.
  void deserialize(file::ByteProducer &in) override;
  // Flips the value, runs onClickOn or onClickOff, then the button's click.
  void click() override;

  bool isChecked() const;
  void setChecked(bool on);
  // Each owned, replacing (and deleting) the previous one. The new on icon
  // keeps the value; the new off icon shows when the button is off.
  void setIcon(Widget *icon);
  void setIconOff(Widget *icon);
  void setLabel(Label *label);
  Widget *icon() const { return m_icon; }
  Widget *iconOff() const { return m_iconOff; }
  Label *label() const { return m_label; }
  void setOnClickOn(const quip::Array &code) { m_onClickOn = code; }
  void setOnClickOff(const quip::Array &code) { m_onClickOff = code; }

private:
  // The part's child slot: the old part removed (and deleted), the new one
  // added as the last child.
  void replacePart(Widget *&part, Widget *widget);
  bool isPart(const Widget *child) const;

  Widget *m_icon = nullptr;
  Widget *m_iconOff = nullptr;
  Label *m_label = nullptr;
  quip::Array m_onClickOn;
  quip::Array m_onClickOff;
};

} // namespace GUI
