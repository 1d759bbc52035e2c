// Name look-up through the dictionary stack, by a table kept by name
// (see Interpreter::NameEntry), and the changes of the stack that it
// follows: dictionaries pushed and popped, keys defined.

#include "quip/Interpreter.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quip {

#define QUIP_NAMES_UNLIKELY(x) __builtin_expect(!!(x), 0)

Interpreter::NameEntry *Interpreter::findName(Symbol name) {
  const void *identity = name.identity();
  uint32_t i = namePlace(identity);
  for (;; ++i) {
    NameEntry &entry = m_names[i];
    if (entry.name == identity)
      return &entry;
    if (!entry.name)
      return nullptr;
  }
}

Interpreter::NameEntry &Interpreter::nameEntry(Symbol name) {
  if (NameEntry *entry = findName(name))
    return *entry;
  // At most a quarter full: most names are found at their first place,
  // which is the only one the inline look-up tries.
  if (4 * (m_nameCount + 1) > m_nameMask + 1)
    growNames();
  const void *identity = name.identity();
  uint32_t i = namePlace(identity);
  while (m_names[i].name)
    ++i;
  if (i == m_nameMask + kNameSpill) {
    // The last entry stays empty.
    growNames();
    return nameEntry(name);
  }
  ++m_nameCount;
  m_names[i] = NameEntry{identity, nullptr, 0, kNoBinding, 0, 0};
  return m_names[i];
}

void Interpreter::growNames() {
  // Entries that say nothing (no binding, never rebound) are left behind;
  // the table doubles when what is left fills an eighth of it. (Kept the
  // same size while fuller than that, it would be swept again after a few
  // new names: a procedure's locals, unbound at its end and entered anew at
  // each call, would sweep it at every call.)
  uint32_t live = 0;
  for (uint32_t i = 0; i <= m_nameMask; ++i)
    if (m_names[i].name && (m_names[i].slot || m_names[i].rebound))
      ++live;
  uint32_t oldSize = m_nameMask + 1;
  uint32_t size = oldSize;
  // A deep stack of locals keeps the table from being swept too often:
  // each move finds every local's entry again (placeLocals).
  while (8 * (live + 1) > size || 4 * uint64_t(size) < m_localCount)
    size *= 2;
  NameEntry *old = m_names;
  // The same size again may leave too many names by the end; twice as
  // many places spread them.
  while (!moveNames(old, oldSize, size))
    size *= 2;
  // Records that keep places in the old table (if any took one there): it
  // is emptied, which tells them to look again, until it goes where no
  // record runs (dropMovedNames).
  if (m_placesTaken) {
    std::memset(static_cast<void *>(old), 0, sizeof(NameEntry) * (oldSize + kNameSpill));
    m_movedNames.push(old);
    m_placesTaken = false;
  } else {
    delete[] old;
  }
  placeLocals();
  renewNameVersion();
}

void Interpreter::dropMovedNames() {
  for (uint32_t i = 0; i < m_movedNames.size(); ++i)
    delete[] m_movedNames[i];
  m_movedNames.clear();
  // No record keeps a place in them under the new stamp.
  renewStamp();
}

void Interpreter::placeLocals() {
  // A local whose name has no entry is in a scope made a dictionary (or
  // not bound again yet, while the table is made anew): its place is not
  // looked at before it is set.
  for (uint32_t i = 0; i < m_localCount; ++i) {
    Local &local = localAt(i);
    if (NameEntry *entry = findName(local.name))
      local.entry = entry;
  }
}

bool Interpreter::moveNames(NameEntry *old, uint32_t oldSize, uint32_t size) {
  auto *names = new NameEntry[size + kNameSpill]();
  uint32_t shift = 32 - uint32_t(std::countr_zero(size));
  uint32_t count = 0;
  for (uint32_t j = 0; j < oldSize + kNameSpill; ++j) {
    const NameEntry &entry = old[j];
    if (!entry.name || (!entry.slot && !entry.rebound))
      continue;
    uint32_t i = placeIn(entry.name, shift);
    while (names[i].name)
      ++i;
    if (i == size + kNameSpill - 1) {
      delete[] names;
      return false;
    }
    names[i] = entry;
    ++count;
  }
  m_names = names;
  m_nameMask = size - 1;
  m_nameShift = shift;
  m_nameCount = count;
  return true;
}

