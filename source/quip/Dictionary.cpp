#include "quip/Dictionary.h"
#include "error/Report.h"
#include "quip/BodyRelease.h"
#include "quip/DictionaryEntryPool.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "quip/ValueMemory.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace quip {

uint64_t g_bindingEpoch = 1;

namespace {
int64_t tableBytes(uint32_t buckets) {
  return int64_t(buckets) * int64_t(sizeof(DictionaryEntry *));
}

// A body's own block: its head, then room for the table or for its entries,
// whichever is larger (a body with keys in it becomes a table in place).
uint32_t bodyBytes(uint32_t room) {
  return uint32_t(sizeof(DictionaryBody) +
                  std::max(sizeof(DictionaryTable), room * sizeof(SmallEntry)));
}

void *takeBody(uint32_t bytes) {
  void *memory = std::malloc(bytes);
  if (!memory)
    throw std::bad_alloc();
  return memory;
}

DictionaryBody *newHead(void *memory, uint8_t room) {
  return new (memory) DictionaryBody{
      .references = 0, .scopes = 0, .entries = 0, .builtDepth = 0, .frozen = 0, .room = room};
}

// Puts a new, empty first table into the body (whose block has room for it).
void startTable(DictionaryBody *body, DictionaryEntry **buckets, uint32_t bytes) {
  new (body->table()) DictionaryTable{.buckets = buckets,
                                      .bucketCount = 11,
                                      .usedBuckets = 0,
                                      .threshold = 5,
                                      .bodyBytes = bytes,
                                      .reciprocal = DictionaryTable::reciprocalOf(11),
                                      .recent = nullptr,
                                      .absent = nullptr};
  body->room = 0;
}

DictionaryBody *newBody() {
  const uint32_t bytes = bodyBytes(0);
  chargeValueBytes(bytes + tableBytes(11));
  DictionaryEntry **buckets = nullptr;
  try {
    buckets = new DictionaryEntry *[11]();
    DictionaryBody *body = newHead(takeBody(bytes), 0);
    startTable(body, buckets, bytes);
    return body;
  } catch (...) {
    delete[] buckets;
    refundValueBytes(bytes + tableBytes(11));
    throw;
  }
}

DictionaryBody *newSmallBody(uint32_t keys) {
  // Room for two at least: the table takes as much.
  const uint32_t room = std::max<uint32_t>(keys, sizeof(DictionaryTable) / sizeof(SmallEntry));
  const uint32_t bytes = bodyBytes(room);
  return makeCharged(bytes, [&] { return newHead(takeBody(bytes), uint8_t(room)); });
}
} // namespace

Dictionary::Dictionary() : m_body(newBody()) {}

Dictionary::Dictionary(Room room)
    : m_body(room.keys <= kMostKeysInBody ? newSmallBody(room.keys) : newBody()) {}

Dictionary &Dictionary::operator=(const Dictionary &other) {
  if (m_body == other.m_body)
    return *this;
  ++other.m_body->references;
  bindingsChanged();
  if (m_body)
    letGo(m_body);
  m_body = other.m_body;
  return *this;
}

Dictionary &Dictionary::operator=(Dictionary &&other) noexcept {
  if (this != &other) {
    std::swap(m_body, other.m_body);
    bindingsChanged();
  }
  return *this;
}

void Dictionary::destroy(DictionaryBody *body) {
  // A body on a dictionary stack is held by it: it is freed only after it
  // has left every stack, which already changed the epoch.
  if (disarmedAndHeld(body->references)) {
    listLetGo(body);
    return;
  }
  quip::releaseBody(body, [](void *pending) {
    DictionaryBody *freed = static_cast<DictionaryBody *>(pending);
    if (freed->room) {
      for (uint32_t i = 0; i < freed->entries; ++i)
        freed->places()[i].~SmallEntry();
      refundValueBytes(bodyBytes(freed->room));
      // A listed head stays for the list to free (its count tells it freed).
      if (!(freed->builtDepth & kListedBody))
        std::free(freed);
      return;
    }
    DictionaryTable *table = freed->table();
    for (uint32_t b = 0; b < table->bucketCount; ++b) {
      DictionaryEntry *entry = table->buckets[b];
      while (entry) {
        DictionaryEntry *next = entry->next;
        deleteEntry(entry);
        entry = next;
      }
    }
    refundValueBytes(int64_t(table->bodyBytes) + tableBytes(table->bucketCount));
    delete[] table->buckets;
    if (!(freed->builtDepth & kListedBody))
      std::free(freed);
  });
}

