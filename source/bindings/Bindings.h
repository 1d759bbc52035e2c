#pragma once
// The engine's script bindings: the builtins through which scripts reach the
// engine, bound under their script names in one step.

#include <cstdint>

namespace quip {
class Dictionary;
}

namespace bindings {

// Has every framework made from now on bind the engine's builtins in its
// script manager. Programs call it once, before making the framework (the
// bindings sit above the framework, which reaches them only through this).
void installBuiltins();

// Binds every engine builtin in the dictionary; with remove, takes them all
// out again, then binds back the few that stay callable after a removal.
void registerFrameworkBuiltins(quip::Dictionary &dictionary, bool remove);

// The rows of the table, in registration order.
uint32_t builtinCount();
const wchar_t *builtinName(uint32_t index);

} // namespace bindings
