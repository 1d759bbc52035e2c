#include "tumblix/gui/GameFrontEnd.h"

#include "gui/PageFactory.h"
#include "screen/ScreenRegistry.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/media/GameTexture.h"
#include "tumblix/gui/DrawingWarmUp.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/PageHome.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/PageLevelNotStarted.h"
#include "tumblix/scores/Globe.h"
#include "tumblix/scores/Server.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Canvas.h"

GameFrontEnd *GameFrontEnd::instance() { return dynamic_cast<GameFrontEnd *>(installed()); }

GameProfile &GameFrontEnd::profile() { return UserProfile::instance(); }

bool GameFrontEnd::hasProfile() const { return UserProfile::exists(); }

void GameFrontEnd::createMenuPages() { GUI::createMenuPages(); }

void GameFrontEnd::trashMenuPages() { GUI::trashMenuPages(); }

bool GameFrontEnd::isGamePage(Symbol name) const {
  return GUI::menuPageList().indexOf(name) >= 0 || GUI::gamePageList().indexOf(name) >= 0;
}

bool GameFrontEnd::entersOver(Symbol page, Symbol screen) const {
  return screen::entersOver(page, screen);
}

void GameFrontEnd::createGamePages() { GUI::createGamePages(); }

void GameFrontEnd::trashGamePages() { GUI::trashGamePages(); }

void GameFrontEnd::registerScreens() { screen::registerGameScreens(); }

// A start chosen from inside play leaves the player there, the card over
// the page it was chosen on. Else the level was chosen on the level list
// only in single-level play; the campaign's levels (and a mode not chosen
// yet) start from the home menu's way in.
void GameFrontEnd::levelNotStarted(const LevelRefusal &refusal) {
  const Engine *engine = Engine::instance();
  const screen::ScreenNames &s = screen::screenNames();
  const bool fromList = engine && engine->mode() == Engine::SINGLE_LEVEL;
  // A reset refused leaves the player on the options, where it was chosen.
  if (!refusal.fromPlay && !refusal.reset)
    screen::ScreenRegistry::instance().switchScreen(fromList ? s.levelSelect : s.home);
  if (auto *card = dynamic_cast<GUI::PageLevelNotStarted *>(
          GUI::PageFactory::page(GUI::pageNames().pages.levelNotStarted)))
    card->tell(refusal);
}

void GameFrontEnd::skipTitleStart() {
  if (auto *home =
          dynamic_cast<GUI::PageHome *>(GUI::PageFactory::page(GUI::pageNames().pages.home)))
    home->skipTitleStart();
}

void GameFrontEnd::requestServerAddress() { Server::requestAddressLookup(); }

// The level previews are large (each of forty levels drawn in detail): read
// at first use, the loading page's first frame would wait for them. The
// renderer learns every way the game draws (see DrawingWarmUp.h).
void GameFrontEnd::prepareDrawing() {
  video::Globe::instance();
  if (TextureManager *textures = gameTextures())
    for (uint32_t level : {0u, 40u})
      textures->getTexture(Engine::levelPreviewRect(level).texture)->load();
  if (video::Canvas *canvas = video::Canvas::instance())
    GUI::warmUpDrawing(*canvas);
  m_drawingPrepared = true;
}

void GameFrontEnd::update(float dt) {
  m_tester.update(dt);
  Server::update();
  m_coords.update(dt);
}

void GameFrontEnd::windowResized() {
  if (video::Globe::exists())
    video::Globe::instance().resetZoom();
  // The new window's renderer holds no texture and knows no way of drawing.
  if (m_drawingPrepared)
    prepareDrawing();
}

void GameFrontEnd::end() {
  m_tester.runEnded();
  UserProfile::destroy();
  video::Globe::destroy();
  Server::destroyAddrInfoThread();
  Server::deleteAddrInfo();
  m_coords.unregister();
}
