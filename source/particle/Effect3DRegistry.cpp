/*
 * Keeps named lists of 3-D effects. m_lists and m_names are parallel and share indices, and
 * m_table finds a list by name. Update, render and saving go through the lists in the order they
 * were added.
 */
#include "particle/Effect3DRegistry.h"

#include "error/Report.h"
#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "file/TextBinary.h"
#include "particle/Effect3DList.h"

Effect3DList *Effect3DRegistry::addList(Symbol name) {
  auto *list = new Effect3DList;
  m_table.put(name, list);
  m_lists.push(list);
  m_names.push(name);
  return list;
}

Effect3DList *Effect3DRegistry::list(Symbol name) const {
  Effect3DList *const *found = m_table.lookup(name);
  return found ? *found : nullptr;
}

void Effect3DRegistry::update(float dt) {
  for (Effect3DList *list : m_lists)
    list->update(dt);
}

void Effect3DRegistry::render(video::Canvas &canvas) {
  for (Effect3DList *list : m_lists)
    list->render(canvas);
}

void Effect3DRegistry::clear() {
  for (Effect3DList *list : m_lists)
    delete list;
  m_lists.clear();
  m_names.clear();
  m_table.clear();
}

void Effect3DRegistry::serialize(file::ByteReceiver &out) const {
  // Capped at 65535, like a list's own count.
  uint16_t count = m_lists.size() > 0xffffu ? 0xffff : uint16_t(m_lists.size());
  file::write(count, out);
  for (uint32_t i = 0; i < count; ++i) {
    file::write(m_names[i], out);
    m_lists[i]->serialize(out);
  }
}

bool Effect3DRegistry::deserialize(file::ByteProducer &in) {
  clear();
  uint16_t count = 0;
  // A list's name and its count at least.
  constexpr uint32_t listBytes = 1 + 2;
  bool ok = file::readSavedCount(in, count, listBytes, L"the count of 3-D effect lists");
  for (uint32_t i = 0; ok && i < count; ++i) {
    Symbol name;
    ok = file::readSavedName(in, name, L"a 3-D effect list's name") &&
         addList(name)->deserialize(in);
  }
  // Reading stops at the first failing list. The lists read before it stay in the registry, and
  // the error names the saved refusal reason or else "cut short".
  if (ok && !in.overrun())
    return true;
  const String &reason = file::savedRefusal();
  framework::reportError(String(L"3-D effect registry: ") +
                         (reason.isEmpty() ? String(L"cut short") : reason));
  return false;
}
