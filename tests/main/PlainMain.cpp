// The test program of libraries that need neither the language's builtins
// nor the engine's.

#include "support/TestProgramStart.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  testing_support::startTestProgram();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
