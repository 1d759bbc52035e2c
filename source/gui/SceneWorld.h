#pragma once
// What a scene widget needs of a database's current world: its scene graph,
// drawn with the camera already applied, updated once a frame, fed the
// events the camera does not take, and its camera controllers. The scene
// subsystem installs the finder; without it, or without a current world, a
// scene widget shows no world.

#include "camera/CameraController.h"

class Database;
namespace video {
class Canvas;
}

namespace GUI {

class SceneWorld : public CameraControllerOwner {
public:
  virtual void renderScene(video::Canvas &canvas) = 0;
  // Every scene widget showing the world calls this each frame: the world
  // updates itself at most once a frame.
  virtual void updateScene(float dt) = 0;
  // Whether the event was consumed.
  virtual bool handleSceneEvent(const framework::InputEvent &event) = 0;
};

// The current world of a database, or null.
using SceneWorldFinder = SceneWorld *(*)(Database &database);
void setSceneWorldFinder(SceneWorldFinder finder);
SceneWorld *currentSceneWorld(Database &database);

} // namespace GUI
