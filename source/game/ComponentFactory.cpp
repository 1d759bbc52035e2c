/*
 * Turns the "class" symbol of a component dictionary into one of five kinds of component. The
 * constructor interns the class names in table order, and create compares the dictionary's "class"
 * with each in turn, makes the matching kind and lets it read the dictionary. instance makes one
 * shared factory on first use, and destroyInstance deletes it so the next call makes a new one.
 */
#include "game/ComponentFactory.h"

#include "game/Component.h"
#include "quip/Dictionary.h"
#include "quip/Token.h"

namespace game {

namespace {

ComponentFactory *g_instance = nullptr;

// The classes in the order they are tried.
const wchar_t *const g_classNames[ComponentFactory::KindCount] = {
    L"mesh", L"worldGeometry", L"billboard", L"particleSystem", L"skeleton"};

// kind is an index into g_classNames, so the cases must follow that table's order; any index past
// 3 makes a skeleton.
Component *make(uint32_t kind, Object3D *owner) {
  switch (kind) {
  case 0:
    return new MeshComponent(owner);
  case 1:
    return new WorldGeometryComponent(owner);
  case 2:
    return new BillboardComponent(owner);
  case 3:
    return new ParticleSystemComponent(owner);
  default:
    return new SkeletonComponent(owner);
  }
}

} // namespace

ComponentFactory *ComponentFactory::instance() {
  if (!g_instance)
    g_instance = new ComponentFactory;
  return g_instance;
}

void ComponentFactory::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

ComponentFactory::ComponentFactory() {
  for (uint32_t i = 0; i < KindCount; ++i)
    m_classes[i] = Symbol::intern(g_classNames[i]);
}

Component *ComponentFactory::create(Database *database, Object3D *owner,
                                    const quip::Dictionary &dictionary) {
  const quip::Token *type = dictionary.lookup(SYM(L"class"));
  // Nothing is made or read for a missing or non-symbol class; Component::make then says why.
  if (!type || !type->isSymbol())
    return nullptr;
  for (uint32_t i = 0; i < KindCount; ++i)
    if (m_classes[i] == type->symbol()) {
      Component *component = make(i, owner);
      // Reading after making lets Component::read build the children through Component::make,
      // which comes back here.
      component->read(database, dictionary);
      return component;
    }
  return nullptr;
}

} // namespace game
