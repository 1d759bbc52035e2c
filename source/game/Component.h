#pragma once
// One visible or physical part of a tree object: a mesh, a billboard, an
// animated skeleton, a particle system or a collision shape. Components form
// their own small tree under the object, each with a name and a transform
// relative to its parent component (or, at the top, to the owner). Each kind
// reads and writes its own keys and can clone itself for another owner.

#include "container/Vector.h"
#include "math/Transform.h"
#include "math/Vector2.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <cstdint>

class Billboard3D;
class Database;
class ParticleSystem;
namespace animation {
class Skeleton;
}
namespace mesh {
class Mesh;
}
namespace physics {
class WorldGeometry;
}
namespace quip {
class Array;
class Dictionary;
} // namespace quip
namespace video {
class Canvas;
}

namespace game {

class Object3D;

class Component {
public:
  // How many levels of child components a read builds below the object
  // (its own components are at level 1); a deeper one is not made.
  static constexpr uint32_t MaxNesting = 100;

  // What warnings about the components read while one lives name as their
  // owner ("<file>: <object>"); a tree object's readComponents makes one.
  // Without one they name the owning object.
  class ReadScope {
  public:
    explicit ReadScope(const String &owner);
    ~ReadScope();
    ReadScope(const ReadScope &) = delete;
    ReadScope &operator=(const ReadScope &) = delete;

  private:
    const String *m_outer;
    String m_owner;
  };

  // Element i of a "components" or "children" list, made by the component
  // factory for the owner; null, with a warning that begins with `where`
  // and the index, for an element that is no dictionary, one of the
  // dictionaries being read (a loop), one nested deeper than MaxNesting or
  // one of no known class.
  static Component *make(Database *database, Object3D *owner, const quip::Array &list,
                         uint32_t index, const String &where);

  explicit Component(Object3D *owner) : m_owner(owner) {}
  Component(const Component &) = delete;
  Component &operator=(const Component &) = delete;
  // Deletes the children.
  virtual ~Component();

  // "name", "children" (each built by the component factory, see make),
  // "transform"; a key of the wrong type is warned about and not read.
  virtual void read(Database *database, const quip::Dictionary &dictionary);
  // Only what is set: "name", "children", "transform".
  virtual void write(quip::Dictionary &dictionary) const;
  virtual void initialize();
  virtual void attach();
  virtual void detach();
  // Leaves the current parent's child list first when the parent changes.
  virtual void setParent(Component *parent);
  virtual Component *parent() const { return m_parent; }
  // True when every child is.
  virtual bool isOpaque() const;
  virtual float boundingRadius() const { return 0.0f; }
  virtual math::Transform parentWorldTransform() const;
  virtual math::Transform worldTransform() const;
  // The children.
  virtual void render(video::Canvas &canvas);
  virtual void update(float dt);
  virtual void prePhysics();
  virtual void postPhysics();
  // A new component of the same kind for the owner, its payload duplicated;
  // name, transform and children are cloneTree's.
  virtual Component *clone(Object3D *owner) const = 0;

  // This component or the first match of its subtree, depth first.
  Component *findComponent(Symbol name);
  uint32_t childCount() const { return m_children.size(); }
  Component *childAt(uint32_t index) const { return m_children[index]; }
  void addChild(Component *child);
  // Before the index; the count appends.
  void insertChild(uint32_t index, Component *child);
  // The last child takes the removed one's place; handed back, not deleted.
  Component *removeChildAt(uint32_t index);
  // The others close up in their order; not deleted.
  void removeChild(Component *child);
  // The greatest bounding radius of the subtree.
  float subtreeBoundingRadius() const;
  // The clone with this one's name and transform and clones of the children.
  Component *cloneTree(Object3D *owner) const;

  Symbol name() const { return m_name; }
  void setName(Symbol name) { m_name = name; }
  Object3D *owner() const { return m_owner; }
  bool visible() const { return m_visible != 0; }
  void setVisible(bool visible) { m_visible = visible ? 1 : 0; }
  const math::Transform &transform() const { return m_transform; }
  math::Transform &transform() { return m_transform; }
  void setTransform(const math::Transform &transform) { m_transform = transform; }

  // "<file>: <object>: component <name>", as warnings about this
  // component's keys name it.
  String describe() const;

protected:
  // The kinds' drawing in the local frame: the children between the two.
  void renderChildren(video::Canvas &canvas);

private:
  Symbol m_name;
  Object3D *m_owner;
  Component *m_parent = nullptr;
  container::Vector<Component *> m_children;
  uint8_t m_visible = 1;
  math::Transform m_transform;
};

class MeshComponent : public Component {
public:
  explicit MeshComponent(Object3D *owner) : Component(owner) {}
  ~MeshComponent() override;

