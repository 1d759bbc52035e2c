/*
 * Maps names to script managers, and gives a database its registry of them, made on first use.
 */
#include "quip/ScriptManagerRegistry.h"

#include "quip/ScriptManager.h"

namespace quip {

// A manager may outlive the registry: each one still linked to it loses its registry and database
// links, so neither is reached after this.
ScriptManagerRegistry::~ScriptManagerRegistry() {
  m_table.forEach([this](const Symbol &, ScriptManager *manager) {
    if (manager->m_registry == this) {
      manager->m_registry = nullptr;
      manager->m_database = nullptr;
    }
  });
}

ScriptManager *ScriptManagerRegistry::find(Symbol name) const {
  ScriptManager *const *manager = m_table.lookup(name);
  return manager ? *manager : nullptr;
}

// A manager registered later under the same name replaced this one's entry; the check leaves that
// newer entry in place.
void ScriptManagerRegistry::remove(Symbol name, const ScriptManager *manager) {
  if (find(name) == manager)
    m_table.remove(name);
}

container::Vector<Symbol> ScriptManagerRegistry::names() const {
  container::Vector<Symbol> out = m_table.keys();
  // Sorted, so the order does not depend on the table's layout.
  sortSymbols(out);
  return out;
}

} // namespace quip

// The database's side of the registry lives here, with the script managers.
quip::ScriptManagerRegistry &Database::scriptManagers() {
  if (!m_scriptManagers)
    m_scriptManagers = new quip::ScriptManagerRegistry(this);
  return static_cast<quip::ScriptManagerRegistry &>(*m_scriptManagers);
}
