/*
 * Loads drop definitions from data files into a table keyed by name. loadSource evaluates a file
 * into an array, and loadArray reads each dictionary in it into a DropDefinition. Entries that are
 * not dictionaries, or have no name, are skipped with a warning. A replaced or removed definition
 * is kept in m_retired rather than deleted, so drops that still point at it stay valid until
 * clear.
 */
#include "particle/DropFactory.h"

#include "error/Report.h"
#include "math/KeyRead.h"
#include "particle/DropDefinition.h"
#include "quip/FrameworkManager.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

namespace {
// Stays null until setFinder is called, and until then of returns null.
DropFactory::Finder g_finder = nullptr;
}

void DropFactory::setFinder(Finder finder) { g_finder = finder; }

DropFactory *DropFactory::of(const Database &database) {
  return g_finder ? g_finder(database) : nullptr;
}

void DropFactory::loadSource(const String &path) {
  quip::Token result = quip::evaluateDataArray(m_database, path, L"array of drops",
                                               L"the drops it defines do not show");
  if (result.isArray())
    loadArray(result.array());
  else
    framework::reportWarning(__FILE__, __LINE__, "loadSource",
                             String(L"Drops: no array in ") + path);
}

void DropFactory::loadArray(const quip::Array &definitions) {
  static const Symbol nameKey = Symbol::intern(L"name");
  for (uint32_t i = 0; i < definitions.count(); ++i) {
    if (!definitions[i].isDictionary()) {
      math::warnRead(String::format(L"Drops: element %u, an element that is not a dictionary is "
                                    L"skipped: ",
                                    i) +
                     definitions[i].toReportString());
      continue;
    }
    const quip::Dictionary &d = definitions[i].dictionary();
    // Gives warnings raised while reading this entry a label: its name, or else its index.
    const String label = math::definitionName(d, nameKey, i);
    quip::ReadContext definitionScope(label);
    auto *definition = new DropDefinition;
    definition->read(m_database, d);
    if (definition->name.isEmpty()) {
      math::warnRead(L"Drops: a definition without a name is skipped.");
      delete definition;
      continue;
    }
    add(definition);
  }
}

DropDefinition *DropFactory::find(Symbol name) const {
  DropDefinition *const *found = m_definitions.lookup(name);
  return found ? *found : nullptr;
}

void DropFactory::add(DropDefinition *definition) {
  // A duplicate name replaces the old definition, which is moved to m_retired. Adding the same
  // pointer again changes nothing.
  if (DropDefinition **found = m_definitions.lookup(definition->name)) {
    if (*found != definition)
      m_retired.push(*found);
    *found = definition;
    return;
  }
  m_definitions.put(definition->name, definition);
}

void DropFactory::remove(Symbol name) {
  DropDefinition **found = m_definitions.lookup(name);
  if (!found)
    return;
  m_retired.push(*found);
  m_definitions.remove(name);
}

container::Vector<Symbol> DropFactory::findNames(const String &filter) const {
  container::Vector<Symbol> names = m_definitions.keys();
  filterSymbols(names, filter);
  sortSymbols(names);
  return names;
}

// Deletes current and retired definitions alike, so every drop made from them must be gone first.
void DropFactory::clear() {
  m_definitions.deleteValues();
  for (DropDefinition *definition : m_retired)
    delete definition;
  m_retired.clear();
}
