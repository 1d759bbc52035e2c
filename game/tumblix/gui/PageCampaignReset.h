#pragma once
// The confirmation that the game was reset, over the options. Modal.

#include "tumblix/gui/PageMessageCard.h"

namespace GUI {

class PageCampaignReset : public PageMessageCard {
public:
  PageCampaignReset();
};

} // namespace GUI
