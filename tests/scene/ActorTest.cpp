// Actors and the avatar controller.

#include "support/SceneTestSupport.h"

#include "framework/InputState.h"
#include "game/Component.h"
#include "physics/Structure3D.h"
#include "scene/Graph.h"
#include "world/Actor.h"
#include "world/SceneObjects.h"

#include <SDL.h>

using namespace scene_doubles;

namespace {

// Each test starts with scene objects installed and the avatar angles zeroed, since
// AvatarController keeps those angles in static state. TearDown clears the world finder and lifts
// every key pressed through press(), because every test uses the same InputState instance.
class Actors : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    installSceneObjects();
    AvatarController::setAngles(0.0f, 0.0f);
  }
  void TearDown() override {
    GUI::setSceneWorldFinder(nullptr);
    releaseKeys();
    SceneTest::TearDown();
  }
  // An avatar actor in the test world's graph, attached.
  Actor *avatar(const wchar_t *name) {
    // Reads a name and an avatar controller, then adds the actor to the graph before initialize
    // and attach. Later checks count its event handler in the graph, and clear or removeChild take
    // the actor out again.
    auto *actor = new Actor(&world);
    actor->read(
        dictionaryOf((String(L"(name: ") + name + L": controller: (class: avatar:))").c_str()));
    world.sceneGraph()->addChild(actor);
    actor->initialize();
    actor->attach();
    return actor;
  }
  void press(int key) {
    // The key is recorded so that releaseKeys can lift it; a key pressed on InputState directly
    // would stay held into the next test.
    framework::InputState::instance().keyDown(key, 0);
    held.push_back(key);
  }
  void releaseKeys() {
    for (int key : held)
      framework::InputState::instance().keyUp(key);
    held.clear();
    // Drops the events the key changes queued, so none of them reaches the next test.
    framework::InputState::instance().clearQueue();
  }
  static framework::InputEvent event(uint32_t kind, uint32_t button, uint32_t buttons, int dx = 0) {
    framework::InputEvent e;
    e.kind = kind;
    e.button = button;
    e.buttons = buttons;
    // Only horizontal motion is set; dy stays 0.
    e.motion = math::Vector2i(dx, 0);
    return e;
  }
  static physics::Structure3D *bodyAt(const math::Vector3 &p, const math::Vector3 &velocity) {
    // A one-atom structure. The tests read its velocity back as position minus previousPosition.
    auto *body = new physics::Structure3D;
    body->setAtomCount(1);
    body->getAtom(0).resetPosition(p);
    body->getAtom(0).setVelocity(velocity);
    return body;
  }
  std::vector<int> held;
};

