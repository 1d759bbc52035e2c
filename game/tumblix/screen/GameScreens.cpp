#include "tumblix/screen/GameScreens.h"

#include "screen/ScreenRegistry.h"
#include "tumblix/screen/FixedScreen.h"
#include "tumblix/screen/HomeScreen.h"

namespace screen {

const ScreenNames &screenNames() {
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

void registerGameScreens() {
  const ScreenNames &n = screenNames();
  ScreenRegistry &screens = ScreenRegistry::instance();
  screens.clear();
  screens.addScreen(new FixedScreen(n.blank, {}));
  screens.addScreen(new FixedScreen(n.calibration, {n.calibration}));
  screens.addScreen(new FixedScreen(n.campaignComplete, {n.campaignComplete}));
  screens.addScreen(new FixedScreen(n.campaignStart, {n.campaignStart}));
  screens.addScreen(new FixedScreen(n.campaignScores, {n.campaignScores}));
  screens.addScreen(new FixedScreen(n.game, {n.game}));
  screens.addScreen(new FixedScreen(n.help, {n.help}));
  screens.addScreen(new HomeScreen);
  screens.addScreen(new FixedScreen(n.homeIntro, {n.homeBackground, n.homeIntro}));
  static const Symbol overlay = Symbol::intern(L"levelCompleteOverlay");
  static const Symbol stage1 = Symbol::intern(L"levelCompleteStage1");
  screens.addScreen(new FixedScreen(n.levelComplete, {overlay, stage1}));
  screens.addScreen(new FixedScreen(n.levelSelect, {n.levelSelect}));
  screens.addScreen(new FixedScreen(n.options, {n.optionsHome}));
  screens.addScreen(new FixedScreen(n.savedScores, {n.savedScores}));
}

} // namespace screen
