#pragma once
// The game's two page lists: the menu pages, made once at start-up, and the
// in-game pages, made while the game's engine is active. Each creation
// registers its pages with the page factory; trashing hands them back to
// it, which deletes them at its next update. Only the lists' maker includes
// every page; the pages share PageKit.h.

#include "container/Vector.h"
#include "xstring/Symbol.h"

namespace GUI {

// The pages' names in the two lists, in creation order.
const container::Vector<Symbol> &menuPageList();
const container::Vector<Symbol> &gamePageList();

void createMenuPages();
void createGamePages();
void trashMenuPages();
void trashGamePages();
void recreateMenuPages();
void recreateGamePages();

} // namespace GUI
