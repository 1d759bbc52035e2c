/*
 * Holds the installed tilt source in a file-level pointer, null until install.
 */
#include "tumblix/engine/host/Tilt.h"

namespace {
Tilt *g_tilt = nullptr;
} // namespace

Tilt *Tilt::installed() { return g_tilt; }

void Tilt::install(Tilt *tilt) { g_tilt = tilt; }
