#include "game/Component.h"

#include "error/Report.h"
#include "game/Children.h"
#include "game/ComponentFactory.h"
#include "game/KeyWarnings.h"
#include "game/Object3D.h"
#include "math/TransformRead.h"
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

namespace {

// The bodies of the component dictionaries being read, outermost first (see
// Object3D's reading for why), and the owner the warnings name.
const quip::DictionaryBody *g_reading[Component::MaxNesting + 2];
uint32_t g_readingCount = 0;
const String *g_owner = nullptr;

class Reading {
public:
  explicit Reading(const quip::Dictionary &d)
      : m_entered(g_readingCount < Component::MaxNesting + 2) {
    if (m_entered)
      g_reading[g_readingCount++] = d.body();
  }
  ~Reading() {
    if (m_entered)
      --g_readingCount;
  }
  Reading(const Reading &) = delete;
  Reading &operator=(const Reading &) = delete;

private:
  bool m_entered;
};

bool isBeingRead(const quip::Dictionary &d) {
  for (uint32_t i = 0; i < g_readingCount; ++i)
    if (g_reading[i] == d.body())
      return true;
  return false;
}

String ownerOf(const Object3D *object) {
  if (g_owner)
    return *g_owner;
  return object ? object->owner(L"Object") : String(L"Component");
}

} // namespace

Component::ReadScope::ReadScope(const String &owner) : m_outer(g_owner), m_owner(owner) {
  g_owner = &m_owner;
}

Component::ReadScope::~ReadScope() { g_owner = m_outer; }

Component *Component::make(Database *database, Object3D *owner, const quip::Array &list,
                           uint32_t index, const String &where) {
  const String which = where + String::format(L" %u", index);
  const quip::Token &element = list[index];
  if (!element.isDictionary()) {
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             which + L" is not a dictionary: " + element.toReportString());
    return nullptr;
  }
  const quip::Dictionary &d = element.dictionary();
  if (isBeingRead(d)) {
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             which + L" is itself or a component that holds it: its "
                                     L"\"children\" lead back to it without end; not made");
    return nullptr;
  }
  if (g_readingCount + 1 > MaxNesting) {
    framework::reportWarning(
        __FILE__, __LINE__, __func__,
        which + String::format(L" would be nested %u levels below its object, more than %u; "
                               L"not made",
                               g_readingCount + 1, MaxNesting));
    return nullptr;
  }
  if (Component *made = ComponentFactory::instance()->create(database, owner, d))
    return made;
  const quip::Token *type = d.lookup(SYM(L"class"));
  String why = !type ? String(L"has no \"class\"")
               : type->isSymbol()
                   ? String(L"has the unknown class \"") + type->symbol().text() + L"\""
                   : L"has a \"class\" that is no name: " + type->toReportString();
  framework::reportWarning(__FILE__, __LINE__, __func__, which + L" " + why + L"; not made");
  return nullptr;
}

String Component::describe() const {
  return ownerOf(m_owner) + L": component" + (m_name.isEmpty() ? L"" : L" ") + m_name.text();
}

void Component::read(Database *database, const quip::Dictionary &d) {
  Reading reading(d);
  if (const quip::Token *name = typedKey(d, SYM(L"name"), quip::TYPE_SYMBOL, ownerOf(m_owner)))
    m_name = name->symbol();
  const String self = describe();
  if (const quip::Token *children = typedKey(d, SYM(L"children"), quip::TYPE_ARRAY, self)) {
    const quip::Array &list = children->array();
    for (uint32_t i = 0; i < list.count(); ++i)
      if (Component *child = make(database, m_owner, list, i, self + L": child"))
        addChild(child);
  }
  if (const quip::Token *transform = typedKey(d, SYM(L"transform"), quip::TYPE_DICTIONARY, self))
    math::loadFinite(m_transform, transform->dictionary(), self + L" transform");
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
