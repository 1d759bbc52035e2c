/*
 * Draws a scene tree and searches it. Rendering recurses through visible objects only, putting
 * each object's render before its subtree and its finishRender after it, then flushes the canvas's
 * deferred lists once for the whole frame. The searches use a pre-order walk that visits every
 * object, hidden ones included, and keep the best candidate found so far in a captured result.
 * Input goes to the registered handlers in the order they were added.
 */
#include "scene/Graph.h"

#include "math/Plane.h"
#include "math/Segment.h"
#include "terrain/TerrainInterface.h"
#include "video/Canvas.h"
#include "video/DrawList.h"

namespace scene {

namespace {

// render must come before the children and finishRender after them, so whatever an object puts on
// the canvas (a transform, a light, fog) holds for exactly its visible subtree.
void renderTree(game::Object3D &object, video::Canvas &canvas) {
  object.render(canvas);
  for (uint32_t i = 0; i < object.childCount(); ++i) {
    game::Object3D *child = object.childAt(i);
    if (child->visible())
      renderTree(*child, canvas);
  }
  object.finishRender(canvas);
}

// Calls f on the object and every descendant, in pre-order.
template <typename F> void walk(game::Object3D &object, F &f) {
  // Visibility is not checked here, so findByClass, groundHeight and intersectSegment also see
  // hidden objects.
  f(object);
  for (uint32_t i = 0; i < object.childCount(); ++i)
    walk(*object.childAt(i), f);
}

Symbol terrainClass() { return SYM(L"terrain"); }
Symbol waterClass() { return SYM(L"water"); }

// The class name is checked first; an object named "terrain" that does not implement the interface
// still gives null and is skipped.
const terrain::TerrainInterface *terrainOf(game::Object3D &object) {
  if (object.className() != terrainClass())
    return nullptr;
  return dynamic_cast<const terrain::TerrainInterface *>(&object);
}

} // namespace

Graph::Graph(game::ObjectWorld *world) : game::Object3D(world) {}

Graph::~Graph() { m_eventHandlers.release(); }

// The whole tree must be read before initialize and attach run, so that those see every object in
// place.
void Graph::read(const quip::Dictionary &d) {
  game::Object3D::read(d);
  initialize();
  attach();
}

Symbol Graph::className() const { return SYM(L"graph"); }

// Ignored, which keeps parent() null and worldTransform equal to the local transform.
void Graph::setParent(game::Object3D *) {}

game::Object3D *Graph::parent() const { return nullptr; }

math::Transform Graph::worldTransform() const { return transform(); }

void Graph::render(video::Canvas &canvas) {
  for (uint32_t i = 0; i < childCount(); ++i) {
    game::Object3D *child = childAt(i);
    if (child->visible())
      renderTree(*child, canvas);
  }
  // Drawn only after every subtree has queued into it, and cleared before the draw list is drawn.
  canvas.renderRenderList();
  canvas.clearRenderList();
  canvas.renderDrawList();
}

bool Graph::handleEvent(const framework::InputEvent &event) {
  // A handler that returns true ends the search, so handlers added earlier take precedence.
  for (uint32_t i = 0; i < m_eventHandlers.size(); ++i)
    if (m_eventHandlers[i]->handleEvent(event))
      return true;
  return false;
}

void Graph::addEventHandler(framework::EventHandler *handler) { m_eventHandlers.push(handler); }

void Graph::removeEventHandler(framework::EventHandler *handler) {
  // indexOf is negative for a handler that was never added; removing it is then a no-op.
  int index = m_eventHandlers.indexOf(handler);
  if (index >= 0)
    m_eventHandlers.removeAt(uint32_t(index));
}

void Graph::clear() {
  // Removing from the end keeps the indices of the children still to be removed unchanged.
  while (childCount() > 0)
    delete removeChildAt(childCount() - 1);
  m_eventHandlers.clear();
}

container::Vector<game::Object3D *> Graph::findByClass(Symbol className) {
  container::Vector<game::Object3D *> found;
  auto match = [&](game::Object3D &object) {
    if (object.className() == className)
      found.push(&object);
  };
  walk(*this, match);
  return found;
}

bool Graph::groundHeight(const math::Vector3 &point, float &height) {
  bool found = false;
  auto consider = [&](game::Object3D &object) {
    float candidate = 0.0f;
    if (const terrain::TerrainInterface *ground = terrainOf(object)) {
      ground->heightAt(point, candidate);
    } else if (object.className() == waterClass()) {
      // Water counts as a flat level at its world position's y, whatever the point's x and z.
      candidate = object.worldTransform().translation.y;
    } else {
      return;
    }
    // The first candidate is taken as it is; after that only a higher one replaces it. Terrain at
    // 5 and water at 3 give 5.
    if (!found || candidate > height) {
      height = candidate;
      found = true;
    }
  };
  walk(*this, consider);
  return found;
}

bool Graph::intersectSegment(const math::Segment3D &segment, math::Vector3 &hit) {
  bool found = false;
  float length = segment.direction().length();
  auto consider = [&](game::Object3D &object) {
    math::Vector3 candidate;
    if (const terrain::TerrainInterface *ground = terrainOf(object)) {
      if (!ground->intersectSegment(segment.start, segment.end, nullptr, candidate))
        return;
    } else if (object.className() == waterClass()) {
      // The water surface is the horizontal plane through the object's world position, with its
      // normal straight up.
      math::Plane level(object.worldTransform().translation, math::Vector3(0.0f, 1.0f, 0.0f));
      math::Vector3 direction;
      float distance = 0.0f;
      // The plane test is a line's: only a crossing on the segment counts.
      if (!segment.intersectPlane(level, candidate, direction, distance) || distance < 0.0f ||
          distance > length)
        return;
    } else {
      return;
    }
    // As in groundHeight, the crossing with the greatest y wins.
    if (!found || candidate.y > hit.y) {
      hit = candidate;
      found = true;
    }
  };
  walk(*this, consider);
  return found;
}

} // namespace scene
