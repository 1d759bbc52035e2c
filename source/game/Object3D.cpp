#include "game/Object3D.h"

#include "error/Report.h"
#include "game/Children.h"
#include "game/ObjectFactory.h"
#include "math/TransformRead.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/Token.h"
#include "video/Canvas.h"
#include "world/World.h"

namespace game {

// A child whose class names no kind this program makes: an author's typing
// mistake must not leave a hole in the scene without a word. A kind that
// refuses its own definition has said why already.
void Object3D::warnUnmade(uint32_t index, const quip::Dictionary &definition) const {
  const quip::Token *type = definition.lookup(SYM(L"class"));
  if (type && type->isSymbol() && ObjectFactory::instance()->maker(type->symbol()))
    return;
  const quip::Token *name = definition.lookup(SYM(L"name"));
  String what =
      name && name->isSymbol() ? String(L"object ") + name->symbol().text() : String(L"object");
  what += String::format(L" (child %u of ", index) +
          (m_name.isEmpty() ? String(className().text()) : m_name.toString()) + L")";
  String why = !type ? String(L"has no \"class\"")
               : type->isSymbol()
                   ? String(L"has the unknown class \"") + type->symbol().text() + L"\""
                   : L"has a \"class\" that is no name: " + type->toReportString();
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           (m_world ? m_world->fileName() : String(L"Scene")) + L": " + what +
                               L" " + why + L"; not made");
}

Object3D::Object3D(World *world) : m_world(world) {}

Object3D::~Object3D() {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    delete m_children[i];
  m_children.clear();
}

void Object3D::read(const quip::Dictionary &d) {
  const quip::Token *name = d.lookup(SYM(L"name"));
  if (name && name->isSymbol())
    setName(name->symbol());
  const quip::Token *children = d.lookup(SYM(L"children"));
  if (children && children->isArray()) {
    const quip::Array &list = children->array();
    for (uint32_t i = 0; i < list.count(); ++i) {
      if (!list[i].isDictionary()) {
        framework::reportWarning(__FILE__, __LINE__, __func__,
                                 String(L"Object ") + m_name.toString() + L": child " +
                                     String::format(L"%u", i) + L" is not a dictionary: " +
                                     list[i].toReportString());
        continue;
      }
      if (Object3D *child = ObjectFactory::instance()->create(m_world, list[i].dictionary()))
        addChild(child);
      else
        warnUnmade(i, list[i].dictionary());
    }
  }
  const quip::Token *transform = d.lookup(SYM(L"transform"));
  if (transform && transform->isDictionary())
    math::loadFinite(m_transform, transform->dictionary(),
                     String(className().text()) + (m_name.isEmpty() ? L"" : L" ") + m_name.text() +
                         L" transform");
}

void Object3D::write(quip::Dictionary &d) const {
  d.set(SYM(L"class"), quip::Token(className(), false));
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
  for (uint32_t i = 0; i < m_children.size(); ++i)
    if (Object3D *found = m_children[i]->find(name))
      return found;
  return nullptr;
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

void Object3D::prePhysics() {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    m_children[i]->prePhysics();
}

void Object3D::postPhysics() {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    m_children[i]->postPhysics();
}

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
  float radius = boundingRadius();
  for (uint32_t i = 0; i < m_children.size(); ++i) {
    float r = m_children[i]->treeBoundingRadius();
    if (r > radius)
      radius = r;
  }
  return radius;
}

void Object3D::beginDraw(video::Canvas &canvas) {
  canvas.pushMatrix();
  canvas.loadMatrix(m_worldMatrix, video::Canvas::MODEL);
}

void Object3D::endDraw(video::Canvas &canvas) { canvas.popMatrix(); }

} // namespace game
