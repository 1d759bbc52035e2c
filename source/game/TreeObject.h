#pragma once
// A scene object made of components: it owns a list of top-level components
// and runs them before its child objects. Only visible components are drawn,
// updated and given the physics steps; all of them are initialized,
// attached, detached and counted in the opacity and the radius. The generic
// read and write carry no components: readComponents and writeComponents do.

#include "container/Vector.h"
#include "game/Object3D.h"
#include "xstring/String.h"

namespace game {

class Component;

class TreeObject : public Object3D {
public:
  explicit TreeObject(ObjectWorld *world) : Object3D(world) {}
  // Deletes the components, then the children.
  ~TreeObject() override;

  void initialize() override;
  void attach() override;
  void detach() override;
  Symbol className() const override;
  // False as soon as one component is not opaque.
  bool isOpaque() const override;
  // The greatest radius of the components' subtrees.
  float boundingRadius() const override;
  void render(video::Canvas &canvas) override;
  void update(float dt) override;
  void prePhysics() override;
  void postPhysics() override;

  // "components": each element made by the component factory with the
  // world's database and appended. Warnings about them name the owner
  // given ("<file>: <object>"), else this object in its world's file.
  void readComponents(const quip::Dictionary &dictionary, const String &owner = String());
  // "components" when there are any.
  void writeComponents(quip::Dictionary &dictionary) const;
  // Takes ownership.
  void addComponent(Component *component);
  // Detaches it and takes it out, the others closing up; not deleted.
  void removeComponent(Component *component);
  void deleteComponents();
  // The first top-level component whose subtree holds the name.
  Component *findComponent(Symbol name) const;

  uint32_t componentCount() const { return m_components.size(); }
  Component *componentAt(uint32_t index) const { return m_components[index]; }

private:
  container::Vector<Component *> m_components;
};

} // namespace game
