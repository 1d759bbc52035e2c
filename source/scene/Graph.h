#pragma once
// The root object of a world's scene: its children are the world's
// top-level objects. It draws the whole tree in one pass, passes input on
// to the handlers registered with it (actors' controllers), and answers two
// questions about the terrain and water anywhere in the tree: the ground
// height under a point and the highest hit of a segment.

#include "container/Vector.h"
#include "game/Object3D.h"
#include "input/EventHandler.h"

namespace math {
class Segment3D;
}

namespace scene {

class Graph : public game::Object3D, public framework::EventHandler {
public:
  explicit Graph(game::ObjectWorld *world);
  ~Graph() override;

  // The tree, then initialize and attach on all of it.
  void read(const quip::Dictionary &dictionary) override;
  Symbol className() const override;
  // The graph never has a parent.
  void setParent(game::Object3D *parent) override;
  game::Object3D *parent() const override;
  math::Transform worldTransform() const override;
  // The visible subtrees (each object's render, its visible children, its
  // finishRender), then the canvas's late list nearest first, then its
  // queued lines and triangles. The graph's own transform is not applied.
  void render(video::Canvas &canvas) override;
  // Offered to each handler in order until one takes it.
  bool handleEvent(const framework::InputEvent &event) override;

  void addEventHandler(framework::EventHandler *handler);
  // The first entry of it, when there is one.
  void removeEventHandler(framework::EventHandler *handler);
  uint32_t eventHandlerCount() const { return m_eventHandlers.size(); }

  // Every child detached and deleted, last first; then no handlers.
  void clear();
  bool contains(Symbol name) const { return find(name) != nullptr; }
  // The graph included, in pre-order.
  container::Vector<game::Object3D *> findByClass(Symbol className);
  // The greatest terrain height or water level under the point; false, and
  // the height untouched, when there is none.
  bool groundHeight(const math::Vector3 &point, float &height);
  // The highest point where the segment meets a terrain or a water plane;
  // false, and the hit untouched, when it meets none.
  bool intersectSegment(const math::Segment3D &segment, math::Vector3 &hit);

private:
  container::Vector<framework::EventHandler *> m_eventHandlers;
};

} // namespace scene
