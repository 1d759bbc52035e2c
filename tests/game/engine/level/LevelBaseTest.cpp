/*
 * Tests LevelBase through PassLevel, a subclass with no engine whose render passes each append one
 * line to a shared log. Each line records the pass name, whether the canvas is in 2-D mode, and
 * whether the canvas camera is the level's own. PassCanvas appends to the same vector when a
 * camera or a screen projection is set, so one log interleaves canvas state changes with passes.
 * The tests cover the default camera, time accumulation, removal of finished effects during
 * update, spawned effects and render order.
 */
#include "tumblix/engine/level/LevelBase.h"
#include "EffectWorld.h"
#include "particle/Effect3D.h"
#include "particle/Effect3DList.h"

#include "support/FakeWindow.h"
#include "support/NullCanvas.h"
#include "video/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes what reaches the canvas, and whether drawing stores 2-D positions.
class PassCanvas : public testing_support::NullCanvas {
public:
  // Must point at a log before anything is drawn. The render test points it at the level's log so
  // that both classes write one sequence.
  std::vector<std::string> *log = nullptr;

  void setScreenProjection(float width, float height) override {
    log->push_back("screen " + std::to_string(int(width)) + "x" + std::to_string(int(height)));
  }
  void setCamera(const Camera *camera, const video::CameraView &view) override {
    // The base call is kept so that camera() afterwards reports this camera, which note() compares
    // against the level's camera.
    NullCanvas::setCamera(camera, view);
    log->push_back("camera");
  }
};

class PassLevel : public LevelBase {
public:
  std::vector<std::string> log;
  video::Canvas *expected = nullptr;

  // A null engine, which the first test reads back through engine().
  PassLevel() : LevelBase(nullptr) {}
  bool isComplete() const override { return false; }
  bool isFailed() const override { return false; }
  void renderBackground(video::Canvas &c) override { note("background", c); }
  void renderFloors(video::Canvas &c) override { note("floors", c); }
  void renderGround(video::Canvas &c) override { note("ground", c); }
  void renderBlocks(video::Canvas &c) override { note("blocks", c); }
  void renderObjects(video::Canvas &c) override { note("objects", c); }
  void renderGates(video::Canvas &c) override { note("gates", c); }
  void renderOverlay(video::Canvas &c) override { note("overlay", c); }

private:
  // For example, the floors pass drawn with the level camera on a 2-D canvas logs "floors 2d
  // through camera".
  void note(const char *pass, video::Canvas &c) {
    std::string line = pass;
    line += c.is2D() ? " 2d" : " 3d";
    // Comparing addresses tells a pass drawn with the level's own camera apart from one drawn in
    // screen pixels.
    line += c.camera() == &camera() ? " through camera" : " in pixels";
    log.push_back(line);
  }
};

using testing_support::WindowSwap;

} // namespace

TEST(LevelBase, CameraAboveTheLevel) {
  PassLevel level;
  const Camera &camera = level.camera();
  EXPECT_EQ(camera.clipFar(), 50000.0f);
  EXPECT_EQ(camera.position(), math::Vector3(0.0f, 0.0f, 55.0f));
  EXPECT_EQ(level.cameraAngle(), 0.0f);
  // No turn: the camera looks straight down the z axis.
  EXPECT_EQ(camera.forward(), math::Vector3(0.0f, 0.0f, -1.0f));
  EXPECT_EQ(level.totalTime(), 0.0f);
  EXPECT_EQ(level.engine(), nullptr);
}

TEST(LevelBase, UpdateCountsTotalTime) {
  PassLevel level;
  // The two steps add up to 0.75, and FLOAT_EQ allows for rounding in the sum.
  level.update(0.25f);
  level.update(0.5f);
  EXPECT_FLOAT_EQ(level.totalTime(), 0.75f);
}

TEST(LevelBase, FinishedEffectsLeaveInTheUpdateThatEndsThem) {
  // Declared before the level, so the particle world is destroyed only after the level and its
  // effects.
  EffectWorld world;
  PassLevel level;
  const Symbol list = SYM(L"object");
  // Lifespans 0.1, 5 and 0.1: the first and the last end in the first update.
  for (float lifespan : {0.1f, 5.0f, 0.1f}) {
    auto *effect = new Effect3D(SYM(L"glow"), lifespan);
    // At unit speed along x, an update of 0.1 moves an effect to x = 0.1.
    effect->velocity = math::Vector3(1, 0, 0);
    level.addEffect(effect, list);
  }
  Effect3DList *effects = level.effects().list(list);
  ASSERT_NE(effects, nullptr);
  ASSERT_EQ(effects->count(), 3u);
  // Index 1 holds the effect with the 5-second lifespan.
  Effect3D *survivor = effects->at(1);
  ASSERT_FALSE(survivor->isFinished());
  // A step of 0.1 reaches the 0.1 lifespans of the first and third effects.
  level.update(0.1f);
  ASSERT_EQ(effects->count(), 1u);
  EXPECT_EQ(effects->at(0), survivor);
  // Moved into the first index and still updated in the same pass.
  EXPECT_FLOAT_EQ(survivor->age, 0.1f);
  EXPECT_FLOAT_EQ(survivor->location.x, 0.1f);
}

TEST(LevelBase, SpawnedEffectsKeepTheirDefinitionsLifetime) {
  EffectWorld world;
  PassLevel level;
  level.spawnEffect(SYM(L"glow"), math::Vector3(1, 2, 3), 2.0f, math::Color(1.0f, 0.0f, 0.0f, 1.0f),
                    SYM(L"ground"));
  Effect3DList *ground = level.effects().list(SYM(L"ground"));
  ASSERT_NE(ground, nullptr);
  ASSERT_EQ(ground->count(), 1u);
  const Effect3D &effect = *ground->at(0);
  // spawnEffect stores -1 instead of a lifespan of its own, which the test reads as the effect
  // taking its lifetime from the definition.
  EXPECT_EQ(effect.lifespan, -1.0f);
  EXPECT_EQ(effect.location, math::Vector3(1, 2, 3));
  EXPECT_EQ(effect.scale, 2.0f);
  // The colour passed was pure red, so a green channel of 0 shows it was stored as given.
  EXPECT_EQ(effect.color.g, 0.0f);
  EXPECT_EQ(effect.systemName(), SYM(L"glow"));
}

TEST(LevelBase, RenderRunsThePassesInOrder) {
  // The window's 320 x 480 size is what the overlay's screen projection reports. WindowSwap
  // installs the window for this scope.
  testing_support::FakeWindow window(320, 480);
  WindowSwap swap(&window);
  PassCanvas canvas;
  PassLevel level;
  canvas.log = &level.log;
  level.render(canvas);
  // The camera is set once before the world passes, and the pixel projection is set only just
  // before the overlay.
  const std::vector<std::string> expected = {
      "camera",
      "background 2d through camera",
      "floors 2d through camera",
      "ground 2d through camera",
      "blocks 2d through camera",
      "objects 2d through camera",
      "gates 2d through camera",
      "screen 320x480",
      "overlay 2d in pixels",
  };
  EXPECT_EQ(level.log, expected);
  // The switch pushed for the level is popped again.
  EXPECT_FALSE(canvas.is2D());
  EXPECT_EQ(canvas.camera(), nullptr);
}
