#pragma once
// The application in a fresh folder: its data root and its documents; and
// the teardown of the application and every game singleton it brings up.
// The teardown ends the installed front end as the program's end does: what
// the front end keeps from one run to the next (the profile, the globe whose
// meshes hold the database's textures) is gone before the next test.

#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "framework/LocationDelegate.h"
#include "particle/ParticleSystemFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/FrameworkTestSupport.h"
#include "support/TempFolder.h"
#include "tumblix/engine/application/Tumblix.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/level/LevelCatalogue.h"

#include <functional>
#include <string>

class FolderTumblix : public Tumblix {
public:
  explicit FolderTumblix(const testing_support::TempFolder &folder) : m_folder(folder.wide()) {}
  String documentsPath() override { return m_folder; }

private:
  String m_folder;
};

namespace gametest {

// The application's start-up, as the program's, on the data tree at
// `data`: its layers, its load stages one a frame, then its first screen;
// `beforeFirstScreen`, when given, runs between the two. What it logged.
template <typename App>
std::string startUp(App &app, const String &data,
                    const std::function<void()> &beforeFirstScreen = nullptr) {
  Database::current()->setPath(data);
  corvaneDatabase()->particleSystemFactory().reportMissing = false;
  app.createLayers();
  testing::internal::CaptureStderr();
  while (!app.finishLoad2())
    app.finishLoad1();
  if (beforeFirstScreen)
    beforeFirstScreen();
  app.finishLoad3();
  return testing::internal::GetCapturedStderr();
}

// The front end's end, as the program's: before the framework's teardown,
// which frees what the front end drew with.
inline void endFrontEnd() {
  if (FrontEnd *frontEnd = FrontEnd::installed())
    frontEnd->end();
}

inline void tearDownGame() {
  endFrontEnd();
  testing_support::tearDownFramework();
  LevelCatalogue::destroy();
  screen::ScreenRegistry::destroyInstance();
  LocationDelegate::destroyInstance();
}

// The application and everything it brought up gone, as before the next
// start; nothing when there is none.
template <typename App> void shutDown(App *&app) {
  if (!app)
    return;
  framework::GameEngine::deleteCurrent();
  tearDownGame();
  app = nullptr;
}

// The end of a running game, as the program's, which saves it; then
// shutDown. What the end said.
template <typename App> std::string endRun(App *&app) {
  app->setState(FRAMEWORK_RUNNING);
  testing::internal::CaptureStderr();
  app->end();
  std::string said = testing::internal::GetCapturedStderr();
  shutDown(app);
  return said;
}

} // namespace gametest
