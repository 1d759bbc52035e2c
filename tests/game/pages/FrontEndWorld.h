#pragma once
// The core's test worlds under the game's own front end, as the program
// installs it: the engine with the game's pages, profile and tester behind
// it, and the teardown that also drops the player's profile.

#include "gamesupport/EngineWorld.h"
#include "gamesupport/FolderTumblix.h"
#include "gamesupport/TumblixWorld.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/scores/UserProfile.h"

namespace gametest {

inline void tearDownFrontEndGame() { tearDownGame(UserProfile::destroy); }

// The application with the game's front end, whose profile goes at the end.
class FrontEndTumblix : public TumblixWorld<GameFrontEnd> {
protected:
  void dropProfile() override { UserProfile::destroy(); }
};

} // namespace gametest

namespace enginetest {

class EngineTest : public EngineWorld<GameFrontEnd> {
protected:
  void dropProfile() override { UserProfile::destroy(); }
  UserProfile &profile() { return UserProfile::instance(); }
};

} // namespace enginetest
