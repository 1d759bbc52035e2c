// The test program of libraries that run scripts: the language's builtins are
// installed before any test makes a script manager.

#include "quipbuiltins/BuiltinTable.h"
#include "support/TestProgramStart.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  testing_support::startTestProgram();
  quip::installBuiltins();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
