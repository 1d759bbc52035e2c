// The test program of libraries that run a framework: the language's and the
// engine's builtins are installed before any test makes a script manager or
// a framework, as the programs' mains do.

#include "bindings/Bindings.h"
#include "quipbuiltins/BuiltinTable.h"
#include "support/TestProgramStart.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  testing_support::startTestProgram();
  quip::installBuiltins();
  bindings::installBuiltins();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
