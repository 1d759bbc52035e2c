#pragma once
// The flag of a world: a cloth described by "flag.!" beside the world's
// "world.!", drawn by the scene widgets after the world, under their camera,
// in a render group of its own. The program installs it in front of the
// scene widgets' finder once its world is selected; a world without the
// file has no flag.

#include "cloth/Cloth.h"
#include "gui/SceneWorld.h"
#include "video/RenderGroup.h"

class World;

class WorldFlag : public GUI::SceneWorld {
public:
  // Reads database path + "/" + the world's folder + "/flag.!"; null, and
  // nothing installed, when the world has none or it gives no dictionary.
  static WorldFlag *load(World &world);
  // Puts the flag's finder in front of the scene widgets' finder, which
  // gives every other world as it is.
  static void install(WorldFlag *flag);
  // Uninstalls and deletes the installed flag.
  static void uninstall();
  static WorldFlag *installed();

  explicit WorldFlag(World &world);

  // The world, then the flag.
  void renderScene(video::Canvas &canvas) override;
  // The world, then the flag's group, once a frame of the framework.
  void updateScene(float dt) override;
  bool handleSceneEvent(const framework::InputEvent &event) override;
  CameraControllerTable &cameraControllers() override;

  World &world() const { return m_world; }
  cloth::Cloth &cloth() { return m_cloth->cloth; }

private:
  // The cloth as a member of a render group, which never finishes it.
  struct Drawable : video::RenderableObject {
    cloth::Cloth cloth;
    void update(float dt) override { cloth.update(dt); }
    void render(video::Canvas &canvas) override { cloth.render(canvas); }
  };

  World &m_world;
  video::RenderGroup m_group;
  // Owned by the group.
  Drawable *m_cloth;
  bool m_updated = false;
  uint32_t m_frame = 0;
};
