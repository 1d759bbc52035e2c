#pragma once
// The core's test worlds under the game's own front end, as the program
// installs it: the engine with the game's pages, profile and tester behind
// it; their teardown ends the front end as the program's end does.

#include "gamesupport/EngineWorld.h"
#include "gamesupport/FolderTumblix.h"
#include "gamesupport/TumblixWorld.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/scores/UserProfile.h"

namespace gametest {

// The application with the game's front end.
class FrontEndTumblix : public TumblixWorld<GameFrontEnd> {};

} // namespace gametest

namespace enginetest {

class EngineTest : public EngineWorld<GameFrontEnd> {
protected:
  UserProfile &profile() { return UserProfile::instance(); }
};

} // namespace enginetest
