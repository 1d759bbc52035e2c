/*
 * Holds the game's screen names, the table of pages the game may raise over a screen beyond that
 * screen's own lists, and the start-up step that fills the screen registry. screenNames is shared
 * by registerGameScreens and by HomeScreen's constructor, so they use the same interned Symbols.
 * entersOver converts its string table to Symbol pairs on its first call and then scans that list
 * on every query. registerGameScreens empties the registry before adding anything, so each call
 * leaves exactly the screens it lists.
 */
#include "tumblix/screen/GameScreens.h"

#include "screen/ScreenRegistry.h"
#include "tumblix/screen/FixedScreen.h"
#include "tumblix/screen/HomeScreen.h"

#include <utility>
#include <vector>

namespace screen {

const ScreenNames &screenNames() {
  // A function-local static: the fifteen names are interned on the first call and the same struct
  // is returned afterwards. The initialisers fill the members in declaration order, so this list
  // must follow the order of the fields in ScreenNames.
  static const ScreenNames names{Symbol::intern(L"blank"),
                                 Symbol::intern(L"calibration"),
                                 Symbol::intern(L"campaignComplete"),
                                 Symbol::intern(L"campaignScores"),
                                 Symbol::intern(L"campaignStart"),
                                 Symbol::intern(L"game"),
                                 Symbol::intern(L"help"),
                                 Symbol::intern(L"home"),
                                 Symbol::intern(L"homeBackground"),
                                 Symbol::intern(L"homeIntro"),
                                 Symbol::intern(L"levelComplete"),
                                 Symbol::intern(L"levelSelect"),
                                 Symbol::intern(L"options"),
                                 Symbol::intern(L"optionsHome"),
                                 Symbol::intern(L"savedScores")};
  return names;
}

bool entersOver(Symbol page, Symbol screen) {
  struct Over {
    const wchar_t *page;
    // Null: any screen.
    const wchar_t *screen;
  };
  // A page may appear with several screens: levelNotStarted has three entries and
  // globalScoresRequest four, so each pair grants the page over one screen only.
  static const Over over[] = {
      {L"tutorial", L"game"},
      {L"ballIntro", L"game"},
      {L"shakeIt", L"game"},
      {L"bonusCharge", L"game"},
      {L"earnBall", L"game"},
      {L"levelCompleteOverlay", L"game"},
      {L"levelFailed", L"game"},
      {L"pause", L"game"},
      // Its hidden gesture is on the pause card.
      {L"optionsTester", L"game"},
      // From the level list.
      {L"levelLocked", L"levelSelect"},
      {L"levelLoading", L"levelSelect"},
      // Back where a level that could not start was chosen: the level list,
      // or the home menu for the campaign's levels.
      {L"levelNotStarted", L"levelSelect"},
      {L"levelNotStarted", L"home"},
      // Over the options, for a reset of the game that did not happen.
      {L"levelNotStarted", L"options"},
      // From the next level's button.
      {L"levelLoading", L"campaignScores"},
      // From the score panels, asking once whether to post.
      {L"globalScoresRequest", L"campaignStart"},
      {L"globalScoresRequest", L"campaignScores"},
      {L"globalScoresRequest", L"levelSelect"},
      {L"globalScoresRequest", L"savedScores"},
      {L"resetCampaign", L"options"},
      {L"campaignReset", L"options"},
      {L"loadedSnapshot", nullptr},
  };
  // Made once: the empty screen name stands for any.
  static const std::vector<std::pair<Symbol, Symbol>> pairs = [] {
    // Interning once here means each later query compares Symbols rather than wide strings; a null
    // screen becomes the empty Symbol.
    std::vector<std::pair<Symbol, Symbol>> made;
    for (const Over &o : over)
      made.emplace_back(Symbol::intern(o.page),
                        o.screen ? Symbol::intern(o.screen) : Symbol::emptySymbol());
    return made;
  }();
  // Returns on the first match. For example, levelNotStarted over options matches its third entry
  // and gives true, the same page over game matches none and gives false, and loadedSnapshot
  // matches over any screen because its screen is empty.
  for (const auto &[entered, where] : pairs)
    if (page == entered && (where.isEmpty() || screen == where))
      return true;
  return false;
}

void registerGameScreens() {
  const ScreenNames &n = screenNames();
  ScreenRegistry &screens = ScreenRegistry::instance();
  // Clearing first means a second call starts from an empty registry instead of adding the screens
  // twice.
  screens.clear();
  // The blank screen opens no pages, so switching to it leaves only the pages that entersOver
  // grants over it.
  screens.addScreen(new FixedScreen(n.blank, {}));
  screens.addScreen(new FixedScreen(n.calibration, {n.calibration}));
  screens.addScreen(new FixedScreen(n.campaignComplete, {n.campaignComplete}));
  screens.addScreen(new FixedScreen(n.campaignStart, {n.campaignStart}));
  screens.addScreen(new FixedScreen(n.campaignScores, {n.campaignScores}));
  screens.addScreen(new FixedScreen(n.game, {n.game}));
  screens.addScreen(new FixedScreen(n.help, {n.help}));
  screens.addScreen(new HomeScreen);
  // The intro screen opens the title background together with the intro page.
  screens.addScreen(new FixedScreen(n.homeIntro, {n.homeBackground, n.homeIntro}));
  // These two page names are not in ScreenNames, so they are interned here once as static locals.
  static const Symbol overlay = Symbol::intern(L"levelCompleteOverlay");
  static const Symbol stage1 = Symbol::intern(L"levelCompleteStage1");
  screens.addScreen(new FixedScreen(n.levelComplete, {overlay, stage1}));
  screens.addScreen(new FixedScreen(n.levelSelect, {n.levelSelect}));
  // The options screen opens the optionsHome page; no page is called options.
  screens.addScreen(new FixedScreen(n.options, {n.optionsHome}));
  screens.addScreen(new FixedScreen(n.savedScores, {n.savedScores}));
}

} // namespace screen
