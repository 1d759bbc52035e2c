/*
 * Ties PushButton's face widgets to Button's state. Every state change, and every restored record,
 * shows the face for the current state. That face's bounds serve as the button's rectangle.
 */
#include "gui/PushButton.h"

#include "gui/WidgetRegistry.h"

namespace GUI {

void PushButton::onChildRemoved(Widget *child) {
  // The removed child is dropped from the faces first, so no face still refers to it.
  m_faces.forget(child);
  Button::onChildRemoved(child);
}

void PushButton::setState(int state) {
  Button::setState(state);
  m_faces.show(state);
}

void PushButton::deserialize(file::ByteProducer &in) {
  Button::deserialize(in);
  m_faces.show(state());
}

math::Rectangle PushButton::localRectangle() const { return m_faces.bounds(state()); }

void PushButton::load(const quip::Dictionary &d) {
  Widget::load(d);
  loadFaces(d);
  loadButtonKeys(d);
}

void PushButton::loadFaces(const quip::Dictionary &d) {
  // Roles are looked up by index, so this key order must match the Face enum.
  static const Symbol keys[FACE_COUNT] = {SYM(L"up"), SYM(L"highlight"), SYM(L"down"),
                                          SYM(L"dimWidget")};
  for (int role = 0; role < FACE_COUNT; ++role)
    if (Widget *widget = takeNamedWidget(d, keys[role]))
      setFace(Face(role), widget);
}

} // namespace GUI
