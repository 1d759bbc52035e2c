#pragma once
// The game's thirteen screens, registered in one step of the application's
// start-up, and the names they go by.

#include "xstring/Symbol.h"

namespace screen {

// The screen names, interned once on first use. "homeBackground" and
// "optionsHome" are only page names in the screens' lists.
struct ScreenNames {
  Symbol blank, calibration, campaignComplete, campaignScores, campaignStart, game, help, home,
      homeBackground, homeIntro, levelComplete, levelSelect, options, optionsHome, savedScores;
};
const ScreenNames &screenNames();

// Clears the registry (no screen is current after it), then registers the
// screens in their fixed order: blank, calibration, campaignComplete,
// campaignStart, campaignScores, game, help, home, homeIntro, levelComplete,
// levelSelect, options, savedScores.
void registerGameScreens();

// Whether the game enters the page while the screen is current, though the
// screen neither opens nor allows it: the cards the engine and the level
// raise over play (the tutorial, the level's title, the shake prompt, the
// bonus and extra-ball notices, the level's result, the pause card and,
// through the pause card, the tester options), the notices the level list
// and the score pages raise (a locked level, the level loading, the
// question on posting scores), the campaign's reset questions over the
// options, and the fade over any resumed game. A switch of screens closes
// every page the new screen neither opens nor allows, so these, with the
// screen's own two lists, are every page that can show over it.
bool entersOver(Symbol page, Symbol screen);

} // namespace screen
