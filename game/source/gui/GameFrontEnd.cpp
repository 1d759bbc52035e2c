/*
 * Connects the front end's hooks to this game's profile, page sets, screens, score server and
 * globe. update() advances the tester, polls the server and updates the coordinates every frame.
 * end() tears down in a fixed order: profile, globe, the address thread, then the address info,
 * and finally the coordinates.
 */
#include "tumblix/gui/GameFrontEnd.h"

#include "gui/PageFactory.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/PageHome.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/scores/Globe.h"
#include "tumblix/scores/Server.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"

// Null when nothing is installed or the installed front end is not a GameFrontEnd.
GameFrontEnd *GameFrontEnd::instance() { return dynamic_cast<GameFrontEnd *>(installed()); }

GameProfile &GameFrontEnd::profile() { return UserProfile::instance(); }

bool GameFrontEnd::hasProfile() const { return UserProfile::exists(); }

void GameFrontEnd::createMenuPages() { GUI::createMenuPages(); }

void GameFrontEnd::trashMenuPages() { GUI::trashMenuPages(); }

void GameFrontEnd::createGamePages() { GUI::createGamePages(); }

void GameFrontEnd::trashGamePages() { GUI::trashGamePages(); }

void GameFrontEnd::registerScreens() { screen::registerGameScreens(); }

void GameFrontEnd::skipTitleStart() {
  if (auto *home =
          dynamic_cast<GUI::PageHome *>(GUI::PageFactory::page(GUI::pageNames().pages.home)))
    home->skipTitleStart();
}

void GameFrontEnd::requestServerAddress() { Server::requestAddressLookup(); }

// Only instance() is called here, and the object it returns is not kept.
void GameFrontEnd::createGlobe() { video::Globe::instance(); }

void GameFrontEnd::update(float dt) {
  m_tester.update(dt);
  Server::update();
  m_coords.update(dt);
}

void GameFrontEnd::windowResized() {
  // exists() is checked first, so a resize with no globe never asks for one.
  if (video::Globe::exists())
    video::Globe::instance().resetZoom();
}

void GameFrontEnd::end() {
  UserProfile::destroy();
  video::Globe::destroy();
  // The address thread is stopped before the address info is deleted.
  Server::destroyAddrInfoThread();
  Server::deleteAddrInfo();
  m_coords.unregister();
}
