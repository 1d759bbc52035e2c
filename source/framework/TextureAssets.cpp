/*
 * Registers texture handling with the asset database. installTextureAssets gives CorvaneDatabase a
 * maker for its TEXTURES manager and a loader for that kind, gives TextureManager a finder that
 * reaches a database's manager through its asset database, and installs the texture answers. The
 * loader fills the manager from one file chosen by the current media target.
 * existingTextureManager asks only for a manager already made, while
 * CorvaneDatabase::textureManager goes through adapterOf.
 */
#include "framework/TextureAssets.h"

#include "error/OutOfMemory.h"
#include "framework/CorvaneDatabase.h"
#include "framework/MediaTargets.h"
#include "texture/TextureAnswers.h"

namespace {

AssetManager *makeTextures(CorvaneDatabase &database) { return new TextureAssets(&database); }

TextureManager *managerOf(const Database &database) {
  // assetDatabase is called on a non-const Database, hence the cast; a database with no asset
  // database gives null.
  auto *assets = const_cast<Database &>(database).assetDatabase();
  return assets ? &static_cast<CorvaneDatabase *>(assets)->textureManager() : nullptr;
}

} // namespace

void installTextureAssets() {
  CorvaneDatabase::setManagerMaker(CorvaneDatabase::TEXTURES, makeTextures);
  CorvaneDatabase::setKindLoader(CorvaneDatabase::TEXTURES, loadTextureFile);
  TextureManager::setFinder(managerOf);
  installTextureAnswers();
}

bool loadTextureFile(CorvaneDatabase &database) {
  // The path is the database's directory, a slash, then the current target's texture file path;
  // error::loadingFile runs the load with that path, and the function returns true in every case.
  const String path = database.path() + L"/" + media::textureFilePath(media::currentTarget());
  error::loadingFile(path, [&] { database.textureManager().loadMonolith(path); });
  return true;
}

TextureManager *existingTextureManager(Database &database) {
  Database *assets = database.assetDatabase();
  if (!assets)
    return nullptr;
  // Asks existingManager rather than adapterOf; null when it gives nothing of the TextureAssets
  // kind.
  auto *made = dynamic_cast<TextureAssets *>(
      static_cast<CorvaneDatabase *>(assets)->existingManager(CorvaneDatabase::TEXTURES));
  return made ? &made->textures() : nullptr;
}

TextureManager &CorvaneDatabase::textureManager() {
  return adapterOf<TextureAssets>(TEXTURES).textures();
}
