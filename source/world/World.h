#pragma once
// A world: one loaded 3-D scene with its own object names, camera
// controllers, physics and sun and ambient light. Worlds are listed by the
// data tree's "config/worlds.!" ("name" and "path" of each) and loaded on
// first request by the asset database's world manager from "/world.!" in
// their folder. The selected world is what the GUI's scene widgets draw,
// update and feed with the events their camera does not take.

#include "camera/CameraController.h"
#include "container/HashTable.h"
#include "framework/AssetManager.h"
#include "game/ObjectWorld.h"
#include "gui/SceneWorld.h"
#include "input/EventHandler.h"
#include "math/Color.h"
#include "math/Vector3.h"
#include "physics/Simulation.h"
#include "video/Renderable.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <cstdint>

class Database;
namespace quip {
class Dictionary;
}
namespace scene {
class Graph;
}

using ObjectTable = game::ObjectTable;

class World : public video::Renderable,
              public framework::EventHandler,
              public GUI::SceneWorld,
              public game::ObjectWorld {
public:
  static const math::Vector3 defaultSunDirection;
  static const math::Color defaultSunLight;
  static const math::Color defaultAmbientLight;

  World(Database *database, Symbol name, const String &path);
  World(const World &) = delete;
  World &operator=(const World &) = delete;
  // Detaches and deletes the graph.
  ~World() override;

  // Runs database path + "/" + path + "/world.!" and reads its dictionary.
  // A missing file, or one that gives no dictionary, is warned about and
  // leaves the world as it was; loaded() tells which.
  void load();
  bool loaded() const { return m_loaded; }
  // "scene" (a new graph in place of the old), "sunDirection", "sunLight",
  // "ambientLight".
  void read(const quip::Dictionary &dictionary);
  // The lights that differ from their defaults, then "scene".
  void write(quip::Dictionary &dictionary) const;
  // An empty graph, no physics, default lights, no debug drawing.
  void reset();

  // The tree (dead objects go), the objects' pre-physics step, the physics
  // step, the post-physics step.
  void update(float dt) override;
  // The graph; then, with debug drawing, the physics shapes.
  void render(video::Canvas &canvas) override;
  // The scene graph's answer.
  bool handleEvent(const framework::InputEvent &event) override;

  // The scene widget's side. updateScene runs update at most once in a
  // frame of the framework, however many widgets show the world.
  void renderScene(video::Canvas &canvas) override { render(canvas); }
  void updateScene(float dt) override;
  bool handleSceneEvent(const framework::InputEvent &event) override { return handleEvent(event); }
  CameraControllerTable &cameraControllers() override { return m_cameras; }

  Database *database() const override { return m_database; }
  Symbol name() const { return m_name; }
  const String &path() const override { return m_path; }
  // The world file load() runs, as warnings name it.
  String fileName() const override;
  ObjectTable &objects() override { return m_objects; }
  CameraControllerTable &cameras() override { return m_cameras; }
  scene::Graph *sceneGraph() const override { return m_sceneGraph; }
  physics::Simulation &simulation() override { return m_simulation; }
  const math::Vector3 &sunDirection() const { return m_sunDirection; }
  void setSunDirection(const math::Vector3 &direction) { m_sunDirection = direction; }
  const math::Color &sunLight() const { return m_sunLight; }
  void setSunLight(const math::Color &light) { m_sunLight = light; }
  const math::Color &ambientLight() const { return m_ambientLight; }
  void setAmbientLight(const math::Color &light) { m_ambientLight = light; }
  bool debugDraw() const { return m_debugDraw != 0; }
  void setDebugDraw(bool draw) { m_debugDraw = draw ? 1 : 0; }

private:
  void deleteGraph();

  Database *m_database;
  Symbol m_name;
  String m_path;
  ObjectTable m_objects;
  CameraControllerTable m_cameras;
  scene::Graph *m_sceneGraph;
  physics::Simulation m_simulation;
  math::Vector3 m_sunDirection;
  math::Color m_sunLight;
  math::Color m_ambientLight;
  uint8_t m_debugDraw = 0;
  // The framework frame of the last updateScene.
  bool m_sceneUpdated = false;
  bool m_loaded = false;
  uint32_t m_sceneFrame = 0;
};

// The asset database's manager of worlds: the list of the data tree's
// worlds by name and folder, the worlds loaded so far (owned), and the
// selected one.
class WorldManager : public AssetManager {
public:
  explicit WorldManager(Database *database) : m_database(database) {}
  // Deletes every loaded world.
  ~WorldManager() override;

  // Forgets every world, runs the list script and takes each entry's
  // "name" and "path" (a later entry of a name replaces the earlier).
  void loadSource(const String &path) override;
  // A listed name.
  bool contains(Symbol name) const override { return m_pathTable.contains(name); }
  container::Vector<Symbol> findNames(const String &filter) const override;

  // Deletes every loaded world and empties both tables; none is selected.
  void clear();
  // The loaded world of the name; else a listed one is made and loaded;
  // else null.
  World *getWorld(Symbol name);
  // Nothing when that world is already selected; null for an unlisted name.
  void selectWorld(Symbol name);
  World *currentWorld() const { return m_currentWorld; }
  // A world made elsewhere, under its name in both tables.
  void addWorld(World *world);
  // Deletes the world when loaded and forgets its name; an unlisted name
  // is an assertion failure.
  void removeWorld(Symbol name);

  Database *database() const { return m_database; }
  bool isLoaded(Symbol name) const { return m_worlds.contains(name); }

private:
  Database *m_database;
  container::HashTable<Symbol, World *> m_worlds;
  container::HashTable<Symbol, String> m_pathTable;
  World *m_currentWorld = nullptr;
};