Interpreter::NameEntry *Interpreter::boundSlowly(Symbol name) {
  NameEntry *entry = findName(name);
  if (entry && entry->slot)
    return entry;
  // Bound nowhere above the base: the base dictionaries, from the top down.
  for (uint32_t level = m_base; level-- > 0;) {
    if (Token *value = m_scopes[level].dictionary->lookup(name)) {
      NameEntry &found = nameEntry(name);
      found.slot = value;
      found.level = level;
      found.hidden = kNoBinding;
      return &found;
    }
  }
  return nullptr;
}

void Interpreter::syncBindings() {
  if (m_base == kNoBase)
    m_base = m_scopes.size();
  rebuildNames();
  m_epoch = g_bindingEpoch;
  renewStamp();
}

void Interpreter::rebuildNames() {
  std::memset(static_cast<void *>(m_names), 0, sizeof(NameEntry) * (m_nameMask + 1 + kNameSpill));
  m_nameCount = 0;
  renewNameVersion();
  m_hidden.clear();
  m_freeHidden = kNoBinding;
  if (m_base > m_scopes.size())
    m_base = m_scopes.size();
  for (uint32_t level = m_base; level < m_scopes.size(); ++level) {
    if (Dictionary *dictionary = m_scopes[level].dictionary) {
      dictionary->forEach([&](Symbol key, Token &value) { bindName(key, &value, level); });
      continue;
    }
    for (uint32_t i = m_scopes[level].firstLocal; i < localsEnd(level); ++i)
      bindLocal(i, nameEntry(localAt(i).name), level);
  }
}

void Interpreter::bindName(Symbol name, Token *slot, uint32_t level) {
  NameEntry &entry = nameEntry(name);
  if (!entry.slot || entry.level < m_base) {
    // Nothing above the base to hide (a base binding is found again when
    // needed).
    bindingMoved(entry);
    entry.slot = slot;
    entry.level = level;
    entry.hidden = kNoBinding;
    return;
  }
  hideBinding(entry, slot, level);
}

void Interpreter::hideBinding(NameEntry &entry, Token *slot, uint32_t level) {
  uint32_t node = m_freeHidden;
  if (node != kNoBinding) {
    m_freeHidden = m_hidden[node].next;
  } else {
    node = m_hidden.size();
    m_hidden.push(HiddenBinding{});
  }
  if (level > entry.level) {
    bindingMoved(entry);
    m_hidden[node] = HiddenBinding{entry.slot, entry.level, entry.hidden};
    entry.slot = slot;
    entry.level = level;
    entry.hidden = node;
    return;
  }
  // Below the binding that is seen (the stack is walked bottom up only when
  // the table is rebuilt, so this is a dictionary pushed twice or filled
  // behind others): its place in the chain, which stays ordered by level.
  disturbLocals();
  uint32_t *link = &entry.hidden;
  while (*link != kNoBinding && hiddenAt(*link).level > level)
    link = &hiddenAt(*link).next;
  m_hidden[node] = HiddenBinding{slot, level, *link};
  *link = node;
}

void Interpreter::unbindName(Symbol name, uint32_t level) {
  NameEntry *entry = findName(name);
  if (!entry || !entry->slot || entry->level < m_base)
    return;
  if (entry->level == level) {
    bindingMoved(*entry);
    uint32_t node = entry->hidden;
    if (node == kNoBinding) {
      entry->slot = nullptr;
      return;
    }
    HiddenBinding &hidden = hiddenAt(node);
    entry->slot = hidden.slot;
    entry->level = hidden.level;
    entry->hidden = hidden.next;
    freeHidden(node);
    return;
  }
  for (uint32_t *link = &entry->hidden; *link != kNoBinding; link = &hiddenAt(*link).next) {
    uint32_t node = *link;
    if (hiddenAt(node).level == level) {
      disturbLocals();
      *link = hiddenAt(node).next;
      freeHidden(node);
      return;
    }
  }
}

