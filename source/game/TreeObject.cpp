/*
 * Drives a tree object's components in step with the object itself. initialize, attach, detach,
 * update and the physics steps reach the components first and then the base object; render draws
 * the base first. The object owns its components in one vector. deleteComponents frees them and
 * the destructor calls it, while removeComponent only detaches the one it removes. readComponents
 * appends components to the vector from a dictionary, through the component factory.
 */
#include "game/TreeObject.h"

#include "game/Children.h"
#include "game/Component.h"
#include "game/ObjectWorld.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"

namespace game {

TreeObject::~TreeObject() { deleteComponents(); }

// Components go before Object3D::initialize, the same order that attach, detach, update and the
// physics steps use.
void TreeObject::initialize() {
  for (uint32_t i = 0; i < m_components.size(); ++i)
    m_components[i]->initialize();
  Object3D::initialize();
}

void TreeObject::attach() {
  for (uint32_t i = 0; i < m_components.size(); ++i)
    m_components[i]->attach();
  Object3D::attach();
}

void TreeObject::detach() {
  for (uint32_t i = 0; i < m_components.size(); ++i)
    m_components[i]->detach();
  Object3D::detach();
}

Symbol TreeObject::className() const { return SYM(L"tree"); }

// An object with no components counts as opaque.
bool TreeObject::isOpaque() const {
  for (uint32_t i = 0; i < m_components.size(); ++i)
    if (!m_components[i]->isOpaque())
      return false;
  return true;
}

// Starts at 0, so an object with no components has radius 0; components with subtree radii 2.5 and
// 4.0 give 4.0.
float TreeObject::boundingRadius() const {
  float radius = 0.0f;
  for (uint32_t i = 0; i < m_components.size(); ++i) {
    float r = m_components[i]->subtreeBoundingRadius();
    if (r > radius)
      radius = r;
  }
  return radius;
}

// The opposite order to update: the base draws first, then each visible component.
void TreeObject::render(video::Canvas &canvas) {
  Object3D::render(canvas);
  for (uint32_t i = 0; i < m_components.size(); ++i)
    if (m_components[i]->visible())
      m_components[i]->render(canvas);
}

void TreeObject::update(float dt) {
  for (uint32_t i = 0; i < m_components.size(); ++i)
    if (m_components[i]->visible())
      m_components[i]->update(dt);
  Object3D::update(dt);
}

void TreeObject::prePhysics() {
  for (uint32_t i = 0; i < m_components.size(); ++i)
    if (m_components[i]->visible())
      m_components[i]->prePhysics();
  Object3D::prePhysics();
}

void TreeObject::postPhysics() {
  for (uint32_t i = 0; i < m_components.size(); ++i)
    if (m_components[i]->visible())
      m_components[i]->postPhysics();
  Object3D::postPhysics();
}

void TreeObject::readComponents(const quip::Dictionary &d, const String &owner) {
  // An empty owner falls back to a description built from this object's class name.
  const String who = owner.isEmpty() ? this->owner(className().text()) : owner;
  Component::ReadScope scope(who);
  const quip::Token *components = typedKey(d, SYM(L"components"), quip::TYPE_ARRAY, who);
  // A missing or non-array "components" adds nothing, and components already held stay, since
  // nothing is cleared first.
  if (!components)
    return;
  const quip::Array &list = components->array();
  // Without a world, the factory is given a null database.
  Database *database = world() ? world()->database() : nullptr;
  for (uint32_t i = 0; i < list.count(); ++i)
    if (Component *component = Component::make(database, this, list, i, who + L": component"))
      addComponent(component);
}

void TreeObject::writeComponents(quip::Dictionary &d) const {
  writeList(m_components, SYM(L"components"), d);
}

void TreeObject::addComponent(Component *component) { m_components.push(component); }

void TreeObject::removeComponent(Component *component) {
  int index = m_components.indexOf(component);
  if (index < 0)
    return;
  // Detached first, then handed back to the caller undeleted.
  component->detach();
  m_components.removeAt(uint32_t(index));
}

void TreeObject::deleteComponents() {
  for (uint32_t i = 0; i < m_components.size(); ++i)
    delete m_components[i];
  // Cleared after deleting, so a later call, such as the destructor's, does not free the same
  // pointers twice.
  m_components.clear();
}

// Returns the top-level component holding the match, not the matching component itself.
Component *TreeObject::findComponent(Symbol name) const {
  for (uint32_t i = 0; i < m_components.size(); ++i)
    if (m_components[i]->findComponent(name))
      return m_components[i];
  return nullptr;
}

} // namespace game
