#include "quip/ScriptManager.h"

#include "quip/Builtin.h"
#include "quip/HeldValues.h"
#include "quip/Parser.h"
#include "quip/ScriptManagerRegistry.h"
#include "quip/ValueMemory.h"

#include <algorithm>
#include <limits>

namespace quip {

ScriptManager::ScriptManager(ScriptManagerRegistry &registry, Symbol name)
    : ScriptShared(this, name, registry.owner()), m_registry(&registry) {
  registry.put(name, this);
  if (BuiltinRegistrar registrar = builtinRegistrar())
    registrar(m_builtins, false);
}

ScriptManager::ScriptManager(Symbol name) : ScriptShared(this, name, nullptr), m_registry(nullptr) {
  if (BuiltinRegistrar registrar = builtinRegistrar())
    registrar(m_builtins, false);
}

ScriptManager::~ScriptManager() {
  if (m_registry)
    m_registry->remove(m_name, this);
  for (uint32_t i = 0; i < m_running.size(); ++i)
    delete m_running[i];
  // What the two dictionaries hold goes with them, rings included.
  HeldValues held;
  held.add(m_globals);
  held.add(m_builtins);
  held.emptyUnheld();
}

void ScriptManager::prepare(Interpreter *interpreter) {
  interpreter->pushDictionary(m_builtins);
  interpreter->pushDictionary(m_globals);
  interpreter->pushDictionary(Dictionary());
}

Interpreter *ScriptManager::spawn(Symbol name, const Array &procedure) {
  Interpreter *interpreter = new Interpreter(name, this);
  prepare(interpreter);
  interpreter->pushProcedure(procedure);
  m_running.push(interpreter);
  ++m_spawns;
  return interpreter;
}

Interpreter *ScriptManager::spawn(const Array &procedure) {
  return spawn(Symbol::emptySymbol(), procedure);
}

Interpreter *ScriptManager::spawn(Symbol name, const Token &code) {
  return spawn(name, code.isArray() ? code.array() : Array(0));
}

Interpreter *ScriptManager::spawn(const Token &code) { return spawn(Symbol::emptySymbol(), code); }

Interpreter *ScriptManager::spawnNamed(Symbol name) {
  const Token *procedure = m_globals.lookupTyped(name, TYPE_ARRAY);
  return spawn(name, procedure && procedure->isArray() ? procedure->array() : Array(0));
}

Token ScriptManager::finish(Interpreter *interpreter) {
  interpreter->runToCompletion();
  Token result;
  if (Token *top = interpreter->top())
    result = *top;
  remove(interpreter);
  return result;
}

Token ScriptManager::runNamed(Symbol name) { return finish(spawnNamed(name)); }

bool ScriptManager::defineProcedure(const String &text, Symbol name) {
  Array tokens = translate(text, String(L"<") + name.text() + L">");
  if (tokens.count() == 0 || (tokens.count() == 1 && tokens[0].isError()))
    return false;
  m_globals.set(name, Token(tokens, true));
  return true;
}

bool ScriptManager::isRunning(const Interpreter *interpreter) const {
  for (uint32_t i = 0; i < m_active.size(); ++i)
    if (m_active[i] == interpreter)
      return true;
  return false;
}

void ScriptManager::remove(Interpreter *interpreter) {
  if (isRunning(interpreter))
    return;
  int index = m_running.indexOf(interpreter);
  if (index < 0)
    return;
  m_running.removeAt(uint32_t(index));
  delete interpreter;
}

uint32_t ScriptManager::update(unsigned int maxSteps, float dt) {
  return updatesFrom(0, 1, maxSteps, dt);
}

uint32_t ScriptManager::updatesFrom(uint32_t i, unsigned int updates, unsigned int maxSteps,
                                    float dt) {
  const uint32_t count = m_running.size();
  if (count == 0) {
    collectDroppedRingsWhenDue();
    return 0;
  }
  // An update runs each script at most maxSteps steps, and one that spawns
  // may run more: the updates go on together only while each keeps to
  // maxSteps for each script it began with, and no script came or went.
  const uint32_t spawns = m_spawns;
  const uint64_t perUpdate = uint64_t(maxSteps) * count;
  uint64_t steps = 0;
  uint64_t most = uint64_t(maxSteps) * (count - i);
  // The script running, in a slot of the active list kept for these
  // updates (null between runs).
  const uint32_t slot = m_active.size();
  m_active.push(nullptr);
  auto end = [&] {
    m_active.pop();
    m_stepsRun += steps;
  };
  // One guard over all the runs, not one at each run (a frame of several
  // scripts is a run each): a run that would pass the values' budget, or
  // that the system refuses a block, stops its script alone, as run() does,
  // and the update goes on with the next.
  for (;;) {
    try {
      ValueMemoryRun during;
      for (;;) {
        while (i < m_running.size()) {
          Interpreter *interpreter = m_running[i];
          m_active[slot] = interpreter;
          steps += interpreter->runUnguarded(maxSteps, dt);
          m_active[slot] = nullptr;
          // The usual case inline: the script is still in its place, and
          // runs on.
          if (m_running[i] == interpreter && !interpreter->isFinished())
            ++i;
          else
            i = afterRun(i, interpreter);
        }
        if (--updates == 0 || m_running.size() != count || m_spawns != spawns || steps > most)
          break;
        // A lone script that runs again runs its frames in one go (see
        // updateFrames).
        if (count == 1 && m_running[0]->state() == Interpreter::RUNNING)
          break;
        i = 0;
        most = steps + perUpdate;
      }
      end();
      break;
    } catch (const OutOfValueMemory &) {
      // (Only a run throws; anything else goes on to the caller.)
      if (!m_active[slot]) {
        end();
        throw;
      }
      steps += m_active[slot]->stoppedForMemory(true);
    } catch (const std::bad_alloc &) {
      if (!m_active[slot]) {
        end();
        throw;
      }
      // In the handler: a file's load that was refused is named from it.
      steps += m_active[slot]->stoppedForMemory(false);
    }
    Interpreter *interpreter = m_active[slot];
    m_active[slot] = nullptr;
    i = afterRun(i, interpreter);
  }
  // Between runs: the rings the scripts dropped may be due for collection.
  collectDroppedRingsWhenDue();
  return m_running.size();
}

uint32_t ScriptManager::afterRun(uint32_t i, Interpreter *interpreter) {
  // The run may have spawned, finished or removed interpreters: find this
  // one again by identity.
  int index = m_running[i] == interpreter ? int(i) : m_running.indexOf(interpreter);
  if (index < 0)
    return i;
  if (interpreter->isFinished() && interpreter->atomicDepth() < 1 && !isRunning(interpreter)) {
    m_running.removeAt(uint32_t(index));
    // Between runs, though inside the updates' guard.
    ValueMemoryBetweenRuns between;
    delete interpreter;
    return uint32_t(index);
  }
  return uint32_t(index) + 1;
}

uint32_t ScriptManager::updateFrames(unsigned int frames, unsigned int maxSteps, float dt) {
  // The steps of all the frames must be countable in one run.
  if (maxSteps != 0 && frames > (1u << 30) / maxSteps)
    frames = (1u << 30) / maxSteps;
  if (frames < 2 || maxSteps == 0 || !m_active.isEmpty())
    return update(maxSteps, dt);
  if (m_running.size() != 1 || m_running[0]->state() != Interpreter::RUNNING)
    return updatesFrom(0, frames, maxSteps, dt);
  Interpreter *interpreter = m_running[0];
  m_active.push(interpreter);
  m_stepsRun += interpreter->runFrames(frames, maxSteps);
  m_active.pop();
  // The rest of the update the run ended in: scripts spawned in it run now.
  return updatesFrom(afterRun(0, interpreter), 1, maxSteps, dt);
}

double ScriptManager::idleFrames(float dt) const {
  if (m_running.isEmpty() || !m_active.isEmpty())
    return 0;
  double frames = std::numeric_limits<double>::infinity();
  for (uint32_t i = 0; i < m_running.size(); ++i) {
    const Interpreter *interpreter = m_running[i];
    if (interpreter->state() != Interpreter::WAITING)
      return 0;
    frames = std::min(frames, interpreter->messageWait().idleAdvances(dt));
  }
  return frames;
}

void ScriptManager::skipFrames(double frames, float dt) {
  for (uint32_t i = 0; i < m_running.size(); ++i)
    m_running[i]->messageWait().skip(frames, dt);
}

Interpreter *ScriptManager::findRunning(Symbol name) const {
  for (uint32_t i = 0; i < m_running.size(); ++i)
    if (m_running[i]->name() == name && !m_running[i]->isFinished())
      return m_running[i];
  return nullptr;
}

uint32_t ScriptManager::runningCount() const {
  uint32_t n = 0;
  for (uint32_t i = 0; i < m_running.size(); ++i)
    if (!m_running[i]->isFinished())
      ++n;
  return n;
}

bool ScriptManager::contains(const Interpreter *interpreter) const {
  for (uint32_t i = 0; i < m_running.size(); ++i)
    if (m_running[i] == interpreter)
      return true;
  return false;
}

bool ScriptManager::halt(Symbol name) {
  bool found = false;
  for (uint32_t i = 0; i < m_running.size(); ++i) {
    if (m_running[i]->name() == name) {
      m_running[i]->finish();
      found = true;
    }
  }
  return found;
}

void ScriptManager::haltAll() {
  for (uint32_t i = 0; i < m_running.size(); ++i)
    m_running[i]->finish();
}

void ScriptManager::removeFinished() {
  for (uint32_t i = 0; i < m_running.size();) {
    Interpreter *interpreter = m_running[i];
    if (interpreter->isFinished() && interpreter->atomicDepth() < 1 && !isRunning(interpreter)) {
      m_running.removeAt(i);
      delete interpreter;
    } else {
      ++i;
    }
  }
}

} // namespace quip
