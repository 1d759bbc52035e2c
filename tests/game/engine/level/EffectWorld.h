/*
 * Sets up a particle world for one test and tears it down again. Construction remembers the
 * current database's name, then registers its own database and makes it current. It points a
 * process-wide factory slot at its member factory and installs a finder that returns that slot for
 * any database. The destructor clears the finder and the slot, unregisters the database and
 * restores the remembered name. Copying is deleted because the registration and the slot hold this
 * object's addresses.
 */
#pragma once
// A current database whose particle factory holds "glow": one emitter that
// never stops, so an effect of it lasts exactly its lifespan.

#include "billboard/Billboard3D.h"
#include "file/Database.h"
#include "particle/EmitterDefinition.h"
#include "particle/ParticleSystemDefinition.h"
#include "particle/ParticleSystemFactory.h"
#include "particle/SpoutPoint.h"

class EffectWorld {
public:
  EffectWorld() : m_previous(Database::currentName()) {
    Database::registerDatabase(&m_database);
    Database::setCurrent(m_database.name());
    theFactory() = &m_factory;
    // The lambda ignores which database is asked about and reads the static slot, so it needs no
    // capture of this object.
    ParticleSystemFactory::setFinder([](const Database &) { return theFactory(); });
    auto *glow = new ParticleSystemDefinition(SYM(L"glow"));
    auto *emitter = new EmitterDefinition;
    emitter->billboard = new Billboard3D;
    emitter->spout = new SpoutPoint;
    glow->emitters.push(emitter);
    m_factory.add(glow);
  }
  ~EffectWorld() {
    ParticleSystemFactory::setFinder(nullptr);
    theFactory() = nullptr;
    Database::unregisterDatabase(&m_database);
    Database::setCurrent(m_previous);
  }
  EffectWorld(const EffectWorld &) = delete;
  EffectWorld &operator=(const EffectWorld &) = delete;

private:
  // A function-local static shared by every EffectWorld, so a second live instance would overwrite
  // it and the first one's destructor would reset it to null.
  static ParticleSystemFactory *&theFactory() {
    static ParticleSystemFactory *factory = nullptr;
    return factory;
  }

  Symbol m_previous;
  Database m_database{SYM(L"effectWorld"), String(L".")};
  // Members are built in declaration order, so the database exists before the factory is handed
  // its address.
  ParticleSystemFactory m_factory{&m_database};
};