void Interpreter::bindingMoved(NameEntry &entry) {
  if (entry.kept == m_stamp && m_stamp != 0) {
    // Records keep the old binding: they are made again, without keeping
    // this name, which has shown that its binding moves.
    entry.rebound = 1;
    renewStamp();
  }
}

Token *Interpreter::keptBinding(Symbol name) {
  NameEntry *entry = bound(name);
  if (!entry || !mayKeep(*entry))
    return nullptr;
  keep(*entry);
  return entry->slot;
}

Token *Interpreter::keptBindingInTop(Symbol name) {
  NameEntry *entry = bound(name);
  // Kept in the top only while the top is a base dictionary (atBase()).
  if (!entry || entry->level + 1 != m_scopes.size() || !mayKeep(*entry))
    return nullptr;
  keep(*entry);
  return entry->slot;
}

Token *Interpreter::bindingFor(Symbol name, bool inTop, bool &keep) {
  keep = false;
  if (inTop && m_scopes.size() > m_base)
    // Not a base dictionary: never kept.
    return lookupInTop(name);
  NameEntry *entry = bound(name);
  if (!entry || (inTop && entry->level + 1 != m_scopes.size()))
    return nullptr;
  if (mayKeep(*entry)) {
    this->keep(*entry);
    keep = true;
  }
  return entry->slot;
}

bool Interpreter::defineAt(uint32_t level, Symbol name, Token &&value, bool &stored) {
  Dictionary *dictionary = m_scopes[level].dictionary;
  if (!dictionary && level + 1 == m_scopes.size()) {
    // The top scope of locals: the name's binding there is the one seen,
    // if it has one (a scope above the base is in the table whole).
    NameEntry *entry = findName(name);
    if (entry && entry->slot && entry->level == level) {
      entry->slot->swap(value);
      // A builtin came or went (value holds the old one): remembered
      // builtins look again.
      if (entry->slot->isBuiltin() || value.isBuiltin())
        bindingMoved(*entry);
      stored = true;
      return true;
    }
    stored = m_localCount - m_scopes[level].firstLocal < kMaxDictionaryKeys;
    if (stored) {
      addLocal(name, std::move(value));
      bindLocal(m_localCount - 1, nameEntry(name), level);
    }
    return stored;
  }
  if (!dictionary)
    dictionary = madeDictionary(level);
  if (level >= m_base && dictionary->body()->scopes == 1) {
    // On this stack alone: the table follows the store itself, and no other
    // interpreter's look-ups are disturbed.
    bool added;
    Token *slot = dictionary->setFollowed(name, std::move(value), added);
    stored = slot != nullptr;
    if (!stored)
      return !dictionary->isFull();
    if (added) {
      bindName(name, slot, level);
    } else if (slot->isBuiltin() || value.isBuiltin()) {
      if (NameEntry *entry = findName(name))
        bindingMoved(*entry);
    }
    return true;
  }
  stored = dictionary->setUnlisted(name, std::move(value));
  return stored || !dictionary->isFull();
}

bool Interpreter::define(Symbol name, Token &&value) {
  if (m_epoch != g_bindingEpoch)
    syncBindings();
  for (uint32_t level = m_scopes.size(); level-- > 0;) {
    bool stored;
    if (!defineAt(level, name, std::move(value), stored))
      return false;
    if (stored)
      return true;
  }
  return true;
}

bool Interpreter::defineInTop(Symbol name, Token &&value) {
  if (m_scopes.isEmpty())
    return true;
  if (m_epoch != g_bindingEpoch)
    syncBindings();
  bool stored;
  return defineAt(m_scopes.size() - 1, name, std::move(value), stored);
}

