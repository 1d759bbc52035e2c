/*
 * Builds the help page of the help screen. It draws the options background and the "pageHelp"
 * skeleton, centred and scaled to fit the window. Above it sit the help logo and the small logo,
 * and below it a Menu button whose clicks come back to clicked, which switches to the home screen.
 */
#include "tumblix/gui/PageHelp.h"

#include "gui/FitScale.h"
#include "gui/SkeletonWidget.h"
#include "gui/WidgetMakers.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/OptionsLooks.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/ScorePageParts.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

namespace GUI {

namespace {
// The smaller ratio, never above 1.
constexpr int FIT_NO_LARGER = 2;
} // namespace

PageHelp::PageHelp() {
  const PageNames &n = pageNames();
  setName(n.pages.help);
  setLayerName(n.layers.background);
  setOptionsTransitions(this);

  const math::Vector2 size = video::Window::screenSize();
  const math::Vector2 centre = video::Window::screenCenter();
  const float h = size.y, cx = centre.x;

  addOptionsBackground(this);
  static const Symbol helpName = Symbol::intern(L"pageHelp");
  m_help = addSkeleton(this, centre.x, centre.y, helpName, false);
  const math::Rectangle bounds = m_help->localRectangle();
  // The skeleton is fitted to the full width and to the height less 150, the room kept for the
  // title and the Menu button. For example, a 400 x 600 skeleton on a 320 x 480 screen gets
  // min(320/400, 330/600) = 0.55. A skeleton smaller than that space stays at 1.
  const float scale = fitScale(math::Vector2(bounds.width, bounds.height),
                               math::Vector2(size.x, h - 150.0f), FIT_NO_LARGER);
  m_help->setScale(math::Vector2(scale, scale));
  static const Symbol logo = Symbol::intern(L"textLogoHelp");
  addImage(this, cx + 60.0f, h - 55.0f, logo);
  addSmallLogo(this, cx, h - 30.0f, 1.0f);
  m_menu = addOptionsMenuButton(this, this, cx, 50.0f);
}

void PageHelp::clicked(Button *button) {
  if (button == m_menu)
    screen::ScreenRegistry::instance().switchScreen(screen::screenNames().home);
}

} // namespace GUI
