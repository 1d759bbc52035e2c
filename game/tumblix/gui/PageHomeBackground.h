#pragma once
// The very dark purple that fills the window under the intro and the home
// menu. It stays up from the intro to the menu.

#include "gui/Page.h"

namespace GUI {

class PageHomeBackground : public Page {
public:
  PageHomeBackground();
};

} // namespace GUI
