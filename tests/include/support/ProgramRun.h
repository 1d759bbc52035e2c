#pragma once
// One run of a program of the build: its path, a display for it and a folder
// of the test's own holding an empty data tree, in which the test starts it
// and reads its log.

#include "support/ProgramUnderX.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>

namespace testing_support {

struct ProgramRun {
  // The program by its path relative to the build root.
  explicit ProgramRun(const std::string &relative) : program(builtProgram(relative)) {}

  std::string program;
  std::unique_ptr<PrivateDisplay> own;
  std::string display;
  TempFolder folder;

  bool built() const { return access(program.c_str(), X_OK) == 0; }
  // False, after failing the test, when there is no X server.
  bool ready() {
    display = displayForProgram(own);
    if (display.empty()) {
      ADD_FAILURE() << "no X server: set DISPLAY or install Xvfb";
      return false;
    }
    folder.write("data/config/.keep", "");
    return true;
  }
  std::string log() const { return contentsOf(folder.path("stderr.txt")); }
};

} // namespace testing_support
