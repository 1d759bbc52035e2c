/*
 * Starts play after the intro screen has been entered and then updated once. A level given
 * beforehand through setFirstLevel is selected first. That level lives in file-scope globals, so
 * the first start uses it up and any later entry plays the profile's current level.
 */
#include "screen/HomeIntroScreen.h"

#include "engine/Engine.h"
#include "engine/LevelCatalogue.h"
#include "error/Log.h"
#include "scores/UserProfile.h"
#include "screen/GameScreens.h"
#include "screen/ScreenRegistry.h"

namespace screen {

namespace {
// Set by setFirstLevel, and cleared by clearFirstLevel or by the first start that uses it.
bool g_firstLevelGiven = false;
uint32_t g_firstLevel = 0;
} // namespace

HomeIntroScreen::HomeIntroScreen()
    : FixedScreen(screenNames().homeIntro,
                  {screenNames().homeBackground, screenNames().homeIntro}) {}

void HomeIntroScreen::setFirstLevel(uint32_t level) {
  g_firstLevelGiven = true;
  g_firstLevel = level;
}

void HomeIntroScreen::clearFirstLevel() { g_firstLevelGiven = false; }

void HomeIntroScreen::enterPages(Symbol previous) {
  FixedScreen::enterPages(previous);
  // The start is left to the next update instead of being done while the pages are entered.
  m_startPending = true;
}

void HomeIntroScreen::update(float dt) {
  FixedScreen::update(dt);
  if (!m_startPending)
    return;
  // Cleared before anything else, so the start runs once per entry.
  m_startPending = false;
  Engine *engine = Engine::instance();
  if (g_firstLevelGiven) {
    g_firstLevelGiven = false;
    // A level chosen to play is played alone, as from level select.
    if (engine)
      engine->setMode(Engine::SINGLE_LEVEL);
    // A level out of range is only logged; the current level is then played, still in single-level
    // mode.
    if (g_firstLevel < LevelCatalogue::instance().levelCount())
      UserProfile::instance().selectLevel(g_firstLevel);
    else
      logLine(String::format(L"No level %u: the game has %u levels", g_firstLevel,
                             LevelCatalogue::instance().levelCount()));
  }
  // The screen switch runs even without an engine, and comes before the restart.
  ScreenRegistry::instance().switchScreen(screenNames().game);
  if (engine)
    engine->restartLevel();
}

} // namespace screen
