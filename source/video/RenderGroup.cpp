#include "video/RenderGroup.h"

namespace video {

RenderGroup::RenderGroup(Symbol name) : m_name(name) {}

RenderGroup::~RenderGroup() {
  clear();
  // A group deleted with its layer must not stay behind in the table.
  if (RenderGroupTable::exists() && RenderGroupTable::instance().find(m_name) == this)
    RenderGroupTable::instance().remove(this);
}

void RenderGroup::addRenderable(RenderableObject *child) { m_children.push(child); }

void RenderGroup::update(float dt) {
  bool outer = !m_updating;
  m_updating = true;
  // The count is read on every turn: a child may add others while it updates.
  for (uint32_t i = 0; i < m_children.size();) {
    RenderableObject *child = m_children[i];
    uint32_t clears = m_clears;
    child->update(dt);
    if (m_clears != clears) {
      // The child cleared the group: what is left was added since.
      i = 0;
      continue;
    }
    if (!child->isFinished()) {
      ++i;
      continue;
    }
    // The one that moves into this place is updated in the same pass.
    m_children.removeAt(i);
    delete child;
  }
  if (!outer)
    return;
  m_updating = false;
  for (uint32_t i = 0; i < m_cleared.size(); ++i)
    delete m_cleared[i];
  m_cleared.clear();
}

void RenderGroup::render(Canvas &canvas) {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    m_children[i]->render(canvas);
}

void RenderGroup::clear() {
  ++m_clears;
  if (m_updating) {
    for (uint32_t i = 0; i < m_children.size(); ++i)
      m_cleared.push(m_children[i]);
  } else {
    for (uint32_t i = 0; i < m_children.size(); ++i)
      delete m_children[i];
  }
  m_children.clear();
}

} // namespace video
