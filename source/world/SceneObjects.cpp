#include "world/SceneObjects.h"

#include "error/Report.h"
#include "framework/CorvaneDatabase.h"
#include "game/ObjectFactory.h"
#include "game/Obstacle.h"
#include "game/TreeObject.h"
#include "gui/SceneWorld.h"
#include "quip/Dictionary.h"
#include "quip/Token.h"
#include "world/Actor.h"
#include "world/World.h"

namespace {

AssetManager *makeWorldManager(CorvaneDatabase &database) { return new WorldManager(&database); }

AssetManager *makeObstacleFactory(CorvaneDatabase &database) {
  return new game::ObstacleFactory(&database);
}

game::Object3D *makeTree(World *world, const quip::Dictionary &) {
  return new game::TreeObject(world);
}

// An actor's components come with its scene entry: no definition holds them.
game::Object3D *makeActor(World *world, const quip::Dictionary &entry) {
  auto *actor = new Actor(world);
  actor->readComponents(entry);
  return actor;
}

// The obstacle of the entry's "definition", made by the world's database.
game::Object3D *makeObstacle(World *world, const quip::Dictionary &entry) {
  const quip::Token *definition = entry.lookup(SYM(L"definition"));
  Database *assets = world->database() ? world->database()->assetDatabase() : nullptr;
  game::Object3D *made = nullptr;
  if (definition && definition->isSymbol() && assets)
    made = static_cast<CorvaneDatabase *>(assets)->obstacleFactory().create(world,
                                                                            definition->symbol());
  if (!made)
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             String(L"No obstacle definition for the entry ") +
                                 quip::Token(entry).toReportString());
  return made;
}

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
void installObjectMakers() {
  game::ObjectFactory::instance()->setMaker(SYM(L"tree"), makeTree);
  game::ObjectFactory::instance()->setMaker(SYM(L"obstacle"), makeObstacle);
  game::ObjectFactory::instance()->setMaker(SYM(L"actor"), makeActor);
}

} // namespace

void installSceneObjects() {
  CorvaneDatabase::setManagerMaker(CorvaneDatabase::WORLDS, makeWorldManager);
  CorvaneDatabase::setManagerMaker(CorvaneDatabase::OBSTACLES, makeObstacleFactory);
  GUI::setSceneWorldFinder(currentWorldOf);
  installObjectMakers();
}
