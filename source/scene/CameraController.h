#pragma once
// Camera controllers as scene objects: each lives in a world, enters the
// world's controller table under its name, and places a camera that names
// it each time the camera is applied. While a camera uses a controller the
// controller's visible flag is set. The tracking controller follows a named
// object from a fixed offset; the free one is flown with the keyboard and
// turned with the right mouse button.

#include "camera/CameraController.h"
#include "game/Object3D.h"

#include <cstdint>

class CameraController : public game::Object3D, public video::CameraController {
public:
  explicit CameraController(game::ObjectWorld *world);
  // Leaves the controller table when still entered there.
  ~CameraController() override;

  // Leaves the controller table, then the object's own detach.
  void detach() override;
  // Moves the controller's entry in the controller table with its name.
  void setName(Symbol name) override;
  // Only the free controller takes events.
  virtual bool handleEvent(const framework::InputEvent &event);

  bool handleEvent(Camera &camera, const framework::InputEvent &event) override;
  bool isActive() const override { return visible(); }
  void setActive(bool active) override { setVisible(active); }
};

class TrackingCameraController : public CameraController {
public:
  static const math::Vector3 eyeOffset;

  explicit TrackingCameraController(game::ObjectWorld *world);

  // The object's keys, then "target".
  void read(const quip::Dictionary &dictionary) override;
  // Says a target that no object of the world is named, once the scene it
  // was read with is whole; then attaches the children.
  void attach() override;
  Symbol className() const override;
  // From the target's offset, looking at it; nothing without a target or
  // for a target the world does not know.
  void updateCamera(Camera &camera) override;

  Symbol target() const { return m_target; }
  void setTarget(Symbol target) { m_target = target; }
  bool followRotation() const { return m_followRotation != 0; }
  void setFollowRotation(bool follow) { m_followRotation = follow ? 1 : 0; }

private:
  Symbol m_target;
  uint8_t m_followRotation = 1;
};

class FreeCameraController : public CameraController {
public:
  enum Motion { FORWARD, BACK, LEFT, RIGHT, UP, DOWN, MOTION_COUNT };
  // Units moved along an axis each update a key is held.
  static const float speed;
  // Degrees turned per pixel dragged, and the steepest look up or down.
  static const float turnPerPixel;
  static const float steepest;

  explicit FreeCameraController(game::ObjectWorld *world);

  Symbol className() const override;
  // Moves by the keys held, then the children.
  void update(float dt) override;
  void updateCamera(Camera &camera) override;
  // A right-button drag turns the controller; never consumed.
  bool handleEvent(const framework::InputEvent &event) override;
  using CameraController::handleEvent;

  int32_t key(Motion motion) const { return m_keys[motion]; }
  void setKey(Motion motion, int32_t key) { m_keys[motion] = key; }

  // The look angles all free controllers share, in degrees.
  static float horizontalAngle();
  static float verticalAngle();
  static void setLookAngles(float horizontal, float vertical);

private:
  int32_t m_keys[MOTION_COUNT];
};
