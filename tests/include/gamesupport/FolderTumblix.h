#pragma once
// The application in a fresh folder: its data root and its documents; and
// the teardown of the application and every game singleton it brings up.

#include "framework/LocationDelegate.h"
#include "screen/ScreenRegistry.h"
#include "support/FrameworkTestSupport.h"
#include "support/TempFolder.h"
#include "tumblix/engine/application/Tumblix.h"
#include "tumblix/engine/level/LevelCatalogue.h"

#include <functional>

class FolderTumblix : public Tumblix {
public:
  explicit FolderTumblix(const testing_support::TempFolder &folder) : m_folder(folder.wide()) {}
  String documentsPath() override { return m_folder; }

private:
  String m_folder;
};

namespace gametest {

// dropProfile is the front end's part: the profile it made, if any.
inline void tearDownGame(const std::function<void()> &dropProfile = {}) {
  testing_support::tearDownFramework();
  if (dropProfile)
    dropProfile();
  LevelCatalogue::destroy();
  screen::ScreenRegistry::destroyInstance();
  LocationDelegate::destroyInstance();
}

} // namespace gametest
