/*
 * Keeps the one installed WorldAccess in a file-local pointer, null until set.
 */
#include "bindings/WorldAccess.h"

namespace bindings {

namespace {
WorldAccess *g_access = nullptr;
}

void setWorldAccess(WorldAccess *access) { g_access = access; }

WorldAccess *worldAccess() { return g_access; }

} // namespace bindings
