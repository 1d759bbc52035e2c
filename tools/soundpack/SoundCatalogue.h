#pragma once
// The sounds of the bank, each made from the synthesiser's building blocks
// to sound like what its name says.

#include "SoundPacker.h"

namespace soundpack {

// Every sound the engine and the game play by name, in the bank's order.
container::Vector<BankEntry> defaultSounds();

} // namespace soundpack
