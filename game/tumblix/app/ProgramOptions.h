#pragma once
// The program's own switches, read before the application starts:
// "--frames N" ends the run after N frames of the running game, "--level N"
// selects level N (counted from 0) before the first level starts, "--shot
// FILE" saves the run's last frame as a PNG picture (with "--frames": the
// frame drawn last before the limit ends the run), "--debug-view" draws the
// collision geometries over the level, "--score-server HOST:PORT" sends the
// score requests there instead of the build's host on port 80, "--tester"
// lets the automatic tester play from the first frame on, "--verbose"
// prints the messages of the scripts' failed builtins on standard output.

#include <cstdint>
#include <string>

struct ProgramOptions {
  uint32_t frames = 0;
  bool levelGiven = false;
  uint32_t level = 0;
  // Empty without "--shot".
  std::string shot;
  bool debugView = false;
  // Empty without "--score-server".
  std::string scoreServer;
  bool tester = false;
  bool verbose = false;
  // The first argument that is none of the switches above (nor a switch's
  // value), where the reading stopped; empty when there is none.
  std::string unknown;

  // A switch without a number is reported on standard error and ignored.
  static ProgramOptions read(int argc, char **argv);
  // The switches, for the message of an unknown one.
  static const char *usage();
};