void Dictionary::makeTable(bool charged) {
  DictionaryBody *body = m_body;
  const uint32_t n = body->entries;
  // Everything is made before the body changes: a refused charge or a failed
  // allocation leaves it as it was.
  if (charged)
    chargeValueBytes(tableBytes(11));
  else
    countValueBytes(tableBytes(11));
  DictionaryEntry *made[kMostKeysInBody];
  uint32_t madeCount = 0;
  DictionaryEntry **buckets = nullptr;
  try {
    buckets = new DictionaryEntry *[11]();
    for (; madeCount < n; ++madeCount) {
      if (charged)
        made[madeCount] = newEntry(body->places()[madeCount].key, Token(), nullptr);
      else
        made[madeCount] = newEntryCounted(body->places()[madeCount].key);
    }
  } catch (...) {
    while (madeCount)
      deleteEntry(made[--madeCount]);
    delete[] buckets;
    refundValueBytes(tableBytes(11));
    throw;
  }
  const uint32_t bytes = bodyBytes(body->room);
  for (uint32_t i = 0; i < n; ++i) {
    made[i]->value.swap(body->places()[i].value);
    body->places()[i].~SmallEntry();
  }
  startTable(body, buckets, bytes);
  // Oldest first, each at the head of its chain: the chains come out newest
  // first, as the table's own insertions would have left them.
  DictionaryTable *table = body->table();
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t index = table->bucketOf(container::hash(made[i]->key));
    if (!buckets[index])
      ++table->usedBuckets;
    made[i]->next = buckets[index];
    buckets[index] = made[i];
  }
}

uint32_t Dictionary::firstBucketsUsed() const {
  uint32_t used = 0;
  for (uint32_t i = 0; i < m_body->entries; ++i)
    used |= 1u << firstBucketOf(m_body->places()[i].key);
  return used;
}

uint32_t Dictionary::usedBuckets() const {
  if (!m_body->room)
    return m_body->table()->usedBuckets;
  return uint32_t(std::popcount(firstBucketsUsed()));
}

Token *Dictionary::lookupTyped(Symbol key, Type expected) const {
  Token *value = lookup(key);
  if (!value || value->type() == expected)
    return value;
  reportWrongType(key, *value, expected);
  return nullptr;
}

namespace {
String keyWhere(Symbol key) {
  String text = ReadContext::owner();
  if (!text.isEmpty())
    text += L": ";
  text += shownName(key.text());
  return text;
}
} // namespace

void reportWrongType(Symbol key, const Token &value, Type expected) {
  String printed = value.toReportString();
  String text = keyWhere(key);
  text += L": " + printed + L".\nValue " + printed + L" is type '" + typeName(value.type()) +
          L"', should be type '" + typeName(expected) + L"'.";
  framework::reportWarning(__FILE__, __LINE__, __func__, text);
}

void reportNotTruth(Symbol key, const Token &value) {
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           keyWhere(key) + L": " + value.toReportString() +
                               L" is neither true nor false; read as true.");
}

namespace {
// Puts a value into a stored token: one handed over is swapped in (its holder
// gets the old value back), any other is copied.
template <typename Value> void putInto(Token &stored, Value &&value) {
  if constexpr (std::is_same_v<Value, Token>)
    stored.swap(value);
  else
    stored = value;
}
} // namespace

bool Dictionary::roomFor(Symbol key) const {
  if (m_body->entries >= m_body->room)
    return false;
  const uint32_t used = firstBucketsUsed() | 1u << firstBucketOf(key);
  return uint32_t(std::popcount(used)) <= kFirstThreshold;
}

template <typename Value>
Token *Dictionary::store(Symbol key, Value &&value, bool followed, bool *added, bool listed) {
  // Listed even when refused: the next collection only looks at it.
  if (listed)
    listStored(m_body->builtDepth, value);
  DictionaryBody *body = m_body;
  if (Token *stored = find(key)) {
    // Interpreters remember which builtin a name runs: replacing one in
    // place must make them look again.
    if (!followed && body->scopes && (stored->isBuiltin() || value.isBuiltin()))
      bindingsChanged();
    putInto(*stored, std::forward<Value>(value));
    return stored;
  }
  if (body->frozen || body->entries >= kMaxDictionaryKeys)
    return nullptr;
  if (body->room && !roomFor(key)) {
    // The table the keys stand for would grow, or there is no room: the
    // table takes the key.
    if constexpr (std::is_same_v<Value, Token>) {
      makeTable(true);
      return store(key, std::move(value), followed, added, false);
    } else {
      // The value may be one of this body's own, which the change moves.
      Token copy(value);
      makeTable(true);
      return store(key, std::move(copy), followed, added, false);
    }
  }
  if (!followed && body->scopes)
    bindingsChanged();
  Token *stored;
  if (body->room) {
    SmallEntry *place = new (body->places() + body->entries) SmallEntry{key, Token()};
    putInto(place->value, std::forward<Value>(value));
    ++body->entries;
    stored = &place->value;
  } else {
    stored = addToTable(key, std::forward<Value>(value));
  }
  if (added)
    *added = true;
  return stored;
}

