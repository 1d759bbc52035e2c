#pragma once
// Builds a component from its dictionary by the kind named under "class":
// "mesh", "worldGeometry", "billboard", "particleSystem", "skeleton", tried
// in that order.

#include "xstring/Symbol.h"

#include <cstdint>

class Database;
namespace quip {
class Dictionary;
}

namespace game {

class Component;
class Object3D;

class ComponentFactory {
public:
  static const uint32_t KindCount = 5;

  static ComponentFactory *instance();
  static void destroyInstance();

  ComponentFactory();
  ComponentFactory(const ComponentFactory &) = delete;
  ComponentFactory &operator=(const ComponentFactory &) = delete;
  virtual ~ComponentFactory() = default;

  // The component of the dictionary's class for the owner, read with the
  // database; the caller owns it. Null, and nothing read, for a missing or
  // unlisted class.
  virtual Component *create(Database *database, Object3D *owner,
                            const quip::Dictionary &dictionary);

  Symbol className(uint32_t index) const { return m_classes[index]; }

private:
  Symbol m_classes[KindCount];
};

} // namespace game
