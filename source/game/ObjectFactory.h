#pragma once
// Builds a scene object from its dictionary by the class named under
// "class". The classes are a fixed table, tried in order; each kind's maker
// is installed by the program (installSceneObjects), so a class whose kind
// is not installed builds nothing, like a class the table does not list.

#include "xstring/Symbol.h"

#include <cstdint>

namespace quip {
class Dictionary;
}

namespace game {

class Object3D;
class ObjectWorld;

class ObjectFactory {
public:
  // A new object of the kind for the world, not yet read; null when none
  // can be made (the obstacle's maker reads its "definition" here).
  using Maker = Object3D *(*)(ObjectWorld *world, const quip::Dictionary &definition);

  struct Kind {
    Symbol className;
    Maker maker;
  };
  static const uint32_t KindCount = 14;

  static ObjectFactory *instance();
  static void destroyInstance();

  ObjectFactory();
  ObjectFactory(const ObjectFactory &) = delete;
  ObjectFactory &operator=(const ObjectFactory &) = delete;
  virtual ~ObjectFactory() = default;

  // The object of the definition's class, read from the definition; the
  // caller owns it. Null, and nothing read, for a definition without
  // "class" or of a class with no maker.
  virtual Object3D *create(ObjectWorld *world, const quip::Dictionary &definition);

  // Installs the maker of a class of the table (null takes it away); false
  // for a class the table does not list.
  bool setMaker(Symbol className, Maker maker);
  Maker maker(Symbol className) const;
  const Kind &kind(uint32_t index) const { return m_kinds[index]; }

private:
  Kind m_kinds[KindCount];
};

} // namespace game
