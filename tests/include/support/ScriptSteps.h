#pragma once
// Every script a test runs has a bound on its steps: a fault that makes one
// endless (an op sent to another op's code, a loop whose count never moves)
// then fails the test that runs it within seconds, where it would hold the
// test program until it is killed. A manager a test makes is bounded by
// boundSteps (its runs to an end and its atomic sections), a run until the
// script waits or ends by runUntilItWaits, and runs in a loop by runToEnd. A
// test that needs a run without a bound says so where it makes it.

#include "quip/Interpreter.h"
#include "quip/Limits.h"
#include "quip/ScriptManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace testing_support {

// The bound the programs give their managers: far beyond the steps of any
// test's script (filling the operand stack to its limit takes some ten
// million), seconds of a sanitizer build's work.
constexpr uint64_t kScriptSteps = quip::kMostStepsToEndInAFrame;

// A manager has no bound until one is set.
inline quip::ScriptManager &boundSteps(quip::ScriptManager &manager) {
  manager.setMostStepsToEnd(kScriptSteps);
  return manager;
}

// An atomic section runs uncounted within a run, bounded only by its
// manager: one without a bound gets the tests' own.
inline void boundItsManager(quip::Interpreter *interpreter) {
  quip::ScriptManager *manager = interpreter->scriptManager();
  if (manager && manager->mostStepsToEnd() == 0)
    boundSteps(*manager);
}

// What a failure says of the script.
inline std::string scriptName(const quip::Interpreter *interpreter) {
  std::string name;
  for (const wchar_t *c = interpreter->name().text(); c && *c; ++c)
    name += *c < 128 ? char(*c) : '?';
  return name.empty() ? "an unnamed script" : "the script \"" + name + "\"";
}

// Fails the test for a script that did not end within the steps, and ends
// it, so that the test goes on to its checks.
// Said on standard error too: a test that captures its standard output would
// hide the failure's text.
inline void failEndless(quip::Interpreter *interpreter, uint64_t most) {
  const std::string said =
      scriptName(interpreter) + " did not end within " + std::to_string(most) + " steps";
  fprintf(stderr, "%s\n", said.c_str());
  ADD_FAILURE() << said;
  interpreter->finish();
}

// Repeats `run` (one budgeted run, giving the steps it counted as
// Interpreter::run does) until the script has finished, for `most` steps in
// all, each run counting one at least; true when it finished by itself.
template <typename Run>
bool runToEnd(quip::Interpreter *interpreter, Run &&run, uint64_t most = kScriptSteps) {
  boundItsManager(interpreter);
  uint64_t spent = 0;
  while (!interpreter->isFinished()) {
    if (spent >= most) {
      failEndless(interpreter, most);
      return false;
    }
    spent += std::max(1u, unsigned(run(interpreter)));
  }
  return true;
}

// Interpreter::run(0, dt) within kScriptSteps: the wait advanced by dt, then
// steps until the script waits or finishes. Runs of a budget take the same
// steps, since such a run ends only there or at its budget.
inline void runUntilItWaits(quip::Interpreter *interpreter, float dt = 0) {
  boundItsManager(interpreter);
  const unsigned int slice = 1u << 20;
  uint64_t spent = interpreter->run(slice, dt);
  while (interpreter->state() == quip::Interpreter::RUNNING ||
         interpreter->state() == quip::Interpreter::ATOMIC) {
    if (spent >= kScriptSteps) {
      failEndless(interpreter, kScriptSteps);
      return;
    }
    spent += interpreter->run(slice, 0);
  }
}

} // namespace testing_support
