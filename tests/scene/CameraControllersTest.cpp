// The tracking, free and helicopter camera controllers as scene objects of
// a world: their table of names, and how they place a camera.

#include "support/SceneTestSupport.h"

#include "camera/Camera.h"
#include "framework/InputState.h"
#include "input/InputEvent.h"
#include "math/Segment.h"
#include "scene/CameraController.h"
#include "scene/Graph.h"
#include "scene/HeliCamera.h"
#include "world/SceneObjects.h"

#include <cmath>

using namespace scene_doubles;

namespace {

// Adds controllers straight to the world's graph. TearDown zeroes FreeCameraController's look
// angles, which are static and would otherwise carry from one test into the next.
class CameraControllers : public SceneTest {
protected:
  void TearDown() override {
    FreeCameraController::setLookAngles(0.0f, 0.0f);
    SceneTest::TearDown();
  }
  // Builds a controller of the given kind, reads its fields from the source (an empty dictionary
  // by default) and adds it to the world's graph, after which it can be found by name in the
  // world's tables.
  template <typename Kind> Kind *add(const wchar_t *source = L"()") {
    auto *controller = new Kind(&world);
    controller->read(dictionaryOf(source));
    world.sceneGraph()->addChild(controller);
    return controller;
  }
  static void expectNear(const math::Vector3 &v, float x, float y, float z, float eps = 1e-4f) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
  }
  // A pointer motion with the right button held, the only kind of drag that turns the free camera.
  static framework::InputEvent drag(int dx, int dy) {
    framework::InputEvent e;
    e.kind = framework::InputEvent::POINTER_MOTION;
    e.motion = math::Vector2i(dx, dy);
    e.buttons = framework::InputEvent::BUTTON_RIGHT;
    return e;
  }
};

} // namespace

TEST_F(CameraControllers, TheirNamesKeepTheWorldsControllerTable) {
  auto *free = add<FreeCameraController>(L"(name: eye:)");
  // The same controller is found under its name in both the camera table and the object table.
  EXPECT_EQ(world.cameras().get(sym(L"eye")), free);
  EXPECT_EQ(world.objects().get(sym(L"eye")), free);
  // Renaming moves the camera table entry from eye to look.
  free->setName(sym(L"look"));
  EXPECT_FALSE(world.cameras().contains(sym(L"eye")));
  EXPECT_EQ(world.cameras().get(sym(L"look")), free);
  // A later controller of the same name takes the entry.
  auto *tracking = add<TrackingCameraController>(L"(name: look:)");
  // Removing the later controller from the graph clears the look entry instead of handing it back
  // to the free controller.
  EXPECT_EQ(world.cameras().get(sym(L"look")), tracking);
  world.sceneGraph()->removeChild(tracking);
  EXPECT_FALSE(world.cameras().contains(sym(L"look")));
  delete tracking;

  // The camera's mark is the controller's visible flag.
  free->setName(sym(L"eye"));
  Camera camera;
  // The camera finds its controller by name. Attaching marks the controller visible, and detaching
  // clears both visible and active.
  camera.setController(sym(L"eye"));
  camera.attachController(world);
  EXPECT_TRUE(free->visible());
  camera.detachController(world);
  EXPECT_FALSE(free->visible());
  EXPECT_FALSE(free->isActive());
}

TEST_F(CameraControllers, TheFactoryBuildsTheThreeKinds) {
  installSceneObjects();
  const wchar_t *kinds[] = {L"trackingCameraController", L"freeCameraController",
                            L"heliCameraController"};
  // Every kind registers under cam, so each object is detached and deleted before the next kind
  // reuses the name.
  for (const wchar_t *kind : kinds) {
    String source = String(L"(class: ") + kind + L": name: cam:)";
    game::Object3D *object = build(source.c_str());
    ASSERT_NE(object, nullptr) << narrow(String(kind));
    EXPECT_EQ(object->className(), sym(kind));
    EXPECT_EQ(world.cameras().get(sym(L"cam")), dynamic_cast<video::CameraController *>(object));
    object->detach();
    delete object;
  }
  GUI::setSceneWorldFinder(nullptr);
}

