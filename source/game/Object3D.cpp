#include "game/Object3D.h"

#include "error/Report.h"
#include "game/Children.h"
#include "game/ObjectFactory.h"
#include "game/ObjectWorld.h"
#include "math/TransformRead.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "video/Canvas.h"

namespace game {

namespace {

// The object dictionaries being read, and the level below the scene's root
// of the object whose read began the chain.
using Chain = ReadChain<Object3D::MaxNesting + 2>;
Chain g_reading;
uint32_t g_readingBase = 0;

uint32_t levelOf(const Object3D &object) {
  uint32_t level = 0;
  for (const Object3D *above = object.parent(); above && level <= Object3D::MaxNesting;
       above = above->parent())
    ++level;
  return level;
}

// The innermost HandedOver; null while none lives.
thread_local const Object3D::HandedOver *g_handedBy = nullptr;

} // namespace

// The scopes are named only when a warning is said: they outlive the
// HandedOver, which lives on the stack of a reader inside them.
Object3D::HandedOver::HandedOver() : m_scopes(quip::ReadContext::innermost()), m_outer(g_handedBy) {
  g_handedBy = this;
}

String Object3D::HandedOver::scopes() const { return quip::ReadContext::ownerFrom(m_scopes); }

Object3D::HandedOver::~HandedOver() { g_handedBy = m_outer; }

String Object3D::fileOf(const ObjectWorld *world) {
  if (g_handedBy) {
    String scopes = g_handedBy->scopes();
    if (!scopes.isEmpty())
      return scopes;
  }
  return world ? quip::shownName(world->fileName()) : String(L"Scene");
}

String Object3D::owner(const wchar_t *label) const {
  return fileOf(m_world) + L": " + label + (m_name.isEmpty() ? L"" : L" ") +
         quip::shownName(m_name.text());
}

String Object3D::buildOwner(const void *object, const wchar_t *label) {
  return static_cast<const Object3D *>(object)->owner(label);
}

quip::Owner Object3D::lazyOwner(const wchar_t *label, const wchar_t *suffix) const {
  return quip::Owner(&buildOwner, this, label, suffix);
}

// "<file>: object <name> (child <i> of <this>)".
String Object3D::childOwner(uint32_t index, const quip::Dictionary &definition) const {
  const quip::Token *name = definition.lookup(SYM(L"name"));
  String what = name && name->isSymbol()
                    ? String(L"object ") + quip::shownName(name->symbol().text())
                    : String(L"object");
  return fileOf(m_world) + L": " + what + String::format(L" (child %u of ", index) +
         (m_name.isEmpty() ? String(className().text()) : quip::shownName(m_name.text())) + L")";
}

// A child whose class names no kind this program makes: an author's typing
// mistake must not leave a hole in the scene without a word. A kind that
// refuses its own definition has said why already.
void Object3D::warnUnmade(uint32_t index, const quip::Dictionary &definition) const {
  const quip::Token *type = definition.lookup(SYM(L"class"));
  if (type && type->isSymbol() && ObjectFactory::instance()->maker(type->symbol()))
    return;
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           childOwner(index, definition) + L" " + unmadeReason(type) +
                               L"; not made");
}

// Two objects of one world under one name: the world finds only the later,
// so a controller tracking the name, or a script reading it, would reach the
// other without a word.
void Object3D::warnNameTaken(Symbol name) const {
  Object3D *const *taken = m_world ? m_world->objects().lookup(name) : nullptr;
  if (!taken || *taken == this)
    return;
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           fileOf(m_world) + L": " + className().text() + L" " +
                               quip::shownName(name.text()) +
                               L": another object of the world has this name already; the name "
                               L"now finds this one");
}

Object3D::Object3D(ObjectWorld *world) : m_world(world) {}

Object3D::~Object3D() {
  // An object deleted without being detached must not stay findable.
  forgetName();
  deleteChildren(m_children);
}

// The world's entry of the name, when it still finds this object: another of
// the same name, read later, keeps its own.
void Object3D::forgetName() {
  if (!m_world || m_name.isEmpty())
    return;
  Object3D *const *entry = m_world->objects().lookup(m_name);
  if (entry && *entry == this)
    m_world->objects().remove(m_name);
}

void Object3D::read(const quip::Dictionary &d) {
  if (g_reading.depth() == 0)
    g_readingBase = levelOf(*this);
  Chain::Link reading(g_reading, d);
  if (const quip::Token *name =
          typedKey(d, SYM(L"name"), quip::TYPE_SYMBOL, lazyOwner(L"Object"))) {
    warnNameTaken(name->symbol());
    setName(name->symbol());
  }
  readChildren(d);
  const wchar_t *kind = className().text();
  if (const quip::Token *transform =
          typedKey(d, SYM(L"transform"), quip::TYPE_DICTIONARY, lazyOwner(kind)))
    math::loadFinite(m_transform, transform->dictionary(), lazyOwner(kind, L" transform"));
}

