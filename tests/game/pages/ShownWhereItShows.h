#pragma once
// A page of the game shown as play shows it, for tests that save and resume
// each page: on the screen that opens it, with that screen's other pages,
// or entered over a screen the game enters it over (the pause card over
// play, a locked level's notice over the level list), and over a failed
// level for the level's failed card, each entered as play enters it. Every
// other page is put away. The screen is made current as a resumed game
// makes it, without entering it; the engine keeps its level.

#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "screen/Screen.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/screen/GameScreens.h"

#include <utility>

namespace gametest {

// The screen the page shows on: one that opens it, else one the game
// enters it over.
inline Symbol screenShowing(Symbol page) {
  const screen::ScreenNames &n = screen::screenNames();
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  for (Symbol name :
       {n.calibration, n.campaignComplete, n.campaignScores, n.campaignStart, n.game, n.help,
        n.home, n.homeIntro, n.levelComplete, n.levelSelect, n.options, n.savedScores})
    if (const screen::Screen *s = screens.getScreen(name))
      if (s->opensPage(page))
        return name;
  static const std::pair<const wchar_t *, const wchar_t *> over[] = {
      {L"tutorial", L"game"},
      {L"ballIntro", L"game"},
      {L"shakeIt", L"game"},
      {L"bonusCharge", L"game"},
      {L"earnBall", L"game"},
      {L"levelFailed", L"game"},
      {L"pause", L"game"},
      {L"optionsTester", L"game"},
      {L"levelLocked", L"levelSelect"},
      {L"levelLoading", L"levelSelect"},
      {L"levelNotStarted", L"levelSelect"},
      {L"globalScoresRequest", L"levelSelect"},
      {L"resetCampaign", L"options"},
      {L"campaignReset", L"options"},
      {L"loadedSnapshot", L"home"}};
  for (const auto &[entered, screen] : over)
    if (page == Symbol::intern(entered))
      return Symbol::intern(screen);
  return n.game;
}

// The page shown as play shows it: entered, so that it readies what it
// shows from the game (a scores panel the mode its page gives it, the
// campaign's scores their chosen button), and then active at once.
inline void showAsPlayShows(GUI::Page &page) {
  page.enter();
  if (page.state() == GUI::Page::ENTER)
    page.setState(GUI::Page::ACTIVE);
}

inline void showWhereItShows(Symbol name) {
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  for (Symbol other : pages.pageNames())
    pages.lookup(other)->setState(GUI::Page::INACTIVE);
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  screens.setCurrentByName(screenShowing(name));
  const screen::Screen *current = screens.currentScreen();
  for (Symbol other : pages.pageNames())
    if (current && current->opensPage(other))
      showAsPlayShows(*pages.lookup(other));
  // The failed card shows over a failed level, and only there.
  static const Symbol failed = Symbol::intern(L"levelFailed");
  if (Engine *engine = Engine::instance())
    engine->setState(name == failed ? Engine::FAILED : Engine::PLAYING);
  showAsPlayShows(*pages.lookup(name));
}

} // namespace gametest
