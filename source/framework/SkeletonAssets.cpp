/*
 * Registers skeleton assets with CorvaneDatabase: how the manager is made, how skeletons load, how
 * a SkeletonStore is found, and the animation event touchers. A toucher loads ahead what an event
 * names: a sound's chunk, or a particle system's definition. Each toucher falls back to the
 * current database when given none.
 */
#include "framework/SkeletonAssets.h"

#include "animation/SkeletonEvent.h"
#include "audio/Library.h"
#include "audio/SoundBuffer.h"
#include "error/OutOfMemory.h"
#include "framework/CorvaneDatabase.h"
#include "particle/ParticleSystemFactory.h"

namespace {

AssetManager *makeSkeletons(CorvaneDatabase &database) { return new SkeletonAssets(&database); }

SkeletonStore *storeOf(const Database &database) {
  auto *assets = const_cast<Database &>(database).assetDatabase();
  return assets ? &static_cast<CorvaneDatabase *>(assets)->skeletonStore() : nullptr;
}

Database *orCurrent(Database *database) { return database ? database : Database::current(); }

// A sound the library does not hold is left alone.
void touchSound(Database *database, Symbol name) {
  database = orCurrent(database);
  // The false asks only for a library that already exists, so touching never creates one.
  audio::Library *library = database ? audio::Library::of(*database, false) : nullptr;
  if (audio::SoundBuffer *sound = library ? library->lookup(name) : nullptr)
    sound->loadChunk();
}

// The factory reports a name it does not hold.
void touchParticleSystem(Database *database, Symbol name) {
  database = orCurrent(database);
  if (ParticleSystemFactory *factory = database ? ParticleSystemFactory::of(*database) : nullptr)
    factory->definition(name);
}

} // namespace

SkeletonAssets::SkeletonAssets(CorvaneDatabase *database) : m_store(database) {
  // The form is read from the database at construction; loadSkeletonsOf reads the same flag, so
  // the store's form and the loaded path agree.
  m_store.setOneFileForm(database->loadMonolithicSkeletonFile());
}

void installSkeletonAssets() {
  CorvaneDatabase::setManagerMaker(CorvaneDatabase::SKELETONS, makeSkeletons);
  CorvaneDatabase::setKindLoader(CorvaneDatabase::SKELETONS, loadSkeletonsOf);
  SkeletonStore::setFinder(storeOf);
  animation::EventTouchers touchers;
  touchers.sound = touchSound;
  touchers.particleSystem = touchParticleSystem;
  animation::setEventTouchers(touchers);
}

bool loadSkeletonsOf(CorvaneDatabase &database) {
  SkeletonStore &store = database.skeletonStore();
  const bool oneFile = database.loadMonolithicSkeletonFile();
  // The load runs under the path of the file it starts from: the one file, or the index.
  error::loadingFile(oneFile ? store.oneFilePath() : store.indexPath(),
                     [&] { store.load(oneFile); });
  // Always true, unlike the sound loader, which can decline.
  return true;
}

SkeletonStore &CorvaneDatabase::skeletonStore() {
  return adapterOf<SkeletonAssets>(SKELETONS).store();
}
