#pragma once
// A reusable scene object defined once by name. Definitions (dictionaries
// whose "components" describe the object) live in the asset database's
// obstacle factory; an obstacle is a tree object made from one of them,
// remembering its name, to which a scene entry adds its own name, children
// and transform.

#include "framework/AssetManager.h"
#include "game/TreeObject.h"
#include "quip/Dictionary.h"

class Database;

namespace game {

class Obstacle : public TreeObject {
public:
  Obstacle(ObjectWorld *world, Symbol definition) : TreeObject(world), m_definition(definition) {}

  // The object's keys, then "definition"; no components.
  void write(quip::Dictionary &dictionary) const override;
  Symbol className() const override;

  Symbol definition() const { return m_definition; }

private:
  Symbol m_definition;
};

class ObstacleFactory : public AssetManager {
public:
  explicit ObstacleFactory(Database *database) : m_database(database) {}

  // Runs the script with the framework's script manager: each element of
  // the array it gives is a definition filed under its "name", a later one
  // replacing an earlier one. Elements that are not dictionaries, or lack a
  // name, are skipped with a warning.
  void loadSource(const String &path) override;
  bool contains(Symbol name) const override;
  // Every definition name holding each word of the filter, sorted by text.
  container::Vector<Symbol> findNames(const String &filter) const override;

  // Under its "name", replacing a definition of that name; false, and
  // nothing stored, without a name.
  bool addDefinition(const quip::Dictionary &definition);
  // True when there was one.
  bool removeDefinition(Symbol name);
  // The obstacle of the definition with its components, not yet read from
  // a scene entry; null for a name the factory does not hold. The caller
  // owns it. Warnings about the components name the script the
  // definitions came from.
  Object3D *create(ObjectWorld *world, Symbol definition) const;

  // The definition of the name, or null.
  const quip::Dictionary *definition(Symbol name) const;
  Database *database() const { return m_database; }

private:
  Database *m_database;
  quip::Dictionary m_definitions;
  // The script last loaded, as warnings name it.
  String m_source = String(L"Obstacle definitions");
};

} // namespace game
