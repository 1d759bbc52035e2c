/*
 * A message card with fixed words and an OK button named "ok".
 */
#include "tumblix/gui/PageLevelLocked.h"

#include "tumblix/gui/PageKit.h"

namespace GUI {

PageLevelLocked::PageLevelLocked()
    : PageMessageCard(pageNames().pages.levelLocked,
                      String(L"You have not yet unlocked this level!"), Symbol::intern(L"ok")) {}

} // namespace GUI