bool Interpreter::defineNew(NameEntry *entry, Symbol name, Token &value) {
  // A scope's first locals not taken by takeKnown() come here; the common
  // case among them still has nothing to call.
  return defineNewQuickly(entry, name, value) || defineNewSlowly(entry, name, value);
}

bool Interpreter::defineNewSlowly(NameEntry *entry, Symbol name, Token &value) {
  uint32_t level = m_scopes.size() - 1;
  if (m_localCount - m_scopes[level].firstLocal >= kMaxDictionaryKeys)
    return false;
  addLocal(name, std::move(value));
  // (A new entry may move the others: the local's place is set after.)
  bindLocal(m_localCount - 1, entry ? *entry : nameEntry(name), level);
  return true;
}

void Interpreter::bindLocal(uint32_t index, NameEntry &entry, uint32_t level) {
  Local &local = localAt(index);
  local.entry = &entry;
  if (entry.slot && entry.level >= level) {
    // A binding at or above the local's level (the table made anew with
    // a scope pushed twice): the general chain, ordered by level, which
    // its scope's end follows.
    hideBinding(entry, &local.value, level);
    disturbLocals();
    return;
  }
  bindingMoved(entry);
  local.hidden = HiddenBinding{entry.slot, entry.level, entry.hidden};
  entry.hidden = entry.slot ? kLocalLink | index : kNoBinding;
  entry.slot = &local.value;
  entry.level = level;
}

void Interpreter::addLocalBlock() { m_localBlocks.push(new Local[kLocalsPerBlock]); }

void Interpreter::placeLocalCursor() {
  uint32_t block = m_localCount / kLocalsPerBlock;
  if (block == m_localBlocks.size()) {
    // The next local needs a new block: the cursor stays past the end of
    // the last one, with no room (or nowhere, before the first).
    if (block == 0) {
      m_localNext = nullptr;
      m_localFloor = m_localRoom = m_disturbedLocals = 0;
      return;
    }
    --block;
  }
  uint32_t floor = block * kLocalsPerBlock;
  m_localNext = m_localBlocks[block] + (m_localCount - floor);
  m_localRoom = std::min(floor + kLocalsPerBlock, kMaxDictionaryKeys);
  // Scopes marked by disturbLocals() that are still live stay below it.
  m_disturbedLocals = std::min(m_disturbedLocals, m_localCount);
  m_localFloor = std::max(floor, m_disturbedLocals);
}

Token *Interpreter::addLocal(Symbol name, Token &&value) {
  if (m_localCount == m_localBlocks.size() * kLocalsPerBlock)
    addLocalBlock();
  Local &local = localAt(m_localCount++);
  local.name = name;
  local.value.swap(value);
  placeLocalCursor();
  return &local.value;
}

void Interpreter::removeLocals(uint32_t first, uint32_t level) {
  // Every call of a procedure with locals ends here: the count and the
  // stamp stay in registers, and each name's entry is found where it was
  // when the local was made.
  uint32_t count = m_localCount;
  uint32_t stamp = m_stamp;
  while (count > first) {
    Local &local = localAt(count - 1);
    // The binding of each is the one seen (the scope was the top).
    NameEntry *entry = local.entry;
    if (QUIP_NAMES_UNLIKELY(entry->name != local.name.identity()))
      entry = findName(local.name);
    if (entry && entry->slot && entry->level == level) {
      if (QUIP_NAMES_UNLIKELY(stamp && entry->kept == stamp)) {
        bindingMoved(*entry);
        stamp = m_stamp;
      }
      uint32_t node = entry->hidden;
      if (node == kNoBinding) {
        entry->slot = nullptr;
      } else {
        HiddenBinding &hidden = hiddenAt(node);
        entry->slot = hidden.slot;
        entry->level = hidden.level;
        entry->hidden = hidden.next;
        freeHidden(node);
      }
    }
    // Plain values, the usual ones, need nothing let go; any other goes
    // while the count still holds it.
    m_localCount = count;
    local.value.releaseHeld();
    --count;
  }
  m_localCount = count;
  placeLocalCursor();
}

