#pragma once
// The game's own switches, read before the application starts, with the
// switches every program takes (framework::RunSwitches: "--frames N",
// "--shot FILE", "--verbose"): "--level N" plays level N (counted from 0,
// below the catalogue's count) alone at once, "--debug-view" draws the
// collision geometries over the level, "--score-server HOST:PORT" sends the
// score requests there instead of the build's host on port 80, "--tester"
// lets the automatic tester play from the first frame on.

#include "framework/CommandLine.h"

#include <cstdint>
#include <optional>
#include <string>

struct ProgramOptions {
  framework::RunSwitches run;
  std::optional<uint32_t> level;
  bool debugView = false;
  // Empty without "--score-server".
  std::string scoreServer;
  bool tester = false;

  // The table of the switches, reading into this record.
  framework::CommandLine commandLine();
  // The record of a command line that runs; otherwise (the usage asked for,
  // or a refusal) what was said, and the status the program ends with.
  static ProgramOptions read(int argc, char **argv, std::optional<int> &endStatus);
  static std::string usage();
};
