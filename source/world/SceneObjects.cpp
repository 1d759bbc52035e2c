#include "world/SceneObjects.h"

#include "framework/CorvaneDatabase.h"
#include "game/ObjectFactory.h"
#include "gui/SceneWorld.h"
#include "terrain/Grid.h"
#include "water/Water.h"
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

// Each kind's maker joins the object factory here as its kind is built,
// with game::ObjectFactory::instance()->setMaker.
game::Object3D *makeTerrain(World *world, const quip::Dictionary &) {
  return new terrain::Grid(world);
}

game::Object3D *makeWater(World *world, const quip::Dictionary &) {
  return new water::Water(world);
}

void installObjectMakers() {
  game::ObjectFactory::instance()->setMaker(SYM(L"terrain"), makeTerrain);
  game::ObjectFactory::instance()->setMaker(SYM(L"water"), makeWater);
}

} // namespace

void installSceneObjects() {
  CorvaneDatabase::setManagerMaker(CorvaneDatabase::WORLDS, makeWorldManager);
  GUI::setSceneWorldFinder(currentWorldOf);
  installObjectMakers();
}
