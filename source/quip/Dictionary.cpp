#include "quip/Dictionary.h"
#include "error/Report.h"
#include "quip/BodyRelease.h"
#include "quip/DictionaryEntryPool.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "quip/ValueMemory.h"

#include <type_traits>
#include <utility>

namespace quip {

uint64_t g_bindingEpoch = 1;

namespace {
int64_t tableBytes(uint32_t buckets) {
  return int64_t(buckets) * int64_t(sizeof(DictionaryEntry *));
}

DictionaryBody *newBody() {
  const int64_t bytes = int64_t(sizeof(DictionaryBody)) + tableBytes(11);
  chargeValueBytes(bytes);
  DictionaryEntry **buckets = nullptr;
  try {
    buckets = new DictionaryEntry *[11]();
    return new DictionaryBody{.buckets = buckets,
                              .bucketCount = 11,
                              .usedBuckets = 0,
                              .threshold = 5,
                              .references = 1,
                              .scopes = 0,
                              .entries = 0,
                              .builtDepth = 0,
                              .frozen = 0,
                              .reciprocal = DictionaryBody::reciprocalOf(11),
                              .recent = nullptr,
                              .absent = nullptr};
  } catch (...) {
    delete[] buckets;
    refundValueBytes(bytes);
    throw;
  }
}
} // namespace

Dictionary::Dictionary() : m_body(newBody()) {}

Dictionary &Dictionary::operator=(const Dictionary &other) {
  if (m_body == other.m_body)
    return *this;
  ++other.m_body->references;
  bindingsChanged();
  if (m_body && --m_body->references == 0)
    destroy(m_body);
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
  quip::releaseBody(body, [](void *pending) {
    DictionaryBody *freed = static_cast<DictionaryBody *>(pending);
    for (uint32_t b = 0; b < freed->bucketCount; ++b) {
      DictionaryEntry *entry = freed->buckets[b];
      while (entry) {
        DictionaryEntry *next = entry->next;
        deleteEntry(entry);
        entry = next;
      }
    }
    refundValueBytes(int64_t(sizeof(DictionaryBody)) + tableBytes(freed->bucketCount));
    delete[] freed->buckets;
    delete freed;
  });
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

template <typename Value>
DictionaryEntry *Dictionary::store(Symbol key, Value &&value, bool followed, bool *added) {
  if (DictionaryEntry *entry = findEntry(key)) {
    // Interpreters remember which builtin a name runs: replacing one in
    // place must make them look again.
    if (!followed && m_body->scopes && (entry->value.isBuiltin() || value.isBuiltin()))
      bindingsChanged();
    if constexpr (std::is_same_v<Value, Token>)
      entry->value.swap(value);
    else
      entry->value = value;
    return entry;
  }
  if (m_body->frozen || m_body->entries >= kMaxDictionaryKeys)
    return nullptr;
  if (!followed && m_body->scopes)
    bindingsChanged();
  uint32_t index = m_body->bucketOf(container::hash(key));
  // Made before anything is counted: a refused entry leaves the body as it was.
  DictionaryEntry *entry = newEntry(key, std::forward<Value>(value), m_body->buckets[index]);
  ++m_body->entries;
  if (!m_body->buckets[index])
    ++m_body->usedBuckets;
  m_body->buckets[index] = entry;
  m_body->recent = entry;
  m_body->absent = nullptr;
  if (m_body->usedBuckets > m_body->threshold)
    grow();
  if (added)
    *added = true;
  return entry;
}

bool Dictionary::set(Symbol key, const Token &value) { return store(key, value) != nullptr; }

bool Dictionary::set(Symbol key, Token &&value) { return store(key, std::move(value)) != nullptr; }

Token *Dictionary::setFollowed(Symbol key, Token &&value, bool &added) {
  added = false;
  DictionaryEntry *entry = store(key, std::move(value), true, &added);
  return entry ? &entry->value : nullptr;
}

// Doubles the buckets and re-inserts every entry as a new key would be (at the
// head of its chain), old buckets in order and each chain from its head; a
// re-insertion that crosses the new threshold grows again at once.
void Dictionary::grow() {
  DictionaryBody *body = m_body;
  DictionaryEntry **old = body->buckets;
  uint32_t oldCount = body->bucketCount;
  // The table follows its entries, which are charged: it is counted, never
  // refused, so that a growth inside a growth cannot fail half done.
  DictionaryEntry **fresh = new DictionaryEntry *[2 * oldCount]();
  countValueBytes(tableBytes(2 * oldCount) - tableBytes(oldCount));
  body->bucketCount = 2 * oldCount;
  body->threshold = body->bucketCount / 2;
  body->reciprocal = DictionaryBody::reciprocalOf(body->bucketCount);
  body->usedBuckets = 0;
  body->buckets = fresh;
  for (uint32_t b = 0; b < oldCount; ++b) {
    DictionaryEntry *entry = old[b];
    while (entry) {
      DictionaryEntry *next = entry->next;
      uint32_t index = body->bucketOf(container::hash(entry->key));
      if (!body->buckets[index])
        ++body->usedBuckets;
      entry->next = body->buckets[index];
      body->buckets[index] = entry;
      entry = next;
      if (body->usedBuckets > body->threshold)
        grow();
    }
  }
  delete[] old;
}

bool Dictionary::remove(Symbol key) {
  uint32_t index = m_body->bucketOf(container::hash(key));
  DictionaryEntry **link = &m_body->buckets[index];
  while (*link) {
    DictionaryEntry *entry = *link;
    if (entry->key == key) {
      *link = entry->next;
      if (m_body->recent == entry)
        m_body->recent = nullptr;
      deleteEntry(entry);
      --m_body->entries;
      if (m_body->scopes)
        bindingsChanged();
      if (!m_body->buckets[index])
        --m_body->usedBuckets;
      return true;
    }
    link = &entry->next;
  }
  return false;
}

Array Dictionary::keys() const {
  Array out(0);
  out.reserve(m_body->usedBuckets);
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
  if (--m_body->references == 0)
    destroy(m_body);
  m_body = fresh;
  bindingsChanged();
}

} // namespace quip
