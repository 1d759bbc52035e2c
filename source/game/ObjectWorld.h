#pragma once
// What a scene object reaches of the world it lives in: the world's
// database, its folder (under the database's) and file (warnings name it),
// the table of named objects, the camera controllers, the scene graph and
// the physics. The world (source/world) implements it, so the objects'
// folders stay below it.

#include "camera/CameraController.h"
#include "container/HashTable.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

class Database;
namespace physics {
class Simulation;
}
namespace scene {
class Graph;
}

namespace game {

class Object3D;

using ObjectTable = container::HashTable<Symbol, Object3D *>;

class ObjectWorld {
public:
  virtual Database *database() const = 0;
  virtual const String &path() const = 0;
  virtual String fileName() const = 0;
  virtual ObjectTable &objects() = 0;
  virtual CameraControllerTable &cameras() = 0;
  virtual scene::Graph *sceneGraph() const = 0;
  virtual physics::Simulation &simulation() = 0;

protected:
  ~ObjectWorld() = default;
};

} // namespace game
