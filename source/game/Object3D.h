#pragma once
// The base of every placeable thing of a 3-D world: a name its world finds
// it by, a local rigid transform, an owned list of children, and the
// operations through which the world reads, writes, updates, draws and
// attaches the whole tree. It is also an entry of the canvas's late list:
// a kind that queues itself while drawing is visited after the scene,
// nearest first.

#include "container/Vector.h"
#include "math/Matrix4.h"
#include "math/Transform.h"
#include "video/RenderList.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <cstdint>

namespace quip {
class Dictionary;
class Owner;
class ReadContext;
} // namespace quip
namespace video {
class Canvas;
}

namespace game {

class ObjectWorld;

class Object3D : public video::LateRenderable {
public:
  // How many levels of children a read builds below the scene's root (the
  // root's children are at level 1): a child that would sit deeper is not
  // made, with a warning, so an author's nesting cannot exhaust the stack
  // of the recursive passes over the tree.
  static constexpr uint32_t MaxNesting = 100;

  explicit Object3D(ObjectWorld *world);
  Object3D(const Object3D &) = delete;
  Object3D &operator=(const Object3D &) = delete;
  // Deletes the children.
  ~Object3D() override;

  // "name", "children" (each built by the object factory), "transform". A
  // child whose dictionary is one of those being read (a loop back to an
  // object that holds it), or that would sit deeper than MaxNesting, is
  // not made; a key holding a value of the wrong type is not read. Each
  // is warned about, naming the world's file (see HandedOver).
  virtual void read(const quip::Dictionary &dictionary);
  // "class" first; then only what is set: "name", "children", "transform".
  virtual void write(quip::Dictionary &dictionary) const;
  virtual void initialize();
  // Kinds put their shapes, bodies and controllers into the world here.
  virtual void attach();
  // Undoes attach and takes the name out of the world's table.
  virtual void detach();
  // Moves the object's entry in the world's table to the new name (the
  // empty name has none); an entry of that name is replaced.
  virtual void setName(Symbol name);
  virtual Symbol className() const = 0;
  virtual void setParent(Object3D *parent);
  virtual Object3D *parent() const;
  // This object or the first match of its subtree in pre-order.
  virtual Object3D *find(Symbol name) const;
  virtual bool isOpaque() const;
  virtual float boundingRadius() const;
  virtual math::Transform parentWorldTransform() const;
  virtual math::Transform worldTransform() const;
  // The late draw of an object that queued itself on the canvas.
  virtual void visit(video::Canvas &canvas);
  // Applies the local transform and remembers the model matrix and the
  // squared distance to the camera; kinds that draw call it first.
  virtual void render(video::Canvas &canvas);
  // Takes the local transform off the canvas again.
  virtual void finishRender(video::Canvas &canvas);
  // Updates the children; a child found dead afterwards is removed and
  // deleted in the same pass.
  virtual void update(float dt);
  virtual void prePhysics();
  virtual void postPhysics();

  float renderKey() const override { return m_distanceSquared; }
  void renderLate(video::Canvas &canvas) override { visit(canvas); }

  uint32_t childCount() const { return m_children.size(); }
  Object3D *childAt(uint32_t index) const { return m_children[index]; }
  // -1 when it is not a child.
  int indexOfChild(Object3D *child) const { return m_children.indexOf(child); }
  void addChild(Object3D *child);
  // Before the index; the count appends.
  void insertChild(uint32_t index, Object3D *child);
  // Detaches the child and hands it back, not deleted.
  Object3D *removeChildAt(uint32_t index);
  void removeChild(Object3D *child);
  // Swap with the next or the previous child; false at the end.
  bool moveChildDown(uint32_t index);
  bool moveChildUp(uint32_t index);

  // The greatest bounding radius of the subtree.
  float treeBoundingRadius() const;
  // Draw later from the model matrix of the last render.
  void beginDraw(video::Canvas &canvas);
  void endDraw(video::Canvas &canvas);

  Symbol name() const { return m_name; }
  ObjectWorld *world() const { return m_world; }
  const math::Transform &transform() const { return m_transform; }
  math::Transform &transform() { return m_transform; }
  void setTransform(const math::Transform &transform) { m_transform = transform; }
  bool visible() const { return m_visible != 0; }
  void setVisible(bool visible) { m_visible = visible ? 1 : 0; }
  bool dead() const { return m_dead != 0; }
  void setDead(bool dead) { m_dead = dead ? 1 : 0; }
  float distanceSquared() const { return m_distanceSquared; }
  const math::Matrix4 &worldMatrix() const { return m_worldMatrix; }

  // "<world file>: <label> <name>", the owner that warnings about this
  // object's keys name.
  String owner(const wchar_t *label) const;
  // The same owner (then the suffix), built only when a warning names it.
  quip::Owner lazyOwner(const wchar_t *label, const wchar_t *suffix = L"") const;
  // The file warnings about the world's objects name: the world's own, or,
  // while a HandedOver lives, the scopes that handed the dictionary over.
  static String fileOf(const ObjectWorld *world);

  // A dictionary handed to an object from outside its world's file (a
  // script's, through a builtin): while one lives, warnings about the keys
  // name the reading scopes open when it was made (the builtin, inside
  // whatever the script's program is reading), not the world's file.
  class HandedOver {
  public:
    HandedOver();
    ~HandedOver();
    HandedOver(const HandedOver &) = delete;
    HandedOver &operator=(const HandedOver &) = delete;

    // The scopes' names, joined; empty when none was open.
    String scopes() const;

  private:
    const quip::ReadContext *m_scopes;
    const HandedOver *m_outer;
  };

private:
  void warnNameTaken(Symbol name) const;
  void forgetName();
  void warnUnmade(uint32_t index, const quip::Dictionary &definition) const;
  static String buildOwner(const void *object, const wchar_t *label);
  String childOwner(uint32_t index, const quip::Dictionary &definition) const;
  void readChildren(const quip::Dictionary &dictionary);

  Symbol m_name;
  ObjectWorld *m_world;
  Object3D *m_parent = nullptr;
  container::Vector<Object3D *> m_children;
  uint8_t m_visible = 1;
  uint8_t m_dead = 0;
  math::Transform m_transform;
  float m_distanceSquared = 0.0f;
  math::Matrix4 m_worldMatrix;
};

} // namespace game
