/*
 * Registers the scene kinds with the engine. It sets object-factory makers for each kind, plus
 * asset-database makers for the world manager and obstacle factory. It also installs the GUI's
 * finder of the current world and the builtins' world access. Most kinds need only the world to be
 * built. Actors read their components from the scene entry as they are made. Obstacles come from
 * the database's obstacle factory by the entry's "definition", and a failure is reported and
 * yields null. The access object goes through the database's world manager and the current world's
 * object table, filling a failure text when either is missing.
 */
#include "world/SceneObjects.h"

#include "bindings/WorldAccess.h"
#include "error/Report.h"
#include "framework/CorvaneDatabase.h"
#include "game/Object3D.h"
#include "game/ObjectFactory.h"
#include "game/Obstacle.h"
#include "game/TreeObject.h"
#include "gui/SceneWorld.h"
#include "quip/Dictionary.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "scene/CameraController.h"
#include "scene/ClipPlane.h"
#include "scene/Fog.h"
#include "scene/Grid.h"
#include "scene/HeliCamera.h"
#include "scene/LightObject.h"
#include "scene/Path.h"
#include "scene/SkyBoxObject.h"
#include "terrain/Grid.h"
#include "water/Water.h"
#include "world/Actor.h"
#include "world/World.h"

namespace {

AssetManager *makeWorldManager(CorvaneDatabase &database) { return new WorldManager(&database); }

AssetManager *makeObstacleFactory(CorvaneDatabase &database) {
  return new game::ObstacleFactory(&database);
}

game::Object3D *makeTree(game::ObjectWorld *world, const quip::Dictionary &) {
  return new game::TreeObject(world);
}

// An actor's components come with its scene entry: no definition holds them.
game::Object3D *makeActor(game::ObjectWorld *world, const quip::Dictionary &entry) {
  auto *actor = new Actor(world);
  // Its read, which sets the name, comes after the components.
  const quip::Token *name = entry.lookup(SYM(L"name"));
  // The label names the world file and, when "name" is a symbol, the actor, so component warnings
  // say which entry they came from.
  actor->readComponents(entry, game::Object3D::fileOf(world) + L": actor" +
                                   (name && name->isSymbol()
                                        ? String(L" ") + quip::shownName(name->symbol().text())
                                        : String()));
  return actor;
}

// The obstacle of the entry's "definition", made by the world's database.
game::Object3D *makeObstacle(game::ObjectWorld *world, const quip::Dictionary &entry) {
  const quip::Token *definition = entry.lookup(SYM(L"definition"));
  // With no database or asset database, no obstacle can be made and the warning below follows.
  Database *assets = world->database() ? world->database()->assetDatabase() : nullptr;
  game::Object3D *made = nullptr;
  if (definition && definition->isSymbol() && assets)
    made = static_cast<CorvaneDatabase *>(assets)->obstacleFactory().create(world,
                                                                            definition->symbol());
  if (!made) {
    const quip::Token *name = entry.lookup(SYM(L"name"));
    String which = game::Object3D::fileOf(world) + L": obstacle" +
                   (name && name->isSymbol() ? String(L" ") + quip::shownName(name->symbol().text())
                                             : String());
    // The three messages tell apart a missing "definition", an unknown name and a value that is
    // not a symbol; the definition is only looked up in the factory when assets exist.
    framework::reportWarning(
        __FILE__, __LINE__, __func__,
        which +
            (!definition ? String(L": no \"definition\"")
             : definition->isSymbol()
                 ? String(L": no obstacle definition named \"") +
                       quip::shownName(definition->symbol().text()) + L"\""
                 : L": \"definition\" is no name: " + definition->toReportString()) +
            L"; not made");
  }
  // Null when nothing was made; the warning has already said why.
  return made;
}

// The selected world of a database that has a world manager.
GUI::SceneWorld *currentWorldOf(Database &database) {
  Database *assets = database.assetDatabase();
  if (!assets)
    return nullptr;
  auto *corvane = static_cast<CorvaneDatabase *>(assets);
  // The manager is looked up, not made, and the dynamic_cast gives null unless it is a
  // WorldManager, so this returns null when no worlds manager exists yet.
  auto *worlds = dynamic_cast<WorldManager *>(corvane->existingManager(CorvaneDatabase::WORLDS));
  return worlds ? worlds->currentWorld() : nullptr;
}

// The builtins' way to worlds: the current database's world manager, and
// the named objects of its current world.
class SceneWorldAccess : public bindings::WorldAccess {
public:
  void selectWorld(CorvaneDatabase &database, Symbol name) override {
    // An unlisted name leaves no world selected, which objectOf then reports.
    database.worldManager().selectWorld(name);
  }
  bool readObject(CorvaneDatabase &database, Symbol name, const quip::Dictionary &dictionary,
                  String &failure) override {
    game::Object3D *object = objectOf(database, name, failure);
    if (!object)
      return false;
    // The dictionary is the calling script's: its faults name the builtin
    // (and the script's file, where one is being read), not the world's.
    game::Object3D::HandedOver handed;
    object->read(dictionary);
    return true;
  }
  bool writeObject(CorvaneDatabase &database, Symbol name, quip::Dictionary &dictionary,
                   String &failure) override {
    game::Object3D *object = objectOf(database, name, failure);
    // failure was filled by objectOf when no object was found.
    if (object)
      object->write(dictionary);
    return object != nullptr;
  }

private:
  // Checks the selected world first, then its object table; each miss sets its own failure text.
  static game::Object3D *objectOf(CorvaneDatabase &database, Symbol name, String &failure) {
    World *world = database.worldManager().currentWorld();
    if (!world) {
      failure = L"no world is selected";
      return nullptr;
    }
    game::Object3D *const *found = world->objects().lookup(name);
    if (!found) {
      failure = String(L"no object named ") + quip::shownName(name.text()) + L" in world " +
                quip::shownName(world->name().text());
      return nullptr;
    }
    return *found;
  }
};

// Lives for the whole program; installSceneObjects hands its address to the bindings.
SceneWorldAccess g_worldAccess;

// A new object of a kind whose constructor takes the world only.
template <typename Kind> game::Object3D *make(game::ObjectWorld *world, const quip::Dictionary &) {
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
  // Trees and actors, like obstacles, use their own makers rather than make<>.
  factory->setMaker(SYM(L"tree"), makeTree);
  factory->setMaker(SYM(L"obstacle"), makeObstacle);
  factory->setMaker(SYM(L"actor"), makeActor);
  factory->setMaker(SYM(L"terrain"), make<terrain::Grid>);
  factory->setMaker(SYM(L"water"), make<water::Water>);
}

} // namespace

// Sets the database manager makers before anything can ask for a worlds or obstacles manager; the
// GUI finder and the world access only read those managers later.
void installSceneObjects() {
  CorvaneDatabase::setManagerMaker(CorvaneDatabase::WORLDS, makeWorldManager);
  CorvaneDatabase::setManagerMaker(CorvaneDatabase::OBSTACLES, makeObstacleFactory);
  GUI::setSceneWorldFinder(currentWorldOf);
  bindings::setWorldAccess(&g_worldAccess);
  installObjectMakers();
}
