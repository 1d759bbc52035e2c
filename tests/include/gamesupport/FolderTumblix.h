#pragma once
// The application in a fresh folder: its data root and its documents; and
// the teardown of the application and every game singleton it brings up.
// The teardown ends the installed front end as the program's end does: what
// the front end keeps from one run to the next (the profile, the globe whose
// meshes hold the database's textures) is gone before the next test.

#include "framework/LocationDelegate.h"
#include "screen/ScreenRegistry.h"
#include "support/FrameworkTestSupport.h"
#include "support/TempFolder.h"
#include "tumblix/engine/application/Tumblix.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/level/LevelCatalogue.h"

class FolderTumblix : public Tumblix {
public:
  explicit FolderTumblix(const testing_support::TempFolder &folder) : m_folder(folder.wide()) {}
  String documentsPath() override { return m_folder; }

private:
  String m_folder;
};

namespace gametest {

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

} // namespace gametest
