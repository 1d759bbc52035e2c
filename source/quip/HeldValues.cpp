#include "quip/HeldValues.h"

#include "container/Vector.h"
#include "quip/BodyRelease.h"
#include "quip/ValueMemory.h"

#include <algorithm>
#include <cstdlib>
#include <new>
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
  // Room for n more bodies without growing.
  void reserve(uint32_t n) {
    while (2 * (m_used + n) > m_slots.size())
      grow();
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

// The count as the body holds it (quip/BodyRelease.h), and its holders.
uint32_t &countOf(uintptr_t body) {
  return body & 1 ? const_cast<DictionaryBody *>(dictionaryBody(body))->references
                  : const_cast<ArrayBody *>(arrayBody(body))->references;
}
uint32_t referencesOf(uintptr_t body) { return holdersOf(countOf(body)); }
uint16_t &depthOf(uintptr_t body) {
  return body & 1 ? const_cast<DictionaryBody *>(dictionaryBody(body))->builtDepth
                  : const_cast<ArrayBody *>(arrayBody(body))->builtDepth;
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

bool HeldValues::empty(Body body) {
  if (body & 1) {
    auto *dictionary = const_cast<DictionaryBody *>(dictionaryBody(body));
    // (Read first: letting go of what it holds may let go of it.)
    const bool onStack = dictionary->scopes != 0;
    Dictionary::forEachIn(dictionary, [](Symbol, Token &value) { value.release(); });
    return onStack;
  }
  auto *array = const_cast<ArrayBody *>(arrayBody(body));
  ++array->version;
  const uint32_t written = writtenSlots(array);
  for (uint32_t c = 0; c < written; ++c)
    array->elements[c].release();
  return false;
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
    bindings |= empty(seen[i].body);
  }
  if (bindings)
    bindingsChanged();
}

// Rings a script drops while it runs are held by nothing that ends: they
// are found from the other side. Only a store into an array or a
// dictionary that already exists can close a ring (a builder's new body
// holds older ones, none of which holds it), and every ring a store closes
// goes through the body stored: the store lists it (listStored), unless
// a builder made it of plain values and nothing gave it an array or a
// dictionary since (kPlainBody: no ring leads back from it, and it is not
// the body stored into, which the store has just made not plain). (No
// dictionary on the dictionary stack is a value a script can hold: "begin"
// makes its own, so a "def" there closes no ring.) A collection walks from
// the listed bodies; those held only by bodies of the walk are held by
// rings alone and are emptied. Of the rest, each body
// on a ring of the walk (in a strongly connected part of more than one
// body, or holding itself) is armed, and each on none disarmed: a large
// structure kept costs one walk per collection, not a slow path per read.
//
// No dropped ring is missed, since every ring always has a listed member
// or all its members armed: a store lists a member of each ring it closes;
// a collection walks every ring with a listed member (each member reaches
// the others) and arms those that live on; an armed body let go of is
// listed; a listed body is not freed while a ring holds it, and a ring
// whose listed member is freed is freed with it. The last letting go from
// outside a ring is of one of its members, which is listed or was armed
// (and is listed now); what only dropped rings hold is walked from them.
namespace {

// The listed bodies; among them the heads of those let go of last since,
// counted kLetGoLast, which only the list frees: a new body could take
// the place of a head freed. A plain block: statics may let go of bodies
// after any destructor of this file would have run.
uintptr_t *g_listed = nullptr;
uint32_t g_listedCount = 0;
uint32_t g_listedRoom = 0;
// What values may hold before a collection is due: as much again as they
// held after the last one, kHeadroom at least; or as many bodies listed as
// the last one walked, kFirstDueListed at least. A ring dropped at every
// step then holds memory in proportion to what lives on, and the walk of
// what lives on is paid for by as much making or listing.
constexpr int64_t kHeadroom = int64_t(16) << 20;
constexpr uint32_t kFirstDueListed = 1u << 14;
int64_t g_dueBytes = kHeadroom;
uint32_t g_dueListed = kFirstDueListed;
bool g_collecting = false;

void freeHead(uintptr_t body) {
  if (body & 1)
    std::free(const_cast<DictionaryBody *>(dictionaryBody(body)));
  else
    delete arrayBody(body);
}

// Frees the heads of the listed bodies let go of last. Not while a release
// is under way: such a body may still wait in its list.
void dropFreed() {
  uint32_t kept = 0;
  for (uint32_t i = 0; i < g_listedCount; ++i) {
    const uintptr_t body = g_listed[i];
    if (countOf(body) == kLetGoLast)
      freeHead(body);
    else
      g_listed[kept++] = body;
  }
  g_listedCount = kept;
}

// Called where a store or a letting go must not throw: a body that finds no
// place is not listed (a ring it closes is kept, as it was before).
void list(uintptr_t body) {
  if (g_listedCount == g_listedRoom) {
    if (!releasingBodies())
      dropFreed();
    // Grown while more than half stays, so that the walks to drop the freed
    // heads cost a bounded share of the listing.
    if (g_listedCount > g_listedRoom / 2 || g_listedRoom == 0) {
      const uint32_t room = g_listedRoom ? 2 * g_listedRoom : 256;
      void *grown = std::realloc(g_listed, size_t(room) * sizeof(uintptr_t));
      if (grown) {
        g_listed = static_cast<uintptr_t *>(grown);
        g_listedRoom = room;
      } else if (g_listedCount == g_listedRoom) {
        return;
      }
    }
  }
  depthOf(body) |= kListedBody;
  g_listed[g_listedCount++] = body;
}

// A body seen by a collection: the references seen from bodies walked, its
// children's places in the list of edges, and whether something else holds
// it or a body so held reaches it.
struct Walked {
  uintptr_t body;
  uint32_t references;
  uint32_t firstEdge;
  uint32_t endEdge;
  bool held;
};

// The bodies on rings among those held: in a strongly connected part of
// more than one body, or holding themselves (Tarjan's walk, made
// iterative). Its room is taken when it is made, so that the walk itself
// cannot fail.
class RingFinder {
public:
  explicit RingFinder(uint32_t bodies) {
    m_visit.reserve(bodies);
    m_low.reserve(bodies);
    m_state.reserve(bodies);
    m_calls.reserve(bodies);
    m_nextEdge.reserve(bodies);
    m_stack.reserve(bodies);
    for (uint32_t i = 0; i < bodies; ++i) {
      m_visit.push(kUnvisited);
      m_low.push(0);
      m_state.push(0);
    }
  }

  void walk(const container::Vector<Walked> &seen, const container::Vector<uint32_t> &edges) {
    for (uint32_t root = 0; root < seen.size(); ++root) {
      if (!seen[root].held || m_visit[root] != kUnvisited)
        continue;
      enter(root, seen);
      while (!m_calls.isEmpty()) {
        const uint32_t v = m_calls[m_calls.size() - 1];
        uint32_t &e = m_nextEdge[m_nextEdge.size() - 1];
        if (e < seen[v].endEdge) {
          const uint32_t w = edges[e++];
          if (w == v)
            m_state[v] |= kOnRing;
          if (m_visit[w] == kUnvisited)
            enter(w, seen);
          else if (m_state[w] & kOnStack)
            m_low[v] = std::min(m_low[v], m_visit[w]);
          continue;
        }
        m_calls.pop();
        m_nextEdge.pop();
        if (!m_calls.isEmpty()) {
          const uint32_t parent = m_calls[m_calls.size() - 1];
          m_low[parent] = std::min(m_low[parent], m_low[v]);
        }
        if (m_low[v] != m_visit[v])
          continue;
        // v heads a strongly connected part: the bodies above it on the
        // stack.
        const bool ring = m_stack[m_stack.size() - 1] != v || (m_state[v] & kOnRing);
        uint32_t w;
        do {
          w = m_stack.pop();
          m_state[w] = ring ? kOnRing : 0;
        } while (w != v);
      }
    }
  }

  bool onRing(uint32_t i) const { return m_state[i] == kOnRing; }

private:
  static constexpr uint32_t kUnvisited = UINT32_MAX;
  static constexpr uint8_t kOnStack = 1;
  static constexpr uint8_t kOnRing = 2;

  void enter(uint32_t v, const container::Vector<Walked> &seen) {
    m_visit[v] = m_low[v] = m_order++;
    m_state[v] = kOnStack;
    m_stack.push(v);
    m_calls.push(v);
    m_nextEdge.push(seen[v].firstEdge);
  }

  // Each body's order of visit and lowest order reached, and its state.
  container::Vector<uint32_t> m_visit;
  container::Vector<uint32_t> m_low;
  container::Vector<uint8_t> m_state;
  // The walk's stack (body, next edge) and the stack of bodies visited.
  container::Vector<uint32_t> m_calls;
  container::Vector<uint32_t> m_nextEdge;
  container::Vector<uint32_t> m_stack;
  uint32_t m_order = 0;
};

} // namespace

void listStoredBody(const Token &value) {
  const uintptr_t body = bodyOf(value);
  if (!(depthOf(body) & kListedBody))
    list(body);
}

void listLetGo(ArrayBody *body) {
  if (!(body->builtDepth & kListedBody))
    list(reinterpret_cast<uintptr_t>(body));
}

void listLetGo(DictionaryBody *body) {
  if (!(body->builtDepth & kListedBody))
    list(reinterpret_cast<uintptr_t>(body) | 1);
}

void HeldValues::collectListed() {
  // Everything the collection needs is taken before anything changes: a
  // failure leaves the list and the bodies as they were.
  dropFreed();
  const uint32_t listed = g_listedCount;
  container::Vector<Walked> seen;
  container::Vector<uint32_t> edges;
  container::Vector<uint32_t> pending;
  SeenIndex index;
  seen.reserve(listed);
  pending.reserve(listed);
  index.reserve(listed);
  auto reach = [&](uintptr_t body) {
    if (uint32_t *at = index.find(body))
      return *at;
    index.put(body, seen.size());
    seen.push(Walked{body, 0, 0, 0, false});
    pending.push(seen.size() - 1);
    return seen.size() - 1;
  };
  for (uint32_t i = 0; i < listed; ++i)
    reach(g_listed[i]);
  while (!pending.isEmpty()) {
    const uint32_t at = pending.pop();
    seen[at].firstEdge = edges.size();
    forEachChild(seen[at].body, [&](const Token &child) {
      if (leadsNowhere(child))
        return;
      const uint32_t to = reach(bodyOf(child));
      ++seen[to].references;
      edges.push(to);
    });
    seen[at].endEdge = edges.size();
  }

  // Held from elsewhere: more holders than the references seen, or a
  // dictionary on a dictionary stack (an interpreter follows its entries).
  for (uint32_t i = 0; i < seen.size(); ++i) {
    const uintptr_t body = seen[i].body;
    if (referencesOf(body) > seen[i].references ||
        ((body & 1) && dictionaryBody(body)->scopes != 0)) {
      seen[i].held = true;
      pending.push(i);
    }
  }
  while (!pending.isEmpty()) {
    const uint32_t at = pending.pop();
    for (uint32_t e = seen[at].firstEdge; e < seen[at].endEdge; ++e) {
      if (!seen[edges[e]].held) {
        seen[edges[e]].held = true;
        pending.push(edges[e]);
      }
    }
  }

  RingFinder rings(seen.size());

  // From here on nothing fails. The list starts anew.
  for (uint32_t i = 0; i < listed; ++i)
    depthOf(g_listed[i]) &= ~kListedBody;
  g_listedCount = 0;

  // The rest is held only by rings: each body is kept alive by a reference
  // of the collection's (disarmed: its own letting go must free it) while
  // all are emptied, then let go of.
  for (uint32_t i = 0; i < seen.size(); ++i) {
    if (seen[i].held)
      continue;
    uint32_t &count = countOf(seen[i].body);
    if (isArmed(count))
      count -= kArmed;
    ++count;
  }
  for (uint32_t i = 0; i < seen.size(); ++i) {
    if (seen[i].held)
      continue;
    // (Not on a dictionary stack: such a body is held.)
    empty(seen[i].body);
  }
  for (uint32_t i = 0; i < seen.size(); ++i) {
    if (seen[i].held)
      continue;
    const uintptr_t body = seen[i].body;
    if (body & 1)
      Dictionary::letGo(const_cast<DictionaryBody *>(dictionaryBody(body)));
    else
      Array::letGo(const_cast<ArrayBody *>(arrayBody(body)));
  }

  // The rings among what lives on: their bodies are armed, the others not.
  rings.walk(seen, edges);
  for (uint32_t i = 0; i < seen.size(); ++i) {
    if (!seen[i].held)
      continue;
    uint32_t &count = countOf(seen[i].body);
    if (rings.onRing(i) && !isArmed(count))
      count += kArmed;
    else if (!rings.onRing(i) && isArmed(count))
      count -= kArmed;
  }

  const int64_t held = valueBytesHeld();
  g_dueBytes = held + std::max(held, kHeadroom);
  g_dueListed = std::max(kFirstDueListed, seen.size());
}

void collectDroppedRings() {
  // Not inside a collection, nor while bodies are being freed.
  if (g_collecting || releasingBodies() || g_listedCount == 0)
    return;
  g_collecting = true;
  try {
    HeldValues::collectListed();
  } catch (const std::bad_alloc &) {
    // The walk found no room: the list stays for the next one.
  }
  g_collecting = false;
}

void collectDroppedRingsWhenDue() {
  // Outside every run: a builtin that runs a script runs inside one.
  if (valuememory::g_runs == 0 && (valueBytesHeld() >= g_dueBytes || g_listedCount >= g_dueListed))
    collectDroppedRings();
}

uint32_t listedBodies() { return g_listedCount; }

} // namespace quip
