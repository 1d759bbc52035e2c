/*
 * Both functions return null without a current database. The manager is looked up on every call,
 * never kept.
 */
#include "tumblix/engine/media/GameTexture.h"

#include "file/Database.h"
#include "texture/TextureManager.h"

TextureManager *gameTextures() {
  const Database *database = Database::current();
  return database ? TextureManager::of(*database) : nullptr;
}

Texture *gameTexture(Symbol name) {
  TextureManager *textures = gameTextures();
  return textures ? textures->getTexture(name) : nullptr;
}
