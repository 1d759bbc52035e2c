#pragma once
// The application in a fresh folder loading what the pages draw with (the
// pictures, the billboards, the fonts and the skeletons), its load as the
// program loads it, and its end.

#include "FolderTumblix.h"
#include "framework/Accelerometer.h"
#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "framework/Shell.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/gui/GamePages.h"

#include <gtest/gtest.h>

#include <string>

class PicturedTumblix : public FolderTumblix {
public:
  using FolderTumblix::FolderTumblix;
  uint32_t databaseLoadMask() override {
    return CorvaneDatabase::LOAD_TEXTURES | CorvaneDatabase::LOAD_BILLBOARDS |
           CorvaneDatabase::LOAD_FONTS | CorvaneDatabase::LOAD_SKELETONS;
  }
};

namespace gametest {

// The application's load through the framework's loading state, a frame at
// a time as the program's, on the data tree at `data`. What it logged.
template <typename App> std::string loadAsTheProgram(App &app, const String &data) {
  Database::current()->setPath(data);
  testing::internal::CaptureStderr();
  app.setState(FRAMEWORK_LOADING);
  for (int step = 0; step < 200 && app.state() != FRAMEWORK_RUNNING; ++step)
    app.update(1.0f / 30.0f);
  return testing::internal::GetCapturedStderr();
}

// The end of an application loaded so, and of all it brought up: its
// engine, its menu pages, the shell and the accelerometer.
inline void endLoaded() {
  if (Engine *engine = Engine::instance())
    engine->deactivate();
  GUI::trashMenuPages();
  framework::GameEngine::deleteCurrent();
  framework::Shell::destroyInstance();
  tearDownGame();
  framework::Accelerometer::destroyInstance();
}

} // namespace gametest
