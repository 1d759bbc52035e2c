/*
 * Looks a texture up by name in the current database's texture manager, giving null when there is
 * no database or manager.
 */
#include "tumblix/engine/media/GameTexture.h"

#include "file/Database.h"
#include "texture/TextureManager.h"

Texture *gameTexture(Symbol name) {
  const Database *database = Database::current();
  TextureManager *textures = database ? TextureManager::of(*database) : nullptr;
  return textures ? textures->getTexture(name) : nullptr;
}