void Object3D::readChildren(const quip::Dictionary &d) {
  const quip::Token *children =
      typedKey(d, SYM(L"children"), quip::TYPE_ARRAY, lazyOwner(className().text()));
  if (!children)
    return;
  const quip::Array &list = children->array();
  // The level below the scene's root the children would be at.
  const uint32_t level = g_readingBase + g_reading.depth();
  for (uint32_t i = 0; i < list.count(); ++i) {
    if (!list[i].isDictionary()) {
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               owner(L"Object") + L": child " + String::format(L"%u", i) +
                                   L" is not a dictionary: " + list[i].toReportString() +
                                   L" (an element of \"children\")");
      continue;
    }
    const quip::Dictionary &child = list[i].dictionary();
    if (g_reading.holds(child)) {
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               childOwner(i, child) +
                                   L" is itself or an object that holds it: its \"children\" "
                                   L"lead back to it without end; not made");
      continue;
    }
    if (level > MaxNesting) {
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               childOwner(i, child) +
                                   String::format(L" would be nested %u levels below the scene, "
                                                  L"more than %u; not made",
                                                  level, MaxNesting));
      continue;
    }
    if (Object3D *made = ObjectFactory::instance()->create(m_world, child))
      addChild(made);
    else
      warnUnmade(i, child);
  }
}

void Object3D::write(quip::Dictionary &d) const {
  d.set(SYM(L"class"), quip::Token(className(), false));
  if (!m_name.isEmpty())
    d.set(SYM(L"name"), quip::Token(m_name, false));
  writeList(m_children, SYM(L"children"), d);
  quip::Dictionary transform;
  m_transform.save(transform);
  if (!transform.isEmpty())
    d.set(SYM(L"transform"), quip::Token(transform));
}

void Object3D::initialize() { callChildren(m_children, &Object3D::initialize); }

void Object3D::attach() { callChildren(m_children, &Object3D::attach); }

void Object3D::detach() {
  if (!m_name.isEmpty())
    m_world->objects().remove(m_name);
  callChildren(m_children, &Object3D::detach);
}

void Object3D::setName(Symbol name) {
  // The name it has, still finding it: a steady read of it changes nothing.
  if (name == m_name) {
    Object3D *const *entry = m_name.isEmpty() ? nullptr : m_world->objects().lookup(m_name);
    if (m_name.isEmpty() || (entry && *entry == this))
      return;
  }
  if (!m_name.isEmpty())
    m_world->objects().remove(m_name);
  m_name = name;
  if (!m_name.isEmpty())
    m_world->objects().put(m_name, this);
}

void Object3D::setParent(Object3D *parent) { m_parent = parent; }

Object3D *Object3D::parent() const { return m_parent; }

Object3D *Object3D::find(Symbol name) const {
  if (m_name == name)
    return const_cast<Object3D *>(this);
  return findInChildren(m_children, name, &Object3D::find);
}

bool Object3D::isOpaque() const { return true; }

float Object3D::boundingRadius() const { return 0.0f; }

math::Transform Object3D::parentWorldTransform() const {
  Object3D *above = parent();
  return above ? above->worldTransform() : math::Transform();
}

math::Transform Object3D::worldTransform() const {
  math::Transform placed = parentWorldTransform();
  placed.compose(m_transform);
  return placed;
}

void Object3D::visit(video::Canvas &canvas) { (void)canvas; }

void Object3D::render(video::Canvas &canvas) {
  canvas.applyTransform(m_transform);
  m_worldMatrix = canvas.matrix(video::Canvas::MODEL);
  const math::Vector3 origin(0.0f, 0.0f, 0.0f);
  math::Vector3 camera = canvas.matrix(video::Canvas::VIEW).transformPoint(origin);
  camera *= -1.0f;
  math::Vector3 point = m_worldMatrix.transformPoint(origin);
  m_distanceSquared = (point - camera).lengthSquared();
}

void Object3D::finishRender(video::Canvas &canvas) { canvas.applyInverseTransform(m_transform); }

void Object3D::update(float dt) {
  uint32_t i = 0;
  while (i < m_children.size()) {
    Object3D *child = m_children[i];
    child->update(dt);
    if (child->dead()) {
      // The next child moves into this place.
      delete removeChildAt(i);
      continue;
    }
    ++i;
  }
}

void Object3D::prePhysics() { callChildren(m_children, &Object3D::prePhysics); }

void Object3D::postPhysics() { callChildren(m_children, &Object3D::postPhysics); }

void Object3D::addChild(Object3D *child) {
  m_children.push(child);
  child->setParent(this);
}

void Object3D::insertChild(uint32_t index, Object3D *child) {
  m_children.insertAt(index, child);
  child->setParent(this);
}

Object3D *Object3D::removeChildAt(uint32_t index) {
  Object3D *child = m_children[index];
  child->detach();
  child->setParent(nullptr);
  m_children.removeAt(index);
  return child;
}

void Object3D::removeChild(Object3D *child) {
  int index = indexOfChild(child);
  if (index >= 0)
    removeChildAt(uint32_t(index));
}

bool Object3D::moveChildDown(uint32_t index) {
  if (index + 1 >= m_children.size())
    return false;
  m_children.swap(index, index + 1);
  return true;
}

bool Object3D::moveChildUp(uint32_t index) {
  if (index == 0 || index >= m_children.size())
    return false;
  m_children.swap(index, index - 1);
  return true;
}

float Object3D::treeBoundingRadius() const {
  return largestRadius(boundingRadius(), m_children, &Object3D::treeBoundingRadius);
}

void Object3D::beginDraw(video::Canvas &canvas) {
  canvas.pushMatrix();
  canvas.loadMatrix(m_worldMatrix, video::Canvas::MODEL);
}

void Object3D::endDraw(video::Canvas &canvas) { canvas.popMatrix(); }

} // namespace game