template <typename Value> Token *Dictionary::addToTable(Symbol key, Value &&value) {
  DictionaryTable *table = m_body->table();
  uint32_t index = table->bucketOf(container::hash(key));
  // Made before anything is counted: a refused entry leaves the body as it was.
  DictionaryEntry *entry = newEntry(key, std::forward<Value>(value), table->buckets[index]);
  ++m_body->entries;
  if (!table->buckets[index])
    ++table->usedBuckets;
  table->buckets[index] = entry;
  table->recent = entry;
  table->absent = nullptr;
  if (table->usedBuckets > table->threshold)
    grow();
  return &entry->value;
}

bool Dictionary::set(Symbol key, const Token &value) { return store(key, value) != nullptr; }

bool Dictionary::set(Symbol key, Token &&value) { return store(key, std::move(value)) != nullptr; }

Token *Dictionary::setFollowed(Symbol key, Token &&value, bool &added) {
  added = false;
  return store(key, std::move(value), true, &added, false);
}

bool Dictionary::setUnlisted(Symbol key, Token &&value) {
  return store(key, std::move(value), false, nullptr, false) != nullptr;
}

Dictionary::Dictionary(FewPairs few, bool &movedAll) : m_body(newSmallBody(few.count)) {
  setBuiltDepthOfNew(few.depth);
  SmallEntry *places = m_body->places();
  uint32_t entries = 0;
  for (uint32_t i = few.count; i-- > 0;) {
    const Symbol key = few.pairs[2 * i].symbol();
    Token &value = few.pairs[2 * i + 1];
    uint32_t place = 0;
    while (place < entries && places[place].key != key)
      ++place;
    if (place < entries) {
      places[place].value.swap(value);
      continue;
    }
    new (places + entries) SmallEntry{key, std::move(value)};
    ++entries;
  }
  m_body->entries = entries;
  movedAll = entries == few.count;
}

// Doubles the buckets and re-inserts every entry as a new key would be (at the
// head of its chain), old buckets in order and each chain from its head; a
// re-insertion that crosses the new threshold grows again at once.
void Dictionary::grow() {
  DictionaryTable *table = m_body->table();
  DictionaryEntry **old = table->buckets;
  uint32_t oldCount = table->bucketCount;
  // The table follows its entries, which are charged: it is counted, never
  // refused, so that a growth inside a growth cannot fail half done.
  DictionaryEntry **fresh = new DictionaryEntry *[2 * oldCount]();
  countValueBytes(tableBytes(2 * oldCount) - tableBytes(oldCount));
  table->bucketCount = 2 * oldCount;
  table->threshold = table->bucketCount / 2;
  table->reciprocal = DictionaryTable::reciprocalOf(table->bucketCount);
  table->usedBuckets = 0;
  table->buckets = fresh;
  for (uint32_t b = 0; b < oldCount; ++b) {
    DictionaryEntry *entry = old[b];
    while (entry) {
      DictionaryEntry *next = entry->next;
      uint32_t index = table->bucketOf(container::hash(entry->key));
      if (!table->buckets[index])
        ++table->usedBuckets;
      entry->next = table->buckets[index];
      table->buckets[index] = entry;
      entry = next;
      if (table->usedBuckets > table->threshold)
        grow();
    }
  }
  delete[] old;
}

bool Dictionary::remove(Symbol key) {
  DictionaryBody *body = m_body;
  if (body->room) {
    SmallEntry *place = findPlace(key);
    if (!place)
      return false;
    // The others keep their order.
    SmallEntry *last = body->places() + body->entries - 1;
    for (; place != last; ++place) {
      place->key = place[1].key;
      place->value.swap(place[1].value);
    }
    last->~SmallEntry();
    --body->entries;
    if (body->scopes)
      bindingsChanged();
    return true;
  }
  DictionaryTable *table = body->table();
  uint32_t index = table->bucketOf(container::hash(key));
  DictionaryEntry **link = &table->buckets[index];
  while (*link) {
    DictionaryEntry *entry = *link;
    if (entry->key == key) {
      *link = entry->next;
      if (table->recent == entry)
        table->recent = nullptr;
      deleteEntry(entry);
      --body->entries;
      if (body->scopes)
        bindingsChanged();
      if (!table->buckets[index])
        --table->usedBuckets;
      return true;
    }
    link = &entry->next;
  }
  return false;
}

Array Dictionary::keys() const {
  Array out(0);
  out.reserve(count());
  forEach([&](Symbol key, const Token &) { out.append(Token(key, true)); });
  return out;
}

bool Dictionary::merge(const Dictionary &other) {
  if (m_body == other.m_body)
    return true;
  if (!m_body->frozen && uint64_t(m_body->entries) + other.count() > kMaxDictionaryKeys) {
    uint64_t added = 0;
    other.forEach([&](Symbol key, const Token &) { added += lookup(key) ? 0 : 1; });
    if (m_body->entries + added > kMaxDictionaryKeys)
      return false;
  }
  other.forEach([&](Symbol key, const Token &value) { set(key, value); });
  return true;
}

void Dictionary::clear() {
  if (isEmpty())
    return;
  DictionaryBody *fresh = newBody();
  letGo(m_body);
  m_body = fresh;
  bindingsChanged();
}

} // namespace quip
