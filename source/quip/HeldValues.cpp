#include "quip/HeldValues.h"

#include "container/Vector.h"

#include <utility>

namespace quip {

namespace {

// The index of each body seen, by address: open addressing in a table kept
// at most half full. Bodies are heap blocks of a few sizes, spaced alike:
// the address is mixed so that the spacing does not crowd the table.
class SeenIndex {
public:
  // The index stored for the body, or null.
  uint32_t *find(uintptr_t body) {
    if (m_slots.isEmpty())
      return nullptr;
    for (uint32_t i = slotOf(body);; i = (i + 1) & m_mask) {
      if (m_slots[i].body == body)
        return &m_slots[i].index;
      if (m_slots[i].body == 0)
        return nullptr;
    }
  }
  void put(uintptr_t body, uint32_t index) {
    if (2 * (m_used + 1) > m_slots.size())
      grow();
    uint32_t i = slotOf(body);
    while (m_slots[i].body != 0)
      i = (i + 1) & m_mask;
    m_slots[i] = Slot{body, index};
    ++m_used;
  }

private:
  struct Slot {
    uintptr_t body;
    uint32_t index;
  };
  uint32_t slotOf(uintptr_t body) const {
    uint64_t x = body;
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    return uint32_t(x) & m_mask;
  }
  void grow() {
    container::Vector<Slot> old(std::move(m_slots));
    const uint32_t size = old.size() ? 2 * old.size() : 64;
    m_slots.reserve(size);
    for (uint32_t i = 0; i < size; ++i)
      m_slots.push(Slot{0, 0});
    m_mask = size - 1;
    m_used = 0;
    for (uint32_t i = 0; i < old.size(); ++i)
      if (old[i].body != 0)
        put(old[i].body, old[i].index);
  }
  container::Vector<Slot> m_slots;
  uint32_t m_mask = 0;
  uint32_t m_used = 0;
};

const ArrayBody *arrayBody(uintptr_t body) { return reinterpret_cast<const ArrayBody *>(body); }
const DictionaryBody *dictionaryBody(uintptr_t body) {
  return reinterpret_cast<const DictionaryBody *>(body & ~uintptr_t(1));
}

uint32_t referencesOf(uintptr_t body) {
  return body & 1 ? dictionaryBody(body)->references : arrayBody(body)->references;
}

// A body seen on the walk: the first handle found holding it, the
// references seen (from named handles and from bodies seen), and whether
// something else holds it or a body so held reaches it.
struct Seen {
  uintptr_t body;
  // The token, or (when null) the named handle of that index.
  const Token *via;
  uint32_t root;
  uint32_t references;
  bool held;
};

} // namespace

// Every token a body holds that holds an array or a dictionary: an array's
// whole block (slots past the count hold live tokens too) up to its written
// mark (past it are error tokens, whose pages need not be read in), a
// dictionary's values.
template <typename F> void HeldValues::forEachChild(Body body, F &&f) {
  auto visit = [&](const Token &token) {
    if (token.isArray() || token.isDictionary())
      f(token);
  };
  if (body & 1) {
    auto *dictionary = const_cast<DictionaryBody *>(dictionaryBody(body));
    Dictionary::forEachIn(dictionary, [&](Symbol, const Token &value) { visit(value); });
    return;
  }
  const ArrayBody *array = arrayBody(body);
  const uint32_t written = writtenSlots(array);
  for (uint32_t i = 0; i < written; ++i)
    visit(array->elements[i]);
}

namespace {
// A record (a dictionary of a few keys in its body) or a short array that
// holds no array or dictionary is in no ring and leads to none, which a
// glance tells: the walk leaves it out rather than count it (a table of
// many thousand records would otherwise be counted one by one).
bool leadsNowhere(const Token &token) {
  auto plain = [](const Token &value) { return !value.isArray() && !value.isDictionary(); };
  if (token.isDictionary()) {
    const Dictionary &dictionary = token.dictionary();
    if (!dictionary.keepsKeysInBody())
      return false;
    return !dictionary.anyValue([&](const Token &value) { return !plain(value); });
  }
  const Array &array = token.array();
  if (array.capacity() > Dictionary::kMostKeysInBody)
    return false;
  for (uint32_t i = 0; i < array.capacity(); ++i)
    if (!plain(array.body()->elements[i]))
      return false;
  return true;
}

uintptr_t bodyOf(const Token &token) {
  return token.isArray() ? reinterpret_cast<uintptr_t>(token.array().body())
                         : reinterpret_cast<uintptr_t>(token.dictionary().body()) | 1;
}
} // namespace

bool HeldValues::holdsContainers(Body body) {
  bool found = false;
  forEachChild(body, [&](const Token &) { found = true; });
  return found;
}

void HeldValues::add(const Token &token) {
  if ((token.isArray() || token.isDictionary()) && holdsContainers(bodyOf(token)))
    m_roots.push(Root{&token, nullptr, nullptr});
}

void HeldValues::add(const Array &array) {
  if (holdsContainers(of(array.body())))
    m_roots.push(Root{nullptr, &array, nullptr});
}

void HeldValues::add(const Dictionary &dictionary) {
  if (holdsContainers(of(dictionary.body())))
    m_roots.push(Root{nullptr, nullptr, &dictionary});
}

void HeldValues::emptyUnheld() {
  if (m_roots.isEmpty())
    return;
  container::Vector<Seen> seen;
  SeenIndex index;
  container::Vector<uint32_t> pending;
  // One reference more to the body; the first sets how it is reached.
  auto count = [&](uintptr_t body, const Token *via, uint32_t root) {
    if (uint32_t *at = index.find(body)) {
      ++seen[*at].references;
      return;
    }
    index.put(body, seen.size());
    seen.push(Seen{body, via, root, 1, false});
    pending.push(seen.size() - 1);
  };
  auto reach = [&](const Token &via) {
    if (!leadsNowhere(via))
      count(bodyOf(via), &via, 0);
  };
  for (uint32_t i = 0; i < m_roots.size(); ++i) {
    const Root &root = m_roots[i];
    if (root.token)
      reach(*root.token);
    else if (root.array)
      count(of(root.array->body()), nullptr, i);
    else
      count(of(root.dictionary->body()), nullptr, i);
  }
  while (!pending.isEmpty()) {
    uintptr_t body = seen[pending.pop()].body;
    forEachChild(body, reach);
  }

  // Held from elsewhere: more references than those seen.
  for (uint32_t i = 0; i < seen.size(); ++i)
    if (referencesOf(seen[i].body) > seen[i].references) {
      seen[i].held = true;
      pending.push(i);
    }
  while (!pending.isEmpty()) {
    uintptr_t body = seen[pending.pop()].body;
    forEachChild(body, [&](const Token &child) {
      uint32_t *at = index.find(bodyOf(child));
      if (!at)
        return;
      Seen &reached = seen[*at];
      if (!reached.held) {
        reached.held = true;
        pending.push(uint32_t(&reached - &seen[0]));
      }
    });
  }

  // The rest is held only in rings: each is kept alive here while all are
  // emptied, then let go.
  container::Vector<Token> kept;
  for (uint32_t i = 0; i < seen.size(); ++i) {
    if (seen[i].held)
      continue;
    if (seen[i].via) {
      kept.push(*seen[i].via);
      continue;
    }
    const Root &root = m_roots[seen[i].root];
    kept.push(root.array ? Token(*root.array, false) : Token(*root.dictionary));
  }
  bool bindings = false;
  for (uint32_t i = 0; i < seen.size(); ++i) {
    if (seen[i].held)
      continue;
    uintptr_t body = seen[i].body;
    if (body & 1) {
      auto *dictionary = const_cast<DictionaryBody *>(dictionaryBody(body));
      bindings |= dictionary->scopes != 0;
      Dictionary::forEachIn(dictionary, [](Symbol, Token &value) { value.release(); });
    } else {
      auto *array = const_cast<ArrayBody *>(arrayBody(body));
      ++array->version;
      const uint32_t written = writtenSlots(array);
      for (uint32_t c = 0; c < written; ++c)
        array->elements[c].release();
    }
  }
  if (bindings)
    bindingsChanged();
}

} // namespace quip
