/*
 * Keeps the particle system definitions of one database by name and loads them from a text data
 * file or a binary stream. It finds the factory of a database through a finder function set from
 * outside. A name that is not found gets an empty placeholder, which stays in the map so later
 * lookups return it. Replaced or removed definitions move to a retired list instead of being
 * deleted, so pointers to them stay valid until clear. Each load clears first.
 */
#include "particle/ParticleSystemFactory.h"

#include "error/Report.h"
#include "file/ByteProducer.h"
#include "file/Database.h"
#include "math/KeyRead.h"
#include "particle/ParticleKeys.h"
#include "particle/ParticleSystemDefinition.h"
#include "quip/FrameworkManager.h"
#include "quip/ReadContext.h"
#include "quip/ScriptManagerRegistry.h"
#include "quip/Token.h"

namespace {
// Until setFinder is called, of and current return null.
ParticleSystemFactory::Finder g_finder = nullptr;
}

void ParticleSystemFactory::setFinder(Finder finder) { g_finder = finder; }

ParticleSystemFactory *ParticleSystemFactory::of(const Database &database) {
  return g_finder ? g_finder(database) : nullptr;
}

ParticleSystemFactory *ParticleSystemFactory::current() {
  Database *database = Database::current();
  return database ? of(*database) : nullptr;
}

ParticleSystemDefinition *ParticleSystemFactory::definition(Symbol name) {
  if (ParticleSystemDefinition **found = m_definitions.lookup(name))
    return *found;
  // Said once, under the file and the definition that asked for it.
  if (reportMissing)
    framework::reportError(math::inScopes(
        String(L"ParticleSystem ") + quip::shownName(name.text()) + L" not found in database " +
        (m_database ? m_database->name().text() : L"") + L".  Using placeholder."));
  auto *placeholder = new ParticleSystemDefinition(name);
  m_definitions.put(name, placeholder);
  return placeholder;
}

void ParticleSystemFactory::retire(ParticleSystemDefinition *definition) {
  m_retired.push(definition);
}

void ParticleSystemFactory::add(ParticleSystemDefinition *definition) {
  // Adding the same object again retires nothing; a different object under the name is retired and
  // replaced in place.
  if (ParticleSystemDefinition **found = m_definitions.lookup(definition->name)) {
    if (*found != definition)
      retire(*found);
    *found = definition;
    return;
  }
  m_definitions.put(definition->name, definition);
}

void ParticleSystemFactory::removeDefinition(Symbol name) {
  ParticleSystemDefinition **found = m_definitions.lookup(name);
  if (!found)
    return;
  retire(*found);
  m_definitions.remove(name);
}

container::Vector<Symbol> ParticleSystemFactory::findNames(const String &filter) const {
  container::Vector<Symbol> names = m_definitions.keys();
  filterSymbols(names, filter);
  sortSymbols(names);
  return names;
}

void ParticleSystemFactory::clear() {
  m_definitions.deleteValues();
  for (ParticleSystemDefinition *definition : m_retired)
    delete definition;
  m_retired.clear();
}

void ParticleSystemFactory::loadSource(const String &path) {
  // Clearing first means a file that yields no array leaves the factory empty.
  clear();
  quip::Token result = quip::evaluateDataArray(m_database, path, L"array of particle systems",
                                               L"the particle effects it defines do not show");
  if (result.isArray())
    loadArray(result.array());
  else
    framework::reportError(String(L"ParticleSystems: no array in ") + path);
}

void ParticleSystemFactory::loadArray(const quip::Array &definitions) {
  for (uint32_t i = 0; i < definitions.count(); ++i) {
    if (!definitions[i].isDictionary()) {
      math::warnRead(String::format(L"element %u is not a dictionary: ", i) +
                     definitions[i].toReportString() + L"; not read");
      continue;
    }
    const quip::Dictionary &d = definitions[i].dictionary();
    const String label = math::definitionName(d, particleKeys().name, i);
    quip::ReadContext definitionScope(label);
    auto *definition = new ParticleSystemDefinition;
    definition->read(m_database, d);
    if (definition->name.isEmpty())
      math::warnRead(L"a particle system without a \"name\"; kept under the empty name");
    // A later definition under a name already seen replaces the earlier one, which is retired.
    add(definition);
  }
}

bool ParticleSystemFactory::loadBinary(file::ByteProducer &in) {
  clear();
  while (in.bytesRemaining() > 0) {
    auto *definition = new ParticleSystemDefinition;
    // A broken record is deleted and ends the load; definitions added before it stay.
    if (!definition->readBinary(in, m_database)) {
      delete definition;
      framework::reportError(L"ParticleSystems: the binary file ends in a broken record");
      return false;
    }
    add(definition);
  }
  return true;
}
