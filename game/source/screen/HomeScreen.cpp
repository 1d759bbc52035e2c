/*
 * Shows the home background and home pages, with the intro screen in its third list. On leaving,
 * it unloads the titleSplat texture if the current database's texture manager finds one.
 */
#include "tumblix/screen/HomeScreen.h"

#include "tumblix/screen/GameScreens.h"

#include "file/Database.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"

namespace screen {

HomeScreen::HomeScreen()
    : FixedScreen(screenNames().home, {screenNames().homeBackground, screenNames().home},
                  {screenNames().homeIntro}) {}

void HomeScreen::leave(Symbol) {
  static const Symbol titleSplat = Symbol::intern(L"titleSplat");
  Database *database = Database::current();
  TextureManager *textures = database ? TextureManager::of(*database) : nullptr;
  if (Texture *texture = textures ? textures->find(titleSplat) : nullptr)
    texture->unload();
}

} // namespace screen
