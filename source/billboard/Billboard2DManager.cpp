/*
 * Owns one database's named 2-D billboard prototypes and fills them from a source array of
 * name-definition pairs or from a binary file of name-record pairs. Both loaders clear the table
 * first and finish by adding a billboard for each qualifying texture whose name is still free, so
 * defined billboards win over texture-made ones. The table owns every prototype: insert, remove
 * and clear delete what they drop, and billboard() stores a placeholder for an unknown name. of()
 * reaches a manager only through the finder set for the whole process.
 */
#include "billboard/Billboard2DManager.h"

#include "billboard/Billboard2D.h"
#include "error/Report.h"
#include "file/ByteProducer.h"
#include "file/Database.h"
#include "file/TextBinary.h"
#include "math/KeyRead.h"
#include "quip/FrameworkManager.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

namespace {
// One finder for the process; of() gives null until setFinder sets it.
Billboard2DManager::Finder g_finder = nullptr;
}

void Billboard2DManager::setFinder(Finder finder) { g_finder = finder; }

Billboard2DManager *Billboard2DManager::of(const Database &database) {
  return g_finder ? g_finder(database) : nullptr;
}

Billboard2DManager::Billboard2DManager(Database *database) : m_database(database) {}

Billboard2DManager::~Billboard2DManager() { clear(); }

Billboard2D *Billboard2DManager::billboard(Symbol name) {
  if (Billboard2D **found = m_prototypes.lookup(name))
    return *found;
  // Said once, under the file and the definition that asked for it.
  if (warnings)
    framework::reportError(math::inScopes(
        String(L"Billboard ") + quip::shownName(name.text()) + L" not found in database " +
        (m_database ? m_database->name().text() : L"") + L".  Using placeholder."));
  // The placeholder shows the texture of the same name, or none without a texture manager; storing
  // it makes later calls return this pointer until a clear.
  TextureManager *textures = m_database ? TextureManager::of(*m_database) : nullptr;
  auto *placeholder = new Billboard2D(textures ? textures->getTexture(name) : nullptr);
  placeholder->placeholder = true;
  m_prototypes.put(name, placeholder);
  return placeholder;
}

bool Billboard2DManager::contains(Symbol name) const { return m_prototypes.contains(name); }

container::Vector<Symbol> Billboard2DManager::findNames(const String &filter) const {
  container::Vector<Symbol> names = m_prototypes.keys();
  filterSymbols(names, filter);
  sortSymbols(names);
  return names;
}

bool Billboard2DManager::remove(Symbol name) {
  Billboard2D **found = m_prototypes.lookup(name);
  if (!found)
    return false;
  Billboard2D *billboard = *found;
  // Out of the table before the delete, so it never holds a freed pointer.
  m_prototypes.remove(name);
  delete billboard;
  return true;
}

void Billboard2DManager::define(Symbol name, const quip::Dictionary &dictionary) {
  auto *billboard = new Billboard2D;
  // No owner passed: loadArray has already opened the definition's scope.
  billboard->read(m_database, dictionary);
  insert(name, billboard);
}

void Billboard2DManager::insert(Symbol name, Billboard2D *billboard) {
  // The old one is deleted: nothing may keep a prototype's address.
  if (Billboard2D **found = m_prototypes.lookup(name)) {
    // Inserting the same pointer again keeps it alive; a new pointer's ownership passes to the
    // table.
    if (*found != billboard)
      delete *found;
    *found = billboard;
    return;
  }
  m_prototypes.put(name, billboard);
}

void Billboard2DManager::clear() { m_prototypes.deleteValues(); }

void Billboard2DManager::loadSource(const String &path) {
  // A reload replaces the whole table rather than merging.
  clear();
  quip::Token result = quip::evaluateDataArray(m_database, path, L"array of billboards",
                                               L"the pictures it defines show as placeholders");
  if (result.isArray())
    loadArray(result.array());
  else
    framework::reportError(String(L"Billboards: no array in ") + path);
  // Runs even when no array came, so textures still get billboards.
  addTexturePrototypes();
}

void Billboard2DManager::loadArray(const quip::Array &definitions) {
  // Name and definition in turn; a pair that is not one is said and left.
  for (uint32_t i = 0; i < definitions.count(); i += 2) {
    const quip::Token &name = definitions[i];
    if (!name.isSymbol()) {
      math::warnRead(String::format(L"element %u is not a billboard's name: ", i) +
                     name.toReportString() + L"; it and the next element are not read");
      continue;
    }
    const String label = name.symbol().text();
    // Open while define runs, so the billboard's own warnings name this definition.
    quip::ReadContext definition(label);
    if (i + 1 == definitions.count()) {
      math::warnRead(L"no definition follows the name; not read");
      continue;
    }
    const quip::Token &value = definitions[i + 1];
    if (!value.isDictionary()) {
      math::warnRead(L"the definition is not a dictionary: " + value.toReportString() +
                     L"; not read");
      continue;
    }
    define(name.symbol(), value.dictionary());
  }
}

bool Billboard2DManager::loadBinary(file::ByteProducer &in) {
  clear();
  bool ok = true;
  while (in.bytesRemaining() > 0) {
    Symbol name;
    file::read(name, in);
    auto *billboard = new Billboard2D;
    // An overrun in the name or a failed record stops the load; earlier records stay and this one
    // is deleted.
    if (in.overrun() || !billboard->readBinary(m_database, in)) {
      delete billboard;
      framework::reportError(L"Billboards: the binary file ends in a broken record");
      ok = false;
      break;
    }
    insert(name, billboard);
  }
  addTexturePrototypes();
  return ok;
}

void Billboard2DManager::addTexturePrototypes() {
  TextureManager *textures = m_database ? TextureManager::of(*m_database) : nullptr;
  if (!textures)
    return;
  for (Symbol name : textures->findNames(String())) {
    Texture *texture = textures->find(name);
    // Only simple, non-placeholder textures from the monolith, and never over a name the table
    // already holds.
    if (!texture || texture->kind() != Texture::SIMPLE || texture->placeholder() ||
        m_prototypes.contains(name))
      continue;
    if (!static_cast<TextureSimple *>(texture)->inMonolith)
      continue;
    m_prototypes.put(name, new Billboard2D(texture));
  }
}
