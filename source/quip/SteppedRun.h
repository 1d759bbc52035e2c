#pragma once
// A run made of single steps by the rule of a run: atomic steps are not
// counted, the budget ends a run with its own value, and a run that waits or
// finishes gives the count plus one. What every budgeted run
// (Interpreter::run) must match; the tests and the run fuzzer compare them.

#include "quip/Interpreter.h"

namespace quip {

inline unsigned int runBySteps(Interpreter *interpreter, unsigned int maxSteps) {
  unsigned int count = 0;
  for (;;) {
    Interpreter::State state = interpreter->state();
    if (state == Interpreter::RUNNING) {
      interpreter->step();
      if (++count == maxSteps)
        return maxSteps;
    } else if (state == Interpreter::ATOMIC) {
      interpreter->step();
    } else {
      return count + 1;
    }
  }
}

} // namespace quip
