/*
 * Runs the application tests on the shared TumblixWorld fixture with the core front end, which
 * provides app, folder, frontEnd and the addPage, settle and hold helpers; here the calibration is
 * a plain field on the front end's profile. Each test drives the app through running updates,
 * accelerometer readings, focus changes, preRender or createLayers, and checks the instance state,
 * gravity and tilt, focus forwarding, frame rate, clears and layer order. The tilt tests let time
 * pass before readings count, and the tilt-angle test rebuilds the app for each case so the filter
 * starts empty.
 */
#include "tumblix/engine/application/Tumblix.h"
#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "framework/LocationDelegate.h"
#include "gamesupport/CoreFrontEnd.h"
#include "gamesupport/LevelFileBytes.h"
#include "gamesupport/TumblixWorld.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/FrameworkTestSupport.h"
#include "support/GLFixture.h"
#include "texture/TextureManager.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

#include <cmath>

using testing_support::TempFolder;

namespace {

// An engine that records what focus reaches it.
class FocusEngine : public framework::GameEngine {
public:
  FocusEngine() : GameEngine(Symbol::intern(L"focus")) {}
  // Every focus change that reaches this engine is appended to seen in order.
  void focusChanged(bool focused) override { seen.push_back(focused); }
  std::vector<bool> seen;
};

// All setup and teardown come from TumblixWorld with the core front end.
class TumblixTest : public gametest::TumblixWorld<coretest::CoreFrontEnd> {};

void expectNear(const math::Vector3 &a, const math::Vector3 &b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

} // namespace

TEST_F(TumblixTest, IsTheFrameworkAndListensToTheAccelerometer) {
  EXPECT_EQ(Tumblix::instance(), app);
  EXPECT_EQ(Framework::instance(), app);
  EXPECT_FALSE(app->fixedRate());
  EXPECT_TRUE(app->usesAccelerometer());
  EXPECT_EQ(app->databaseLoadMask(), 111u);
  EXPECT_EQ(app->loadingScreenStyle().scaleMode, int32_t(LoadingScreenStyle::FILL));
  EXPECT_TRUE(app->hasFocus());
  EXPECT_EQ(framework::Accelerometer::instance().listenerCount(), 1u);
}

// The tilt filter.

TEST_F(TumblixTest, ReadingsWithinHalfASecondOfThePauseClosingAreIgnored) {
  GUI::Page *pause = addPage(L"pause", true);
  pause->enter();
  // The pause is active for the whole second, so the resume time stays 0.
  app->updateRunning(1.0f);
  EXPECT_EQ(app->resumeTime(), 0.0);
  pause->exit();
  app->updateRunning(0.2f);
  app->accelerationChanged(math::Vector3(0.0f, 0.5f, -1.0f));
  expectNear(app->gravity(), math::Vector3());
  expectNear(app->smoothedAcceleration(), math::Vector3());

  // 0.6 seconds after the pause closed the reading counts: gravity goes 0.3 of the way towards (0,
  // 0.5, -1), giving (0, 0.15, -0.3).
  app->updateRunning(0.4f);
  app->accelerationChanged(math::Vector3(0.0f, 0.5f, -1.0f));
  expectNear(app->gravity(), math::Vector3(0.0f, 0.15f, -0.3f));
}

TEST_F(TumblixTest, WithoutAPausePageTheGameCountsAsResumed) {
  app->updateRunning(0.3f);
  app->updateRunning(0.3f);
  // The resume time is a double; it is checked against 0.6f widened to double, within the four-ulp
  // tolerance of EXPECT_DOUBLE_EQ.
  EXPECT_DOUBLE_EQ(app->resumeTime(), double(0.6f));
}

TEST_F(TumblixTest, GravityIsTheSmoothedReadingTurnedByTheCalibration) {
  struct Case {
    float calibration;
    math::Vector3 gravity;
  };
  // About (-1, 0, 0) by minus the angle: the reading (0, 0, -1) turns
  // towards +y for a positive angle.
  const float half = std::sqrt(0.5f);
  const Case cases[] = {{0.0f, math::Vector3(0.0f, 0.0f, -1.0f)},
                        {90.0f, math::Vector3(0.0f, 1.0f, 0.0f)},
                        {-45.0f, math::Vector3(0.0f, -half, -half)}};
  settle();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.calibration);
    // The calibration is set on the front end's profile and shows in the gravity after the next
    // hold.
    frontEnd.profile().calibration = c.calibration;
    hold(math::Vector3(0.0f, 0.0f, -1.0f));
    expectNear(app->gravity(), c.gravity);
  }
  // With the calibration back at 0, one reading leaves gravity equal to the smoothed value.
  frontEnd.profile().calibration = 0.0f;
  app->accelerationChanged(math::Vector3(1.0f, 2.0f, 3.0f));
  expectNear(app->gravity(), app->smoothedAcceleration());
  app->resetAcceleration();
  expectNear(app->gravity(), math::Vector3());
}

