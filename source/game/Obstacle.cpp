/*
 * Keeps named obstacle definitions in one dictionary keyed by name and builds obstacles from them.
 * loadSource runs a script, and each named dictionary in the array it returns is stored through
 * addDefinition. contains, findNames and create all look entries up through definition, which
 * ignores any entry that is not a dictionary. create gives the new obstacle its definition's
 * components, and their warnings name the loaded script. write saves only the definition name,
 * with no components.
 */
#include "game/Obstacle.h"

#include "error/Report.h"
#include "framework/CorvaneDatabase.h"
#include "quip/Array.h"
#include "quip/FrameworkManager.h"
#include "quip/KeyWarnings.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

namespace game {

void Obstacle::write(quip::Dictionary &d) const {
  Object3D::write(d);
  d.set(SYM(L"definition"), quip::Token(m_definition, false));
}

Symbol Obstacle::className() const { return SYM(L"obstacle"); }

void ObstacleFactory::loadSource(const String &path) {
  // Set before the script runs, so even a script that gives no array becomes the name that later
  // warnings use.
  m_source = path;
  quip::Token result = quip::evaluateDataArray(m_database, path, L"array of obstacles",
                                               L"the obstacles it defines are not made");
  // Nothing is cleared before loading, so a script that fails leaves the earlier definitions in
  // place.
  if (!result.isArray()) {
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             String(L"The obstacle script ") + path + L" gave no array");
    return;
  }
  const quip::Array &list = result.array();
  for (uint32_t i = 0; i < list.count(); ++i) {
    if (!list[i].isDictionary()) {
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               String(L"The obstacle script ") + path + L": element " +
                                   String::format(L"%u", i) + L" is not a dictionary: " +
                                   list[i].toReportString());
      continue;
    }
    const String element =
        String(L"The obstacle script ") + path + String::format(L": element %u", i);
    const quip::Token *name =
        quip::typedKey(list[i].dictionary(), SYM(L"name"), quip::TYPE_SYMBOL, element);
    if (!name) {
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               element + L" has no \"name\" symbol; not defined");
      continue;
    }
    // A duplicate only draws a warning, and addDefinition then overwrites it. If elements 0 and 3
    // are both named crate, element 3's dictionary is the one kept.
    if (contains(name->symbol()))
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               element + L": obstacle " + quip::shownName(name->symbol().text()) +
                                   L" is defined already; this definition replaces the earlier");
    addDefinition(list[i].dictionary());
  }
}

const quip::Dictionary *ObstacleFactory::definition(Symbol name) const {
  const quip::Token *found = m_definitions.lookup(name);
  // An entry that is not a dictionary counts as absent, so contains, findNames and create agree.
  return found && found->isDictionary() ? &found->dictionary() : nullptr;
}

bool ObstacleFactory::contains(Symbol name) const { return definition(name) != nullptr; }

container::Vector<Symbol> ObstacleFactory::findNames(const String &filter) const {
  container::Vector<Symbol> names;
  m_definitions.forEach([&names](Symbol name, const quip::Token &value) {
    if (value.isDictionary())
      names.push(name);
  });
  // Filtering and sorting come after collecting, so the result's order does not depend on the
  // dictionary's iteration order.
  filterSymbols(names, filter);
  sortSymbols(names);
  return names;
}

bool ObstacleFactory::addDefinition(const quip::Dictionary &definition) {
  const quip::Token *name = definition.lookup(SYM(L"name"));
  // A missing or non-symbol name is refused without a warning here; loadSource does the warning
  // before it calls.
  if (!name || !name->isSymbol())
    return false;
  m_definitions.set(name->symbol(), quip::Token(definition));
  return true;
}

bool ObstacleFactory::removeDefinition(Symbol name) { return m_definitions.remove(name); }

Object3D *ObstacleFactory::create(ObjectWorld *world, Symbol name) const {
  const quip::Dictionary *found = definition(name);
  if (!found)
    return nullptr;
  // Made before its components are read; a definition without "components" still gives an
  // obstacle, with no components.
  auto *obstacle = new Obstacle(world, name);
  // The components are written in the definitions file: the shared readers
  // of their parts name it too.
  const String definitionName = String(L"obstacle definition ") + name.text();
  // Both contexts are locals that stay alive while readComponents runs, which is when the
  // component readers report.
  quip::ReadContext inFile(m_source);
  quip::ReadContext named(definitionName);
  obstacle->readComponents(*found, quip::shownName(m_source) + L": obstacle definition " +
                                       quip::shownName(name.text()));
  return obstacle;
}

} // namespace game

// Returns the database's OBSTACLES adapter as an ObstacleFactory.
game::ObstacleFactory &CorvaneDatabase::obstacleFactory() {
  return adapterOf<game::ObstacleFactory>(OBSTACLES);
}
