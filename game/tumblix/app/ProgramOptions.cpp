/*
 * Builds the game's switch table, and each switch writes what it reads into this record. read
 * fills a fresh record from the arguments and passes back any status to end with. usage builds a
 * throwaway table only for its text.
 */
#include "tumblix/app/ProgramOptions.h"

#include "tumblix/engine/level/LevelCatalogue.h"

#include <cstring>

namespace {

// "HOST:PORT": a host of at least one character, the last colon, then a port
// from 1 to 65535.
std::string hostAndPortRefusal(const std::string &text) {
  // The last colon splits the text, so "::1:8080" gives host "::1" and port 8080. A colon at 0
  // would leave the host empty.
  const size_t colon = text.rfind(':');
  uint32_t port = 0;
  if (colon == std::string::npos || colon == 0 ||
      !framework::readWholeNumber(text.substr(colon + 1), 1, 65535, port))
    return "not HOST:PORT with a port from 1 to 65535";
  // An empty refusal accepts the text.
  return "";
}

} // namespace

framework::CommandLine ProgramOptions::commandLine() {
  framework::CommandLine line("tumblix");
  run.addTo(line);
  // The catalogue is the game's own: its count is known before anything loads.
  line.number("--level", "a level number", 0, LevelCatalogue::instance().levelCount() - 1, level,
              "play level N (counted from 0) alone at once, skipping the menus: the profile "
              "is left at level N with levels 0 to N open, and a saved game is not resumed but "
              "moved aside to snapshot.bin.kept");
  line.flag("--debug-view", debugView, "draw the collision outlines over the level");
  line.text("--score-server", "HOST:PORT", "HOST:PORT", scoreServer,
            "post and fetch the scores there rather than at the build's server",
            hostAndPortRefusal);
  line.flag("--tester", tester, "let the automatic tester play from the first frame");
  return line;
}

ProgramOptions ProgramOptions::read(int argc, char **argv, std::optional<int> &endStatus) {
  ProgramOptions options;
  // The record comes back either way, so callers check endStatus before using it.
  endStatus = options.commandLine().readOrEnd(argc, argv);
  return options;
}

// A default record is enough, since only the table's text is wanted.
std::string ProgramOptions::usage() { return ProgramOptions().commandLine().usage(); }
