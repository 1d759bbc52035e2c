/*
 * Keeps the one installed front end in a file-level pointer that starts null; each static call
 * reads it, answering null or false while none is installed.
 */
#include "tumblix/engine/host/FrontEnd.h"

namespace {
FrontEnd *g_frontEnd = nullptr;
} // namespace

FrontEnd *FrontEnd::installed() { return g_frontEnd; }

void FrontEnd::install(FrontEnd *frontEnd) { g_frontEnd = frontEnd; }

GameProfile *FrontEnd::currentProfile() { return g_frontEnd ? &g_frontEnd->profile() : nullptr; }

bool FrontEnd::testerPlaying() { return g_frontEnd && g_frontEnd->testerActive(); }

// Clears the pointer only when this object is the one installed, so deleting some other front end
// leaves the installed one in place.
FrontEnd::~FrontEnd() {
  if (g_frontEnd == this)
    g_frontEnd = nullptr;
}
