/*
 * Wraps a World as a scene world that draws a cloth after it. load evaluates the world's flag
 * script into a new flag. install keeps one global flag, deleting any previous one, and points the
 * scene widgets' finder at flaggedWorldOf. That finder returns the flag only while the asset
 * database's current world is the flag's own world. uninstall deletes the flag, after which the
 * finder gives the current world.
 */
#include "WorldFlag.h"

#include "error/Report.h"
#include "file/FileStatus.h"
#include "framework/CorvaneDatabase.h"
#include "framework/Framework.h"
#include "quip/FrameworkManager.h"
#include "world/World.h"

namespace {

WorldFlag *g_flag = nullptr;

// The flagged world for its own world, the current world otherwise.
GUI::SceneWorld *flaggedWorldOf(Database &database) {
  // Only the asset database is consulted, never the database passed in, and it is cast on the
  // assumption that it is a CorvaneDatabase.
  Database *assets = database.assetDatabase();
  if (!assets)
    return nullptr;
  // No worlds manager, or no current world, gives null.
  auto *worlds = dynamic_cast<WorldManager *>(
      static_cast<CorvaneDatabase *>(assets)->existingManager(CorvaneDatabase::WORLDS));
  World *current = worlds ? worlds->currentWorld() : nullptr;
  if (current && g_flag && current == &g_flag->world())
    return g_flag;
  return current;
}

} // namespace

WorldFlag *WorldFlag::load(World &world) {
  String file = world.database()->path() + L"/" + world.path() + L"/flag.!";
  // Either the source or the compiled form counts as a flag file.
  if (!file::exists(file) && !file::exists(file + L".bin"))
    return nullptr;
  quip::Token result = quip::evaluateWithFramework(world.database(), file);
  if (!result.isDictionary()) {
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             String(L"The flag ") + file + L" gave no dictionary");
    return nullptr;
  }
  auto *flag = new WorldFlag(world);
  // The label is the prefix for the messages from reading the cloth.
  flag->cloth().read(result.dictionary(), file + L": Cloth");
  return flag;
}

void WorldFlag::install(WorldFlag *flag) {
  // The previous flag is deleted before the new one takes its place.
  uninstall();
  g_flag = flag;
  GUI::setSceneWorldFinder(flaggedWorldOf);
}

void WorldFlag::uninstall() {
  delete g_flag;
  g_flag = nullptr;
}

WorldFlag *WorldFlag::installed() { return g_flag; }

WorldFlag::WorldFlag(World &world)
    : m_world(world), m_group(Symbol::intern(L"worldFlag")), m_cloth(new Drawable) {
  // The group now holds the cloth; m_cloth stays as a shortcut for cloth().
  m_group.addRenderable(m_cloth);
}

void WorldFlag::renderScene(video::Canvas &canvas) {
  m_world.renderScene(canvas);
  m_group.render(canvas);
}

void WorldFlag::updateScene(float dt) {
  m_world.updateScene(dt);
  if (Framework::exists()) {
    uint32_t frame = Framework::instance()->frameCount();
    // A second call in the same framework frame updates the world again but not the flag. Without
    // a framework, every call updates the flag.
    if (m_updated && frame == m_frame)
      return;
    m_updated = true;
    m_frame = frame;
  }
  m_group.update(dt);
}

bool WorldFlag::handleSceneEvent(const framework::InputEvent &event) {
  return m_world.handleSceneEvent(event);
}

CameraControllerTable &WorldFlag::cameraControllers() { return m_world.cameraControllers(); }
