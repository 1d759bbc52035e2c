#pragma once
// The core's test worlds under the game's own front end, as the program
// installs it: the engine with the game's pages, profile and tester behind
// it; their teardown ends the front end as the program's end does. A test
// that lets the tester play seeds it, or its verdict hangs on random play.

#include "gamesupport/EngineWorld.h"
#include "gamesupport/FolderTumblix.h"
#include "gamesupport/TumblixWorld.h"
#include "math/Random.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/scores/UserProfile.h"

namespace gametest {

// The application with the game's front end.
class FrontEndTumblix : public TumblixWorld<GameFrontEnd> {};

// The front end's tester made anew, switched as it was, from the
// process-wide random stream seeded so: its two tilt signals, its hits'
// countdown and the blocks they strike then come the same way every run,
// whatever the run before left in it. An application's start seeds the
// stream from the clock, so this comes after the start.
inline Tester &seededTester(GameFrontEnd &frontEnd, unsigned int seed) {
  const bool enabled = frontEnd.tester().enabled;
  Random::globalSeed(seed);
  frontEnd.tester() = Tester();
  frontEnd.tester().enabled = enabled;
  return frontEnd.tester();
}

} // namespace gametest

namespace enginetest {

class EngineTest : public EngineWorld<GameFrontEnd> {
protected:
  UserProfile &profile() { return UserProfile::instance(); }
};

} // namespace enginetest
