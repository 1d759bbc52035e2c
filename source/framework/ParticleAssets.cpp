/*
 * Registers how a CorvaneDatabase makes its particle-system manager, and how a
 * ParticleSystemFactory is found from any Database through its asset database.
 */
#include "framework/ParticleAssets.h"

#include "framework/CorvaneDatabase.h"

namespace {

AssetManager *makeParticleSystems(CorvaneDatabase &database) {
  return new ParticleAssets(&database);
}

ParticleSystemFactory *factoryOf(const Database &database) {
  auto *assets = const_cast<Database &>(database).assetDatabase();
  // A database with no asset database has no factory and gives null.
  return assets ? &static_cast<CorvaneDatabase *>(assets)->particleSystemFactory() : nullptr;
}

} // namespace

void installParticleAssets() {
  CorvaneDatabase::setManagerMaker(CorvaneDatabase::PARTICLE_SYSTEMS, makeParticleSystems);
  ParticleSystemFactory::setFinder(factoryOf);
}

ParticleSystemFactory &CorvaneDatabase::particleSystemFactory() {
  return adapterOf<ParticleAssets>(PARTICLE_SYSTEMS).factory();
}
