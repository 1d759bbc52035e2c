/*
 * Registers the sound side of CorvaneDatabase: how the audio-library manager is made and loaded,
 * how a Library is found, and the player GUI pages use for their sounds.
 */
#include "framework/SoundAssets.h"

#include "audio/Player.h"
#include "audio/SoundscapeManager.h"
#include "error/OutOfMemory.h"
#include "framework/CorvaneDatabase.h"
#include "framework/MediaTargets.h"
#include "gui/PageSound.h"

namespace {

AssetManager *makeSounds(CorvaneDatabase &database) { return new SoundAssets(&database); }

audio::Library *libraryOf(Database &database, bool make) {
  auto *assets = static_cast<CorvaneDatabase *>(database.assetDatabase());
  if (!assets)
    return nullptr;
  // Asking to make goes through audioLibrary(), which can create the manager. Otherwise only an
  // existing manager of type SoundAssets counts, and anything else gives null.
  if (make)
    return &assets->audioLibrary();
  auto *made = dynamic_cast<SoundAssets *>(assets->existingManager(CorvaneDatabase::AUDIO_LIBRARY));
  return made ? &made->library() : nullptr;
}

// Pages play their transition sounds at once, from the current database;
// soundscape widgets choose among the playing soundscapes.
class PageSounds : public GUI::PageSoundPlayer {
public:
  void playSound(Symbol sound) override {
    Database *database = Database::current();
    // Without a current database or a player, the sound is dropped.
    if (database && audio::Player::exists())
      audio::Player::instance().playSound(*database, sound, 0);
  }
  void selectSoundscape(Symbol name) override {
    if (audio::SoundscapeManager::exists())
      audio::SoundscapeManager::instance().select(name);
  }
};

} // namespace

void installSoundAssets() {
  // Static, so the pointer given to the GUI stays valid for the whole run.
  static PageSounds pageSounds;
  GUI::setPageSoundPlayer(&pageSounds);
  CorvaneDatabase::setManagerMaker(CorvaneDatabase::AUDIO_LIBRARY, makeSounds);
  CorvaneDatabase::setKindLoader(CorvaneDatabase::AUDIO_LIBRARY, loadSoundBankOf);
  audio::Library::setFinder(libraryOf);
}

bool loadSoundBankOf(CorvaneDatabase &database) {
  // Without an initialised player nothing is loaded, and false says so.
  if (!audio::Player::exists() || !audio::Player::instance().isInitialized())
    return false;
  // The bank sits under the database folder, at the path for the current media target.
  const String path = database.path() + L"/" + media::soundBankPath(media::currentTarget());
  error::loadingFile(path, [&] { database.audioLibrary().loadSoundBank(path); });
  return true;
}

audio::Library &CorvaneDatabase::audioLibrary() {
  return adapterOf<SoundAssets>(AUDIO_LIBRARY).library();
}