TEST_F(CameraControllers, TrackingLooksAtItsTargetFromAboveAndBehind) {
  auto *target = new NotingObject(&world, sym(L"tree"));
  target->read(dictionaryOf(L"(name: ball: transform: (translation: [10 0 0]))"));
  world.sceneGraph()->addChild(target);
  auto *tracking = add<TrackingCameraController>(L"(name: follow: target: ball:)");
  ASSERT_EQ(tracking->target(), sym(L"ball"));
  struct Case {
    const char *what;
    float angle;
    bool follow;
    math::Vector3 eye;
  };
  // The eye sits at the target plus (0, 50, 100). When the target is turned 90 degrees about y and
  // followed, that offset becomes (100, 50, 0), so the eye is at (110, 50, 0). Without following,
  // the turn is ignored.
  const Case cases[] = {{"unrotated", 0, true, {10, 50, 100}},
                        {"turned with the target", 90, true, {110, 50, 0}},
                        {"not turned", 90, false, {10, 50, 100}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    target->transform().setAxisAngle(math::Vector3(0, 1, 0), c.angle);
    tracking->setFollowRotation(c.follow);
    Camera camera;
    tracking->updateCamera(camera);
    expectNear(camera.position(), c.eye.x, c.eye.y, c.eye.z);
    // The camera looks from the eye toward the target at (10, 0, 0), with y as up.
    math::Vector3 look = math::Vector3(10, 0, 0) - c.eye;
    look.normalize();
    expectNear(camera.forward(), look.x, look.y, look.z);
    expectNear(camera.up(), 0, 1, 0);
  }
  // No target, or one the world does not know, leaves the camera alone.
  for (const wchar_t *name : {L"", L"nobody"}) {
    tracking->setTarget(sym(name));
    Camera camera;
    camera.setPosition(math::Vector3(1, 2, 3));
    tracking->updateCamera(camera);
    expectNear(camera.position(), 1, 2, 3);
    expectNear(camera.forward(), 0, 0, -1);
  }
}

TEST_F(CameraControllers, FreeMovesThreeUnitsAlongEachHeldAxis) {
  auto *free = add<FreeCameraController>();
  framework::InputState &input = framework::InputState::instance();
  struct Case {
    std::vector<int> keys;
    math::Vector3 moved;
  };
  // At a time step of 1/30 each held axis moves 3 units. Unlike the avatar, W and S do not cancel:
  // the pair moves the camera -3 along z, as W alone would.
  const Case cases[] = {{{'w', 'd'}, {3, 0, -3}},
                        {{'w', 's'}, {0, 0, -3}},
                        {{'a', 'q'}, {-3, 3, 0}},
                        {{framework::KEY_LEFT_CTRL}, {0, -3, 0}},
                        {{}, {0, 0, 0}}};
  for (const Case &c : cases) {
    free->transform().translation = math::Vector3();
    for (int key : c.keys)
      input.keyDown(key, 0);
    free->update(1.0f / 30.0f);
    for (int key : c.keys)
      input.keyUp(key);
    // Keys are lifted and the queue cleared before the check, so each case starts with no key
    // held.
    input.clearQueue();
    expectNear(free->transform().translation, c.moved.x, c.moved.y, c.moved.z);
  }
  Camera camera;
  free->transform().translation = math::Vector3(1, 2, 3);
  // updateCamera copies the translation to the camera and, with no turn, looks along -z.
  free->updateCamera(camera);
  expectNear(camera.position(), 1, 2, 3);
  expectNear(camera.forward(), 0, 0, -1);
}

TEST_F(CameraControllers, ARightDragTurnsTheFreeCameraButNeverBeyondEightyFiveDegrees) {
  auto *free = add<FreeCameraController>();
  for (int sign : {1, -1}) {
    SCOPED_TRACE(sign);
    FreeCameraController::setLookAngles(0.0f, 0.0f);
    // A thousand pixels in steps of fifty.
    for (int i = 0; i < 20; ++i)
      EXPECT_FALSE(free->handleEvent(drag(0, 50 * sign)));
    // 1000 pixels would carry the view past 85 degrees, so the vertical angle stops at -85 for a
    // downward drag and at 85 for an upward one. Exact equality shows the angle is clamped there,
    // not just close to it.
    EXPECT_EQ(FreeCameraController::verticalAngle(), -85.0f * float(sign));
    math::Vector3 forward = free->transform().forward();
    // The height of the forward vector is the sine of the pitch, so asin gives back the clamped
    // angle.
    EXPECT_NEAR(std::asin(forward.y) * 180.0 / M_PI, -85.0 * sign, 1e-3);
  }
  // Sideways turns about the vertical; the horizon stays level.
  FreeCameraController::setLookAngles(0.0f, 0.0f);
  free->handleEvent(drag(-750, 0)); // 90 degrees to the left
  // 750 pixels make 90 degrees, so each pixel turns the view by 0.12 degrees, and forward swings
  // from -z to -x.
  expectNear(free->transform().forward(), -1, 0, 0);
  free->handleEvent(drag(0, -250)); // then 30 up
  math::Vector3 forward = free->transform().forward();
  // 250 pixels times 0.12 is 30 degrees up, so forward.y is sin 30 = 0.5. z stays 0 because the
  // pitch keeps the sideways turn.
  EXPECT_NEAR(forward.y, 0.5f, 1e-5);
  EXPECT_NEAR(forward.z, 0.0f, 1e-5);
  // Without the right button nothing turns.
  framework::InputEvent plain = drag(100, 100);
  plain.buttons = framework::InputEvent::BUTTON_LEFT;
  free->handleEvent(plain);
  // A left-button drag leaves the horizontal angle at the 90 set above.
  EXPECT_EQ(FreeCameraController::horizontalAngle(), 90.0f);
}

TEST_F(CameraControllers, HeliGlidesWithAnEaseAndANewStateStartsAfresh) {
  auto *heli = add<video::HeliCameraController>(L"(transform: (translation: [0 5 0]))");
  // Glides toward (10, 0, 0) over one second from (0, 5, 0); glideStart keeps the position where
  // the glide began.
  heli->glideTo(math::Vector3(10, 0, 0), 1.0f);
  expectNear(heli->glideStart(), 0, 5, 0);
  heli->update(0.5f);
  // At half the time x is halfway at 5, while y stays at the start's 5.
  expectNear(heli->transform().translation, 5, 5, 0);
  heli->update(0.75f);
  // Another 0.75 s goes past the one-second end, and the glide rests exactly on x 10.
  expectNear(heli->transform().translation, 10, 5, 0);
  heli->setState(video::HeliCameraController::CIRCLING);
  // A new state restarts the clock at 0, and CIRCLING reads as state 1.
  EXPECT_EQ(heli->time(), 0.0f);
  EXPECT_EQ(heli->state(), 1u);
}

// Circling lasts as long as the camera is used: 2^24 s in, a frame still
// moves its clock.
TEST_F(CameraControllers, DaysIntoCirclingAFrameStillMovesItsClock) {
  auto *heli = add<video::HeliCameraController>(L"(transform: (translation: [0 5 0]))");
  heli->setState(video::HeliCameraController::CIRCLING);
  // Near 2^24 floats are 2 apart, so a 1/30 step could not move a single-precision clock there;
  // the test needs time() to grow anyway.
  heli->update(16777216.0f);
  const double before = heli->time();
  heli->update(1.0f / 30.0f);
  EXPECT_GT(heli->time(), before);
}

TEST_F(CameraControllers, HeliClosesToThirtyThenOnlyTurns) {
  // A terrain whose hit point is the origin puts the animation's focus at (0, 0, 0).
  world.read(dictionaryOf(L"(scene: (children: [(class: terrain: height: -1000 hit: [0 0 0])]))"));
  auto *heli = add<video::HeliCameraController>(L"(transform: (translation: [0 0 200]))");
  ASSERT_TRUE(
      heli->beginAnimation(math::Segment3D(math::Vector3(0, 0, 200), math::Vector3(0, 0, -1000))));
  // The segment from (0, 0, 200) meets the terrain at the origin, so the offset starts at length
  // 200 and the blend lasts one second.
  expectNear(heli->focus(), 0, 0, 0);
  EXPECT_NEAR(heli->offset().length(), 200.0f, 1e-3);
  EXPECT_EQ(heli->blendDuration(), 1.0f);
  const float dt = 1.0f / 30.0f;
  int frames = 0;
  // Updates close the distance until the offset is 30; the cap of 1000 frames ends the loop if
  // that never happens.
  while (heli->offset().length() > 30.0f + 1e-3f && frames < 1000) {
    heli->update(dt);
    ++frames;
  }
  ASSERT_LT(frames, 1000);
  math::Vector3 before = heli->transform().translation;
  // After that the distance holds at 30 while the position keeps moving, by more than one unit
  // over 100 frames, so the camera circles rather than closes in.
  for (int i = 0; i < 100; ++i) {
    heli->update(dt);
    EXPECT_NEAR(heli->offset().length(), 30.0f, 1e-3);
    EXPECT_NEAR(heli->transform().translation.length(), 30.0f, 1e-3);
  }
  EXPECT_GT((heli->transform().translation - before).length(), 1.0f);
  // It looks at the focus.
  Camera camera;
  heli->updateCamera(camera);
  // With the focus at the origin, the direction toward it is the negated translation.
  math::Vector3 look = heli->transform().translation * -1.0f;
  look.normalize();
  expectNear(camera.forward(), look.x, look.y, look.z, 1e-3f);
}

TEST_F(CameraControllers, HeliNeverGoesBelowTheGroundByTwenty) {
  struct Case {
    const wchar_t *scene;
    float ground;
    math::Vector3 start;
  };
  // The ground is a terrain at height 50 or water at 10, and each start lies above and to the side
  // of the point (0, ground, 0).
  const Case cases[] = {
      {L"(scene: (children: [(class: terrain: height: 50 hit: [0 50 0])]))", 50, {0, 120, 150}},
      {L"(scene: (children: [(class: water: transform: (translation: [0 10 0]))]))",
       10,
       {20, 100, 100}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ground);
    world.read(dictionaryOf(c.scene));
    auto *heli = add<video::HeliCameraController>();
    heli->transform().translation = c.start;
    math::Vector3 towards = math::Vector3(0, c.ground, 0) - c.start;
    math::Vector3 axis;
    float angle = 0.0f;
    // The controller is aimed at (0, ground, 0), so its forward ray meets the ground there, and
    // that point becomes the focus.
    math::Transform::directionToAxisAngle(towards * -1.0f, math::Vector3(0, 1, 0), axis, angle);
    heli->transform().setAxisAngle(axis, angle);
    math::Vector3 forward = heli->transform().forward();
    ASSERT_TRUE(heli->beginAnimation(math::Segment3D(c.start, c.start + forward * 1000.0f)));
    EXPECT_NEAR(heli->focus().y, c.ground, 1e-3);
    float lowest = 1e9f;
    // 600 frames of 1/30 s make 20 seconds of flight, tracking the lowest height reached.
    for (int i = 0; i < 600; ++i) {
      heli->update(1.0f / 30.0f);
      lowest = std::min(lowest, heli->transform().translation.y);
    }
    // The lowest point must be ground + 20 to within 1e-3: the camera never goes under it and
    // actually reaches it.
    EXPECT_GE(lowest, c.ground + 20.0f - 1e-3f);
    // Pressed down to the limit, not hovering far above it.
    EXPECT_LT(lowest, c.ground + 20.0f + 1e-3f);
  }
}

TEST_F(CameraControllers, HeliWithoutAForwardAxisReportsAndStaysAsItWas) {
  auto *heli = add<video::HeliCameraController>(L"(name: heli:)");
  // An all-zero quaternion gives the camera no forward direction to cast from the focus.
  heli->transform().setRotation(math::Quaternion(0, 0, 0, 0));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(
      heli->beginAnimation(math::Segment3D(math::Vector3(0, 0, 0), math::Vector3(0, -10, 0))));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Line from focus along forward vector does not intersect camera plane"),
            std::string::npos)
      << err;
  // The failed start changes nothing: the state stays 0, and the offset and correction stay zero.
  EXPECT_EQ(heli->state(), 0u);
  expectNear(heli->offset(), 0, 0, 0);
  expectNear(heli->correction(), 0, 0, 0);
}
