#pragma once
// The base of every object of a level: blocks, pick-ups, hazards, debris and
// score effects. The level owns its objects in one list per kind; an object
// that has finished sets its dead flag and the level removes and deletes it
// at its next list update.

#include "file/NonCopyable.h"
#include "math/Vector3.h"

class LevelContext;
namespace video {
class Canvas;
}

class GameObject : public NonCopyable {
public:
  explicit GameObject(LevelContext *owner) : m_owner(owner) {}
  virtual ~GameObject() = default;

  virtual void update(float dt) { (void)dt; }
  virtual void render(video::Canvas &canvas) { (void)canvas; }
  virtual math::Vector3 getPosition() const = 0;
  // The level calls it on every tar ball once the ball has died.
  virtual void deactivate() {}
  // Back to how a new ball finds the object.
  virtual void reset() {}

  LevelContext *owner() const { return m_owner; }
  bool isDead() const { return m_dead; }
  void setDead() { m_dead = true; }

protected:
  LevelContext *const m_owner;
  bool m_dead = false;
};
