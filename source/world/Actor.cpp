/*
 * Moves actors through the world. Each frame, Actor::update lets the controller move the
 * transform. prePhysics then puts the body's first atom at that place, keeping the atom's own
 * velocity; the simulation steps; and postPhysics copies the atom back into the transform. The
 * avatar controller flies the actor by held keys. As a scene-graph event handler joined in attach,
 * it also turns the actor on right-button drags and lifts the body on left clicks. Its turn angle
 * lives in static fields, so every avatar shares one. An actor owns its controller and body and
 * deletes each when it is replaced or the actor goes.
 */
#include "world/Actor.h"

#include "framework/InputState.h"
#include "math/Quaternion.h"
#include "physics/Structure3D.h"
#include "quip/Dictionary.h"
#include "quip/KeyWarnings.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "scene/Graph.h"
#include "video/Window.h"
#include "world/World.h"

float AvatarController::s_horizontal = 0.0f;
float AvatarController::s_vertical = 0.0f;

AvatarController::~AvatarController() { detach(); }

void AvatarController::attach() {
  // A second attach while joined does nothing, so the handler is never added twice; with no scene
  // graph m_graph stays null and a later attach tries again.
  if (m_graph)
    return;
  m_graph = actor()->world()->sceneGraph();
  if (m_graph)
    m_graph->addEventHandler(this);
}

void AvatarController::detach() {
  if (!m_graph)
    return;
  m_graph->removeEventHandler(this);
  m_graph = nullptr;
}

void AvatarController::update() {
  math::Transform &placed = actor()->transform();
  math::Vector3 forward = placed.forward();
  math::Vector3 up = placed.up();
  // Taken before normalizing; each axis is normalized on its own afterwards. With forward and up
  // perpendicular, W and D held together give a motion of length about 1.41, so 7.07 units at
  // speed 5.
  math::Vector3 right = forward.cross(up);
  forward.normalize();
  up.normalize();
  right.normalize();
  const framework::InputState &input = framework::InputState::instance();
  math::Vector3 motion(0.0f, 0.0f, 0.0f);
  if (input.isKeyDown(keyForward))
    motion += forward;
  if (input.isKeyDown(keyBack))
    motion -= forward;
  if (input.isKeyDown(keyLeft))
    motion -= right;
  if (input.isKeyDown(keyRight))
    motion += right;
  if (input.isKeyDown(keyUp))
    motion += up;
  if (input.isKeyDown(keyDown))
    motion -= up;
  // Moves by a fixed step per update, not scaled by frame time.
  placed.translation += motion * speed;
}

bool AvatarController::handleEvent(const framework::InputEvent &event) {
  using framework::InputEvent;
  framework::InputState &input = framework::InputState::instance();
  switch (event.kind) {
  case InputEvent::BUTTON_DOWN:
    if (event.button == InputEvent::BUTTON_RIGHT) {
      input.setInputGrabbed(1);
    } else if (event.button == InputEvent::BUTTON_LEFT) {
      physics::Structure3D *body = actor()->body();
      // prePhysics takes velocity as position minus previousPosition, so lowering
      // previousPosition.y by 15 adds 15 units of upward velocity to the first atom.
      if (body && body->getAtomCount() > 0)
        body->getAtom(0).previousPosition.y -= 15.0f;
    }
    break;
  case InputEvent::BUTTON_UP:
    if (event.button == InputEvent::BUTTON_RIGHT && input.grabMode() != 0) {
      input.setInputGrabbed(0);
      if (video::Window *window = video::Window::instance())
        input.warpPointer(math::Vector2i(window->size().x / 2, window->size().y / 2));
    }
    break;
  case InputEvent::POINTER_MOTION:
    if (event.buttons == InputEvent::BUTTON_RIGHT) {
      // A 10-unit move to the right turns the shared angle by -1.2; the rotation is rebuilt whole
      // from the accumulated angle, not added to the current one.
      s_horizontal += -0.12f * float(event.motion.x);
      s_vertical = 0.0f;
      math::Quaternion turn;
      turn.setEulerAngles(s_horizontal, 0.0f, 0.0f);
      actor()->transform().setRotation(turn);
    }
    break;
  default:
    break;
  }
  return false;
}

Actor::~Actor() {
  // setBody(nullptr) takes the body out of the world's simulation before deleting it, so the world
  // must still exist here.
  delete m_controller;
  setBody(nullptr);
}

void Actor::setController(ActorController *controller) {
  // Passing the current controller again must not delete it.
  if (controller == m_controller)
    return;
  delete m_controller;
  m_controller = controller;
}

void Actor::setBody(physics::Structure3D *body) {
  if (body == m_body)
    return;
  if (m_body) {
    world()->simulation().removeStructure(m_body);
    delete m_body;
  }
  m_body = body;
}

// A missing or non-dictionary "controller" keeps the current controller; a new one is made but not
// attached here, since attach joins it.
void Actor::read(const quip::Dictionary &d) {
  game::Object3D::read(d);
  const quip::Owner who = lazyOwner(L"actor");
  const quip::Token *controller = quip::typedKey(d, SYM(L"controller"), quip::TYPE_DICTIONARY, who);
  if (!controller)
    return;
  const quip::Token *kind = controller->dictionary().lookup(SYM(L"class"));
  if (kind && kind->isSymbol() && kind->symbol() == SYM(L"avatar")) {
    setController(new AvatarController(this));
    return;
  }
  // Another class, or none, leaves the actor without a controller.
  quip::warnKey(
      who, SYM(L"controller"),
      (!kind ? String(L"has no \"class\"")
       : kind->isSymbol()
           ? String(L"has the unknown class \"") + quip::shownName(kind->symbol().text()) + L"\""
           : L"has a \"class\" that is no name: " + kind->toReportString()) +
          L" (the one known is \"avatar\")");
  // Deletes any controller the actor had.
  setController(nullptr);
}

void Actor::attach() {
  if (m_controller)
    m_controller->attach();
  if (m_body)
    world()->simulation().addStructure(m_body);
  game::TreeObject::attach();
}

void Actor::detach() {
  if (m_controller)
    m_controller->detach();
  game::TreeObject::detach();
}

Symbol Actor::className() const { return SYM(L"actor"); }

void Actor::update(float) {
  if (m_controller)
    m_controller->update();
}

void Actor::prePhysics() {
  if (m_body && m_body->getAtomCount() > 0) {
    physics::Atom &first = m_body->getAtom(0);
    // Read before setPosition moves the atom, so the velocity from the last step carries over to
    // the new place.
    math::Vector3 velocity = first.position - first.previousPosition;
    first.setPosition(transform().translation);
    first.setVelocity(velocity);
  }
  game::TreeObject::prePhysics();
}

void Actor::postPhysics() {
  if (m_body && m_body->getAtomCount() > 0)
    transform().translation = m_body->getAtom(0).position;
  game::TreeObject::postPhysics();
}
