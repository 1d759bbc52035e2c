#pragma once
// The names of the level's lists of 3-D effects, one per drawing pass that
// shows them: on the ground, among the blocks, among the objects.

#include "xstring/Symbol.h"

namespace effectlists {

Symbol groundEffects();
Symbol blockEffects();
Symbol objectEffects();

} // namespace effectlists
