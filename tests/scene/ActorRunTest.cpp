// The demo world's avatar in a framework run: the example scene page shows
// the world, a W key goes through SDL's queue and the event translator, and
// each frame of the framework moves the avatar.

#include "framework/CorvaneDatabase.h"
#include "game/Obstacle.h"
#include "gui/SceneWorld.h"
#include "quip/ScriptFile.h"
#include "support/ShellTestSupport.h"
#include "world/Actor.h"
#include "world/SceneObjects.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace {

const String g_data = String(CORVANE_SOURCE_DIR) + L"/data";

// One pass of the main loop: events, the update, the frame counted.
void runFrame(shelltest::Scene &scene) {
  shelltest::pump();
  scene.framework->update(1.0f / 30.0f);
  scene.framework->countFrame(33);
}

TEST(ActorRun, TheAvatarFliesWhileWIsHeld) {
  installSceneObjects();
  {
    shelltest::Scene scene;
    CorvaneDatabase *database = corvaneDatabase();
    ASSERT_NE(database, nullptr);
    database->setPath(g_data);
    shelltest::StderrCapture quiet;
    database->obstacleFactory().loadSource(g_data + L"/config/obstacles.!");
    WorldManager &worlds = database->worldManager();
    worlds.loadSource(g_data + L"/config/worlds.!");
    worlds.selectWorld(Symbol::intern(L"demo"));
    World *demo = worlds.currentWorld();
    ASSERT_NE(demo, nullptr);
    String pages = g_data + L"/examples/scene.!";
    ASSERT_TRUE(
        GUI::PageFactory::instance()->loadPages(pages, quip::Token(quip::loadScript(pages), true)));
    quiet.finish();
    game::Object3D *const *found = demo->objects().lookup(Symbol::intern(L"avatar"));
    ASSERT_NE(found, nullptr);
    auto *avatar = dynamic_cast<Actor *>(*found);
    ASSERT_NE(avatar, nullptr);

    // Frames without a key leave it where it stands.
    math::Vector3 start = avatar->transform().translation;
    for (int frame = 0; frame < 3; ++frame) {
      runFrame(scene);
    }
    EXPECT_EQ(avatar->transform().translation, start);

    shelltest::push(shelltest::keyEvent(true, SDLK_w, 'w'));
    float previous = start.z;
    for (int frame = 0; frame < 3; ++frame) {
      runFrame(scene);
      float now = avatar->transform().translation.z;
      EXPECT_FLOAT_EQ(now, previous - AvatarController::speed) << frame;
      previous = now;
    }
    shelltest::push(shelltest::keyEvent(false, SDLK_w, 'w'));
    runFrame(scene);
    EXPECT_FLOAT_EQ(avatar->transform().translation.z, previous);
    EXPECT_FLOAT_EQ(avatar->transform().translation.x, start.x);
  }
  GUI::setSceneWorldFinder(nullptr);
}

} // namespace
