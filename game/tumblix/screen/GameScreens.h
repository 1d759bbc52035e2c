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

} // namespace screen