  // "meshName" from the database's mesh store (a name it lacks keeps no
  // mesh, with a warning); "cull", "depthTest" and "blend" on that mesh.
  void read(Database *database, const quip::Dictionary &dictionary) override;
  void write(quip::Dictionary &dictionary) const override;
  // The furthest vertex from the origin.
  float boundingRadius() const override;
  void render(video::Canvas &canvas) override;
  Component *clone(Object3D *owner) const override;

  mesh::Mesh *mesh() const { return m_mesh; }
  // Takes ownership; the previous mesh is deleted.
  void setMesh(mesh::Mesh *mesh);

private:
  mesh::Mesh *m_mesh = nullptr;
};

class BillboardComponent : public Component {
public:
  explicit BillboardComponent(Object3D *owner) : Component(owner) {}
  ~BillboardComponent() override;

  // "billboard" (a dictionary: a new billboard reads it), "faceCamera".
  void read(Database *database, const quip::Dictionary &dictionary) override;
  void write(quip::Dictionary &dictionary) const override;
  // The billboard's own test, and the children's.
  bool isOpaque() const override;
  float boundingRadius() const override;
  // Turned by the camera's rotation when it faces the camera.
  void render(video::Canvas &canvas) override;
  Component *clone(Object3D *owner) const override;

  Billboard3D *billboard() const { return m_billboard; }
  // Takes ownership; the previous billboard is deleted.
  void setBillboard(Billboard3D *billboard);
  bool faceCamera() const { return m_faceCamera != 0; }
  void setFaceCamera(bool face) { m_faceCamera = face ? 1 : 0; }

private:
  Billboard3D *m_billboard = nullptr;
  uint8_t m_faceCamera = 0;
};

class SkeletonComponent : public Component {
public:
  explicit SkeletonComponent(Object3D *owner) : Component(owner) {}

  // "skeleton" from the database's skeleton store, "scale".
  void read(Database *database, const quip::Dictionary &dictionary) override;
  // "skeleton" only; the scale is not written.
  void write(quip::Dictionary &dictionary) const override;
  bool isOpaque() const override { return false; }
  float boundingRadius() const override { return 1.0f; }
  // Posed at its time and drawn as 2-D, scaled only when the scale is not
  // exactly (1, 1).
  void render(video::Canvas &canvas) override;
  // The children, then the time goes on.
  void update(float dt) override;
  Component *clone(Object3D *owner) const override;

  animation::Skeleton *skeleton() const { return m_skeleton; }
  // The shared skeleton of the name from the database's skeleton store.
  void setSkeleton(Database *database, Symbol name);
  // A shared skeleton, not owned.
  void setSkeleton(animation::Skeleton *skeleton) { m_skeleton = skeleton; }
  double time() const { return m_time; }
  void setTime(double time) { m_time = time; }
  const math::Vector2 &scale() const { return m_scale; }
  void setScale(const math::Vector2 &scale) { m_scale = scale; }

private:
  animation::Skeleton *m_skeleton = nullptr;
  // Moves at every update however long the object is shown.
  double m_time = 0.0;
  math::Vector2 m_scale{1.0f, 1.0f};
};

class ParticleSystemComponent : public Component {
public:
  explicit ParticleSystemComponent(Object3D *owner) : Component(owner) {}
  ~ParticleSystemComponent() override;

  // "particleSystem": a new system at the origin from the database's
  // definition of the name (its placeholder for a name it lacks).
  void read(Database *database, const quip::Dictionary &dictionary) override;
  void write(quip::Dictionary &dictionary) const override;
  bool isOpaque() const override { return false; }
  float boundingRadius() const override { return 1.0f; }
  // Drawn as 2-D.
  void render(video::Canvas &canvas) override;
  // The children, then the system.
  void update(float dt) override;
  Component *clone(Object3D *owner) const override;

  ParticleSystem *particleSystem() const { return m_particleSystem; }
  // Takes ownership; the previous system is deleted.
  void setParticleSystem(ParticleSystem *system);

private:
  ParticleSystem *m_particleSystem = nullptr;
};

class WorldGeometryComponent : public Component {
public:
  explicit WorldGeometryComponent(Object3D *owner) : Component(owner) {}
  ~WorldGeometryComponent() override;

  // "type" makes the shape while there is none; the shape then reads its
  // keys from the same dictionary.
  void read(Database *database, const quip::Dictionary &dictionary) override;
  void write(quip::Dictionary &dictionary) const override;
  float boundingRadius() const override;
  // Into the owner's world's simulation, placed where the component is;
  // then the children.
  void attach() override;
  // Out of the simulation; the children are not told.
  void detach() override;
  // The shape follows the component; the children are not told.
  void prePhysics() override;
  Component *clone(Object3D *owner) const override;

  physics::WorldGeometry *geometry() const { return m_geometry; }
  // Takes ownership; the previous shape is deleted.
  void setGeometry(physics::WorldGeometry *geometry);

private:
  physics::WorldGeometry *m_geometry = nullptr;
};

} // namespace game
