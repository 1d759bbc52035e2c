/*
 * Builds a screen whose name and two page sets are fixed at construction, either from Symbols or
 * from wide strings interned on the way in; each page becomes a key mapped to true, so a page
 * listed twice is stored once.
 */
#include "tumblix/screen/FixedScreen.h"

namespace screen {

FixedScreen::FixedScreen(Symbol name, std::initializer_list<Symbol> openPages,
                         std::initializer_list<Symbol> allowPages) {
  m_name = name;
  for (Symbol page : openPages)
    m_openPages.put(page, true);
  for (Symbol page : allowPages)
    m_allowedPages.put(page, true);
}

FixedScreen::FixedScreen(const wchar_t *name, std::initializer_list<const wchar_t *> openPages,
                         std::initializer_list<const wchar_t *> allowPages) {
  m_name = Symbol::intern(name);
  for (const wchar_t *page : openPages)
    m_openPages.put(Symbol::intern(page), true);
  for (const wchar_t *page : allowPages)
    m_allowedPages.put(Symbol::intern(page), true);
}

} // namespace screen
