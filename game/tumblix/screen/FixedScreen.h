#pragma once
// A screen of the game: its name and its two page lists are fixed when it is
// made, not read from a script. One class serves every screen; the home
// screen adds its leave step.

#include "screen/Screen.h"

#include <initializer_list>

namespace screen {

class FixedScreen : public Screen {
public:
  FixedScreen(Symbol name, std::initializer_list<Symbol> openPages,
              std::initializer_list<Symbol> allowPages = {});
  FixedScreen(const wchar_t *name, std::initializer_list<const wchar_t *> openPages,
              std::initializer_list<const wchar_t *> allowPages = {});
};

} // namespace screen
