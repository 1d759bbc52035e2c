#pragma once
// The "database" key of the widgets that show assets: a symbol naming a
// registered database.

#include "file/Database.h"
#include "gui/DictionaryRead.h"
#include "quip/ReadContext.h"

namespace GUI {

// The database the key names; the current one without the key, for a value
// that is no symbol or a name that is not registered (both said).
inline Database *databaseOf(const quip::Dictionary &d) {
  Symbol name;
  if (!readSymbol(d, SYM(L"database"), name))
    return Database::current();
  Database *named = Database::find(name);
  if (!named)
    warnValue(SYM(L"database"), L"names no database: " + quip::shownName(name.text()),
              L"the current one is used");
  return named ? named : Database::current();
}

} // namespace GUI
