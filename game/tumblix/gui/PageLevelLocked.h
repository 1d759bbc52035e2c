#pragma once
// The message over the level select page when Play is pressed on a level
// not yet unlocked. Modal.

#include "tumblix/gui/PageMessageCard.h"

namespace GUI {

class PageLevelLocked : public PageMessageCard {
public:
  PageLevelLocked();
};

} // namespace GUI
