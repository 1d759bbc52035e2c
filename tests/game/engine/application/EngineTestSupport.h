#pragma once
// The game's engine under the core's own front end: what the engine writes
// into the profile lands in the fake's plain fields.

#include "gamesupport/CoreFrontEnd.h"
#include "gamesupport/EngineWorld.h"

namespace enginetest {

class EngineTest : public EngineWorld<coretest::CoreFrontEnd> {};

} // namespace enginetest
