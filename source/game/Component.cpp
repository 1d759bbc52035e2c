/*
 * Reads, writes and runs the tree of components below an object. make checks one list element (a
 * dictionary, not one being read, not too deep) and hands it to the component factory, whose
 * component's read calls make again for each "children" element. The file-level chain records the
 * dictionaries on that path, so loops and depth are caught across those mutual calls. ReadScope
 * stacks the owner name the warnings use. Life-cycle calls, drawing and look-ups pass down the
 * children in order, and world transforms compose from the owner down through each parent.
 */
#include "game/Component.h"

#include "error/Report.h"
#include "game/Children.h"
#include "game/ComponentFactory.h"
#include "game/Object3D.h"
#include "math/TransformRead.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/KeyWarnings.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "video/Canvas.h"

namespace game {

Component::~Component() { deleteChildren(m_children); }

namespace {

// The component dictionaries being read, and the owner the warnings name.
using Chain = ReadChain<Component::MaxNesting + 2>;
// Shared by all reads; the Link in read pushes and pops, so make sees the dictionaries of the
// reads in progress, outermost first.
Chain g_reading;
// Points at the innermost live ReadScope's string, or null when none lives.
const String *g_owner = nullptr;

String ownerOf(const Object3D *object) {
  if (g_owner)
    return *g_owner;
  return object ? object->owner(L"Object") : String(L"Component");
}

} // namespace

// Keeps the outer scope's pointer for the destructor to restore, so scopes nest and must end in
// the reverse order of their making.
Component::ReadScope::ReadScope(const String &owner) : m_outer(g_owner), m_owner(owner) {
  g_owner = &m_owner;
}

Component::ReadScope::~ReadScope() { g_owner = m_outer; }

Component *Component::make(Database *database, Object3D *owner, const quip::Array &list,
                           uint32_t index, const String &where) {
  // For example, a `where` of "<owner>: child" and index 3 give "<owner>: child 3".
  const String which = where + String::format(L" %u", index);
  const quip::Token &element = list[index];
  if (!element.isDictionary()) {
    // Which list the element came from is told by whether `where` ends in "child", as read's own
    // calls pass it.
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             which + L" is not a dictionary: " + element.toReportString() +
                                 (where.endsWith(L"child") ? L" (an element of \"children\")"
                                                           : L" (an element of \"components\")"));
    return nullptr;
  }
  const quip::Dictionary &d = element.dictionary();
  // A dictionary already on the chain is one whose read is still running above this one, so making
  // it would recurse without end.
  if (g_reading.holds(d)) {
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             which + L" is itself or a component that holds it: its "
                                     L"\"children\" lead back to it without end; not made");
    return nullptr;
  }
  // depth counts the reads open above; with 100 open, this one would be level 101, more than
  // MaxNesting, and is refused.
  if (g_reading.depth() + 1 > MaxNesting) {
    framework::reportWarning(
        __FILE__, __LINE__, __func__,
        which + String::format(L" would be nested %u levels below its object, more than %u; "
                               L"not made",
                               g_reading.depth() + 1, MaxNesting));
    return nullptr;
  }
  // The shared readers of its parts (a billboard, a shape's keys) name the
  // component in their warnings.
  const quip::Token *name = d.lookup(SYM(L"name"));
  const String label = name && name->isSymbol() ? String(L"component ") + name->symbol().text()
                                                : String::format(L"component %u", index);
  // Lives until the return, so the factory's create and the component's read both run under this
  // label.
  quip::ReadContext named(label);
  // create makes nothing for a missing, non-symbol or unlisted "class"; the warning below says
  // which from the same key.
  if (Component *made = ComponentFactory::instance()->create(database, owner, d))
    return made;
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           which + L" " + unmadeReason(d.lookup(SYM(L"class"))) + L"; not made");
  return nullptr;
}

String Component::describe() const {
  // A component named wheel gives "<owner>: component wheel", its name as shownName shows it.
  return ownerOf(m_owner) + L": component" + (m_name.isEmpty() ? L"" : L" ") +
         quip::shownName(m_name.text());
}

void Component::read(Database *database, const quip::Dictionary &d) {
  // Recorded before the children are made so each make below sees this dictionary and refuses a
  // child that leads back to it; the link is popped when read returns.
  Chain::Link reading(g_reading, d);
  // The name is read first so describe, and with it every warning below, carries it.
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

// Only what differs from a fresh component is written; each kind adds its "class" and its own keys
// after this.
void Component::write(quip::Dictionary &d) const {
  if (!m_name.isEmpty())
    d.set(SYM(L"name"), quip::Token(m_name, false));
  writeList(m_children, SYM(L"children"), d);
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
  // Setting the same parent changes nothing.
  if (parent == m_parent)
    return;
  // removeChild clears m_parent, and it is set right after, so a child sits in one parent's list
  // at a time.
  if (m_parent)
    m_parent->removeChild(this);
  m_parent = parent;
}

// A component with no children counts as opaque; the kinds that override this add their own test.
bool Component::isOpaque() const {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    if (!m_children[i]->isOpaque())
      return false;
  return true;
}

math::Transform Component::parentWorldTransform() const {
  if (m_parent)
    return m_parent->worldTransform();
  // A top-level component is placed relative to its owner; with no owner, relative to the
  // identity.
  return m_owner ? m_owner->worldTransform() : math::Transform();
}

math::Transform Component::worldTransform() const {
  // Each call climbs the parent chain to the owner, so its cost grows with the depth.
  math::Transform placed = parentWorldTransform();
  placed.compose(m_transform);
  return placed;
}

void Component::render(video::Canvas &canvas) { renderChildren(canvas); }

void Component::renderChildren(video::Canvas &canvas) {
  callChildren(m_children, &Component::render, canvas);
}

void Component::update(float dt) { callChildren(m_children, &Component::update, dt); }

void Component::prePhysics() { callChildren(m_children, &Component::prePhysics); }

void Component::postPhysics() { callChildren(m_children, &Component::postPhysics); }

Component *Component::findComponent(Symbol name) {
  if (m_name == name)
    return this;
  return findInChildren(m_children, name, &Component::findComponent);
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
  // The index must be in range; the last child moves into the hole, so children A B C D with index
  // 1 removed become A D C.
  Component *child = m_children[index];
  m_children.removeSwap(index);
  child->m_parent = nullptr;
  return child;
}

void Component::removeChild(Component *child) {
  int index = m_children.indexOf(child);
  // A component not among the children is ignored.
  if (index < 0)
    return;
  // Keeps the order: A B C D without B become A C D.
  m_children.removeAt(uint32_t(index));
  child->m_parent = nullptr;
}

float Component::subtreeBoundingRadius() const {
  // Recurses through the subtree; each child's radius is taken as it is, not moved by the child's
  // transform.
  return largestRadius(boundingRadius(), m_children, &Component::subtreeBoundingRadius);
}

Component *Component::cloneTree(Object3D *owner) const {
  // clone copies only the kind's payload; name, transform and children are set here, each child
  // cloned for the same owner and attached through addChild so its parent is the copy.
  Component *copy = clone(owner);
  copy->m_name = m_name;
  copy->m_transform = m_transform;
  for (uint32_t i = 0; i < m_children.size(); ++i)
    copy->addChild(m_children[i]->cloneTree(owner));
  return copy;
}

} // namespace game
