#pragma once
// The game's application object in a fresh folder, with a front end of the
// given kind installed as the program installs its own; pages registered by
// name and tilt readings held until the smoothing has reached them.

#include "FolderTumblix.h"
#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "tumblix/engine/host/FrontEnd.h"

#include <gtest/gtest.h>

namespace gametest {

template <class Front> class TumblixWorld : public testing::Test {
protected:
  void SetUp() override {
    FrontEnd::install(&frontEnd);
    app = new FolderTumblix(folder);
    Database::current()->setPath(folder.wide());
  }
  void TearDown() override {
    framework::GameEngine::deleteCurrent();
    tearDownGame();
  }

  GUI::Page *addPage(const wchar_t *name, bool modal) {
    auto *page = new GUI::Page;
    page->setName(Symbol::intern(name));
    page->setModal(modal);
    GUI::PageFactory::instance()->addPage(page);
    return page;
  }

  // Readings count once half a second has passed without a pause.
  void settle() { app->updateRunning(0.6f); }

  // The same reading until the smoothing has reached it.
  void hold(const math::Vector3 &reading) {
    for (int i = 0; i < 80; ++i)
      app->accelerationChanged(reading);
  }

  testing_support::TempFolder folder;
  Front frontEnd;
  FolderTumblix *app = nullptr;
};

} // namespace gametest
