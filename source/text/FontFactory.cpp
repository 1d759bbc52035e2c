/*
 * Keeps a database's fonts in a hash table of owned Font pointers keyed by name, filled from a
 * script list or from binary records. One global finder, set through setFinder, maps a database to
 * its factory; until it is set, of, current and findFont all give null. fontOrReport reports each
 * missing name once per factory, remembered in m_reported. Replacing, removing and clearing fonts
 * delete them.
 */
#include "text/FontFactory.h"

#include "error/Report.h"
#include "file/ByteProducer.h"
#include "file/Database.h"
#include "math/KeyRead.h"
#include "quip/FrameworkManager.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "text/Font.h"

namespace {
// Null until setFinder installs one.
FontFactory::Finder g_finder = nullptr;
}

void FontFactory::setFinder(Finder finder) { g_finder = finder; }

FontFactory *FontFactory::of(const Database &database) {
  return g_finder ? g_finder(database) : nullptr;
}

FontFactory *FontFactory::current() {
  Database *database = Database::current();
  return database ? of(*database) : nullptr;
}

Font *FontFactory::font(Symbol name) const {
  Font *const *found = m_fonts.lookup(name);
  return found ? *found : nullptr;
}

Font *FontFactory::defaultFont() const {
  static const Symbol name = Symbol::intern(L"font");
  return font(name);
}

Font *FontFactory::fontOrReport(Symbol name) {
  Font *found = font(name);
  // m_reported is never emptied by clear or a reload, so a name reported once stays quiet for the
  // factory's life.
  if (!found && !m_reported.contains(name)) {
    m_reported.put(name, true);
    framework::reportError(math::inScopes(String(L"Font ") + quip::shownName(name.text()) +
                                          L" not found in database " +
                                          (m_database ? m_database->name().text() : L"") +
                                          L": its text measures 0 and draws nothing."));
  }
  return found;
}

container::Vector<Symbol> FontFactory::findNames(const String &filter) const {
  container::Vector<Symbol> names = m_fonts.keys();
  filterSymbols(names, filter);
  // Sorted, so writeBinary writes the fonts in the same order each time.
  sortSymbols(names);
  return names;
}

void FontFactory::insert(Font *font) {
  if (Font **found = m_fonts.lookup(font->name())) {
    // A new font under an existing name deletes the old one, unless it is the same pointer, and
    // takes its entry in place.
    if (*found != font)
      delete *found;
    *found = font;
    return;
  }
  m_fonts.put(font->name(), font);
}

bool FontFactory::remove(Symbol name) {
  Font **found = m_fonts.lookup(name);
  if (!found)
    return false;
  // The pointer is kept first so the font is deleted only after its entry is gone.
  Font *font = *found;
  m_fonts.remove(name);
  delete font;
  return true;
}

void FontFactory::clear() { m_fonts.deleteValues(); }

void FontFactory::loadSource(const String &path) {
  // Cleared first, so a script that gives no list leaves the factory empty.
  clear();
  quip::Token result =
      quip::evaluateDataArray(m_database, path, L"list of fonts", L"no text shows");
  if (!result.isArray()) {
    framework::reportError(String(L"Fonts: no list in ") + path);
    return;
  }
  static const Symbol nameKey = Symbol::intern(L"name");
  const quip::Array &list = result.array();
  for (uint32_t i = 0; i < list.count(); ++i) {
    if (!list[i].isDictionary()) {
      math::warnRead(String(L"Fonts: entry ") + String::format(L"%u", i) + L" of " +
                     quip::shownName(path) + L" is not a dictionary; skipped");
      continue;
    }
    const quip::Dictionary &d = list[i].dictionary();
    const String label = String(L"Font ") + math::definitionName(d, nameKey, i);
    // This scope lasts for the whole entry, so the font's warnings go through warnRead under this
    // label rather than under the font's own name.
    quip::ReadContext definitionScope(label);
    auto *font = new Font;
    font->read(m_database, d);
    if (font->name().isEmpty())
      math::warnRead(L"Fonts: a font without a \"name\"; kept under the empty name");
    // A later entry of the same name, the empty name included, replaces and deletes the earlier
    // one.
    insert(font);
  }
}

bool FontFactory::loadBinary(file::ByteProducer &in) {
  clear();
  while (in.bytesRemaining() > 0) {
    auto *font = new Font;
    // readBinary fails only when the bytes run out mid-record.
    if (!font->readBinary(m_database, in)) {
      delete font;
      return false;
    }
    insert(font);
  }
  return true;
}

void FontFactory::writeBinary(file::ByteReceiver &out) const {
  for (Symbol name : findNames(String()))
    font(name)->write(out);
}

Font *findFont(Symbol name, Database *database) {
  if (!database)
    database = Database::current();
  if (FontFactory *factory = database ? FontFactory::of(*database) : nullptr)
    return factory->fontOrReport(name);
  return nullptr;
}

void reportTextWithoutFonts() {
  static bool reported = false;
  Database *database = Database::current();
  // Quiet when the current database has a factory; the flag is set only once the message is said,
  // so it is said at most once per process.
  if (reported || (database && FontFactory::of(*database)))
    return;
  reported = true;
  framework::reportError(L"Text drawn without a font database: it draws nothing.");
}
