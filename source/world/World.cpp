/*
 * Holds a world's scene graph, physics simulation, object and camera tables, and its lights. It
 * also holds the manager that lists worlds by folder and loads them on demand. A world loads by
 * running its world file and reading the resulting dictionary, where a "scene" key replaces the
 * whole graph and simulation. Each update runs the graph's update, its pre-physics step, one
 * simulation step and its post-physics step, in that order. The manager keeps two tables: listed
 * names with their folders, and the worlds loaded so far, which it owns. The selected world is
 * always one of the loaded worlds or null.
 */
#include "world/World.h"

#include "assert/Assert.h"
#include "error/Log.h"
#include "error/Report.h"
#include "file/Database.h"
#include "file/FileStatus.h"
#include "framework/CorvaneDatabase.h"
#include "framework/Framework.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/FrameworkManager.h"
#include "quip/KeyWarnings.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "scene/Graph.h"
#include "video/SimulationDebugView.h"

#include <memory>

const math::Vector3 World::defaultSunDirection(0.0f, -1.0f, 0.0f);
const math::Color World::defaultSunLight(1.0f, 1.0f, 1.0f, 1.0f);
const math::Color World::defaultAmbientLight(0.0f, 0.0f, 0.0f, 1.0f);

namespace {

// Exact comparisons, so write omits a value only when it equals the default bit for bit.
bool sameVector(const math::Vector3 &a, const math::Vector3 &b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool sameColor(const math::Color &a, const math::Color &b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

// The graph exists from construction, so update, render and reset can use it before any load.
World::World(Database *database, Symbol name, const String &path)
    : m_database(database), m_name(name), m_path(path), m_sceneGraph(new scene::Graph(this)),
      m_sunDirection(defaultSunDirection), m_sunLight(defaultSunLight),
      m_ambientLight(defaultAmbientLight) {}

World::~World() { deleteGraph(); }

void World::deleteGraph() {
  if (!m_sceneGraph)
    return;
  // Detached before deletion so its objects leave the scene first.
  m_sceneGraph->detach();
  delete m_sceneGraph;
  m_sceneGraph = nullptr;
}

String World::fileName() const {
  // Database path "data" and world path "worlds/a" give "data/worlds/a/world.!"; without a
  // database it is "worlds/a/world.!".
  return (m_database ? m_database->path() + L"/" : String()) + m_path + L"/world.!";
}

void World::load() {
  String file = fileName();
  // Either the script or its ".bin" form counts as present.
  if (!file::exists(file) && !file::exists(file + L".bin")) {
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             String(L"World ") + quip::shownName(m_name.text()) +
                                 L": no world file " + quip::shownName(file));
    return;
  }
  quip::Token result = quip::evaluateWithFramework(m_database, file);
  if (!result.isDictionary()) {
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             String(L"World ") + quip::shownName(m_name.text()) +
                                 L": the world file " + quip::shownName(file) +
                                 L" gave no dictionary");
    return;
  }
  // A script cut short by an error may still leave a dictionary: without
  // its scene the world would stay empty without a word.
  if (!result.dictionary().lookup(SYM(L"scene")))
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             quip::shownName(file) + L": World " + quip::shownName(m_name.text()) +
                                 L": the file's dictionary has no \"scene\"; the world is empty");
  read(result.dictionary());
  // Only set once a dictionary was read, even one without a scene.
  m_loaded = true;
}

void World::read(const quip::Dictionary &d) {
  // Readers shared with other files (billboards, render passes) name the
  // world's file and the object in their warnings from these scopes.
  const String file = fileName();
  // Lives to the end of read, so every reader below reports against the world file.
  quip::ReadContext reading(file);
  const String owner = quip::shownName(file) + L": World " + quip::shownName(m_name.text());
  if (const quip::Token *scene = quip::typedKey(d, SYM(L"scene"), quip::TYPE_DICTIONARY, owner)) {
    // The old graph goes before the simulation is cleared, so whatever its detach or deletion
    // takes out of the simulation is still there to take.
    deleteGraph();
    m_simulation.clear();
    m_sceneGraph = new scene::Graph(this);
    m_sceneGraph->read(scene->dictionary());
  }
  // Each light is read through readShaped under its own key with the shape named for warnings.
  quip::readShaped(d, SYM(L"sunDirection"), m_sunDirection, owner, L"three numbers");
  quip::readShaped(d, SYM(L"sunLight"), m_sunLight, owner, L"four numbers");
  quip::readShaped(d, SYM(L"ambientLight"), m_ambientLight, owner, L"four numbers");
}

void World::write(quip::Dictionary &d) const {
  if (!sameVector(m_sunDirection, defaultSunDirection))
    d.set(SYM(L"sunDirection"), m_sunDirection.toToken());
  if (!sameColor(m_sunLight, defaultSunLight))
    d.set(SYM(L"sunLight"), m_sunLight.toToken());
  if (!sameColor(m_ambientLight, defaultAmbientLight))
    d.set(SYM(L"ambientLight"), m_ambientLight.toToken());
  if (!m_sceneGraph)
    return;
  quip::Dictionary scene;
  m_sceneGraph->write(scene);
  if (!scene.isEmpty())
    d.set(SYM(L"scene"), quip::Token(scene));
}

void World::reset() {
  // Unlike read, the graph is emptied in place rather than replaced.
  m_sceneGraph->clear();
  m_simulation.clear();
  m_sunDirection = defaultSunDirection;
  m_sunLight = defaultSunLight;
  m_ambientLight = defaultAmbientLight;
  m_debugDraw = 0;
}

