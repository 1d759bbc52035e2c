/*
 * Each name is made on every call. all() returns them in ground, block, object order.
 */
#include "tumblix/engine/objects/EffectLists.h"

namespace effectlists {

Symbol groundEffects() { return SYM(L"ground"); }

Symbol blockEffects() { return SYM(L"block"); }

Symbol objectEffects() { return SYM(L"object"); }

std::array<Symbol, 3> all() { return {groundEffects(), blockEffects(), objectEffects()}; }

} // namespace effectlists
