#include "game/Component.h"

#include "game/Children.h"
#include "game/ComponentFactory.h"
#include "game/Object3D.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/Token.h"
#include "video/Canvas.h"

namespace game {

Component::~Component() {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    delete m_children[i];
  m_children.clear();
}

void Component::read(Database *database, const quip::Dictionary &d) {
  const quip::Token *name = d.lookup(SYM(L"name"));
  if (name && name->isSymbol())
    m_name = name->symbol();
  const quip::Token *children = d.lookup(SYM(L"children"));
  if (children && children->isArray()) {
    const quip::Array &list = children->array();
    for (uint32_t i = 0; i < list.count(); ++i) {
      if (!list[i].isDictionary())
        continue;
      if (Component *child =
              ComponentFactory::instance()->create(database, m_owner, list[i].dictionary()))
        addChild(child);
    }
  }
  const quip::Token *transform = d.lookup(SYM(L"transform"));
  if (transform && transform->isDictionary())
    m_transform.load(transform->dictionary());
}

void Component::write(quip::Dictionary &d) const {
  if (!m_name.isEmpty())
    d.set(SYM(L"name"), quip::Token(m_name, false));
  if (!m_children.isEmpty()) {
    quip::Array list(m_children.size());
    for (uint32_t i = 0; i < m_children.size(); ++i) {
      quip::Dictionary child;
      m_children[i]->write(child);
      list.set(quip::Token(child), i);
    }
    d.set(SYM(L"children"), quip::Token(list, false));
  }
  if (!m_transform.isIdentity()) {
    quip::Dictionary transform;
    m_transform.save(transform);
    d.set(SYM(L"transform"), quip::Token(transform));
  }
}

void Component::initialize() { callChildren(m_children, &Component::initialize); }

void Component::attach() { callChildren(m_children, &Component::attach); }

void Component::detach() { callChildren(m_children, &Component::detach); }

void Component::setParent(Component *parent) {
  if (parent == m_parent)
    return;
  if (m_parent)
    m_parent->removeChild(this);
  m_parent = parent;
}

bool Component::isOpaque() const {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    if (!m_children[i]->isOpaque())
      return false;
  return true;
}

math::Transform Component::parentWorldTransform() const {
  if (m_parent)
    return m_parent->worldTransform();
  return m_owner ? m_owner->worldTransform() : math::Transform();
}

math::Transform Component::worldTransform() const {
  math::Transform placed = parentWorldTransform();
  placed.compose(m_transform);
  return placed;
}

void Component::render(video::Canvas &canvas) { renderChildren(canvas); }

void Component::renderChildren(video::Canvas &canvas) {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    m_children[i]->render(canvas);
}

void Component::update(float dt) {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    m_children[i]->update(dt);
}

void Component::prePhysics() {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    m_children[i]->prePhysics();
}

void Component::postPhysics() {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    m_children[i]->postPhysics();
}

Component *Component::findComponent(Symbol name) {
  if (m_name == name)
    return this;
  for (uint32_t i = 0; i < m_children.size(); ++i)
    if (Component *found = m_children[i]->findComponent(name))
      return found;
  return nullptr;
}

void Component::addChild(Component *child) {
  m_children.push(child);
  child->setParent(this);
}

void Component::insertChild(uint32_t index, Component *child) {
  m_children.insertAt(index, child);
  child->setParent(this);
}

Component *Component::removeChildAt(uint32_t index) {
  Component *child = m_children[index];
  m_children.removeSwap(index);
  child->m_parent = nullptr;
  return child;
}

void Component::removeChild(Component *child) {
  int index = m_children.indexOf(child);
  if (index < 0)
    return;
  m_children.removeAt(uint32_t(index));
  child->m_parent = nullptr;
}

float Component::subtreeBoundingRadius() const {
  float radius = boundingRadius();
  for (uint32_t i = 0; i < m_children.size(); ++i) {
    float r = m_children[i]->subtreeBoundingRadius();
    if (r > radius)
      radius = r;
  }
  return radius;
}

Component *Component::cloneTree(Object3D *owner) const {
  Component *copy = clone(owner);
  copy->m_name = m_name;
  copy->m_transform = m_transform;
  for (uint32_t i = 0; i < m_children.size(); ++i)
    copy->addChild(m_children[i]->cloneTree(owner));
  return copy;
}

} // namespace game
