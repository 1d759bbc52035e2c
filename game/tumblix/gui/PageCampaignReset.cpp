/*
 * A message card named campaignReset that shows the reset notice and is given an empty symbol;
 * everything else comes from PageMessageCard.
 */
#include "tumblix/gui/PageCampaignReset.h"

#include "tumblix/gui/PageKit.h"

namespace GUI {

PageCampaignReset::PageCampaignReset()
    : PageMessageCard(pageNames().pages.campaignReset, String(L"Your game has been reset."),
                      Symbol()) {}

} // namespace GUI
