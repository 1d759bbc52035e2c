#pragma once
// The names of the level's lists of 3-D effects, one per drawing pass that
// shows them: on the ground, among the blocks, among the objects.

#include "xstring/Symbol.h"

#include <array>

namespace effectlists {

Symbol groundEffects();
Symbol blockEffects();
Symbol objectEffects();
// Every list, in drawing order: the level makes each.
std::array<Symbol, 3> all();

} // namespace effectlists
