// The level select carousel with its 70 cards: one frame's update and
// drawing, with every level open (each card its preview) and the carousel
// stepping a level every half second, through a canvas that draws nothing.
// Needs the generated data (texpack, fontmake, skeletonc, levelwriter on
// data/).

#include "framework/CorvaneDatabase.h"
#include "framework/LocationDelegate.h"
#include "gui/PageFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/FakeWindow.h"
#include "support/IdleFrame.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/LevelList.h"
#include "tumblix/gui/PageLevelSelect.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LevelListFrame(benchmark::State &state) {
  testing_support::FakeWindow window;
  testing_support::WindowSwap swap(&window);
  testing_support::IdleFrame idle;
  GameFrontEnd frontEnd;
  Database::current()->setPath(String(CORVANE_SOURCE_DIR) + L"/data");
  if (!idle.start()) {
    state.SkipWithError("the framework did not start");
    return;
  }
  corvaneDatabase()->loadAll(CorvaneDatabase::LOAD_TEXTURES | CorvaneDatabase::LOAD_BILLBOARDS |
                             CorvaneDatabase::LOAD_FONTS | CorvaneDatabase::LOAD_SKELETONS);
  FrontEnd::install(&frontEnd);
  UserProfile::instance().unlockLevel(LevelCatalogue::instance().levelCount() - 1);
  GUI::createMenuPages();
  screen::registerGameScreens();
  screen::ScreenRegistry::instance().switchScreen(screen::screenNames().levelSelect);
  auto *page = static_cast<GUI::PageLevelSelect *>(GUI::PageFactory::page(SYM(L"levelSelect")));
  GUI::LevelList *list = page->list();
  if (list->entryCount() != 70) {
    state.SkipWithError("the carousel has no 70 cards");
  } else {
    int frame = 0;
    for (auto _ : state) {
      if (++frame % 15 == 0 && !list->selectNext())
        list->rebuild(0);
      list->update(1.0f / 30.0f);
      list->render(*idle.canvas);
    }
  }
  GUI::trashMenuPages();
  screen::ScreenRegistry::destroyInstance();
  UserProfile::destroy();
  LevelCatalogue::destroy();
  LocationDelegate::destroyInstance();
}
BENCHMARK(BM_LevelListFrame)->Unit(benchmark::kMillisecond);

} // namespace
