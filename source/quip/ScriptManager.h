#pragma once
// A named scheduler of interpreters. All of its scripts share two
// dictionaries: the builtins and the globals that script libraries fill. Each
// interpreter looks names up in its own locals, then the globals, then the
// builtins.

#include "container/Vector.h"
#include "quip/Interpreter.h"
#include "quip/ScriptShared.h"

namespace quip {

class ScriptManagerRegistry;

class ScriptManager : public ScriptShared {
public:
  // Registers itself under its name (replacing an entry of that name).
  ScriptManager(ScriptManagerRegistry &registry, Symbol name);
  // A manager in no registry.
  explicit ScriptManager(Symbol name);
  ScriptManager(const ScriptManager &) = delete;
  ScriptManager &operator=(const ScriptManager &) = delete;
  ~ScriptManager();

  ScriptManagerRegistry *registry() const { return m_registry; }

  // New interpreters join the end of the running list; they run from the
  // next update (or later in the current one).
  Interpreter *spawn(Symbol name, const Array &procedure);
  Interpreter *spawn(const Array &procedure);
  // The same from a token holding the procedure (anything else runs nothing).
  Interpreter *spawn(Symbol name, const Token &code);
  Interpreter *spawn(const Token &code);
  Interpreter *spawnFile(const String &path);
  Interpreter *spawnNamed(Symbol name);

  // Runs the interpreter to completion and returns its top operand (an error
  // token, after "stack underflow", when it left none); it is then removed
  // and deleted.
  Token finish(Interpreter *interpreter);
  Token evaluateFile(const String &path);
  // Runs a script file to completion for what it does (a file of
  // definitions); what it leaves on its stack, if anything, is dropped.
  void runFile(const String &path);
  // The same for code already loaded, under the name given.
  void runCode(Symbol name, const Array &code);
  Token runNamed(Symbol name);

  bool hasProcedure(Symbol name) const { return m_globals.lookup(name) != nullptr; }
  void mergeGlobals(const Dictionary &dictionary) { m_globals.merge(dictionary); }
  void mergeBuiltins(const Dictionary &dictionary) { m_builtins.merge(dictionary); }
  bool loadScriptLibrary(const String &path);
  bool defineProcedure(const String &text, Symbol name);

  // Runs every interpreter once with the budget; finished ones are removed.
  // Returns the number left in the list.
  uint32_t update(unsigned int maxSteps, float dt);
  // Up to `frames` updates in one go, for a driver that does nothing between
  // them (a command-line run). While a single interpreter runs alone, no
  // script can tell where one update ends and the next begins, so it runs on
  // across them without leaving its step loop; the run ends with the update
  // in which a script was spawned, which must then run in that same update,
  // or when the interpreter waits or finishes. Otherwise the updates run one
  // after another, as many calls of update() would, and end early after one
  // in which a script was spawned or the count of scripts changed (so that
  // no update of a call runs more than maxSteps steps for each script it
  // began with: a driver bounding the steps of a run looks again between
  // calls), or when a lone script runs again. Returns the number of
  // interpreters left in the list.
  uint32_t updateFrames(unsigned int frames, unsigned int maxSteps, float dt);
  // The updates of dt that surely pass with every script waiting and none
  // ending its wait: 0 when a script runs, or may stop waiting at the next
  // update; infinite when each waits without end for a message that only a
  // script could send. skipFrames moves every wait on by that many updates
  // at once, for a driver that has nothing else to do in them.
  double idleFrames(float dt) const;
  void skipFrames(double frames, float dt);
  // The steps its updates have counted so far (a run's result, summed).
  uint64_t stepsRun() const { return m_stepsRun; }

  Interpreter *findRunning(Symbol name) const;
  uint32_t runningCount() const;
  bool contains(const Interpreter *interpreter) const;
  Interpreter *interpreterAt(uint32_t index) const {
    return index < m_running.size() ? m_running[index] : nullptr;
  }
  uint32_t size() const { return m_running.size(); }

  bool halt(Symbol name);
  void haltAll();
  void removeFinished();

private:
  friend class ScriptManagerRegistry;
  void prepare(Interpreter *interpreter);
  // Removes and deletes, unless the interpreter is the one now running.
  void remove(Interpreter *interpreter);
  bool isRunning(const Interpreter *interpreter) const;
  // Up to `updates` updates, the first from the interpreter at index i on
  // (the ones before it have run); they end early after one in which a
  // script was spawned or the count of scripts changed, or the steps passed
  // maxSteps for each script it began with, or when a lone script runs
  // again.
  uint32_t updatesFrom(uint32_t i, unsigned int updates, unsigned int maxSteps, float dt);
  // After the interpreter at index i has run: removes it when it finished;
  // the index of the next one to run.
  uint32_t afterRun(uint32_t i, Interpreter *interpreter);

  ScriptManagerRegistry *m_registry;
  container::Vector<Interpreter *> m_running;
  // The interpreters whose run is under way (update may nest through builtins).
  container::Vector<Interpreter *> m_active;
  uint64_t m_stepsRun = 0;
};

} // namespace quip