TEST_F(TumblixTest, TiltAngleIsTheReadingsTurnAboutX) {
  struct Case {
    math::Vector3 reading;
    float degrees;
  };
  const Case cases[] = {{math::Vector3(0.0f, 0.0f, -1.0f), 0.0f},
                        {math::Vector3(0.0f, 1.0f, -1.0f), -45.0f},
                        {math::Vector3(0.0f, -1.0f, -1.0f), 45.0f},
                        {math::Vector3(0.0f, 1.0f, 0.0f), -90.0f},
                        {math::Vector3(0.0f, 0.0f, 1.0f), 180.0f},
                        // Sideways only: nothing about x.
                        {math::Vector3(0.7f, 0.0f, 0.0f), 0.0f}};
  EXPECT_EQ(app->tiltAngle(), 0.0f);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.degrees);
    // Each from level: what a reading before left would tip the edge cases.
    Framework::destroyInstance();
    // A new app on the same folder starts each case with an empty filter, so no earlier reading
    // bends the edge cases.
    app = new FolderTumblix(folder);
    settle();
    hold(c.reading);
    EXPECT_NEAR(app->tiltAngle(), c.degrees, 1e-3f);
  }
}

// Focus, frame work and drawing.

TEST_F(TumblixTest, FocusReachesTheEngineOnlyOnTheGameScreen) {
  auto *engine = new FocusEngine;
  framework::GameEngine::setCurrent(engine);
  app->focusChanged(false);
  EXPECT_FALSE(app->hasFocus());
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  // With two bare screens registered, focus reaches the engine only after switching to game.
  screens.addScreen(coretest::bareScreen(L"home"));
  screens.addScreen(coretest::bareScreen(L"game"));
  screens.switchScreen(SYM(L"home"));
  app->focusChanged(true);
  EXPECT_TRUE(engine->seen.empty());
  screens.switchScreen(SYM(L"game"));
  app->focusChanged(false);
  ASSERT_EQ(engine->seen.size(), 1u);
  EXPECT_FALSE(engine->seen[0]);
}

TEST_F(TumblixTest, TheFrameRateIsHeldUnlessFreed) {
  app->updateRunning(0.03f);
  EXPECT_TRUE(app->fixedRate());
  app->setFreeFrameRate(true);
  app->updateRunning(0.03f);
  EXPECT_FALSE(app->fixedRate());
}

// The GL canvas with its render state, counting clears instead of making them.
class ClearCounter : public video::OpenGLCanvas {
public:
  // Only records the count and the flags and does not call the base clear.
  void clear(int flags) override {
    ++clears;
    lastClearFlags = flags;
  }
  int clears = 0;
  int lastClearFlags = 0;
};

TEST_F(TumblixTest, PreRenderClearsOnlyTheColourAndOnlyWhenAsked) {
  ClearCounter canvas;
  // One clear with only the colour flag; with frame clear off, the next preRender makes none.
  app->preRender(canvas);
  EXPECT_EQ(canvas.clears, 1);
  EXPECT_EQ(canvas.lastClearFlags, int(video::Canvas::CLEAR_COLOR));
  canvas.renderState().setFrameClear(false);
  app->preRender(canvas);
  EXPECT_EQ(canvas.clears, 1);
}

TEST_F(TumblixTest, TheGamesLayersGoAfterTheirNeighbours) {
  // Exactly eleven layers, checked by index against this order.
  app->createLayers();
  const char *order[] = {"backgroundInput", "background",         "backgroundMenu",
                         "scene",           "foreground",         "foregroundMenuUnder",
                         "foregroundMenu",  "foregroundMenuOver", "foregroundHighest",
                         "cursor",          "videoCapture"};
  video::LayerManager &layers = video::LayerManager::instance();
  ASSERT_EQ(layers.layerCount(), 11u);
  for (uint32_t i = 0; i < 11; ++i)
    EXPECT_EQ(layers.getLayerAt(i).name(), Symbol::intern(String::fromUtf8(order[i]).c_str()));
}

// Start-up and end.
