/*
 * Plays the intro. The constructor centres the "loadingToTitle" skeleton and scales it to cover
 * the window. Each entry rewinds the animation and clears the four fired flags. Each update while
 * active fires, once each, the three saucer sounds and last the hand-over to home: it restarts the
 * home title, switches to the home screen and plays "intro". The exit unloads the intro's textures
 * from the game texture manager. An intro restored while active enters again.
 */
#include "tumblix/gui/PageHomeIntro.h"

#include "gui/PageFactory.h"
#include "gui/PageSound.h"
#include "gui/SkeletonWidget.h"
#include "gui/WidgetMakers.h"
#include "screen/ScreenRegistry.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "tumblix/engine/media/GameTexture.h"
#include "tumblix/gui/PageHome.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

#include <algorithm>

namespace GUI {

PageHomeIntro::PageHomeIntro() {
  const PageNames &n = pageNames();
  setName(n.pages.homeIntro);
  setLayerName(n.layers.foreground);

  // Drawn for a 320 x 480 screen; it covers any other.
  const math::Vector2 size = video::Window::screenSize();
  const math::Vector2 centre = video::Window::screenCenter();
  m_intro = addSkeleton(this, centre.x, centre.y, SYM(L"loadingToTitle"), true);
  // The larger ratio is taken so the window is covered. On a 640 x 1136 screen, max(2, 2.37) =
  // 2.37: the height fills and the width runs over.
  const float scale = std::max(size.x / 320.0f, size.y / 480.0f);
  m_intro->setScale(math::Vector2(scale, scale));
}

void PageHomeIntro::afterEnter() {
  m_intro->setAnimationTime(0.0f);
  std::fill(m_fired, m_fired + 4, false);
}

void PageHomeIntro::update(float dt) {
  Page::update(dt);
  if (state() != ACTIVE)
    return;
  const double t = stateTime();
  static const Symbol sounds[3] = {SYM(L"flyingSaucerFast"), SYM(L"flyingSaucerFastRightLeft"),
                                   SYM(L"flyingSaucer")};
  static const float times[4] = {SAUCER_FAST_TIME, SAUCER_RIGHT_LEFT_TIME, SAUCER_TIME, HOME_TIME};
  for (int i = 0; i < 4; ++i) {
    if (m_fired[i] || t < times[i])
      continue;
    m_fired[i] = true;
    if (i < 3) {
      playSound(sounds[i]);
      continue;
    }
    // The home page is looked up by name. If it is not a PageHome its title is not restarted, but
    // the screen switch still happens.
    if (auto *home = dynamic_cast<PageHome *>(PageFactory::page(pageNames().pages.home)))
      home->restartTitle();
    screen::ScreenRegistry::instance().switchScreen(screen::screenNames().home);
    playSound(SYM(L"intro"));
  }
}

void PageHomeIntro::onExit() {
  Page::onExit();
  static const Symbol textures[8] = {SYM(L"loadingBlockBlue"),
                                     SYM(L"loadingBlockGreen"),
                                     SYM(L"loadingBlockMagenta"),
                                     SYM(L"loadingBlockOrange"),
                                     SYM(L"loadingBlockRed"),
                                     SYM(L"loadingBlockTeal"),
                                     SYM(L"ulvLogo"),
                                     SYM(L"mainGlowSquare")};
  TextureManager *manager = gameTextures();
  if (!manager)
    return;
  for (Symbol name : textures)
    if (Texture *texture = manager->find(name))
      texture->unload();
}

void PageHomeIntro::deserialize(file::ByteProducer &in) {
  Page::deserialize(in);
  if (state() == ACTIVE) {
    // The page is dropped to inactive first, so that enter() starts the entry over from the
    // beginning.
    setState(INACTIVE);
    enter();
  }
}

} // namespace GUI
