#include "world/SceneObjects.h"

#include "framework/CorvaneDatabase.h"
#include "game/ObjectFactory.h"
#include "gui/SceneWorld.h"
#include "scene/CameraController.h"
#include "scene/ClipPlane.h"
#include "scene/Fog.h"
#include "scene/Grid.h"
#include "scene/HeliCamera.h"
#include "scene/LightObject.h"
#include "scene/Path.h"
#include "scene/SkyBoxObject.h"
#include "world/World.h"

namespace {

AssetManager *makeWorldManager(CorvaneDatabase &database) { return new WorldManager(&database); }

// The selected world of a database that has a world manager.
GUI::SceneWorld *currentWorldOf(Database &database) {
  Database *assets = database.assetDatabase();
  if (!assets)
    return nullptr;
  auto *corvane = static_cast<CorvaneDatabase *>(assets);
  auto *worlds = dynamic_cast<WorldManager *>(corvane->existingManager(CorvaneDatabase::WORLDS));
  return worlds ? worlds->currentWorld() : nullptr;
}

// A new object of a kind whose constructor takes the world only.
template <typename Kind> game::Object3D *make(World *world, const quip::Dictionary &) {
  return new Kind(world);
}

// Each kind's maker joins the object factory here as its kind is built,
// with game::ObjectFactory::instance()->setMaker.
void installObjectMakers() {
  game::ObjectFactory *factory = game::ObjectFactory::instance();
  factory->setMaker(SYM(L"light"), make<LightObject>);
  factory->setMaker(SYM(L"fog"), make<Fog>);
  factory->setMaker(SYM(L"clipPlane"), make<scene::ClipPlane>);
  factory->setMaker(SYM(L"grid"), make<scene::Grid>);
  factory->setMaker(SYM(L"path"), make<scene::Path>);
  factory->setMaker(SYM(L"skyBox"), make<SkyBoxObject>);
  factory->setMaker(SYM(L"trackingCameraController"), make<TrackingCameraController>);
  factory->setMaker(SYM(L"freeCameraController"), make<FreeCameraController>);
  factory->setMaker(SYM(L"heliCameraController"), make<video::HeliCameraController>);
}

} // namespace

void installSceneObjects() {
  CorvaneDatabase::setManagerMaker(CorvaneDatabase::WORLDS, makeWorldManager);
  GUI::setSceneWorldFinder(currentWorldOf);
  installObjectMakers();
}
