// The game's pages: creating both page lists and trashing them again (what a
// rebuild of the pages costs), and one frame of the "game" screen with the
// pause page up over a level of the project's data, drawn through a canvas
// that draws nothing. Needs the generated data (texpack, fontmake,
// skeletonc, levelwriter on data/).

#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "framework/LocationDelegate.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/IdleFrame.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"

#include <benchmark/benchmark.h>

namespace {

// The running framework on the data tree, the game's front end installed
// and its menu pages and screens made.
struct GameWorld {
  testing_support::IdleFrame idle;
  GameFrontEnd frontEnd;
  bool ready = false;

  GameWorld() {
    Database::current()->setPath(String(CORVANE_SOURCE_DIR) + L"/data");
    if (!idle.start())
      return;
    // What the pages draw.
    corvaneDatabase()->loadAll(CorvaneDatabase::LOAD_TEXTURES | CorvaneDatabase::LOAD_BILLBOARDS |
                               CorvaneDatabase::LOAD_FONTS | CorvaneDatabase::LOAD_SKELETONS);
    FrontEnd::install(&frontEnd);
    GUI::createMenuPages();
    screen::registerGameScreens();
    ready = true;
  }
  ~GameWorld() {
    GUI::trashMenuPages();
    framework::GameEngine::deleteCurrent();
    screen::ScreenRegistry::destroyInstance();
    UserProfile::destroy();
    LevelCatalogue::destroy();
    LocationDelegate::destroyInstance();
  }
};

void BM_CreateAndTrashPageLists(benchmark::State &state) {
  GameWorld world;
  if (!world.ready) {
    state.SkipWithError("the framework did not start");
    return;
  }
  for (auto _ : state) {
    GUI::recreateMenuPages();
    GUI::recreateGamePages();
    GUI::trashGamePages();
    GUI::PageFactory::instance()->emptyTrash();
  }
}
BENCHMARK(BM_CreateAndTrashPageLists)->Unit(benchmark::kMillisecond);

void BM_GameFrameWithPauseUp(benchmark::State &state) {
  GameWorld world;
  if (!world.ready) {
    state.SkipWithError("the framework did not start");
    return;
  }
  auto *engine = new Engine;
  framework::GameEngine::setCurrent(engine);
  engine->activate();
  screen::ScreenRegistry::instance().switchScreen(SYM(L"game"));
  engine->restartLevel();
  if (engine->state() != Engine::PLAYING) {
    state.SkipWithError("no level: run tools/levelwriter on data/");
    engine->deactivate();
    return;
  }
  for (int frame = 0; frame < 120; ++frame)
    world.idle.pass();
  GUI::PageFactory::page(SYM(L"pause"))->enter();
  for (int frame = 0; frame < 30; ++frame)
    world.idle.pass();
  for (auto _ : state)
    world.idle.pass();
  engine->deactivate();
}
BENCHMARK(BM_GameFrameWithPauseUp)->Unit(benchmark::kMicrosecond);

} // namespace