void expectVector(const math::Vector3 &v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

// Each update moves the actor five units per held axis whatever the time step: both update(0.5)
// and update(0.1) below give 5.
TEST_F(Actors, HeldKeysMoveTheActorFiveUnitsEachAlongItsOwnAxes) {
  struct Case {
    const char *what;
    std::vector<int> keys;
    math::Vector3 moved;
  };
  const Case cases[] = {
      {"nothing", {}, {0, 0, 0}},
      {"W", {SDLK_w}, {0, 0, -5}},
      {"W and S cancel", {SDLK_w, SDLK_s}, {0, 0, 0}},
      {"W and D", {SDLK_w, SDLK_d}, {5, 0, -5}},
      {"A", {SDLK_a}, {-5, 0, 0}},
      {"Q", {SDLK_q}, {0, 5, 0}},
      {"left control", {SDLK_LCTRL}, {0, -5, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Actor *actor = avatar(L"flyer");
    // Starting at (1, 2, 3) rather than the origin shows that the step is added to the position.
    actor->transform().translation = math::Vector3(1, 2, 3);
    for (int key : c.keys)
      press(key);
    actor->update(0.5f);
    expectVector(actor->transform().translation, 1 + c.moved.x, 2 + c.moved.y, 3 + c.moved.z);
    releaseKeys();
    // Clearing the graph drops this case's actor, so the next case runs with a single avatar.
    world.sceneGraph()->clear();
  }
  // Turned half round about y, W moves along +z.
  Actor *turned = avatar(L"turned");
  // A half turn about y points the actor's forward from -z to +z, so W takes it from the origin to
  // (0, 0, 5).
  turned->transform().setAxisAngle(math::Vector3(0, 1, 0), 180);
  press(SDLK_w);
  turned->update(0.1f);
  expectVector(turned->transform().translation, 0, 0, 5);
}

TEST_F(Actors, AnActorWithoutAControllerNeitherMovesNorUpdatesItsComponents) {
  // Built by the factory with a walker controller, the actor has no controller at all, yet it
  // keeps its one skeleton component.
  auto *actor = static_cast<Actor *>(game::ObjectFactory::instance()->create(
      &world, dictionaryOf(L"(class: actor: name: idle: controller: (class: walker:) "
                           L"components: [(class: skeleton: name: pose:)])")));
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(actor->controller(), nullptr);
  ASSERT_EQ(actor->componentCount(), 1u);
  press(SDLK_w);
  actor->update(0.5f);
  expectVector(actor->transform().translation, 0, 0, 0);
  // The skeleton's clock stays at 0, so the update passed no time to the components.
  EXPECT_EQ(static_cast<game::SkeletonComponent *>(actor->componentAt(0))->time(), 0.0f);
  // With an avatar it moves, but its components still stand still.
  actor->read(dictionaryOf(L"(controller: (class: avatar:))"));
  ASSERT_NE(actor->controller(), nullptr);
  actor->update(0.5f);
  expectVector(actor->transform().translation, 0, 0, -5);
  EXPECT_EQ(static_cast<game::SkeletonComponent *>(actor->componentAt(0))->time(), 0.0f);
  quip::Dictionary d;
  actor->write(d);
  // write() records the class as actor.
  EXPECT_EQ(d.lookup(sym(L"class"))->symbol(), sym(L"actor"));
  delete actor;
}

TEST_F(Actors, ALeftClickMakesTheBodyJumpAndDoesNothingWithoutOne) {
  Actor *bodiless = avatar(L"bodiless");
  bodiless->transform().translation = math::Vector3(1, 1, 1);
  world.sceneGraph()->handleEvent(
      event(framework::InputEvent::BUTTON_DOWN, framework::InputEvent::BUTTON_LEFT, 1));
  expectVector(bodiless->transform().translation, 1, 1, 1);
  world.sceneGraph()->clear();

  Actor *jumper = avatar(L"jumper");
  jumper->setBody(bodyAt(math::Vector3(0, 0, 0), math::Vector3(0, 0, 0)));
  // handleEvent returns false even though the body reacts. The jump shows as previousPosition 15
  // below position 0, an upward velocity of 15 in the position-minus-previousPosition form.
  EXPECT_FALSE(world.sceneGraph()->handleEvent(
      event(framework::InputEvent::BUTTON_DOWN, framework::InputEvent::BUTTON_LEFT, 1)));
  expectVector(jumper->body()->getAtom(0).previousPosition, 0, -15, 0);
}

TEST_F(Actors, ThePointerTurnsOnlyWithTheRightButtonAndTheAngleIsShared) {
  Actor *first = avatar(L"first");
  Actor *second = avatar(L"second");
  // Without the right button, or with another button too: nothing.
  for (uint32_t buttons : {0u, 1u, 5u}) {
    // buttons 0 and 1 lack the right button, and 5 is the case with another button held too; none
    // of them may turn anything.
    world.sceneGraph()->handleEvent(event(framework::InputEvent::POINTER_MOTION, 0, buttons, 10));
    EXPECT_EQ(AvatarController::horizontalAngle(), 0.0f);
    EXPECT_EQ(first->transform().angle(), 0.0f);
  }
  // One motion: each controller advances the shared angle once, and each
  // actor takes the angle as its own controller left it.
  AvatarController::setAngles(0.0f, 30.0f);
  EXPECT_FALSE(world.sceneGraph()->handleEvent(
      event(framework::InputEvent::POINTER_MOTION, 0, framework::InputEvent::BUTTON_RIGHT, 10)));
  EXPECT_NEAR(AvatarController::horizontalAngle(), -2.4f, 1e-5f);
  EXPECT_EQ(AvatarController::verticalAngle(), 0.0f);
  math::Quaternion one, two;
  one.setEulerAngles(-1.2f, 0, 0);
  two.setEulerAngles(-2.4f, 0, 0);
  EXPECT_NEAR(first->transform().rotation().x, one.x, 1e-6f);
  EXPECT_NEAR(first->transform().rotation().w, one.w, 1e-6f);
  EXPECT_NEAR(second->transform().rotation().x, two.x, 1e-6f);
  EXPECT_NEAR(second->transform().rotation().w, two.w, 1e-6f);
}

TEST_F(Actors, TheRightButtonGrabsTheInputUntilItsRelease) {
  avatar(L"grabber");
  framework::InputState &input = framework::InputState::instance();
  world.sceneGraph()->handleEvent(
      event(framework::InputEvent::BUTTON_DOWN, framework::InputEvent::BUTTON_RIGHT, 4));
  // Pressing the right button sets grab mode 1 on the shared InputState, and releasing it sets 0.
  EXPECT_EQ(input.grabMode(), 1);
  world.sceneGraph()->handleEvent(
      event(framework::InputEvent::BUTTON_UP, framework::InputEvent::BUTTON_RIGHT, 0));
  EXPECT_EQ(input.grabMode(), 0);
}

TEST_F(Actors, TheBodyKeepsItsVelocityAcrossTheSync) {
  Actor *actor = avatar(L"carried");
  // Attaching after setBody registers the body with the world's simulation, which then holds
  // exactly one structure.
  actor->setBody(bodyAt(math::Vector3(0, 0, 0), math::Vector3(1, 2, 3)));
  actor->attach();
  ASSERT_EQ(world.simulation().structures.size(), 1u);
  actor->transform().translation = math::Vector3(10, 0, 0);
  // prePhysics moves the atom to the actor's translation and keeps position minus previousPosition
  // at the velocity (1, 2, 3).
  actor->prePhysics();
  const physics::Atom &atom = actor->body()->getAtom(0);
  expectVector(atom.position, 10, 0, 0);
  expectVector(atom.position - atom.previousPosition, 1, 2, 3);
  // A whole world step: the body moves on by its velocity and the actor
  // follows it.
  world.update(framework->frameTime());
  // One step adds the velocity, (10, 0, 0) + (1, 2, 3) = (11, 2, 3), and the actor takes the
  // body's new position.
  expectVector(actor->transform().translation, 11, 2, 3);
  expectVector(atom.position - atom.previousPosition, 1, 2, 3);
  // Deleting the actor takes its body out of the simulation.
  world.sceneGraph()->removeChild(actor);
  // Deleting the actor after removeChild takes its body out of the simulation as well.
  delete actor;
  EXPECT_EQ(world.simulation().structures.size(), 0u);
}

TEST_F(Actors, NoEventReachesTheHandlerOfADeletedActor) {
  // Taken out of the graph (detached), then deleted.
  Actor *removed = avatar(L"removed");
  // The avatar controller is the graph's only event handler, and removeChild unregisters it before
  // the delete.
  EXPECT_EQ(world.sceneGraph()->eventHandlerCount(), 1u);
  world.sceneGraph()->removeChild(removed);
  EXPECT_EQ(world.sceneGraph()->eventHandlerCount(), 0u);
  delete removed;
  // Deleted while still registered.
  auto *loose = new Actor(&world);
  loose->read(dictionaryOf(L"(controller: (class: avatar:))"));
  loose->attach();
  // A second attach registers no second handler.
  loose->attach();
  EXPECT_EQ(world.sceneGraph()->eventHandlerCount(), 1u);
  // Deleting the actor while it is still attached unregisters its handler.
  delete loose;
  EXPECT_EQ(world.sceneGraph()->eventHandlerCount(), 0u);
  // Replaced by a read.
  Actor *reread = avatar(L"reread");
  // Reading controller class none drops the avatar and its handler.
  reread->read(dictionaryOf(L"(controller: (class: none:))"));
  EXPECT_EQ(world.sceneGraph()->eventHandlerCount(), 0u);
  // Under the sanitizers, an event now touches no freed handler.
  EXPECT_FALSE(world.sceneGraph()->handleEvent(
      event(framework::InputEvent::BUTTON_DOWN, framework::InputEvent::BUTTON_LEFT, 1)));
}

} // namespace
