/*
 * Keeps one database's textures in two structures that change together: m_order, which holds them
 * in the order they were added and whose entries the manager deletes, and m_table, which maps each
 * name to the same pointer. Each constructed manager adds itself to a file-wide list of live
 * managers, and the destructor removes it again. of() searches that list only after any installed
 * finder gives no answer. getTexture adds its placeholder under the asked name, so a later call
 * for that name finds it and does not report or build another.
 */
#include "texture/TextureManager.h"

#include "file/Database.h"
#include "math/KeyRead.h"
#include "quip/ReadContext.h"
#include "surface/Reports.h"
#include "texture/TextureSimple.h"

namespace {

// Shared by every manager and changed only through setFinder.
TextureManager::Finder g_finder = nullptr;
container::Vector<TextureManager *> g_live;

} // namespace

TextureManager::TextureManager(Database *database) : m_database(database) { g_live.push(this); }

TextureManager::~TextureManager() {
  deleteAll();
  int i = g_live.indexOf(this);
  if (i >= 0)
    g_live.removeAt(uint32_t(i));
}

void TextureManager::deleteAll() {
  // Animated textures point at their frames: they go first.
  for (Texture *&texture : m_order)
    if (texture->kind() != Texture::SIMPLE) {
      delete texture;
      // The slot is nulled so that the second pass, deleting a null pointer, leaves this texture
      // alone.
      texture = nullptr;
    }
  for (Texture *texture : m_order)
    delete texture;
  m_order.clear();
  m_table.clear();
}

void TextureManager::setFinder(Finder finder) { g_finder = finder; }

TextureManager *TextureManager::of(const Database &database) {
  // The installed finder answers for the databases it wired; a database that
  // made its own manager is still found among the live ones.
  if (g_finder)
    if (TextureManager *found = g_finder(database))
      return found;
  for (TextureManager *manager : g_live)
    if (manager->m_database == &database)
      return manager;
  return nullptr;
}

Texture *TextureManager::find(Symbol name) const {
  Texture *const *found = m_table.lookup(name);
  return found ? *found : nullptr;
}

Texture *TextureManager::getTexture(Symbol name) {
  if (Texture *texture = find(name))
    return texture;
  // Said once, under the file and the definition that asked for it.
  if (warnMissing)
    renderError(math::inScopes(
        String(L"Texture ") + quip::shownName(name.text()) + L" not found in database " +
        (m_database ? m_database->name().toString() : String()) + L".  Using placeholder."));
  // The TextureSimple keeps this buffer and deletes it in its destructor.
  auto *pixels = new PixelBuffer;
  pixels->create(8, 8, PixelBuffer::RGB888);
  pixels->fill(255, 0, 255, 255);
  auto *placeholder = new TextureSimple(m_database, name, pixels);
  placeholder->setPlaceholder(true);
  addTexture(placeholder);
  return placeholder;
}

container::Vector<Symbol> TextureManager::findNames(const String &filter) const {
  container::Vector<Symbol> names;
  for (Texture *texture : m_order)
    names.push(texture->name());
  filterSymbols(names, filter);
  sortSymbols(names);
  return names;
}

// Adding the pointer already stored only resets its manager. A different texture under that name
// first removes the old one from both structures and deletes it. The new texture then goes to the
// end of the order.
void TextureManager::addTexture(Texture *texture) {
  if (!texture)
    return;
  Texture *old = find(texture->name());
  if (old && old != texture) {
    m_order.removeAt(uint32_t(m_order.indexOf(old)));
    m_table.remove(old->name());
    delete old;
  }
  texture->setManager(this);
  if (old != texture) {
    m_order.push(texture);
    m_table.put(texture->name(), texture);
  }
}

// The texture is deleted, so pointers from earlier getTexture or find calls must not be used
// afterwards.
void TextureManager::removeTexture(Symbol name) {
  Texture *texture = find(name);
  if (!texture)
    return;
  m_order.removeAt(uint32_t(m_order.indexOf(texture)));
  m_table.remove(name);
  delete texture;
}

void TextureManager::update() {
  for (Texture *texture : m_order)
    texture->advanceFrame();
}

void TextureManager::unloadAll() {
  for (Texture *texture : m_order)
    texture->unload();
}

// Frees the shared read buffer and decode buffer that uploads reuse; they are filled again on next
// use.
void TextureManager::releaseBuffers() {
  m_readBuffer.releaseStorage();
  m_sharedPixels.destroy();
}