void World::update(float dt) {
  m_sceneGraph->update(dt);
  // Controllers move their objects in update, before prePhysics puts bodies at those places.
  m_sceneGraph->prePhysics();
  // The framework keeps the step before this one until the frame ends.
  float previous = Framework::exists() ? Framework::instance()->frameTime() : dt;
  m_simulation.step(previous, dt);
  m_sceneGraph->postPhysics();
}

void World::updateScene(float dt) {
  if (Framework::exists()) {
    // With two widgets drawing the world in frame 42, the first call updates and the second
    // returns; m_sceneUpdated keeps the first call of a frame 0 from being skipped.
    uint32_t frame = Framework::instance()->frameCount();
    if (m_sceneUpdated && frame == m_sceneFrame)
      return;
    m_sceneUpdated = true;
    m_sceneFrame = frame;
  }
  // Without a framework every call updates.
  update(dt);
}

void World::render(video::Canvas &canvas) {
  m_sceneGraph->render(canvas);
  // Drawn after the graph, over the scene.
  if (m_debugDraw)
    video::debugDraw(m_simulation, canvas);
}

bool World::handleEvent(const framework::InputEvent &event) {
  return m_sceneGraph->handleEvent(event);
}

// The world manager.

WorldManager::~WorldManager() { clear(); }

void WorldManager::clear() {
  // Worlds are deleted before the tables empty; the selection is dropped, since it pointed at one
  // of them.
  m_worlds.forEach([](Symbol, World *world) { delete world; });
  m_worlds.clear();
  m_pathTable.clear();
  m_currentWorld = nullptr;
}

void WorldManager::loadSource(const String &path) {
  // Loaded worlds and the old list go first, so a failing script leaves no worlds listed.
  clear();
  quip::Token result = quip::evaluateDataArray(m_database, path, L"array of worlds",
                                               L"the worlds it lists cannot be shown");
  if (Framework::exists())
    Framework::instance()->log(String(L"Executed world file"), true);
  else
    logLine(L"Executed world file");
  if (!result.isArray()) {
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             String(L"The world list ") + quip::shownName(path) +
                                 L" gave no array");
    return;
  }
  const quip::Array &list = result.array();
  for (uint32_t i = 0; i < list.count(); ++i) {
    // Entries are counted from 0, so the fourth is "entry 3".
    const String entry = String(L"The world list ") + path + String::format(L": entry %u", i);
    if (!list[i].isDictionary()) {
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               entry + L" is not a dictionary: " + list[i].toReportString());
      continue;
    }
    const quip::Dictionary &d = list[i].dictionary();
    const quip::Token *name = quip::typedKey(d, SYM(L"name"), quip::TYPE_SYMBOL, entry);
    const quip::Token *folder = quip::typedKey(d, SYM(L"path"), quip::TYPE_STRING, entry);
    // typedKey has already warned about a wrong type; this says the entry is dropped.
    if (!name || !folder) {
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               entry + L" needs a \"name\" symbol and a \"path\" string; not "
                                       L"listed");
      continue;
    }
    if (m_pathTable.lookup(name->symbol()))
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               entry + L": world " + quip::shownName(name->symbol().text()) +
                                   L" is listed already; this entry replaces the earlier");
    // A repeated name keeps the later folder.
    m_pathTable.put(name->symbol(), folder->string());
  }
}

container::Vector<Symbol> WorldManager::findNames(const String &filter) const {
  // Every listed name, loaded or not, filtered then sorted.
  container::Vector<Symbol> names = m_pathTable.keys();
  filterSymbols(names, filter);
  sortSymbols(names);
  return names;
}

World *WorldManager::getWorld(Symbol name) {
  if (World *const *loaded = m_worlds.lookup(name))
    return *loaded;
  const String *folder = m_pathTable.lookup(name);
  if (!folder)
    return nullptr;
  // A load cut short (its file refused for want of memory) lets the world go.
  auto world = std::make_unique<World>(m_database, name, *folder);
  world->load();
  // Stored even when its load failed (loaded() false), so later requests return it without loading
  // again.
  m_worlds.put(name, world.get());
  return world.release();
}

void WorldManager::selectWorld(Symbol name) {
  if (m_currentWorld && m_currentWorld->name() == name)
    return;
  // A name neither loaded nor listed leaves no world selected.
  m_currentWorld = getWorld(name);
}

void WorldManager::addWorld(World *world) {
  // Re-adding the same pointer only refreshes the tables; a different world of that name is
  // deleted, and unselected first if it was current.
  if (World *const *old = m_worlds.lookup(world->name()))
    if (*old != world) {
      if (m_currentWorld == *old)
        m_currentWorld = nullptr;
      delete *old;
    }
  m_worlds.put(world->name(), world);
  // The path table learns the name too, so contains and findNames list it.
  m_pathTable.put(world->name(), world->path());
}

void WorldManager::removeWorld(Symbol name) {
  if (World *const *loaded = m_worlds.lookup(name)) {
    World *world = *loaded;
    // Out of the table and unselected before deletion, so no pointer to it remains.
    m_worlds.remove(name);
    if (m_currentWorld == world)
      m_currentWorld = nullptr;
    delete world;
  }
  // Reported at the fixed line this failure is known by.
  static const int reportedLine = 343;
  // The name leaves the list even when no world of it was loaded; a name not listed at all fails
  // the assertion.
  if (!m_pathTable.remove(name))
    error::assertFailed(L"m_pathTable.remove( name ) && \"Failed to remove world from list: \"",
                        __FILE__, reportedLine, "removeWorld",
                        quip::shownName(name.text()).c_str());
}

// The manager of slot WORLDS, whose maker installSceneObjects sets, taken as a WorldManager.
WorldManager &CorvaneDatabase::worldManager() { return adapterOf<WorldManager>(WORLDS); }
