/*
 * Fills the window with one solid, very dark purple box on the background layer.
 */
#include "tumblix/gui/PageHomeBackground.h"

#include "gui/WidgetMakers.h"
#include "tumblix/gui/PageKit.h"

namespace GUI {

PageHomeBackground::PageHomeBackground() {
  const PageNames &n = pageNames();
  setName(n.pages.homeBackground);
  setLayerName(n.layers.background);
  addScreenBox(this, math::Color(0.09803922f, 0.0f, 0.08627451f, 1.0f));
}

} // namespace GUI
