#pragma once
// Where the widget and binding tests build pages: a database of their own
// made current, with its "framework" script manager, and the test's window
// made current. All of it is taken down at the end, the page factory, the
// registered widgets and the layers first.

#include "file/Database.h"
#include "gui/PageFactory.h"
#include "gui/WidgetRegistry.h"
#include "quip/ScriptManager.h"
#include "support/ScriptSteps.h"
#include "video/LayerManager.h"
#include "video/Window.h"

namespace testing_support {

struct PageStage {
  // Takes the window.
  PageStage(const wchar_t *name, video::Window *window) : window(window) {
    database = new Database(Symbol::intern(name), String(L"."));
    Database::registerDatabase(database);
    previous = Database::currentName();
    Database::setCurrent(database->name());
    scripts = new quip::ScriptManager(database->scriptManagers(), Symbol::intern(L"framework"));
    boundSteps(*scripts);
    video::Window::setInstance(window);
  }
  ~PageStage() {
    GUI::PageFactory::destroyInstance();
    GUI::WidgetRegistry::destroyInstance();
    video::LayerManager::destroyInstance();
    video::Window::setInstance(nullptr);
    delete window;
    delete scripts;
    Database::setCurrent(previous);
    Database::unregisterDatabase(database);
    delete database;
  }
  PageStage(const PageStage &) = delete;
  PageStage &operator=(const PageStage &) = delete;

  Database *database = nullptr;
  Symbol previous;
  quip::ScriptManager *scripts = nullptr;
  video::Window *window = nullptr;
};

} // namespace testing_support
