#pragma once
// The camera's side of something that places it: the scene's tracking, free
// and helicopter controllers are scene objects that grow from this. A camera
// names its controller; the camera's owner (the world a scene widget shows)
// keeps them under their names, not owned.

#include "container/HashTable.h"
#include "xstring/Symbol.h"

class Camera;
namespace framework {
struct InputEvent;
}

namespace video {

class CameraController {
public:
  CameraController() = default;
  CameraController(const CameraController &) = delete;
  CameraController &operator=(const CameraController &) = delete;
  virtual ~CameraController() = default;

  // Sets the camera's position, up and forward axes; called each time the
  // camera is applied.
  virtual void updateCamera(Camera &camera) = 0;
  // An input event for the camera; whether it was consumed.
  virtual bool handleEvent(Camera &, const framework::InputEvent &) { return false; }

  // Set while a camera uses the controller.
  virtual bool isActive() const { return m_active; }
  virtual void setActive(bool active) { m_active = active; }

private:
  bool m_active = false;
};

} // namespace video

using CameraControllerTable = container::HashTable<Symbol, video::CameraController *>;

// Whoever keeps camera controllers by name for its cameras.
class CameraControllerOwner {
public:
  virtual ~CameraControllerOwner() = default;
  virtual CameraControllerTable &cameraControllers() = 0;
};
