#pragma once
// A tree object that something moves: its controller decides the motion
// every frame, and an optional physics body carries it between frames. The
// one controller kind is the avatar: the keyboard flies the actor, the mouse
// turns it while the right button is held, and a left click makes its body
// jump.

#include "game/TreeObject.h"
#include "input/EventHandler.h"

namespace physics {
class Structure3D;
}
namespace scene {
class Graph;
}

class Actor;

class ActorController {
public:
  explicit ActorController(Actor *actor) : m_actor(actor) {}
  ActorController(const ActorController &) = delete;
  ActorController &operator=(const ActorController &) = delete;
  virtual ~ActorController() = default;

  virtual void attach() {}
  virtual void update() {}
  // Undoes attach.
  virtual void detach() {}

  Actor *actor() const { return m_actor; }

private:
  Actor *m_actor;
};

class AvatarController : public ActorController, public framework::EventHandler {
public:
  // SDL key codes: W, S, A, D, Q and the left control key.
  static const int keyForward = 119;
  static const int keyBack = 115;
  static const int keyLeft = 97;
  static const int keyRight = 100;
  static const int keyUp = 113;
  static const int keyDown = 306;
  // Units the actor moves in one update for each held direction.
  static constexpr float speed = 5.0f;

  explicit AvatarController(Actor *actor) : ActorController(actor) {}
  // Leaves the scene graph it joined.
  ~AvatarController() override;

  // Joins the scene graph of the actor's world as an event handler.
  void attach() override;
  // Moves the actor along its own axes by the keys held.
  void update() override;
  void detach() override;
  // The right button grabs the input while held, and turns the actor as
  // the pointer moves; the left button makes the body jump. Never taken,
  // so other handlers see the event too.
  bool handleEvent(const framework::InputEvent &event) override;

  // The turn angles, in degrees, shared by every avatar controller.
  static float horizontalAngle() { return s_horizontal; }
  static float verticalAngle() { return s_vertical; }
  static void setAngles(float horizontal, float vertical) {
    s_horizontal = horizontal;
    s_vertical = vertical;
  }

private:
  scene::Graph *m_graph = nullptr;

  static float s_horizontal;
  static float s_vertical;
};

class Actor : public game::TreeObject {
public:
  explicit Actor(game::ObjectWorld *world) : game::TreeObject(world) {}
  // Deletes the controller, and the body after taking it out of the
  // world's simulation.
  ~Actor() override;

  // The object's keys, then "controller" (class "avatar" makes one).
  void read(const quip::Dictionary &dictionary) override;
  // The controller, the body into the simulation, then the tree object.
  void attach() override;
  // The controller's registration goes, then the tree object's.
  void detach() override;
  Symbol className() const override;
  // Only the controller: the components and children stand still.
  void update(float dt) override;
  // The body's first atom moves to the actor, keeping its velocity.
  void prePhysics() override;
  // The actor moves to the body's first atom.
  void postPhysics() override;

  ActorController *controller() const { return m_controller; }
  // Takes ownership; the previous controller is deleted.
  void setController(ActorController *controller);
  physics::Structure3D *body() const { return m_body; }
  // Takes ownership of a body with at least one atom; the previous body
  // leaves the simulation and is deleted. It enters the simulation on
  // attach.
  void setBody(physics::Structure3D *body);

private:
  ActorController *m_controller = nullptr;
  physics::Structure3D *m_body = nullptr;
};
