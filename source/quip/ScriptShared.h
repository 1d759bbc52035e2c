#pragma once
// The part of a script manager its interpreters read while they run: its
// name, the two dictionaries all its scripts share (the builtins and the
// globals that script libraries fill), its count of spawns, its bound on a
// run to an end and the database it belongs to. The manager schedules
// interpreters and so includes them; an interpreter sees only this part of
// it, so neither includes the other.

#include "quip/Dictionary.h"
#include "xstring/Symbol.h"

#include <cstdint>

class Database;

namespace quip {

class ScriptManager;

class ScriptShared {
public:
  ScriptShared(const ScriptShared &) = delete;
  ScriptShared &operator=(const ScriptShared &) = delete;

  Symbol name() const { return m_name; }
  Dictionary &globals() { return m_globals; }
  Dictionary &builtins() { return m_builtins; }
  // The manager this is part of.
  ScriptManager *manager() const { return m_manager; }
  // The database whose registry holds the manager, or null.
  Database *database() const { return m_database; }

  // Counts spawns, so that a run can tell that the list has grown.
  uint32_t spawnCount() const { return m_spawns; }
  // A script run to its end holds its thread until it ends: one that never
  // does (a damaged number in a loop) would freeze a program for good. With
  // a bound set, such a run stops after that many steps; 0 (the default) is
  // no bound.
  void setMostStepsToEnd(uint64_t steps) { m_mostStepsToEnd = steps; }
  uint64_t mostStepsToEnd() const { return m_mostStepsToEnd; }

protected:
  ScriptShared(ScriptManager *manager, Symbol name, Database *database)
      : m_name(name), m_manager(manager), m_database(database) {}
  ~ScriptShared() = default;

  Symbol m_name;
  ScriptManager *m_manager;
  Database *m_database;
  Dictionary m_globals;
  Dictionary m_builtins;
  uint32_t m_spawns = 0;
  uint64_t m_mostStepsToEnd = 0;
};

} // namespace quip
