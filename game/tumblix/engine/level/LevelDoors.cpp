// The level's doors and switches: the toggle a switch sends to every door,
// and their drawing in the blocks' pass.

#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelDrawing.h"
#include "tumblix/engine/passages/Door.h"
#include "tumblix/engine/passages/Switch.h"

void Level::toggleDoors() {
  for (Door *door : m_objects.all<Door>())
    door->toggle();
}

void leveldrawing::doors(Level &level, video::Canvas &canvas) {
  for (Door *door : level.objects().all<Door>())
    if (level.isVisible(door->bounds()))
      door->renderBeam(canvas);
  for (Door *door : level.objects().all<Door>())
    if (level.isVisible(door->bounds()))
      door->renderCovers(canvas);
}

void leveldrawing::switches(Level &level, video::Canvas &canvas) {
  for (Switch *pad : level.objects().all<Switch>()) {
    const math::Vector3 at = pad->getPosition();
    const math::Vector3 reach(Switch::radius, Switch::radius, 0.0f);
    if (level.isVisible(math::Box3D(at, reach)))
      pad->render(canvas);
  }
}
