/*
 * Keeps one optional child widget for each role and shows only the one whose role equals the given
 * state.
 */
#include "gui/Faces.h"

#include "gui/Widget.h"

namespace GUI {

void Faces::set(Widget &owner, int role, Widget *face, int state) {
  // The same face returns early, so it is never removed and added again.
  if (m_faces[role] == face)
    return;
  if (Widget *old = m_faces[role])
    owner.removeChild(old);
  m_faces[role] = face;
  if (face) {
    // Shown by its owner's state.
    face->setShownByPlay(true);
    owner.addChild(face);
  }
  show(state);
}

// Only clears the matching slots; the child is not removed from its owner here.
void Faces::forget(Widget *child) {
  for (Widget *&face : m_faces)
    if (face == child)
      face = nullptr;
}

void Faces::show(int state) const {
  for (int role = 0; role < COUNT; ++role)
    if (m_faces[role])
      m_faces[role]->setVisible(role == state);
}

math::Rectangle Faces::bounds(int state) const {
  Widget *shown = face(state);
  if (!shown)
    return math::Rectangle();
  // Given in the owner's space, as the face's rectangle moved by its position. With no face for
  // the state, the result is an empty rectangle.
  math::Rectangle r = shown->localRectangle();
  r.translate(shown->position());
  return r;
}

} // namespace GUI
