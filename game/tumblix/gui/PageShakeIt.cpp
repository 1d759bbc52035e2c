/*
 * Builds the shake prompt page on the foreground layer at the screen centre with its skeleton
 * playing, and rewinds that skeleton each time the page is entered.
 */
#include "tumblix/gui/PageShakeIt.h"

#include "gui/SkeletonWidget.h"
#include "gui/WidgetMakers.h"
#include "tumblix/gui/PageKit.h"
#include "video/Window.h"

namespace GUI {

PageShakeIt::PageShakeIt() {
  const PageNames &n = pageNames();
  setName(n.pages.shakeIt);
  setLayerName(n.layers.foreground);
  setPosition(video::Window::screenCenter());
  m_prompt = addSkeleton(this, 0.0f, 0.0f, SYM(L"shakeIt"), true);
}

void PageShakeIt::afterEnter() { m_prompt->setAnimationTime(0.0f); }

} // namespace GUI