void Interpreter::dropLocals(uint32_t first) {
  // Each value goes before the count drops below it, so what letting go of
  // one runs never meets a local already gone.
  while (m_localCount > first)
    localAt(m_localCount - 1).value.release(), --m_localCount;
  placeLocalCursor();
}

Dictionary *Interpreter::madeDictionary(uint32_t level) {
  if (Dictionary *made = m_scopes[level].dictionary)
    return made;
  if (m_epoch != g_bindingEpoch)
    syncBindings();
  // The locals move into a new dictionary, as they were defined; their
  // places there replace theirs in the table. (Their own places stay
  // empty until the scope goes.)
  Dictionary *made = new Dictionary();
  for (uint32_t i = m_scopes[level].firstLocal; i < localsEnd(level); ++i) {
    Local &local = localAt(i);
    bool added;
    rebindName(local.name, level, made->setFollowed(local.name, std::move(local.value), added));
  }
  made->enterScope();
  m_scopes[level].dictionary = made;
  return made;
}

void Interpreter::rebindName(Symbol name, uint32_t level, Token *slot) {
  NameEntry *entry = findName(name);
  if (!entry || !entry->slot)
    return;
  if (entry->level == level) {
    entry->slot = slot;
    return;
  }
  for (uint32_t node = entry->hidden; node != kNoBinding; node = hiddenAt(node).next)
    if (hiddenAt(node).level == level)
      hiddenAt(node).slot = slot;
}

void Interpreter::pushDictionary(const Dictionary &dictionary) {
  Dictionary *handle = new Dictionary(dictionary);
  handle->enterScope();
  m_scopes.push(Scope{handle, m_localCount});
  // Its names hide those below. (Before the first look-up, or with the
  // epoch moved, the table is made afresh at the next one anyway.)
  if (m_base != kNoBase && m_epoch == g_bindingEpoch && !handle->isEmpty()) {
    uint32_t level = m_scopes.size() - 1;
    handle->forEach([&](Symbol key, Token &value) { bindName(key, &value, level); });
  }
}

Dictionary *Interpreter::removeTop() {
  if (m_epoch != g_bindingEpoch)
    syncBindings();
  uint32_t level = m_scopes.size() - 1;
  Scope scope = m_scopes.pop();
  Dictionary *top = scope.dictionary;
  uint32_t first = scope.firstLocal;
  if (!top) {
    removeLocals(first, level);
    return nullptr;
  }
  top->leaveScope();
  if (level < m_base) {
    // Into the base: the base's bindings found so far may be this one's.
    m_base = level;
    rebuildNames();
    renewStamp();
  } else if (!top->isEmpty()) {
    top->forEach([&](Symbol key, Token &) { unbindName(key, level); });
  }
  // The places of a scope made a dictionary, emptied then.
  dropLocals(first);
  return top;
}

bool Interpreter::popDictionary(Dictionary *out) {
  if (m_scopes.size() == 2) {
    reportError(L"attempt to expose protected dictionary");
    return false;
  }
  if (m_scopes.isEmpty()) {
    reportError(L"dictionary stack underflow");
    return false;
  }
  if (out)
    madeDictionary(m_scopes.size() - 1);
  Dictionary *top = removeTop();
  if (out)
    *out = *top;
  delete top;
  return true;
}

void Interpreter::endScope() {
  // The common case, a scope of locals on top with the table up to date,
  // in one call.
  uint32_t level = m_scopes.size() - 1;
  if (m_epoch == g_bindingEpoch && !m_scopes[level].dictionary) {
    removeLocals(m_scopes.pop().firstLocal, level);
    return;
  }
  delete removeTop();
}

} // namespace quip
