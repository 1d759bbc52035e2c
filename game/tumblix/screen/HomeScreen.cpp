/*
 * Builds the home screen from the shared names, allowing the intro page, and when leaving it for
 * any screen unloads the titleSplat texture, if a texture manager exists and holds it.
 */
#include "tumblix/screen/HomeScreen.h"

#include "tumblix/engine/media/GameTexture.h"
#include "tumblix/screen/GameScreens.h"

#include "texture/Texture.h"
#include "texture/TextureManager.h"

namespace screen {

HomeScreen::HomeScreen()
    : FixedScreen(screenNames().home, {screenNames().homeBackground, screenNames().home},
                  {screenNames().homeIntro}) {}

void HomeScreen::leave(Symbol) {
  static const Symbol titleSplat = Symbol::intern(L"titleSplat");
  TextureManager *textures = gameTextures();
  if (Texture *texture = textures ? textures->find(titleSplat) : nullptr)
    texture->unload();
}

} // namespace screen
